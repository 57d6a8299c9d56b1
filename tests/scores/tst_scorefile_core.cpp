// Tests of the score file: where it lies and which names are refused, its layout on disk, the
// plain/scrambled round trip, and files that were edited by hand or damaged.
#include "exercise/grid.h"
#include "exercise/gridtext.h"
#include "exercise/settings.h"
#include "scores/scorefile.h"
#include "scores/scrambler.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Saving and loading must use the same seed; roundTripThroughTheFile adds 1 to it to show what a
// different seed does.
constexpr quint32 kSeed = settings::defaultScrambleSeed;

// A file that cannot be opened gives the same empty array as an empty file, so a caller has to
// check first that the file was written.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// A table with something in every list, including the texts that are hard to store.
void fillSample(Grid& t)
{
    // This gives the grid its 7 columns and 16 rows before single cells are set. Cells are
    // addressed column first, so (5, 15) is the Memory result in the last place.
    scorefile::setEmptyLists(t);
    t.setCell(1, 1, u"31.12.26, 7 von 9"_s);
    // Quotes here and the commas in other cells are characters that CSV itself uses, so these
    // texts come back whole only if quoting and parsing match.
    t.setCell(2, 1, u"Jörg \"der Schnelle\""_s);
    t.setCell(1, 2, u"30.12.26, 2 von 9"_s);
    t.setCell(3, 1, u"31.12.26, S. 2 - alle richtig!"_s);
    t.setCell(4, 1, u"Anna, Ben"_s);
    t.setCell(5, 15, u"41 Klicks!"_s);
    t.setCell(6, 15, u"Weiß ~{}|"_s);
}

// Takes a snapshot for comparing whole tables. It uses bytes, because turning invalid UTF-8 into
// QString would replace it and could make different cells look equal. The result is indexed row
// first, the Grid calls column first.
QList<QByteArrayList> cellsOf(const Grid& g)
{
    QList<QByteArrayList> rows;
    for (int r = 0; r < g.rowCountTotal(); ++r) {
        QByteArrayList row;
        for (int c = 0; c < g.colCount(); ++c)
            row << g.cellBytes(c, r);
        rows << row;
    }
    return rows;
}

} // namespace

// The tests go from names to bytes to files: composePath works on text, fileBytesFromTable and
// tableFromFileBytes convert in memory, and makeFolders, save and load touch the disk. Tests that
// write use a QTemporaryDir of their own.
class TestScoreFile : public QObject
{
    Q_OBJECT
private slots:
    void emptyListsHaveTitlesAndLabels();
    void composePath_data();
    void composePath();
    void refusedNames_data();
    void refusedNames();
    void nonAsciiUserNameIsUtf8OnDisk();
    void makeFoldersCreatesScoresAndTopicFolders();
    void makeFoldersFailsWhenScoresIsAFile();
    void fileLayout();
    void roundTripThroughTheFile();
    void savingTwiceGivesTheSameBytes();
    void loadWithoutFileGivesEmptyLists();
    void loadWithoutFileKeepsTitlesAndLabels();
    void loadOfAFolderFailsAndKeepsTheTable();
    void saveIntoAFolderFailsAndKeepsTheTable();
    void damagedFiles_data();
    void damagedFiles();
    void unreadableTextsStayAsTheyAre();
    void shortRecordKeepsDesignTexts();
};

