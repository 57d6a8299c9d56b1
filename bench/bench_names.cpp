// Long-name benchmark: how long the memory game's pair box and the find game's text panel take to
// lay out and paint a name of 25 000 marks on one letter, whole and as shown, offscreen.
#include "benchsupport.h"
#include "exercise/shownname.h"
#include "pictures/memorygame.h"
#include "platform/qtdialogs.h"
#include "ui/fonts.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>

#include <cstdio>

namespace {

using benchsupport::Clock;
using benchsupport::msSince;

// Built, laid out and painted once, as a box that opens.
double boxMs(QtDialogs& dialogs, QWidget& owner, const QString& text)
{
    const auto t0 = Clock::now();
    const auto box = dialogs.makeMessageBox(owner, QMessageBox::NoIcon, text, QMessageBox::Ok);
    box->adjustSize();
    box->grab();
    return msSince(t0);
}

// The same box with the whole text, as it was before names were cut.
double wholeBoxMs(QWidget& owner, const QString& text)
{
    const auto t0 = Clock::now();
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Quillbramen Namfindel"), QString(), QMessageBox::Ok, &owner);
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    box.adjustSize();
    box.grab();
    return msSince(t0);
}

double labelMs(const QString& text)
{
    const auto t0 = Clock::now();
    QLabel label;
    label.setTextFormat(Qt::PlainText);
    label.setFont(arialFont(24));
    label.setGeometry(0, 0, 518, 40);
    label.setText(text);
    label.sizeHint();
    label.grab();
    return msSince(t0);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QWidget owner;
    QtDialogs dialogs(QStringLiteral("Quillbramen Namfindel"));
    const QString name = QStringLiteral("a") + QString(25000, QChar(0x0301));
    const QString message = memoryPairFoundMessage(name);
    const QString whole = QStringLiteral("Gefunden wurde: ") + name;
    std::printf("names pair box: whole name %.1f ms, as shown %.1f ms (%lld characters of %lld)\n",
                wholeBoxMs(owner, whole), boxMs(dialogs, owner, message), qlonglong(message.size()),
                qlonglong(whole.size()));
    std::printf("names text panel: whole name %.1f ms, as shown %.1f ms\n", labelMs(name), labelMs(shownName(name)));
    return 0;
}
