// Tests of the information panels: the help text's toggle and place, the rights notice stored per
// topic in its picture folder, the settings file and the home page the button opens.
#include "editor/helptext.h"
#include "editor/tform1.h"
#include "exercise/settings.h"
#include "support/fakes.h"
#include "support/testsupport.h"
#include "ui/formregistry.h"
#include "ui/stringgrid.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Drives the form with simulated clicks and key presses in a faked world, then checks what shows
// on screen, what lands on disk and which dialogs and addresses the fakes recorded. The fixture
// writes an optional settings file before it builds the form, because the form receives its
// settings at construction. The rights tests set a topic, click once to show the notice and again
// to hide it, and look for the stored file after the second click. The conversion and settings
// functions are also tested directly, without a form, on tables of input bytes and expected
// results.
struct Editor
{
    FakeWorld world;
    FormRegistry registry;
    // Declared last so that it is destroyed first, while the world and the registry handed to it
    // still exist.
    std::unique_ptr<TForm1> form;

    // A null array means no settings file at all, while an empty but non-null one still creates an
    // empty file.
    explicit Editor(const QByteArray& ini = {})
    {
        if (!ini.isNull())
            testsupport::writeBytes(world.path(settings::fileName), ini);
        form = std::make_unique<TForm1>(world.services, registry, world.folders(), world.appSettings(), QStringList());
        form->show();
    }
    void setTopic(const QString& topic)
    {
        // setText sends no key events, so the End key follows: it leaves the text as it is but
        // gives the form a real key press and release in the field.
        form->Edit3->setText(topic);
        QTest::keyClick(form->Edit3, Qt::Key_End);
    }
    void clickRights() { QTest::mouseClick(form->Button15, Qt::LeftButton); }
    // The folder is either empty or ends in a slash, since it is joined without a separator:
    // "Bäume/" gives Fotos/Bäume/Urheberrechte.txt.
    QString rightsFile(const QString& folder) const
    {
        return world.path(u"Fotos/"_s + folder + u"Urheberrechte.txt"_s);
    }
    QString notice() const { return form->Memo2->toPlainText(); }
};

// What the pointer would hit at the button's centre: a panel shown over it would swallow the click.
bool reachable(QWidget& form, QPushButton* button)
{
    // childAt expects form coordinates, so the centre is mapped from the button's own system
    // first. It skips hidden widgets and returns the one on top.
    return form.childAt(button->mapTo(&form, button->rect().center())) == button;
}

} // namespace

// Qt Test runs the private slots as tests in the order declared. A slot ending in _data fills the
// rows for the test of the same name, which then runs once per row. Tests that need a form build
// their own Editor, so no topic, file or dialog carries over from one to the next.
class TestInfo : public QObject
{
    Q_OBJECT
private slots:
    void helpTextTogglesAtItsPlace();
    void helpTextLooksAsDesigned();
    void defaultNoticeIsStoredWhenHidden();
    void noticeFollowsTheTopic();
    void emptyTopicUsesThePictureFolder();
    void topicLeadingOutsideStoresNothing();
    void failedWriteIsReportedAfterHiding_data();
    void failedWriteIsReportedAfterHiding();
    void rightsFileText_data();
    void rightsFileText();
    void settingsFile_data();
    void settingsFile();
    void homePageUrl_data();
    void homePageUrl();
    void homepageButtonOpensTheSetting_data();
    void homepageButtonOpensTheSetting();
    void manualIsThere();
};