void TestScoreFile::emptyListsHaveTitlesAndLabels()
{
    // A grid of the wrong size with an old text in it shows that setEmptyLists sets the size and
    // clears the cells, whatever was there before.
    Grid t(3, 2);
    t.setCellBytes(1, 1, "old");
    scorefile::setEmptyLists(t);
    QCOMPARE(t.colCount(), 7);
    QCOMPARE(t.rowCountTotal(), 16);
    QCOMPARE(t.cell(1, 0), u"   Multiple Choice"_s);
    QCOMPARE(t.cell(2, 0), u"Name"_s);
    QCOMPARE(t.cell(3, 0), u"Lernspiel"_s);
    QCOMPARE(t.cell(5, 0), u"Memory"_s);
    QCOMPARE(t.cell(6, 0), u"Name"_s);
    // Labels are padded to three characters, so " 9." and "10." line up. The leading space matters
    // in the file too, where it causes the field to be quoted.
    QCOMPARE(t.cell(0, 1), u" 1."_s);
    QCOMPARE(t.cell(0, 9), u" 9."_s);
    QCOMPARE(t.cell(0, 10), u"10."_s);
    QCOMPARE(t.cell(0, 15), u"15."_s);
    for (int r = 1; r < 16; ++r)
        for (int c = 1; c < 7; ++c)
            QVERIFY(t.cellBytes(c, r).isEmpty());
}

// The file name is topic, user and "score" run together below Scores. A backslash in the topic
// makes a folder, but separators and control bytes in the user name become underscores, so the
// user part cannot add a folder level.
void TestScoreFile::composePath_data()
{
    QTest::addColumn<QString>("topic");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("relative"); // below the program folder, local form
    QTest::newRow("topic and user") << u"Vögel"_s << u"schueler"_s << u"Scores/Vögelschuelerscore"_s;
    QTest::newRow("empty topic") << QString() << u"schueler"_s << u"Scores/schuelerscore"_s;
    QTest::newRow("topic with a space") << u"Große Vögel"_s << u"anna"_s << u"Scores/Große Vögelannascore"_s;
    QTest::newRow("backslash in topic nests")
        << u"Bäume\\Sträucher"_s << u"anna"_s << u"Scores/Bäume/Sträucherannascore"_s;
    QTest::newRow("domain user") << u"Vögel"_s << u"SCHULE\\anna"_s << u"Scores/VögelSCHULE_annascore"_s;
    QTest::newRow("slash in user") << u"Vögel"_s << u"a/b"_s << u"Scores/Vögela_bscore"_s;
    // Each backslash becomes an underscore, so "..\..\x" turns into ".._.._x", which is part of
    // one plain file name.
    QTest::newRow("climbing user is flattened") << u"Vögel"_s << u"..\\..\\x"_s << u"Scores/Vögel.._.._xscore"_s;
    QTest::newRow("control byte in user") << u"Vögel"_s << u"a\nb"_s << u"Scores/Vögela_bscore"_s;
    QTest::newRow("umlaut user") << u"Vögel"_s << u"Jürgen"_s << u"Scores/VögelJürgenscore"_s;
    // Two dots climb only when they are a whole path part; inside "a..b" they are ordinary
    // characters.
    QTest::newRow("dots that do not climb") << u"a..b"_s << u"x"_s << u"Scores/a..bxscore"_s;
    // The topic ends in a separator, so the user name starts the file name. With "score" added the
    // last part is "..score", a file name and not the parent folder.
    QTest::newRow("folder topic, user ..") << u"x\\"_s << u".."_s << u"Scores/x/..score"_s;
}

void TestScoreFile::composePath()
{
    QFETCH(QString, topic);
    QFETCH(QString, user);
    QFETCH(QString, relative);
    // This folder is used as text only and need not exist. It ends in a slash because the expected
    // path is simply folder plus relative.
    const QString folder = u"/prog/"_s;
    QString path, error;
    QVERIFY2(scorefile::composePath(folder, topic, user, &path, &error), qPrintable(error));
    QCOMPARE(path, folder + relative);
    QVERIFY(error.isEmpty());
}

