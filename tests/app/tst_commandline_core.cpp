// The German command line: what each command line asks for, German refusals, and a help that
// names every option and says where the data lives.
#include "app/commandline.h"

#include <QTest>

using namespace Qt::StringLiterals;
using commandline::Request;

// Hands argument lists to commandline::parse and compares the Request that comes back, then checks
// the help and version texts. Each parsing test runs once for every row of its _data function and
// puts the program's name in front of the row's arguments, since parse takes the whole command
// line. An accepted line must leave the message empty; a refused one must give Action::Refused and
// the expected first line. The test creates none of the files and folders named in the rows: they
// serve only as text to be sorted into the right fields.
class TestCommandLine : public QObject
{
    Q_OBJECT
private slots:
    void requests_data();
    void requests();
    void packageRequests_data();
    void packageRequests();
    void refusals_data();
    void refusals();
    void sheets_data();
    void sheets();
    void helpIsGerman();
    void version();
};

void TestCommandLine::requests_data()
{
    QTest::addColumn<QStringList>("args"); // after the program's name
    QTest::addColumn<int>("action");
    QTest::addColumn<QString>("dataFolder");
    QTest::addColumn<QString>("exerciseFile");
    // The actions travel as int, so the enum itself need not be known to Qt's meta-type system to
    // fill a column.
    const int run = int(Request::Action::Run);
    const int help = int(Request::Action::Help);
    const int version = int(Request::Action::Version);
    QTest::newRow("nothing") << QStringList() << run << QString() << QString();
    QTest::newRow("a double-clicked exercise")
        << QStringList{u"/home/anna/Bäume.ueb"_s} << run << QString() << u"/home/anna/Bäume.ueb"_s;
    // The second file is dropped without a refusal: the message has to stay empty here as well.
    QTest::newRow("only the first file counts")
        << QStringList{u"a.ueb"_s, u"b.ueb"_s} << run << QString() << u"a.ueb"_s;
    // "Klasse 3b" is one argument despite its blank. As the value of "--daten" it must not be
    // taken for the exercise, which is the next free argument.
    QTest::newRow("data folder and exercise")
        << QStringList{u"--daten"_s, u"Klasse 3b"_s, u"Vögel.ueb"_s} << run << u"Klasse 3b"_s << u"Vögel.ueb"_s;
    QTest::newRow("data folder with =") << QStringList{u"--daten=/srv/x"_s} << run << u"/srv/x"_s << QString();
    // After a bare "--" everything is a file name, even with dashes in front.
    QTest::newRow("a file that looks like an option")
        << QStringList{u"--"_s, u"--daten.ueb"_s} << run << QString() << u"--daten.ueb"_s;
    // "-platform" and "-style" each take the argument after them, while "-reverse" takes none. If
    // the parser got that wrong, "offscreen" or "Fusion" would become the exercise file, or
    // "x.ueb" would be swallowed.
    QTest::newRow("Qt's own options pass")
        << QStringList{u"-platform"_s, u"offscreen"_s, u"-style"_s, u"Fusion"_s, u"-reverse"_s, u"x.ueb"_s} << run
        << QString() << u"x.ueb"_s;
    QTest::newRow("--help") << QStringList{u"--help"_s} << help << QString() << QString();
    QTest::newRow("-h") << QStringList{u"-h"_s} << help << QString() << QString();
    // The file is not passed on: exerciseFile has to be empty although "x.ueb" stands on the line.
    QTest::newRow("help wins over a file") << QStringList{u"x.ueb"_s, u"--help"_s} << help << QString() << QString();
    QTest::newRow("--version") << QStringList{u"--version"_s} << version << QString() << QString();
    QTest::newRow("-v") << QStringList{u"-v"_s} << version << QString() << QString();
}

void TestCommandLine::requests()
{
    QFETCH(QStringList, args);
    QFETCH(int, action);
    QFETCH(QString, dataFolder);
    QFETCH(QString, exerciseFile);
    const Request r = commandline::parse(QStringList{u"namfindel"_s} + args);
    QCOMPARE(int(r.action), action);
    QCOMPARE(r.dataFolder, dataFolder);
    QCOMPARE(r.exerciseFile, exerciseFile);
    QVERIFY(r.message.isEmpty());
}

