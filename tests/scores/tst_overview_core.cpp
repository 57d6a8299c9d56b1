// Tests of the teacher's overview: the scan of a generated class, the cells and the entry table
// worked out from the set's formulas, damaged files, and the CSV bytes.
#include "scores/learningrecord.h"
#include "scores/overview.h"
#include "tests/support/overviewset.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// WriteOnly truncates, so an existing record is replaced as a whole. A failed open and a short
// write both give false.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

// Each slot that needs files builds its own QTemporaryDir, so no test depends on what another one
// left behind. Qt Test calls csvFields_data to fill the rows of csvFields, not as a test.
class TestOverview : public QObject
{
    Q_OBJECT
private slots:
    void generatedClass();
    void entryTableOfATopic();
    void damagedFilesAreListed();
    void topicsInFoldersAndOtherUsers();
    void csvFields_data();
    void csvFields();
    void csvBytes();
};

// The expected numbers are worked out again from the overviewset formulas instead of being stored,
// so the size of the class can change without new literals for the sampled cells.
void TestOverview::generatedClass()
{
    QTemporaryDir dir;
    QVERIFY(overviewset::write(dir.path(), 40, 20, 72, u"lehrer"_s));
    const overview::Overview o = overview::scan(dir.path(), u"lehrer"_s);
    QCOMPARE(o.topics.size(), 20);
    QCOMPARE(o.players.size(), 40);
    QCOMPARE(o.players.first(), u"Kind 01"_s);
    QCOMPARE(o.topics.last().name, u"Thema 20"_s);
    QVERIFY(o.damaged.isEmpty());
    // Players and topics count from 1 in overviewset, while cell() takes a column from 0, hence t
    // - 1 below.
    for (const auto& [p, t] : {std::pair{1, 1}, {17, 9}, {40, 20}}) {
        int right = 0;
        int answered = 0;
        for (int e = 1; e <= 72; ++e) {
            right += overviewset::right(p, t, e);
            answered += overviewset::asked(p, t, e);
        }
        const overview::Cell cell = o.cell(overviewset::player(p), t - 1);
        QVERIFY(cell.played);
        QCOMPARE(cell.games, overviewset::rounds(p, t));
        QCOMPARE(cell.right, right);
        QCOMPARE(cell.answered, answered);
        const int n = overviewset::rounds(p, t);
        // The round count n is also the day and the number of misses: n = 3 gives "03.12.2026
        // Lernspiel: 21 von 24".
        QCOMPARE(cell.lastResult, u"%1.12.2026 Lernspiel: %2 von 24"_s.arg(n, 2, 10, QChar(u'0')).arg(24 - n));
    }
    // An unknown player and a column past the last one (20 topics fill columns 0 to 19) both give
    // an unplayed cell instead of a failure.
    QVERIFY(!o.cell(u"Niemand"_s, 0).played);
    QVERIFY(!o.cell(u"Kind 01"_s, 20).played);

    const QByteArray bytes = overview::csv(o);
    // One heading and 800 rows make 801 line ends, so the last row must end in CRLF too.
    QCOMPARE(bytes.count("\r\n"), 1 + 40 * 20);
    // Kind 01, Thema 01: rounds 3 (last "03.12.2026", 21 of 24); right and answered from the set.
    QVERIFY(bytes.contains("\r\nKind 01;Thema 01;03.12.2026 Lernspiel: 21 von 24;3;"));
}

void TestOverview::entryTableOfATopic()
{
    QTemporaryDir dir;
    QVERIFY(overviewset::write(dir.path(), 3, 2, 4, u"lehrer"_s));
    const overview::Overview o = overview::scan(dir.path(), u"lehrer"_s);
    // Index 1 is Thema 02, which is why the formulas below are called with topic 2.
    const overview::EntryTable table = overview::entryTable(o.topics[1]);
    QCOMPARE(table.players, (QStringList{u"Kind 01"_s, u"Kind 02"_s, u"Kind 03"_s}));
    QCOMPARE(table.entries, (QStringList{u"Eintrag 01"_s, u"Eintrag 02"_s, u"Eintrag 03"_s, u"Eintrag 04"_s}));
    for (int p = 1; p <= 3; ++p)
        for (int e = 1; e <= 4; ++e)
            QCOMPARE(table.rates[p - 1][e - 1],
                     overview::hitRate(overviewset::right(p, 2, e), overviewset::asked(p, 2, e)));
    // Kind 02, Thema 02, Eintrag 03: asked 3, right (6 + 2) % 4 = 0.
    QCOMPARE(table.rates[1][2], 0);
    // 2 of 3 is 66.7 and rounds to 67. With nothing asked the rate is -1, which keeps such an
    // entry apart from one that was asked and missed each time, whose rate is 0.
    QCOMPARE(overview::hitRate(2, 3), 67);
    QCOMPARE(overview::hitRate(0, 0), -1);
}

