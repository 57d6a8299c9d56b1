// Tests of the Qt message boxes as they are built, before they run: names and paths from an
// exercise file reach their texts and must be shown as they are.
#include "platform/qtdialogs.h"

#include "exercise/shownname.h"

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

class TestQtDialogs : public QObject
{
    Q_OBJECT

private slots:
    void markupInTextIsShownAsText_data();
    void markupInTextIsShownAsText();
    void longLinesAreCut_data();
    void longLinesAreCut();
    void askTellsAClosedBoxFromNo_data();
    void askTellsAClosedBoxFromNo();
};

void TestQtDialogs::markupInTextIsShownAsText_data()
{
    QTest::addColumn<QString>("text");
    // A tall picture that a rendered <img> would make the box show.
    QTest::newRow("bold name") << u"Der Sound „<b>fett</b>.xyz“ wird nicht geöffnet."_s;
    QTest::newRow("picture in a path") << u"Das Bild „Fotos/<img src=%1>.png“ kann nicht gelesen werden."_s;
    QTest::newRow("picture first") << u"<img src=\"%1\" width=400 height=400>"_s;
    // Read as rich text, &lt; would turn into < and the tags would vanish; as plain text every
    // character stays.
    QTest::newRow("entity") << u"&lt;b&gt; und <i>schräg</i>"_s;
}

void TestQtDialogs::markupInTextIsShownAsText()
{
    QFETCH(QString, text);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString picture = dir.filePath(u"tall.png"_s);
    QImage tall(40, 400, QImage::Format_RGB32);
    tall.fill(Qt::red);
    QVERIFY(tall.save(picture));
    // Only the rows with a picture have a place for the path; QString::arg() warns when there is
    // none.
    if (text.contains(u"%1"_s))
        text = text.arg(picture);

    QWidget owner;
    QtDialogs dialogs(u"Quillbramen Namfindel"_s);
    for (const int icon : {int(QMessageBox::NoIcon), int(QMessageBox::Question), int(QMessageBox::Critical)}) {
        // The box is built but never run, so its label can be examined without a modal loop.
        const auto box = dialogs.makeMessageBox(owner, icon, text, QMessageBox::Ok);
        // This is the object name Qt itself gives the text label inside a message box; the label
        // is what the user sees, so its text and height are checked as well as the box's format.
        auto* label = box->findChild<QLabel*>(u"qt_msgbox_label"_s);
        QVERIFY(label);
        QCOMPARE(box->textFormat(), Qt::PlainText);
        QCOMPARE(label->text(), text);
        // One or two lines of text, not a picture of 400 pixels.
        QVERIFY2(label->sizeHint().height() < 100, qPrintable(QString::number(label->sizeHint().height())));
    }
}

void TestQtDialogs::longLinesAreCut_data()
{
    // One letter under 25000 combining accents: very many characters in the string, though hardly
    // any width on the screen.
    const QString marks = u"a"_s + QString(25000, QChar(0x0301));
    const QString longPath = u"Fotos/"_s + QString(3000, u'x') + u".png"_s;
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::newRow("a name of 25000 marks") << u"Gefunden wurde: "_s + marks << u"Gefunden wurde: "_s + shownName(marks);
    // The words before the path take 10 characters, 989 of the path follow, and the ellipsis makes
    // 1000. The rest of that line goes, its closing words included, while the line after the break
    // is untouched.
    QTest::newRow("a long path, the next line kept")
        << u"Das Bild „"_s + longPath + u"“ fehlt.\nDas Bild „b.png“ fehlt."_s
        << u"Das Bild „"_s + longPath.left(989) + QChar(0x2026) + u"\nDas Bild „b.png“ fehlt."_s;
    QTest::newRow("short lines stay") << u"Eins\nZwei"_s << u"Eins\nZwei"_s;
}

void TestQtDialogs::longLinesAreCut()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QWidget owner;
    QtDialogs dialogs(u"Quillbramen Namfindel"_s);
    const auto box = dialogs.makeMessageBox(owner, QMessageBox::NoIcon, text, QMessageBox::Ok);
    QCOMPARE(box->text(), shown);
}

void TestQtDialogs::askTellsAClosedBoxFromNo_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<Answer>("expected");
    QTest::newRow("Ja") << u"yes"_s << Answer::Yes;
    QTest::newRow("Nein") << u"no"_s << Answer::No;
    QTest::newRow("Escape") << u"escape"_s << Answer::Cancelled;
    QTest::newRow("closed by the window manager") << u"close"_s << Answer::Cancelled;
}

// ask() does not return until its box is closed, so the timer is set beforehand and fires inside
// the box's own event loop, where it finds the box and answers it. With only Yes and No,
// QMessageBox takes No as its escape button, and a closed box could not be told from a No; hence
// the hidden third button.
void TestQtDialogs::askTellsAClosedBoxFromNo()
{
    QFETCH(QString, how);
    QFETCH(Answer, expected);
    QWidget owner;
    owner.show();
    QtDialogs dialogs(u"Quillbramen Namfindel"_s);
    // Noted inside the timer and checked after ask() has returned: a failing check in there would
    // leave the lambda before the box is answered.
    bool sawJaNein = false;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box);
        // Only Ja and Nein are offered; the button that tells a closed box stays hidden.
        int shown = 0;
        // buttons() lists the hidden button too, so only those visible within the box are counted.
        for (QAbstractButton* b : box->buttons())
            shown += b->isVisibleTo(box) ? 1 : 0;
        sawJaNein = shown == 2;
        if (how == u"yes"_s)
            box->button(QMessageBox::Yes)->click();
        else if (how == u"no"_s)
            box->button(QMessageBox::No)->click();
        else if (how == u"escape"_s)
            QTest::keyClick(box, Qt::Key_Escape);
        else
            box->close();
    });
    QCOMPARE(dialogs.ask(owner, u"Änderungen speichern?"_s), expected);
    QVERIFY(sawJaNein);
}

QTEST_MAIN(TestQtDialogs)
#include "tst_qtdialogs.moc"