void TestScoreFile::refusedNames_data()
{
    QTest::addColumn<QString>("topic");
    QTest::addColumn<QString>("user");
    QTest::newRow("..") << u".."_s << u"anna"_s;
    QTest::newRow("../x") << u"../x"_s << u"anna"_s;
    QTest::newRow("..\\x") << u"..\\x"_s << u"anna"_s;
    // The first ".." only undoes "a", the second one would leave Scores.
    QTest::newRow("climbs after a folder") << u"a\\..\\..\\x"_s << u"anna"_s;
    // The topic is refused by itself, before the user is added: joined, the last part would be
    // "..annascore", which does not climb.
    QTest::newRow("ends in ..") << u"a\\.."_s << u"anna"_s;
    QTest::newRow("absolute /abs") << u"/abs"_s << u"anna"_s;
    QTest::newRow("absolute \\abs") << u"\\abs"_s << u"anna"_s;
    QTest::newRow("drive C:\\x") << u"C:\\x"_s << u"anna"_s;
    // A drive letter without a slash is refused as well, since on Windows it names a place on that
    // drive and not one below Scores.
    QTest::newRow("drive c:x") << u"c:x"_s << u"anna"_s;
}

void TestScoreFile::refusedNames()
{
    QFETCH(QString, topic);
    QFETCH(QString, user);
    QTemporaryDir dir;
    const QString folder = dir.path() + u'/';
    // The path is filled beforehand to show that a refusal leaves the caller's variable as it was.
    QString path = u"unchanged"_s, error;
    QVERIFY(!scorefile::composePath(folder, topic, user, &path, &error));
    QCOMPARE(path, u"unchanged"_s);
    QVERIFY(error.contains(u"Scores"_s));
    QVERIFY(error.contains(topic));
    QVERIFY(error.contains(u"keine Score-Datei"_s));
}

void TestScoreFile::nonAsciiUserNameIsUtf8OnDisk()
{
    QTemporaryDir dir;
    const QString folder = dir.path() + u'/';
    QString path, error;
    QVERIFY(scorefile::composePath(folder, u"Vögel"_s, u"Jürgen"_s, &path, &error));
    QVERIFY(scorefile::makeFolders(folder, path, &error));
    Grid t;
    fillSample(t);
    QVERIFY2(scorefile::save(t, path, kSeed, &error), qPrintable(error));
    // encodeName gives the name as the file system gets it: ö must be C3 B6 and ü C3 BC. The
    // folder listing below then reads the name back and finds exactly one file.
    QVERIFY(QFile::encodeName(path).endsWith("/Scores/V\xC3\xB6gelJ\xC3\xBCrgenscore"));
    QCOMPARE(QDir(folder + u"Scores"_s).entryList(QDir::Files), QStringList{u"VögelJürgenscore"_s});
}

void TestScoreFile::makeFoldersCreatesScoresAndTopicFolders()
{
    QTemporaryDir dir;
    const QString folder = dir.path() + u"/neu/"_s; // the program folder itself is made too
    QString path, error;
    QVERIFY(scorefile::composePath(folder, u"Bäume\\Sträucher"_s, u"anna"_s, &path, &error));
    QVERIFY2(scorefile::makeFolders(folder, path, &error), qPrintable(error));
    QVERIFY(QFileInfo(folder + u"Scores"_s).isDir());
    QVERIFY(QFileInfo(folder + u"Scores/Bäume"_s).isDir());
    // Only the folders are made; the score file itself does not appear until save.
    QVERIFY(!QFileInfo::exists(path));
}

void TestScoreFile::makeFoldersFailsWhenScoresIsAFile()
{
    QTemporaryDir dir;
    const QString folder = dir.path() + u'/';
    QVERIFY(writeAll(folder + u"Scores"_s, "not a folder"));
    QString path, error;
    // Composing the path succeeds because it looks only at the names. The file that blocks the
    // folder is noticed in makeFolders.
    QVERIFY(scorefile::composePath(folder, u"Vögel"_s, u"anna"_s, &path, &error));
    QVERIFY(!scorefile::makeFolders(folder, path, &error));
    QVERIFY(error.contains(u"konnte nicht angelegt werden"_s));
    QVERIFY2(error.contains(u"ist eine Datei, kein Ordner"_s), qPrintable(error)); // and why
}