void TestInfo::helpTextTogglesAtItsPlace()
{
    Editor e;
    TForm1& f = *e.form;
    QVERIFY(!f.Memo1->isVisible());
    QCOMPARE(f.Button6->text(), u"Anleitung"_s);
    // Moved away while hidden, so that the position check below proves that the click puts the
    // text in its place.
    f.Memo1->move(300, 300);
    // With the table shown, the help must still come out on top of it.
    QTest::mouseClick(f.Button5, Qt::LeftButton);
    QTest::mouseClick(f.Button6, Qt::LeftButton);
    QVERIFY(f.Memo1->isVisible());
    QCOMPARE(f.Memo1->pos(), QPoint(18, 86));
    QCOMPARE(f.Button6->text(), u"Anl. ausblenden"_s);
    // A point inside both the table panel and the help text; the check on the next line guards
    // this, as the stacking test would mean nothing at a point outside the overlap.
    const QPoint inBoth = f.Panel1->geometry().center();
    QVERIFY(f.Memo1->geometry().contains(inBoth));
    QWidget* top = f.childAt(inBoth);
    // A QPlainTextEdit draws its text on an inner viewport widget, so childAt normally returns
    // that child and not Memo1 itself.
    QVERIFY(top == f.Memo1 || f.Memo1->isAncestorOf(top));
    // At its full size, with the buttons of the group still in reach above it.
    QCOMPARE(f.Memo1->size(), QSize(976, 624));
    for (QPushButton* b : {f.Button6, f.Button15, f.Button9, f.Button5})
        QVERIFY2(reachable(f, b), qPrintable(b->objectName()));

    // A second round of hiding and showing makes sure that the caption goes back and that the
    // place holds beyond the first showing.
    QTest::mouseClick(f.Button6, Qt::LeftButton);
    QVERIFY(!f.Memo1->isVisible());
    QCOMPARE(f.Button6->text(), u"Anleitung"_s);
    QTest::mouseClick(f.Button6, Qt::LeftButton);
    QVERIFY(f.Memo1->isVisible());
    QCOMPARE(f.Memo1->pos(), QPoint(18, 86));
}

void TestInfo::helpTextLooksAsDesigned()
{
    Editor e;
    const QPlainTextEdit* help = e.form->Memo1;
    QVERIFY(help->isReadOnly());
    QCOMPARE(help->font().family(), u"Arial"_s);
    QCOMPARE(help->font().pixelSize(), 15);
    QCOMPARE(help->palette().color(QPalette::Base), QColor(0xD7, 0xE4, 0xF2)); // gradient inactive caption
    QCOMPARE(e.form->Memo2->font().family(), u"Arial"_s);
    QCOMPARE(e.form->Memo2->font().pixelSize(), 16);
    QVERIFY(!e.form->Memo2->isReadOnly());

    const QStringList lines = help->toPlainText().split(u'\n');
    // A range and not an exact count, so the wording can change by a few lines without breaking
    // the test.
    QVERIFY2(lines.size() >= 30 && lines.size() <= 40, qPrintable(QString::number(lines.size())));
    // The five sections in their order, the headings flush left, the body indented by a tab.
    const QStringList headings{u"Was soll diese Programm?"_s, u"Wie soll das Programm bedient werden?"_s,
                               u"Jetzt geht es aber los:"_s, u"Hierarchie des Übens:"_s};
    qsizetype at = -1;
    for (const QString& h : headings) {
        const qsizetype next = lines.indexOf(h);
        QVERIFY2(next > at, qPrintable(h));
        at = next;
    }
    for (const QString& step : {u"\t1. "_s, u"\t2. "_s, u"\t3. "_s, u"\t4. "_s, u"\t5. "_s})
        QVERIFY(help->toPlainText().contains(step));
    int indented = 0;
    for (const QString& l : lines)
        indented += l.startsWith(u'\t');
    // Strictly more than half, with integer division: of 35 lines at least 18 have to start with a
    // tab.
    QVERIFY(indented > lines.size() / 2);
}