void TestCommandLine::packageRequests_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("action");
    QTest::addColumn<QString>("exerciseFile");
    QTest::addColumn<QString>("packageFile");
    QTest::addColumn<bool>("replace");
    const int exporting = int(Request::Action::Export);
    const int importing = int(Request::Action::Import);
    QTest::newRow("export") << QStringList{u"--exportieren"_s, u"Vögel.ueb"_s, u"/media/stick/Vögel.uebz"_s}
                            << exporting << u"Vögel.ueb"_s << u"/media/stick/Vögel.uebz"_s << false;
    // The exercise is the option's value and the target the one free argument, so their order on
    // the line does not matter.
    QTest::newRow("export, target first")
        << QStringList{u"ziel.uebz"_s, u"--exportieren=a.ueb"_s} << exporting << u"a.ueb"_s << u"ziel.uebz"_s << false;
    // For an import the package is the option's value and exerciseFile stays empty. The folder
    // after "--daten" must not count as a file beside it.
    QTest::newRow("import") << QStringList{u"--importieren"_s, u"Vögel.uebz"_s, u"--daten"_s, u"/srv/d"_s} << importing
                            << QString() << u"Vögel.uebz"_s << false;
    // "--ersetzen" takes no value, so the option that follows it is still read as an option.
    QTest::newRow("import, replacing") << QStringList{u"--ersetzen"_s, u"--importieren"_s, u"Vögel.uebz"_s} << importing
                                       << QString() << u"Vögel.uebz"_s << true;
}

void TestCommandLine::packageRequests()
{
    QFETCH(QStringList, args);
    QFETCH(int, action);
    QFETCH(QString, exerciseFile);
    QFETCH(QString, packageFile);
    QFETCH(bool, replace);
    const Request r = commandline::parse(QStringList{u"namfindel"_s} + args);
    QCOMPARE(int(r.action), action);
    QCOMPARE(r.exerciseFile, exerciseFile);
    QCOMPARE(r.packageFile, packageFile);
    QCOMPARE(r.replace, replace);
    QVERIFY(r.message.isEmpty());
}