void TestScoreFile::fileLayout()
{
    Grid t;
    fillSample(t);
    const QByteArray bytes = scorefile::fileBytesFromTable(t, kSeed);
    QVERIFY(!bytes.startsWith("\xEF\xBB\xBF"));
    QVERIFY(bytes.endsWith("\r\n"));
    // The last CRLF is cut off before splitting, otherwise a seventeenth, empty line would follow.
    // For the same reason the last line has no CR any more, and the check below covers only the
    // first 15.
    const QList<QByteArray> lines = bytes.chopped(2).split('\n');
    QCOMPARE(lines.size(), 16);
    for (const QByteArray& l : lines.mid(0, 15))
        QVERIFY(l.endsWith('\r'));
    QCOMPARE(lines[0], ",\"   Multiple Choice\",Name,Lernspiel,Name,Memory,Name\r"_ba);
    // A field that starts with a space is quoted, so " 1." has quotes and "10." has none.
    QVERIFY(lines[1].startsWith("\" 1.\","));
    QVERIFY(lines[10].startsWith("10.,"));
    QCOMPARE(lines[3], "\" 3.\",,,,,,\r"_ba); // empty cells are empty fields

    // Results and names are the scrambled texts; the umlaut and ß bytes stay readable.
    const QList<gridtext::Record> records = gridtext::parseRecords(bytes);
    QCOMPARE(records.size(), 16);
    for (const auto& r : records)
        QCOMPARE(r.size(), 7);
    // Scrambling comes first and quoting second: once the parser has removed the quotes, the field
    // is exactly the scrambled text.
    QCOMPARE(records[1][1], scrambler::scramble("31.12.26, 7 von 9", kSeed));
    QCOMPARE(records[1][2], scrambler::scramble("Jörg \"der Schnelle\"", kSeed));
    QVERIFY(records[1][2].contains("\xC3\xB6"));
    QVERIFY(records[15][6].contains("\xC3\x9F"));
    QVERIFY(!bytes.contains("Jörg"));
    QVERIFY(!bytes.contains("Klicks"));
}

void TestScoreFile::roundTripThroughTheFile()
{
    QTemporaryDir dir;
    const QString path = dir.path() + u"/Vögelannascore"_s;
    Grid t;
    fillSample(t);
    t.setCell(1, 0, u"Multiple Choice"_s); // as the game rewrites it
    QString error;
    QVERIFY2(scorefile::save(t, path, kSeed, &error), qPrintable(error));
    Grid back;
    back.setColCount(7);
    back.setRowCountTotal(16);
    // This cell is empty in the sample, so the comparison below would fail if load left old
    // content in place.
    back.setCell(3, 3, u"from another topic"_s);
    QVERIFY2(scorefile::load(back, path, kSeed, &error), qPrintable(error));
    QCOMPARE(cellsOf(back), cellsOf(t));
    QCOMPARE(back.cell(4, 1), u"Anna, Ben"_s);
    QCOMPARE(back.cell(1, 0), u"Multiple Choice"_s);

    // A file scrambled with another seed reads as something else, without failing.
    QVERIFY(scorefile::load(back, path, kSeed + 1, &error));
    QVERIFY(back.cell(1, 1) != t.cell(1, 1));
    // Titles and place labels are stored plain, so they read the same with any seed.
    QCOMPARE(back.cell(0, 1), u" 1."_s);
}

void TestScoreFile::savingTwiceGivesTheSameBytes()
{
    QTemporaryDir dir;
    Grid t;
    fillSample(t);
    QString error;
    QVERIFY(scorefile::save(t, dir.filePath(u"a"_s), kSeed, &error));
    QVERIFY(scorefile::save(t, dir.filePath(u"b"_s), kSeed, &error));
    QCOMPARE(readAll(dir.filePath(u"a"_s)), readAll(dir.filePath(u"b"_s)));
    // The saved file is exactly what fileBytesFromTable returns, so the layout tests that work in
    // memory hold for the disk as well.
    QCOMPARE(readAll(dir.filePath(u"a"_s)), scorefile::fileBytesFromTable(t, kSeed));
    // The table in memory stays plain.
    QCOMPARE(t.cell(2, 1), u"Jörg \"der Schnelle\""_s);
}