void TestInfo::defaultNoticeIsStoredWhenHidden()
{
    Editor e;
    e.setTopic(u"Bäume"_s);
    QVERIFY(!e.form->Memo2->isVisible());
    // The place is already right before the first showing; the full geometry is checked once the
    // notice is visible.
    QCOMPARE(e.form->Memo2->pos(), QPoint(14, 13));

    e.clickRights();
    QVERIFY(e.form->Memo2->isVisible());
    QCOMPARE(e.form->Button15->text(), u"ausblenden"_s);
    QCOMPARE(e.notice(), helptext::defaultRightsNotice());
    QCOMPARE(e.form->Memo2->geometry(), QRect(14, 13, 386, 693));
    for (QPushButton* b : {e.form->Button6, e.form->Button15, e.form->Button9, e.form->Button5})
        QVERIFY2(reachable(*e.form, b), qPrintable(b->objectName()));
    QVERIFY(e.notice().contains(u"Lizenz"_s));
    QVERIFY(e.notice().contains(u"Quelle"_s));

    e.clickRights();
    QVERIFY(!e.form->Memo2->isVisible());
    QCOMPARE(e.form->Button15->text(), u"Urheberrechte"_s);
    // Expected bytes come from the same conversion the program offers, so this checks where and
    // when the notice is stored; rightsFileText checks the conversion itself.
    QCOMPARE(testsupport::readBytes(e.rightsFile(u"Bäume/"_s)),
             helptext::rightsFileBytes(helptext::defaultRightsNotice()));
    QVERIFY(e.world.dialogs.allMessages().isEmpty());

    // The next showing reads the file back.
    e.form->Memo2->setPlainText(u"verändert"_s);
    // The hidden notice was just overwritten, so finding the default text again shows that it came
    // from the file and was not merely left in the widget.
    e.clickRights();
    QCOMPARE(e.notice(), helptext::defaultRightsNotice());
}

void TestInfo::noticeFollowsTheTopic()
{
    Editor e;
    e.setTopic(u"Bäume"_s);
    e.clickRights();
    // With everything selected, the first typed character replaces the default notice instead of
    // being added to it.
    e.form->Memo2->selectAll();
    QTest::keyClicks(e.form->Memo2, u"Eiche: eigenes Foto"_s);
    QTest::keyClick(e.form->Memo2, Qt::Key_Return);
    QTest::keyClicks(e.form->Memo2, u"Linde: CC BY 4.0"_s);
    const QString baeume = u"Eiche: eigenes Foto\nLinde: CC BY 4.0"_s;
    QCOMPARE(e.notice(), baeume);
    e.clickRights();
    // The text in the widget has no line end after its last line, but the file does.
    QCOMPARE(testsupport::readBytes(e.rightsFile(u"Bäume/"_s)), "Eiche: eigenes Foto\nLinde: CC BY 4.0\n"_ba);

    // Vögel has no rights file yet: the notice keeps the Bäume text, and hiding stores it for Vögel.
    e.setTopic(u"Vögel"_s);
    e.clickRights();
    QCOMPARE(e.notice(), baeume);
    e.form->Memo2->setPlainText(u"Amsel: Wikimedia Commons"_s);
    e.clickRights();
    QCOMPARE(testsupport::readBytes(e.rightsFile(u"Vögel/"_s)), "Amsel: Wikimedia Commons\n"_ba);
    // Storing the notice for Vögel must leave the file of the earlier topic untouched.
    QCOMPARE(testsupport::readBytes(e.rightsFile(u"Bäume/"_s)), "Eiche: eigenes Foto\nLinde: CC BY 4.0\n"_ba);

    // Back to Bäume: its own file replaces what the notice held.
    e.setTopic(u"Bäume"_s);
    e.clickRights();
    QCOMPARE(e.notice(), baeume);
    QVERIFY(e.world.dialogs.allMessages().isEmpty());
}

void TestInfo::emptyTopicUsesThePictureFolder()
{
    Editor e;
    // No topic is set here, so the file belongs directly in Fotos, with no subfolder between.
    e.clickRights();
    e.form->Memo2->setPlainText(u"ohne Thema"_s);
    e.clickRights();
    QCOMPARE(testsupport::readBytes(e.world.path(u"Fotos/Urheberrechte.txt"_s)), "ohne Thema\n"_ba);
}

void TestInfo::topicLeadingOutsideStoresNothing()
{
    Editor e;
    // Where the topic below would lead: from Fotos, the first ".." reaches the program folder and
    // the second its parent.
    const QString outside = e.world.folder() + u"../Urheberrechte.txt"_s;
    // Must hold beforehand, or the same check after the clicks could fail because of a leftover
    // file.
    QVERIFY(!QFileInfo::exists(outside));
    // Written with backslashes, so the refusal has to recognise them as folder separators on other
    // systems too.
    e.setTopic(u"..\\.."_s);
    e.clickRights();
    e.clickRights();
    QVERIFY(!e.form->Memo2->isVisible());
    QCOMPARE(e.form->Button15->text(), u"Urheberrechte"_s);
    QVERIFY(!QFileInfo::exists(outside));
    QVERIFY(!QFileInfo::exists(e.world.path(u"Urheberrechte.txt"_s)));
    // Not even the picture folder may be created for a refused topic.
    QVERIFY(!QFileInfo::exists(e.world.path(u"Fotos"_s)));
    // One message for both clicks together, and an information, not an error.
    QCOMPARE(e.world.dialogs.informations.size(), 1);
    QVERIFY(e.world.dialogs.informations.constFirst().contains(u"Programmordner"_s));
    QVERIFY(e.world.dialogs.informations.constFirst().contains(u"Urheberrechtstext"_s));
}