void TestCommandLine::refusals_data()
{
    // The message column holds the first line only; refusals() checks the pointer to the help
    // separately.
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("message");
    QTest::newRow("unknown long option") << QStringList{u"--hilfe"_s} << u"Unbekannte Option „--hilfe“."_s;
    QTest::newRow("unknown short option") << QStringList{u"-x"_s, u"a.ueb"_s} << u"Unbekannte Option „-x“."_s;
    // Help wins over a file, but not over an unknown option.
    QTest::newRow("unknown beside help") << QStringList{u"--help"_s, u"--bunt"_s} << u"Unbekannte Option „--bunt“."_s;
    // Two different cases: here the line ends before any value, while "--daten=" in the next row
    // gives one that is empty.
    QTest::newRow("folder missing") << QStringList{u"--daten"_s} << u"Bei der Option „--daten“ fehlt der Wert."_s;
    QTest::newRow("empty folder") << QStringList{u"--daten="_s} << u"Bei der Option „--daten“ fehlt der Ordner."_s;
    // Shared by too few and too many files: an export takes exactly one free argument, the target.
    const QString exportUsage = u"Aufruf: namfindel --exportieren UEBUNG.ueb ZIEL.uebz [--daten ORDNER]"_s;
    QTest::newRow("export without a target") << QStringList{u"--exportieren"_s, u"a.ueb"_s} << exportUsage;
    QTest::newRow("export with two targets")
        << QStringList{u"--exportieren"_s, u"a.ueb"_s, u"b.uebz"_s, u"c.uebz"_s} << exportUsage;
    // The package is already the value of "--importieren", so a single free argument is one too
    // many.
    QTest::newRow("import with a file beside")
        << QStringList{u"--importieren"_s, u"a.uebz"_s, u"b.ueb"_s}
        << u"Aufruf: namfindel --importieren DATEI.uebz [--daten ORDNER] [--ersetzen]"_s;
    QTest::newRow("both at once") << QStringList{u"--importieren"_s, u"a.uebz"_s, u"--exportieren"_s, u"b.ueb"_s}
                                  << u"„--exportieren“ und „--importieren“ gehen nicht zusammen."_s;
    // "--ersetzen" needs a folder import or a package import to act on. An exercise file alone is
    // neither.
    QTest::newRow("replace alone") << QStringList{u"--ersetzen"_s, u"a.ueb"_s}
                                   << u"„--ersetzen“ gehört zu „--aus-ordner ORDNER“ oder „--importieren DATEI“."_s;
    QTest::newRow("a package and a sheet")
        << QStringList{u"--importieren"_s, u"a.uebz"_s, u"--blatt"_s, u"karten"_s}
        << u"Ein Übungspaket geht nicht zusammen mit „--blatt“ oder „--aus-ordner“."_s;
    QTest::newRow("topic without a folder")
        << QStringList{u"--thema"_s, u"Vögel"_s} << u"„--thema“ und „--ersetzen“ gehören zu „--aus-ordner ORDNER“."_s;
    // The topic is given, so the exercise file is the only thing left to refuse.
    QTest::newRow("folder import and an exercise file")
        << QStringList{u"--aus-ordner"_s, u"Bilder"_s, u"--thema"_s, u"V"_s, u"x.ueb"_s}
        << u"Mit „--aus-ordner“ wird keine Übungsdatei geöffnet."_s;
    // One text for every wrong number of files, and for an empty target name.
    const QString sheetArgs = u"Bei „--blatt“ gehören die Übung und die PDF-Datei dazu: "
                              u"namfindel --blatt karten|memory|arbeitsblatt UEBUNG.ueb ZIEL.pdf"_s;
    // With no kind at all the general message about a missing value comes, not the one about
    // sheets.
    QTest::newRow("sheet of no kind") << QStringList{u"--blatt"_s} << u"Bei der Option „--blatt“ fehlt der Wert."_s;
    QTest::newRow("unknown sheet") << QStringList{u"--blatt"_s, u"poster"_s, u"a.ueb"_s, u"a.pdf"_s}
                                   << u"Unbekanntes Blatt „poster“: möglich sind karten, memory und arbeitsblatt."_s;
    // The kinds are compared with their case: "Karten" is refused where "karten" is accepted.
    QTest::newRow("sheet names as written")
        << QStringList{u"--blatt=Karten"_s, u"a.ueb"_s, u"a.pdf"_s}
        << u"Unbekanntes Blatt „Karten“: möglich sind karten, memory und arbeitsblatt."_s;
    QTest::newRow("sheet without a target") << QStringList{u"--blatt"_s, u"memory"_s, u"a.ueb"_s} << sheetArgs;
    QTest::newRow("sheet without anything") << QStringList{u"--blatt"_s, u"memory"_s} << sheetArgs;
    QTest::newRow("sheet with a third file")
        << QStringList{u"--blatt"_s, u"karten"_s, u"a.ueb"_s, u"a.pdf"_s, u"b.pdf"_s} << sheetArgs;
    // Two files are counted here, so the number alone does not decide: the target must also have a
    // name.
    QTest::newRow("sheet into an empty name")
        << QStringList{u"--blatt"_s, u"karten"_s, u"a.ueb"_s, QString()} << sheetArgs;
}

