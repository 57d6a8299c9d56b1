// The main window's information panels: help text, rights notice, home page.
#include "tform1.h"

#include "editor/helptext.h"
#include "editor/mainlayout.h"
#include "exercise/programfolder.h"
#include "exercise/wholefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// The memos' Arial is a font the window does not show at start, and a text box reacting to a
// font loads the font file and lays its text out: an information memo leaves that to its first
// showing. Until then font() already tells the font it will show in, and the text is there.
class InformationMemo : public QPlainTextEdit
{
public:
    using QPlainTextEdit::QPlainTextEdit;
    // Tab stops as wide as this many spaces of the memo's font.
    void setTabStopSpaces(int spaces) { m_tabStopSpaces = spaces; }

protected:
    void changeEvent(QEvent* event) override
    {
        if (event->type() == QEvent::FontChange && !m_shown) {
            m_fontPending = true;
            return;
        }
        QPlainTextEdit::changeEvent(event);
    }
    void showEvent(QShowEvent* event) override
    {
        if (!m_shown) {
            m_shown = true;
            if (m_fontPending) {
                QEvent fontChange(QEvent::FontChange);
                QPlainTextEdit::changeEvent(&fontChange);
            }
            if (m_tabStopSpaces > 0)
                setTabStopDistance(QFontMetricsF(font()).horizontalAdvance(QLatin1Char(' ')) * m_tabStopSpaces);
        }
        QPlainTextEdit::showEvent(event);
    }

private:
    bool m_shown = false;
    bool m_fontPending = false;
    int m_tabStopSpaces = 0;
};

} // namespace

QPlainTextEdit* TForm1::newInformationMemo(QWidget* parent)
{
    return new InformationMemo(parent);
}

void TForm1::setUpInformationPanels()
{
    // Each text before its font: a text set into a memo whose font is not laid out yet would
    // load that font after all.
    Memo1->setPlainText(helptext::helpText());
    Memo1->setFont(helptext::helpFont());
    QPalette pal = Memo1->palette();
    pal.setColor(QPalette::Base, helptext::helpBackground());
    Memo1->setPalette(pal);
    static_cast<InformationMemo*>(Memo1)->setTabStopSpaces(8); // made by newInformationMemo

    Memo2->setPlainText(helptext::defaultRightsNotice());
    Memo2->setFont(helptext::rightsFont());
}

bool TForm1::topicStaysInside(const QString& topic, const QString& what)
{
    if (programfolder::staysInside(topic))
        return true;
    inform(QStringLiteral("Das Thema „%1“ führt aus dem Programmordner hinaus (durch „..“, einen Laufwerksbuchstaben "
                          "oder einen Schrägstrich am Anfang). %2 wurde deshalb nicht gespeichert. Bitte das Thema "
                          "ändern.")
               .arg(topic, what));
    return false;
}

void TForm1::Button6Click()
{
    Memo1->move(mainlayout::rectOf("Memo1").topLeft());
    if (!Memo1->isHidden()) {
        Memo1->hide();
        Button6->setText(QStringLiteral("Anleitung"));
    } else {
        Memo1->show();
        Memo1->raise(); // above the table, which is raised when it is shown
        Button6->setText(QStringLiteral("Anl. ausblenden"));
    }
}

void TForm1::Button15Click()
{
    const QString topic = m_exercise->topic();
    const Folders& folders = m_exercise->folders();
    if (!Memo2->isHidden()) {
        Button15->setText(QStringLiteral("Urheberrechte"));
        Memo2->hide();
        if (!topicStaysInside(topic, QStringLiteral("Der Urheberrechtstext")))
            return;
        const QString folder = helptext::rightsFolder(folders, topic);
        if (!makeFolderReporting(folder))
            return;
        QString error;
        if (!wholefile::writeReporting(helptext::rightsFilePath(folders, topic),
                                       helptext::rightsFileBytes(Memo2->toPlainText()), &error))
            reportError(error);
    } else {
        Button15->setText(QStringLiteral("ausblenden"));
        Memo2->show();
        Memo2->raise();
        // A topic leading outside keeps the notice as it is; hiding then says why nothing is stored.
        if (!programfolder::staysInside(topic))
            return;
        QString file = helptext::rightsFilePath(folders, topic);
        // An exercise from a read-only copy brings its notices there; a notice stored since wins.
        const QString stored = Folders::picturesFolder + topic + QLatin1Char('\\') + helptext::rightsFileName;
        if (!QFileInfo(file).isFile() && m_exercise->rootFor(stored) != folders.data())
            file = m_exercise->localPath(stored);
        if (!QFileInfo(file).isFile())
            return; // the notice keeps what it holds: the default at first, later the last text
        QByteArray bytes;
        QString error;
        if (!wholefile::readReporting(file, &bytes, &error)) {
            reportError(error);
            return;
        }
        Memo2->setPlainText(helptext::rightsTextFromFile(bytes));
    }
}

void TForm1::Button9Click()
{
    // The default manual lies with the program's own files, not among the data.
    m_services.desktop.openUrl(*this, settings::homePageUrl(m_settings.homePage, m_exercise->folders().share()),
                               reportHere());
}