void TestInfo::failedWriteIsReportedAfterHiding_data()
{
    QTest::addColumn<QString>("blocker"); // made a folder or a file where the program needs the other
    QTest::addColumn<bool>("isFolder");
    QTest::addColumn<QString>("reportNames");
    // The folder of the topic can be used here, but a folder stands where the file has to be
    // written, so the report names the file.
    QTest::newRow("rights file is a folder") << u"Fotos/Bäume/Urheberrechte.txt"_s << true << u"Urheberrechte.txt"_s;
    // Here the failure comes a step earlier: Fotos/Bäume cannot be created below a plain file, so
    // the report names Fotos.
    QTest::newRow("picture folder is a file") << u"Fotos"_s << false << u"Fotos"_s;
}

void TestInfo::failedWriteIsReportedAfterHiding()
{
    QFETCH(QString, blocker);
    QFETCH(bool, isFolder);
    QFETCH(QString, reportNames);
    Editor e;
    if (isFolder)
        QVERIFY(QDir().mkpath(e.world.path(blocker)));
    else
        QVERIFY(testsupport::writeBytes(e.world.path(blocker), "kein Ordner"));
    e.setTopic(u"Bäume"_s);
    e.clickRights();
    // The blocked path gives no text to read, so the notice keeps its default.
    QCOMPARE(e.notice(), helptext::defaultRightsNotice());
    e.clickRights();
    QVERIFY(!e.form->Memo2->isVisible());
    QCOMPARE(e.form->Button15->text(), u"Urheberrechte"_s);
    // Counted after both clicks, so showing and hiding together may report just one error.
    QCOMPARE(e.world.dialogs.errors.size(), 1);
    QVERIFY2(e.world.dialogs.errors.constFirst().contains(reportNames),
             qPrintable(e.world.dialogs.errors.constFirst()));
    // The obstacle is still what it was: a failed write must not delete or replace it.
    QCOMPARE(QFileInfo(e.world.path(blocker)).isDir(), isFolder);
}

// When adding rows, mind that a hex escape in C++ takes in all hex digits that follow. That is why
// a literal is split after \x84: the E of "Eiche" would otherwise become part of the number.
void TestInfo::rightsFileText_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("empty file") << QByteArray() << QString();
    QTest::newRow("one line") << "Eiche\n"_ba << u"Eiche"_s;
    QTest::newRow("no final line end") << "Eiche\nLinde"_ba << u"Eiche\nLinde"_s;
    QTest::newRow("windows line ends") << "Eiche\r\nLinde\r\n"_ba << u"Eiche\nLinde"_s;
    QTest::newRow("old mac line ends") << "Eiche\rLinde\r"_ba << u"Eiche\nLinde"_s;
    // Just one final line end is dropped: of the three breaks after "Eiche", two stay in the text.
    QTest::newRow("empty lines kept") << "\nEiche\n\n\n"_ba << u"\nEiche\n\n"_s;
    QTest::newRow("utf-8 mark dropped") << "\xEF\xBB\xBFVögel\n"_ba << u"Vögel"_s;
    // The byte F6 cannot occur in valid UTF-8, so the text has to be read in the Windows code page
    // instead.
    QTest::newRow("windows code page") << "V\xF6gel\n"_ba << u"Vögel"_s;
    // What a Windows editor writes beyond Latin-1: quotation marks, dashes, the euro sign.
    QTest::newRow("windows punctuation") << "\x84"
                                            "Eiche\x93 \x96 5 \x80\x85 \x91ja\x92\x97\x99\n"_ba
                                         << u"„Eiche“ – 5 €… ‘ja’—™"_s;
    QTest::newRow("windows letters") << "\x8A\x9A\x8E\x9E\x8C\x9C\x9F\x83\n"_ba << u"ŠšŽžŒœŸƒ"_s;
    // Bytes without a character in the code page become the code point of the same number, 81
    // giving U+0081, so nothing is lost when the text is written back.
    QTest::newRow("unused windows places") << "a\x81\x8D\x8F\x90\x9D\n"_ba << u"a\u0081\u008D\u008F\u0090\u009D"_s;
}