void TestOverview::damagedFilesAreListed()
{
    QTemporaryDir dir;
    QVERIFY(overviewset::write(dir.path(), 3, 2, 4, u"lehrer"_s));
    const QString scoreFile = dir.path() + u"/Thema 01lehrerscore"_s;
    QVERIFY(writeFile(learningrecord::fileOf(scoreFile, u"Kind 02"_s), "kein Lernstand\n\x01\x02"));
    QVERIFY(
        writeFile(learningrecord::fileOf(scoreFile, u"Kind 03"_s), QByteArray(learningrecord::maxFileBytes + 1, 'x')));
    const QString bigScore = dir.path() + u"/Riesiglehrerscore"_s;
    QVERIFY(writeFile(bigScore, QByteArray(4 * 1024 * 1024 + 1, 'x')));

    const overview::Overview o = overview::scan(dir.path(), u"lehrer"_s);
    // The order counts: the two records come first, by player, and the score file follows,
    // although its topic sorts before Thema 01.
    QCOMPARE(
        o.damaged,
        (QStringList{u"Der Lernstand von „Kind 02“ zum Thema „Thema 01“ ist beschädigt."_s,
                     u"Der Lernstand von „Kind 03“ zum Thema „Thema 01“ ist beschädigt."_s,
                     u"Die Score-Datei „%1“ kann nicht gelesen werden."_s.arg(QDir::toNativeSeparators(bigScore))}));
    QCOMPARE(o.topics.size(), 3); // the damaged score file's topic is still a column
    // Riesig sorts first and takes column 0, so Thema 01 is column 1 and Thema 02 is column 2.
    QVERIFY(o.cell(u"Kind 01"_s, 1).played);
    QVERIFY(!o.cell(u"Kind 02"_s, 1).played);
    QVERIFY(o.cell(u"Kind 02"_s, 2).played);
    // Nothing of the damaged files was moved or changed: the overview only reads.
    QVERIFY(QFile::exists(learningrecord::fileOf(scoreFile, u"Kind 02"_s)));
}

void TestOverview::topicsInFoldersAndOtherUsers()
{
    QTemporaryDir dir;
    const QString scores = dir.path();
    QVERIFY(QDir().mkpath(scores + u"/Vögel"_s));
    // The topic name is what is left of the path below the scores folder: "lehrerscore" is cut
    // from the scanned user's files, but only "score" from another user's, so that topic shows as
    // "Flaggenanna". A subfolder is joined with a backslash.
    const QString nested = scores + u"/Vögel/Amsellehrerscore"_s;
    const QString other = scores + u"/Flaggenannascore"_s;
    const QString gone = scores + u"/Baumlehrerscore"_s; // records without their score file
    for (const QString& scoreFile : {nested, other, gone}) {
        QVERIFY(QDir().mkpath(learningrecord::folderOf(scoreFile)));
        QVERIFY(writeFile(learningrecord::fileOf(scoreFile, u"Mia"_s),
                          learningrecord::toBytes(overviewset::record(1, 1, 2))));
    }
    QVERIFY(writeFile(nested, "x"));
    QVERIFY(writeFile(other, "x"));
    const overview::Overview o = overview::scan(scores, u"lehrer"_s);
    QStringList names;
    for (const overview::Topic& t : o.topics)
        names << t.name;
    QCOMPARE(names, (QStringList{u"Baum"_s, u"Flaggenanna"_s, u"Vögel\\Amsel"_s}));
    // Mia has a record in each of the three topics but is listed once.
    QCOMPARE(o.players, QStringList{u"Mia"_s});
}

void TestOverview::csvFields_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("field");
    QTest::newRow("plain umlaut") << u"Jürgen"_s << "Jürgen"_ba;
    QTest::newRow("semicolon") << u"Vögel; Teil 2"_s << "\"Vögel; Teil 2\""_ba;
    QTest::newRow("quote") << u"Der \"Große\""_s << "\"Der \"\"Große\"\"\""_ba;
    QTest::newRow("line break") << u"zwei\nZeilen"_s << "\"zwei\nZeilen\""_ba;
    // Two rules meet here: the leading equals sign gets an apostrophe in front, so that a
    // spreadsheet takes the field as text, and the quotes inside are doubled and the whole field
    // wrapped in quotes.
    QTest::newRow("formula") << u"=HYPERLINK(\"x\")"_s << "\"'=HYPERLINK(\"\"x\"\")\""_ba;
    QTest::newRow("minus first") << u"-Ben"_s << "'-Ben"_ba;
    QTest::newRow("empty") << QString() << QByteArray();
}

void TestOverview::csvFields()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, field);
    QCOMPARE(overview::csvField(text), field);
}

void TestOverview::csvBytes()
{
    QTemporaryDir dir;
    QVERIFY(overviewset::write(dir.path(), 2, 1, 2, u"lehrer"_s));
    const overview::Overview o = overview::scan(dir.path(), u"lehrer"_s);
    // Kind 01: Eintrag 01 asked 4, right 2; Eintrag 02 asked 5, right 3: 5 of 9 = 56 %; 3 rounds.
    // Kind 02: asked 5 and 1, right 3 and 1: 4 of 6 = 67 %; 1 round.
    QCOMPARE(overview::csv(o), "\xEF\xBB\xBF"
                               "Spieler;Thema;Letztes Ergebnis;Spiele;Trefferquote (%)\r\n"
                               "Kind 01;Thema 01;03.12.2026 Lernspiel: 21 von 24;3;56\r\n"
                               "Kind 02;Thema 01;01.12.2026 Lernspiel: 23 von 24;1;67\r\n"_ba);
    // Kind 01: 2 of 4 = 50, 3 of 5 = 60; Kind 02: 3 of 5 = 60, 1 of 1 = 100.
    QCOMPARE(overview::csv(overview::entryTable(o.topics[0])), "\xEF\xBB\xBF"
                                                               "Spieler;Eintrag 01;Eintrag 02\r\n"
                                                               "Kind 01;50;60\r\n"
                                                               "Kind 02;60;100\r\n"_ba);
}

// The GUI-less main is enough because nothing here opens a window. The moc file has to be included
// after it because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestOverview)
#include "tst_overview_core.moc"