void TestScoreFile::loadWithoutFileGivesEmptyLists()
{
    QTemporaryDir dir;
    Grid t;
    fillSample(t);
    QString error;
    // A missing file is no error: load returns true and clears the lists, so the previous topic's
    // results do not stay in the table.
    QVERIFY(scorefile::load(t, dir.filePath(u"Vögelannascore"_s), kSeed, &error));
    Grid empty;
    scorefile::setEmptyLists(empty);
    QCOMPARE(cellsOf(t), cellsOf(empty));
}

void TestScoreFile::loadWithoutFileKeepsTitlesAndLabels()
{
    QTemporaryDir dir;
    Grid t;
    fillSample(t);
    t.setCell(1, 0, u"Multiple Choice"_s);
    t.setCell(0, 15, u"Letzter"_s);
    // This cuts off columns 5 and 6, the Memory list. Load has to restore the size before it
    // clears the places.
    t.setColCount(5); // a table cut short gets its columns back, empty
    QString error;
    QVERIFY(scorefile::load(t, dir.filePath(u"Vögelannascore"_s), kSeed, &error));
    QCOMPARE(t.colCount(), scorefile::colCount);
    QCOMPARE(t.rowCountTotal(), scorefile::rowCount);
    QCOMPARE(t.cell(1, 0), u"Multiple Choice"_s);
    QCOMPARE(t.cell(4, 0), u"Name"_s);
    QCOMPARE(t.cell(0, 1), u" 1."_s);
    QCOMPARE(t.cell(0, 15), u"Letzter"_s);
    for (int r = 1; r < scorefile::rowCount; ++r)
        for (int c = 1; c < scorefile::colCount; ++c)
            QCOMPARE(t.cell(c, r), QString());
}

void TestScoreFile::loadOfAFolderFailsAndKeepsTheTable()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"Vögelannascore"_s);
    QVERIFY(QDir().mkdir(path));
    Grid t;
    fillSample(t);
    // The snapshot is taken before the failing call; after a failed load the old texts must still
    // be there, byte for byte.
    const auto before = cellsOf(t);
    QString error;
    QVERIFY(!scorefile::load(t, path, kSeed, &error));
    QVERIFY(error.contains(u"Ordner"_s));
    QCOMPARE(cellsOf(t), before);
}

void TestScoreFile::saveIntoAFolderFailsAndKeepsTheTable()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"Vögelannascore"_s);
    QVERIFY(QDir().mkdir(path));
    Grid t;
    fillSample(t);
    const auto before = cellsOf(t);
    QString error;
    QVERIFY(!scorefile::save(t, path, kSeed, &error));
    QVERIFY(!error.isEmpty());
    QCOMPARE(cellsOf(t), before);
    QVERIFY(QFileInfo(path).isDir());
}

void TestScoreFile::damagedFiles_data()
{
    Grid sample;
    fillSample(sample);
    const QByteArray good = scorefile::fileBytesFromTable(sample, kSeed);
    // 20 rows of 9 fields are more than the 16 by 7 cells of the table, so the surplus has to be
    // dropped without the table growing.
    QByteArray oversized;
    for (int r = 0; r < 20; ++r)
        oversized += "a,b,c,d,e,f,g,h,i\r\n";
    // The bytes FF FE are the UTF-16 little-endian mark; after them each byte of the good file is
    // followed by a zero byte.
    QByteArray utf16("\xFF\xFE");
    for (char ch : good)
        utf16 += QByteArray(1, ch) + QByteArray(1, '\0');

    QTest::addColumn<QByteArray>("file");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("only line ends") << "\r\n\r\n\n"_ba;
    // The cut falls right before the label of place 5, which leaves the title line and places 1 to
    // 4.
    QTest::newRow("cut after five lines") << good.left(good.indexOf("\" 5.\""));
    QTest::newRow("cut inside a field") << good.left(good.size() / 2);
    QTest::newRow("20 rows of 9 fields") << oversized;
    QTest::newRow("unclosed quote") << ",\"   Multiple Choice,Name\r\n\" 1.\",abc"_ba;
    // The _ba suffix keeps the length of the literal, so the zero bytes near the end are part of
    // the data.
    QTest::newRow("bytes outside the ring") << "\x01\x7F\xFF\xFE{|}~,\x80\r\n\xC3\x28,\x00\x00\r\n"_ba;
    QTest::newRow("one field per line") << "x\r\ny\r\nz\r\n"_ba;
    QTest::newRow("written as UTF-16") << utf16;
    // The replacement works on a copy, because good is const and also used by other rows.
    QTest::newRow("lone CR line ends") << QByteArray(good).replace("\r\n", "\r");
}