void TestInfo::rightsFileText()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(helptext::rightsTextFromFile(bytes), text);
    // What is read is written back with one system line break per line and reads the same.
    const QByteArray written = helptext::rightsFileBytes(text);
    // An empty text gives a file without any line break. Otherwise there is one more than in the
    // text, for the last line: "Eiche\nLinde" has one and its file two.
    QCOMPARE(written.count('\n'), text.isEmpty() ? 0 : text.count(u'\n') + 1);
    QCOMPARE(helptext::rightsTextFromFile(written), text);
    // Passing the Windows line end explicitly tests it on other systems as well.
    QCOMPARE(helptext::rightsTextFromFile(helptext::rightsFileBytes(text, "\r\n")), text);
}

void TestInfo::settingsFile_data()
{
    QTest::addColumn<QByteArray>("ini");   // null: no file
    QTest::addColumn<QString>("homePage"); // empty: the default
    QTest::addColumn<quint32>("seed");

    const quint32 d = settings::defaultScrambleSeed;
    QTest::newRow("no file") << QByteArray() << QString() << d;
    QTest::newRow("empty file") << ""_ba << QString() << d;
    QTest::newRow("both keys") << "Homepage=https://schule.example/namfindel\nScoreSeed=12345\n"_ba
                               << u"https://schule.example/namfindel"_s << quint32(12345);
    QTest::newRow("in the general section") << "[General]\nScoreSeed=7\n"_ba << QString() << quint32(7);
    // Backslashes have to arrive unchanged; a reader that took them for escapes, as is common for
    // INI files, would spoil the path.
    QTest::newRow("home page only") << "Homepage=C:\\Lernen\\Hilfe.html\n"_ba << u"C:\\Lernen\\Hilfe.html"_s << d;
    // Combines the mark, spaces around the equals sign, quotation marks and Windows line ends. If
    // the mark were not removed, it would become part of the first key's name.
    QTest::newRow("windows path after a utf-8 mark")
        << "\xEF\xBB\xBFHomepage = \"D:\\Schule\\Über.html\"\r\nScoreSeed=3\r\n"_ba << u"D:\\Schule\\Über.html"_s
        << quint32(3);
    // The comma belongs to the address and must not split it into a list of values.
    QTest::newRow("comma in the address")
        << "Homepage=https://a.example/?x=1,2\n"_ba << u"https://a.example/?x=1,2"_s << d;
    QTest::newRow("empty home page") << "Homepage=\nScoreSeed=\n"_ba << QString() << d;
    QTest::newRow("seed not a number") << "ScoreSeed=abc\n"_ba << QString() << d;
    QTest::newRow("negative seed") << "ScoreSeed=-5\n"_ba << QString() << d;
    // This is 2 to the power of 32, one more than a quint32 can hold; it has to give the default
    // and not wrap around to 0. The next row but one below it is not affected by this limit.
    QTest::newRow("seed too large") << "ScoreSeed=4294967296\n"_ba << QString() << d;
    QTest::newRow("largest seed") << "ScoreSeed=4294967295\n"_ba << QString() << quint32(4294967295u);
    QTest::newRow("seed with spaces") << "ScoreSeed = 42 \n"_ba << QString() << quint32(42);
    // Homepage stands in a foreign section here and must not be picked up from it.
    QTest::newRow("unknown keys and garbage") << "\x01\x02 nonsense\n[Other]\nHomepage=x\n"_ba << QString() << d;
}