void TestCommandLine::sheets_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<QString>("exerciseFile");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("dataFolder");
    QTest::newRow("cards") << QStringList{u"--blatt"_s, u"karten"_s, u"Vögel.ueb"_s, u"Vögel.pdf"_s} << u"karten"_s
                           << u"Vögel.ueb"_s << u"Vögel.pdf"_s << QString();
    QTest::newRow("memory with =") << QStringList{u"--blatt=memory"_s, u"a.ueb"_s, u"/tmp/b.pdf"_s} << u"memory"_s
                                   << u"a.ueb"_s << u"/tmp/b.pdf"_s << QString();
    // "--daten" takes "/srv/Klasse" with it, so two free arguments remain: the exercise, then the
    // PDF file.
    QTest::newRow("worksheet, data folder last")
        << QStringList{u"--blatt"_s, u"arbeitsblatt"_s, u"a.ueb"_s, u"a.pdf"_s, u"--daten"_s, u"/srv/Klasse"_s}
        << u"arbeitsblatt"_s << u"a.ueb"_s << u"a.pdf"_s << u"/srv/Klasse"_s;
    // Free arguments keep their order among themselves wherever the option stands, the exercise
    // first and the target second.
    QTest::newRow("files first") << QStringList{u"a.ueb"_s, u"a.pdf"_s, u"--blatt"_s, u"karten"_s} << u"karten"_s
                                 << u"a.ueb"_s << u"a.pdf"_s << QString();
}

void TestCommandLine::sheets()
{
    QFETCH(QStringList, args);
    QFETCH(QString, sheet);
    QFETCH(QString, exerciseFile);
    QFETCH(QString, target);
    QFETCH(QString, dataFolder);
    const Request r = commandline::parse(QStringList{u"namfindel"_s} + args);
    // Every row asks for a sheet, so the action is fixed here and needs no column.
    QCOMPARE(int(r.action), int(Request::Action::Sheet));
    QCOMPARE(r.sheet, sheet);
    QCOMPARE(r.exerciseFile, exerciseFile);
    QCOMPARE(r.sheetTarget, target);
    QCOMPARE(r.dataFolder, dataFolder);
    QVERIFY(r.message.isEmpty());
}

void TestCommandLine::refusals()
{
    QFETCH(QStringList, args);
    QFETCH(QString, message);
    const Request r = commandline::parse(QStringList{u"namfindel"_s} + args);
    QCOMPARE(int(r.action), int(Request::Action::Refused));
    // split() returns at least one part even for an empty text, so constFirst() has something to
    // read and an empty message fails as a plain mismatch.
    QCOMPARE(r.message.split(u'\n').constFirst(), message);
    // Whatever was wrong, the refusal has to say how to get the help.
    QVERIFY(r.message.contains(u"namfindel --help"_s));
}

void TestCommandLine::helpIsGerman()
{
    const QString help = commandline::helpText();
    // Each part is looked for on its own, so the layout and the order of the help may change. The
    // part is printed when it is missing.
    for (const QString& part :
         {u"Aufruf: namfindel"_s, u"-h, --help"_s, u"Zeigt diese Hilfe an."_s, u"-v, --version"_s, u"--daten ORDNER"_s,
          u"--exportieren UEBUNG"_s, u"--importieren DATEI"_s, u"--ersetzen"_s, u"Wo die Daten liegen:"_s,
          u"~/.local/share/Namfindel"_s, u"/etc/xdg/namfindel/Namfindel.ini"_s})
        QVERIFY2(help.contains(part), qPrintable(part));
    // Qt's own options stay out of the help, and so does the parser's English.
    for (const QString& part : {u"platform"_s, u"Usage"_s, u"Displays"_s, u"Options:"_s})
        QVERIFY2(!help.contains(part), qPrintable(part));
    // The closing line break keeps the shell's prompt off the last line. It also makes split()
    // below yield an empty last part, which passes the length check.
    QVERIFY(help.endsWith(u'\n'));
    // The limit counts QChars and not bytes, so an umlaut takes up one place of the 100.
    for (const QString& line : help.split(u'\n'))
        QVERIFY2(line.size() <= 100, qPrintable(line));
}

void TestCommandLine::version()
{
    // The whole text is compared, line break included, so a new version number has to be entered
    // here too.
    QCOMPARE(commandline::versionText(), u"namfindel 1.0\n"_s);
}

// Runs with a QCoreApplication only, so what is tested here must work without a screen or any
// widget.
QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline_core.moc"