void TestScoreFile::damagedFiles()
{
    QFETCH(QByteArray, file);
    Grid t;
    scorefile::tableFromFileBytes(t, file, kSeed);
    QCOMPARE(t.colCount(), 7);
    QCOMPARE(t.rowCountTotal(), 16);

    // Saving gives a well-formed file of 16 records of 7 fields, which reads back to the table.
    const QByteArray saved = scorefile::fileBytesFromTable(t, kSeed);
    const QList<gridtext::Record> records = gridtext::parseRecords(saved);
    QCOMPARE(records.size(), 16);
    for (const auto& r : records)
        QCOMPARE(r.size(), 7);
    // The first reading may lose parts of a damaged file, but after that writing and reading must
    // give the same table again.
    Grid again;
    scorefile::tableFromFileBytes(again, saved, kSeed);
    QCOMPARE(cellsOf(again), cellsOf(t));
}

void TestScoreFile::unreadableTextsStayAsTheyAre()
{
    // Bytes outside the ring are no scrambled text: they pass into the table unchanged and are
    // written back unchanged.
    Grid t;
    // Row 0 has an empty corner and the title T. Row 1 has the label P, the odd bytes in column 1
    // and an empty third field.
    scorefile::tableFromFileBytes(t, ",T\r\nP,\xFF{|}~\x80,\r\n"_ba, kSeed);
    QCOMPARE(t.cellBytes(1, 1), "\xFF{|}~\x80"_ba);
    QCOMPARE(t.cellBytes(0, 1), "P"_ba);
    QCOMPARE(t.cellBytes(1, 0), "T"_ba);
    QCOMPARE(t.cellBytes(2, 0), "Name"_ba); // no field reached it
    QCOMPARE(t.cellBytes(0, 2), " 2."_ba);  // a row the file does not have
    const QList<gridtext::Record> records = gridtext::parseRecords(scorefile::fileBytesFromTable(t, kSeed));
    QCOMPARE(records[1][1], "\xFF{|}~\x80"_ba);
}

void TestScoreFile::shortRecordKeepsDesignTexts()
{
    // A hand-edited line with two fields among full lines: its other result cells stay empty.
    Grid sample;
    fillSample(sample);
    QList<QByteArray> lines = scorefile::fileBytesFromTable(sample, kSeed).split('\n');
    lines[1] = "\" 1.\"," + gridtext::quoteField(scrambler::scramble("neu", kSeed)) + "\r";
    Grid t;
    scorefile::tableFromFileBytes(t, lines.join('\n'), kSeed);
    QCOMPARE(t.cell(1, 1), u"neu"_s);
    // The sample had Jörg here. The shortened line has no third field, so the cell must be empty
    // and not keep or borrow a name.
    QCOMPARE(t.cell(2, 1), QString());
    QCOMPARE(t.cell(3, 1), QString());
    QCOMPARE(t.cell(1, 2), u"30.12.26, 2 von 9"_s);
    QCOMPARE(t.cell(6, 15), u"Weiß ~{}|"_s);
}

// Qt Test runs the private slots in the order of their declaration, each _data slot ahead of its
// test.
QTEST_GUILESS_MAIN(TestScoreFile)
#include "tst_scorefile_core.moc"