void TestInfo::settingsFile()
{
    QFETCH(QByteArray, ini);
    QFETCH(QString, homePage);
    QFETCH(quint32, seed);
    QTemporaryDir dir;
    const QString folder = dir.path() + u'/';
    if (!ini.isNull())
        QVERIFY(testsupport::writeBytes(folder + settings::fileName, ini));
    const AppSettings s = settings::load(folder);
    // The default address depends on the temporary folder, which is unknown when the rows are
    // built, so they leave it empty and it is worked out here.
    QCOMPARE(s.homePage, homePage.isEmpty() ? QUrl::fromLocalFile(folder + u"Anleitung.html"_s).toString() : homePage);
    QCOMPARE(s.scrambleSeed, seed);
}

void TestInfo::homePageUrl_data()
{
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QUrl>("url");
    // Has to match the folder that homePageUrl passes in, as the expected file addresses are built
    // from it.
    const QString folder = u"/opt/namfindel/"_s;
    QTest::newRow("web address") << u"https://schule.example/a?b=1"_s << QUrl(u"https://schule.example/a?b=1"_s);
    QTest::newRow("file url") << u"file:///opt/namfindel/Anleitung.html"_s
                              << QUrl::fromLocalFile(folder + u"Anleitung.html"_s);
    QTest::newRow("absolute path") << u"/srv/hilfe/Anleitung.html"_s
                                   << QUrl::fromLocalFile(u"/srv/hilfe/Anleitung.html"_s);
    // Neither this row nor the next has a scheme, yet this one must become a file below the
    // program folder and the other a web address.
    QTest::newRow("path below the program folder")
        << u"Hilfe\\Anleitung.html"_s << QUrl::fromLocalFile(folder + u"Hilfe/Anleitung.html"_s);
    QTest::newRow("host without scheme") << u"www.schule.example"_s << QUrl(u"https://www.schule.example"_s);
}

void TestInfo::homePageUrl()
{
    QFETCH(QString, setting);
    QFETCH(QUrl, url);
    QCOMPARE(settings::homePageUrl(setting, u"/opt/namfindel/"_s), url);
}

void TestInfo::homepageButtonOpensTheSetting_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<QString>("opened"); // relative: below the program folder
    QTest::newRow("default: the manual beside the program") << QByteArray() << u"Anleitung.html"_s;
    QTest::newRow("from the settings file")
        << "Homepage=https://schule.example/\nScoreSeed=99\n"_ba << u"https://schule.example/"_s;
}

void TestInfo::homepageButtonOpensTheSetting()
{
    QFETCH(QByteArray, ini);
    QFETCH(QString, opened);
    Editor e(ini);
    QTest::mouseClick(e.form->Button9, Qt::LeftButton);
    // The colon tells a full address from a file name; a relative name containing one would be
    // taken for an address.
    const QUrl expected = opened.contains(u':') ? QUrl(opened) : QUrl::fromLocalFile(e.world.path(opened));
    // Comparing the whole list also rules out a second opening from the same click.
    QCOMPARE(e.world.desktop.urls, QList<QUrl>{expected});
    // The 99 repeats the ScoreSeed of the one row with a file, so a further row with another seed
    // needs its own expected value.
    QCOMPARE(e.form->appSettings().scrambleSeed, ini.isNull() ? settings::defaultScrambleSeed : 99u);
}

void TestInfo::manualIsThere()
{
    // The default home page works without a network only if the manual ships with the program.
    const QByteArray html = testsupport::readBytes(QStringLiteral(NAMFINDEL_SOURCE_DIR "/resources/Anleitung.html"));
    QVERIFY(html.startsWith("<!DOCTYPE html>"));
    QVERIFY(html.contains("charset=\"utf-8\""));
    // The charset was checked just before, so decoding as UTF-8 matches what a browser will do
    // with the umlauts.
    const QString text = QString::fromUtf8(html);
    for (const QString& part :
         {u"Hierarchie des Übens"_s, u"Urheberrechte"_s, u"Namen zum Drucken exportieren"_s, u"Namfindel.ini"_s})
        QVERIFY2(text.contains(part), qPrintable(part));
}

// Supplies main with the application object that the widgets need. The moc file is included below
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestInfo)
#include "tst_info.moc"
