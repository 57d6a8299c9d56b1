// "--uebersicht" runs the real program without a display: the CSV of a generated class, the
// damaged files on standard error, a target that cannot be written, and the refusals.
#include "app/commandline.h"
#include "tests/support/overviewset.h"
#include "tests/support/programrun.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

using Run = ProgramRun;

Run run(const QStringList& args)
{
    return runProgram(args);
}

// Folders are listed along with files, so a folder the program creates shows up even when it is
// empty. QDirIterator promises no order; the list is sorted so that two snapshots of one tree can
// be compared.
QStringList filesBelow(const QString& root)
{
    QStringList files;
    QDirIterator it(root, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    files.sort();
    return files;
}

} // namespace

class TestOverviewCli : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void writesTheCsv();
    void targetThatCannotBeWritten();
    void refusals_data();
    void refusals();
};

void TestOverviewCli::initTestCase()
{
    // When initTestCase fails, Qt Test runs none of the other tests, so a missing variable gives
    // this one message.
    QVERIFY2(!qEnvironmentVariable("NAMFINDEL_PROGRAM").isEmpty(), "NAMFINDEL_PROGRAM names the program");
}

void TestOverviewCli::writesTheCsv()
{
    QTemporaryDir data;
    QTemporaryDir out;
    QVERIFY(overviewset::write(data.path() + u"/Scores"_s, 3, 2, 4, u"lehrer"_s));
    // WriteOnly truncates, so nothing of the old record survives. The file exists but holds no
    // readable record, which is a different case from a player who never played.
    QFile bad(learningrecord::fileOf(data.path() + u"/Scores/Thema 02lehrerscore"_s, u"Kind 03"_s));
    QVERIFY(bad.open(QIODevice::WriteOnly));
    bad.write("kaputt\x01");
    bad.close();
    // Taken after the damage is done and before the run, so that any difference found at the end
    // comes from the program.
    const QStringList before = filesBelow(data.path());
    const QString target = out.path() + u"/Klasse.csv"_s;

    const Run r = run({u"--daten"_s, data.path(), u"--uebersicht"_s, target});
    // A damaged record is reported but does not fail the run: exit code 0, and the summary still
    // counts all 3 players.
    QCOMPARE(r.code, 0);
    QCOMPARE(r.out, u"Übersicht: 3 Spieler, 2 Themen in „%1“.\n"_s.arg(QDir::toNativeSeparators(target)));
    QCOMPARE(r.err, u"namfindel: Der Lernstand von „Kind 03“ zum Thema „Thema 02lehrer“ ist beschädigt.\n"_s);
    QFile csv(target);
    QVERIFY(csv.open(QIODevice::ReadOnly));
    const QByteArray bytes = csv.readAll();
    // The file begins with the UTF-8 byte order mark. The escape \xBF ends at the S because S is
    // no hex digit; a heading starting with A to F would be swallowed into it.
    QVERIFY(bytes.startsWith("\xEF\xBB\xBFSpieler;Thema;Letztes Ergebnis;Spiele;Trefferquote (%)\r\n"));
    // One header, three rows for Thema 01 and two for Thema 02 make 6 line ends, the last row
    // being terminated too.
    QCOMPARE(bytes.count("\r\n"), 1 + 3 + 2); // Kind 03 counts only in Thema 01
    QVERIFY(bytes.contains("\r\nKind 01;Thema 01"));
    // It only reads: no sample, no folder, nothing set aside.
    QCOMPARE(filesBelow(data.path()), before);
}

void TestOverviewCli::targetThatCannotBeWritten()
{
    QTemporaryDir data;
    const QString target = data.path() + u"/fehlt/nicht/da.csv"_s;
    // The temporary QFile closes at the end of the statement and leaves an empty file. No folder
    // can be made below a regular file, so the write fails whatever rights the user has.
    QVERIFY(QFile(data.path() + u"/fehlt"_s).open(QIODevice::WriteOnly)); // a file where a folder would be
    const Run r = run({u"--daten"_s, data.path(), u"--uebersicht"_s, target});
    QCOMPARE(r.code, 2);
    QCOMPARE(r.err,
             u"namfindel: Die Datei „%1“ kann nicht geschrieben werden.\n"_s.arg(QDir::toNativeSeparators(target)));
    QVERIFY(r.out.isEmpty());
}

void TestOverviewCli::refusals_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::newRow("a second file") << QStringList{u"--uebersicht"_s, u"a.csv"_s, u"b.ueb"_s};
    QTest::newRow("with a package") << QStringList{u"--uebersicht"_s, u"a.csv"_s, u"--importieren"_s, u"x.uebz"_s};
    QTest::newRow("with a sheet") << QStringList{u"--uebersicht"_s, u"a.csv"_s, u"--blatt"_s, u"karten"_s};
    // The form with the equals sign passes an empty value, where leaving the value out would be
    // another case.
    QTest::newRow("empty target") << QStringList{u"--uebersicht="_s};
}

void TestOverviewCli::refusals()
{
    QFETCH(QStringList, args);
    // These rows only go through the parser and start no process. The program name comes first, as
    // in a real argument list.
    const commandline::Request r = commandline::parse(QStringList{u"namfindel"_s} + args);
    QCOMPARE(int(r.action), int(commandline::Request::Action::Refused));
    QCOMPARE(r.message, u"Aufruf: namfindel --uebersicht ZIEL.csv [--daten ORDNER]\nHilfe: namfindel --help"_s);
    QVERIFY(commandline::helpText().contains(u"--uebersicht ZIEL"_s));
}

QTEST_GUILESS_MAIN(TestOverviewCli)
#include "tst_overviewcli_core.moc"
