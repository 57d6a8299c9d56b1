// Tests of the score lists without a window: a result entering a full list, the titles the
// multiple-choice game brings, which name cell can be typed, the outcomes of loading and saving,
// and whether the table holds a result that is not in its file yet.
#include "exercise/grid.h"
#include "exercise/settings.h"
#include "scores/scorefile.h"
#include "scores/scoretable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// These make the types known to Qt's meta type system, so that data rows can carry them through
// addColumn and QFETCH. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(ScoreList)
Q_DECLARE_METATYPE(ScoreFileOutcome::Kind)
Q_DECLARE_METATYPE(ScoreFileOwner)

namespace {

constexpr quint32 kSeed = settings::defaultScrambleSeed;

// Indexed row first, so before[15] is the whole line of place 15, while Grid calls take the column
// first. Bytes are compared because invalid UTF-8 would not survive a QString.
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

// Every list full: result "<col>:<row>" and name "N<col>:<row>" in every place.
void fillAllLists(Grid& g)
{
    // Row 0 holds the titles, so the places start at 1. A name stands one column to the right of
    // its result: results in 1, 3 and 5, names in 2, 4 and 6. No two of these cells have the same
    // text, so a moved one can be recognised.
    for (int r = 1; r <= scorefile::places; ++r) {
        for (const scorelist::Place& p : scorelist::places) {
            g.setCell(p.resultCol, r, u"%1:%2"_s.arg(p.resultCol).arg(r));
            g.setCell(p.resultCol + 1, r, u"N%1:%2"_s.arg(p.resultCol).arg(r));
        }
    }
}

bool writeAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// A fresh program folder per test, the score file of topic "Vögel" and user "anna" below it.
struct Folder
{
    // The folder is deleted with this object, so a Folder has to outlive the tables and files that
    // use it.
    QTemporaryDir dir;
    QString program() const { return dir.path() + u'/'; }
    QString scores() const { return program() + u"Scores"_s; }
    QString scoreFile() const { return scores() + u"/Vögelannascore"_s; }
    // The default topic matches scoreFile(); another topic gives an owner whose own file would lie
    // elsewhere. The last member is the text that explains an unknown user name, empty here
    // because the user is known.
    ScoreFileOwner owner(const QString& topic = u"Vögel"_s) const { return {program(), topic, u"anna"_s, {}}; }
};

} // namespace

// Each test joins a Grid and a ScoreTable that works on it. The tests read the grid directly and
// play the user's typing by setting its cells, while results, loading and saving go through the
// table.
class TestScoreTable : public QObject
{
    Q_OBJECT
private slots:
    void sixteenthResultFallsOff_data();
    void sixteenthResultFallsOff();
    void resultTextKeepsItsBytes();
    void listTitles_data();
    void listTitles();
    void loadedTitlesReplaceTheGameTitles();
    void onlyTheNameCellsOfPlaceOneAreTyped_data();
    void onlyTheNameCellsOfPlaceOneAreTyped();
    void loadOutcomes_data();
    void loadOutcomes();
    void saveOutcomes_data();
    void saveOutcomes();
    void savedTableLoadsBack();
    void saveKeepsTheLoadedFileWhenTheTopicChanges();
    void unsavedResultTracking();
    void droppingReadsTheFileAgain();
    void droppingWithoutAFileEmptiesTheLists();
    void droppingAfterAFailedLoadEmptiesTheLists();
};

void TestScoreTable::sixteenthResultFallsOff_data()
{
    QTest::addColumn<ScoreList>("list");
    QTest::addColumn<int>("resultCol");
    QTest::newRow("multiple choice") << ScoreList::MultipleChoice << 1;
    QTest::newRow("find game") << ScoreList::FindGame << 3;
    QTest::newRow("memory") << ScoreList::Memory << 5;
}

// With the find game, "3:1" moves from row 1 to row 2 and "3:14" to row 15, while "3:15" has no
// place left and is gone.
void TestScoreTable::sixteenthResultFallsOff()
{
    QFETCH(ScoreList, list);
    QFETCH(int, resultCol);
    Grid g;
    ScoreTable table(g, kSeed);
    fillAllLists(g);
    const QList<QByteArrayList> before = cellsOf(g);

    table.addResult(list, u"neu"_s);

    // The table keeps its size: a full list drops its last place instead of getting a sixteenth.
    QCOMPARE(g.colCount(), scorefile::colCount);
    QCOMPARE(g.rowCountTotal(), scorefile::rowCount);
    QCOMPARE(g.cell(resultCol, 1), u"neu"_s);
    // The new first place starts without a name. The old name has moved down with its result and
    // must not stand beside the new one.
    QCOMPARE(g.cell(resultCol + 1, 1), QString());
    for (int r = 2; r <= scorefile::places; ++r) {
        QCOMPARE(g.cellBytes(resultCol, r), before[r - 1][resultCol]);
        QCOMPARE(g.cellBytes(resultCol + 1, r), before[r - 1][resultCol + 1]);
    }
    // Place 15's result and name are gone.
    for (int r = 1; r <= scorefile::places; ++r) {
        QVERIFY(g.cellBytes(resultCol, r) != before[15][resultCol]);
        QVERIFY(g.cellBytes(resultCol + 1, r) != before[15][resultCol + 1]);
    }
    // The place labels and the other lists are untouched.
    for (int r = 1; r < scorefile::rowCount; ++r) {
        // Titles are left out by starting at row 1, since a multiple-choice result rewrites them;
        // listTitles covers that.
        for (int c = 0; c < scorefile::colCount; ++c) {
            if (c != resultCol && c != resultCol + 1)
                QCOMPARE(g.cellBytes(c, r), before[r][c]);
        }
    }
}

void TestScoreTable::resultTextKeepsItsBytes()
{
    // Texts move as bytes: a cell that is not valid UTF-8 moves down unchanged.
    Grid g;
    ScoreTable table(g, kSeed);
    // FF and FE do not occur in UTF-8, and a lone F6 before "rg" is invalid too. Moving these
    // cells as QString would turn the bytes into replacement characters.
    g.setCellBytes(3, 1, "\xff\xfe kaputt");
    g.setCellBytes(4, 1, "J\xf6rg");
    table.addResult(ScoreList::FindGame, u"31.12.26, S. 1 - alle richtig!"_s);
    QCOMPARE(g.cellBytes(3, 2), "\xff\xfe kaputt"_ba);
    QCOMPARE(g.cellBytes(4, 2), "J\xf6rg"_ba);
}

void TestScoreTable::listTitles_data()
{
    QTest::addColumn<ScoreList>("list");
    QTest::addColumn<QStringList>("titles");
    const QStringList design = scorefile::designTitles();
    // The game's title has no leading spaces, unlike the design title "   Multiple Choice", so the
    // two lists can be told apart in the first column.
    const QStringList game{u"Multiple Choice"_s, u"Name"_s, u"Lernspiel"_s, u"Name"_s, u"Memory"_s, u"Name"_s};
    QTest::newRow("multiple choice writes its titles") << ScoreList::MultipleChoice << game;
    QTest::newRow("find game keeps the design") << ScoreList::FindGame << design;
    QTest::newRow("memory keeps the design") << ScoreList::Memory << design;
}

void TestScoreTable::listTitles()
{
    QFETCH(ScoreList, list);
    QFETCH(QStringList, titles);
    Grid g;
    ScoreTable table(g, kSeed);
    table.addResult(list, u"x"_s);
    QStringList shown;
    // Column 0 of the title row is the corner above the place labels and no title, so the loop
    // starts at 1.
    for (int c = 1; c < g.colCount(); ++c)
        shown << g.cell(c, 0);
    QCOMPARE(shown, titles);
}

void TestScoreTable::loadedTitlesReplaceTheGameTitles()
{
    Folder f;
    {
        Grid g;
        ScoreTable table(g, kSeed);
        g.setCell(1, 0, u"Auswahl"_s);
        g.setCell(3, 0, u"Suchen"_s);
        QVERIFY(table.save(f.owner()).succeeded());
    }
    Grid g;
    ScoreTable table(g, kSeed);
    // The order is the point here: the game brings its titles first, the load replaces them with
    // those of the file, and enterResult leaves them alone. With addResult the multiple-choice
    // titles would be written again.
    table.takeGameTitles(ScoreList::MultipleChoice);
    QCOMPARE(g.cell(1, 0), u"Multiple Choice"_s);
    QCOMPARE(table.load(f.owner()).kind, ScoreFileOutcome::Loaded);
    table.enterResult(ScoreList::MultipleChoice, u"31.12.26, 7 von 9"_s);
    QCOMPARE(g.cell(1, 0), u"Auswahl"_s);
    QCOMPARE(g.cell(3, 0), u"Suchen"_s);
    QCOMPARE(g.cell(1, 1), u"31.12.26, 7 von 9"_s);
}

void TestScoreTable::onlyTheNameCellsOfPlaceOneAreTyped_data()
{
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("typed");
    QTest::newRow("multiple-choice name") << 2 << 1 << true;
    QTest::newRow("find-game name") << 4 << 1 << true;
    QTest::newRow("memory name") << 6 << 1 << true;
    QTest::newRow("result of place 1") << 1 << 1 << false;
    QTest::newRow("memory result") << 5 << 1 << false;
    QTest::newRow("name of place 2") << 2 << 2 << false;
    QTest::newRow("name of place 15") << 6 << 15 << false;
    QTest::newRow("title") << 2 << 0 << false;
    QTest::newRow("place label") << 0 << 1 << false;
    // The table has the columns 0 to 6, so column 7 belongs to no list and must give false.
    QTest::newRow("beyond the table") << 7 << 1 << false;
}

void TestScoreTable::onlyTheNameCellsOfPlaceOneAreTyped()
{
    QFETCH(int, col);
    QFETCH(int, row);
    QFETCH(bool, typed);
    QCOMPARE(scorelist::isNameCellOfPlaceOne(col, row), typed);
}

void TestScoreTable::loadOutcomes_data()
{
    QTest::addColumn<QString>("damage"); // what lies in the program folder before the load
    QTest::addColumn<ScoreFileOwner>("owner");
    QTest::addColumn<ScoreFileOutcome::Kind>("kind");
    QTest::addColumn<QString>("errorPart");
    // The data folder stays empty in these owners because the temporary folder does not exist yet;
    // loadOutcomes fills it in for each row.
    const ScoreFileOwner anna{{}, u"Vögel"_s, u"anna"_s, {}};
    const ScoreFileOwner noUser{{}, u"Vögel"_s, {}, u"Der Benutzername ist unbekannt."_s};
    const ScoreFileOwner climbing{{}, u"..\\x"_s, u"anna"_s, {}};
    // A topic without a score file counts as loaded, with empty lists and no error text.
    QTest::newRow("missing file") << QString() << anna << ScoreFileOutcome::Loaded << QString();
    QTest::newRow("folder in its place") << u"folder"_s << anna << ScoreFileOutcome::NotRead << u"Ordner"_s;
    QTest::newRow("file beyond the limits") << u"huge"_s << anna << ScoreFileOutcome::NotRead << u"So groß"_s;
    QTest::newRow("Scores is a file") << u"scores file"_s << anna << ScoreFileOutcome::FolderNotMade
                                      << u"konnte nicht angelegt werden"_s;
    QTest::newRow("user name unknown") << QString() << noUser << ScoreFileOutcome::NoFileName
                                       << u"Der Benutzername ist unbekannt."_s;
    QTest::newRow("topic leads outside") << QString() << climbing << ScoreFileOutcome::NoFileName << u"hinausführen"_s;
}

namespace {

// Puts one obstacle into the program folder; an empty name changes nothing. The function returns
// void because QVERIFY leaves it with a plain return.
void damageFolder(const Folder& f, const QString& damage)
{
    if (damage == u"folder") {
        // mkpath makes Scores as well and then a folder with the score file's own name, which can
        // be neither read nor replaced as a file.
        QVERIFY(QDir().mkpath(f.scoreFile()));
    } else if (damage == u"huge") {
        QVERIFY(QDir().mkpath(f.scores()));
        // 5 MiB of the same letter, which load refuses because of the size and not because of the
        // content. Scores has to exist before the file can be written.
        QVERIFY(writeAll(f.scoreFile(), QByteArray(5 * 1024 * 1024, 'a')));
    } else if (damage == u"scores file") {
        // The file takes the name of the Scores folder, so it can only be written while no such
        // folder exists.
        QVERIFY(writeAll(f.scores(), "kein Ordner"));
    }
}

} // namespace

void TestScoreTable::loadOutcomes()
{
    QFETCH(QString, damage);
    QFETCH(ScoreFileOwner, owner);
    QFETCH(ScoreFileOutcome::Kind, kind);
    QFETCH(QString, errorPart);
    Folder f;
    owner.dataFolder = f.program();
    damageFolder(f, damage);
    Grid g;
    ScoreTable table(g, kSeed);
    // A title of its own and full lists show the difference: load must clear the lists in every
    // row of the data, but leave titles and labels as they are.
    g.setCell(1, 0, u"Auswahl"_s);
    fillAllLists(g); // another topic's lists, which must not stay

    const ScoreFileOutcome outcome = table.load(owner);

    QCOMPARE(outcome.kind, kind);
    QCOMPARE(outcome.succeeded(), kind == ScoreFileOutcome::Loaded);
    if (errorPart.isEmpty())
        QCOMPARE(outcome.error, QString());
    else
        QVERIFY2(outcome.error.contains(errorPart), qPrintable(outcome.error));
    // The table knows a file only after a successful load. After a failure file() is empty, and a
    // later save can tell that there may be an unread file to protect.
    QCOMPARE(table.file().isEmpty(), !outcome.succeeded());
    // Loaded or not, the lists are empty and the titles and labels stay.
    for (int r = 1; r < scorefile::rowCount; ++r)
        for (int c = 1; c < scorefile::colCount; ++c)
            QVERIFY(g.cellBytes(c, r).isEmpty());
    QCOMPARE(g.cell(1, 0), u"Auswahl"_s);
    QCOMPARE(g.cell(0, 15), u"15."_s);
    QVERIFY(!table.hasUnsavedResult());
}

void TestScoreTable::saveOutcomes_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<bool>("damageAfterLoad"); // the load succeeded, then the damage came
    QTest::addColumn<ScoreFileOutcome::Kind>("kind");
    QTest::addColumn<QString>("errorPart");
    QTest::newRow("first save") << QString() << false << ScoreFileOutcome::Saved << QString();
    QTest::newRow("unread file is kept") << u"folder"_s << false << ScoreFileOutcome::UnreadFileKept
                                         << u"nicht überschrieben"_s;
    QTest::newRow("unread large file is kept")
        << u"huge"_s << false << ScoreFileOutcome::UnreadFileKept << u"nicht überschrieben"_s;
    QTest::newRow("Scores is a file") << u"scores file"_s << false << ScoreFileOutcome::FolderNotMade
                                      << u"konnte nicht angelegt werden"_s;
    QTest::newRow("Scores became a file")
        << u"scores file"_s << true << ScoreFileOutcome::FolderNotMade << u"konnte nicht angelegt werden"_s;
    // No fixed text is expected here. An empty errorPart is contained in any string, so the check
    // in saveOutcomes then only asks that the error is not empty.
    QTest::newRow("file became a folder") << u"folder"_s << true << ScoreFileOutcome::NotWritten << QString();
}

void TestScoreTable::saveOutcomes()
{
    QFETCH(QString, damage);
    QFETCH(bool, damageAfterLoad);
    QFETCH(ScoreFileOutcome::Kind, kind);
    QFETCH(QString, errorPart);
    Folder f;
    // The moment of the damage decides the outcome. A folder in the file's place before the load
    // gives UnreadFileKept, because the table never read it; the same folder after a good load
    // gives NotWritten.
    if (!damageAfterLoad)
        damageFolder(f, damage);
    Grid g;
    ScoreTable table(g, kSeed);
    table.load(f.owner());
    if (damageAfterLoad) {
        // The load has made the Scores folder, and a file of that name cannot be written until the
        // folder is gone.
        if (damage == u"scores file")
            QVERIFY(QDir(f.scores()).removeRecursively());
        damageFolder(f, damage);
    }
    const QByteArray damagedBytes = damage == u"huge" ? QByteArray(5 * 1024 * 1024, 'a') : QByteArray();
    table.addResult(ScoreList::Memory, u"24 Klicks!"_s);

    const ScoreFileOutcome outcome = table.save(f.owner());

    QCOMPARE(outcome.kind, kind);
    QCOMPARE(outcome.succeeded(), kind == ScoreFileOutcome::Saved);
    if (kind == ScoreFileOutcome::Saved)
        QCOMPARE(outcome.error, QString());
    else
        QVERIFY2(outcome.error.contains(errorPart) && !outcome.error.isEmpty(), qPrintable(outcome.error));
    // The result counts as unsaved until a save succeeds, so a failed save must not clear the
    // mark.
    QCOMPARE(table.hasUnsavedResult(), !outcome.succeeded());
    QCOMPARE(g.cell(5, 1), u"24 Klicks!"_s); // the table stays readable whatever happened
    if (kind == ScoreFileOutcome::Saved) {
        QCOMPARE(table.file(), f.scoreFile());
        QVERIFY(QFileInfo(f.scoreFile()).isFile());
    } else if (damage == u"folder") {
        QVERIFY(QFileInfo(f.scoreFile()).isDir());
    } else if (damage == u"huge") {
        // The large file was never read into the table, so saving must leave it on disk byte for
        // byte.
        QFile file(f.scoreFile());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), damagedBytes);
    }
}

void TestScoreTable::savedTableLoadsBack()
{
    Folder f;
    Grid g;
    ScoreTable table(g, kSeed);
    table.load(f.owner());
    table.addResult(ScoreList::MultipleChoice, u"31.12.26, 7 von 9"_s);
    // The name is typed after the first result and before the second. The second result enters
    // another list and must not move it.
    g.setCell(2, 1, u"Jörg \"der Schnelle\""_s);
    table.addResult(ScoreList::FindGame, u"31.12.26, S. 2 - alle richtig!"_s);
    QCOMPARE(table.save(f.owner()).kind, ScoreFileOutcome::Saved);
    const QList<QByteArrayList> saved = cellsOf(g);

    // A second grid with its own table makes sure that the texts come from the file and not from
    // memory.
    Grid other;
    ScoreTable again(other, kSeed);
    QCOMPARE(again.load(f.owner()).kind, ScoreFileOutcome::Loaded);
    QCOMPARE(cellsOf(other), saved);
    // On disk the results are scrambled, the titles are not.
    QFile file(f.scoreFile());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QVERIFY(bytes.contains("Multiple Choice"));
    QVERIFY(!bytes.contains("7 von 9"));
}

void TestScoreTable::saveKeepsTheLoadedFileWhenTheTopicChanges()
{
    Folder f;
    Grid g;
    ScoreTable table(g, kSeed);
    table.load(f.owner());
    table.addResult(ScoreList::Memory, u"24 Klicks!"_s);
    // The table was loaded for the topic Vögel, so the result belongs there. Save writes to the
    // file remembered by load even though the owner now names the topic Bäume, and no file appears
    // for Bäume.
    QCOMPARE(table.save(f.owner(u"Bäume"_s)).kind, ScoreFileOutcome::Saved);
    QVERIFY(QFileInfo(f.scoreFile()).isFile());
    QVERIFY(!QFileInfo::exists(f.scores() + u"/Bäumeannascore"_s));
}

// Follows the mark through a whole session: only addResult sets it, a successful save or a new
// load clears it, and typed names and game titles do not touch it.
void TestScoreTable::unsavedResultTracking()
{
    Folder f;
    Grid g;
    ScoreTable table(g, kSeed);
    QVERIFY(!table.hasUnsavedResult());
    table.load(f.owner());
    QVERIFY(!table.hasUnsavedResult());
    g.setCell(2, 1, u"Anna"_s); // a typed name alone is no result
    QVERIFY(!table.hasUnsavedResult());
    table.takeGameTitles(ScoreList::MultipleChoice);
    QVERIFY(!table.hasUnsavedResult());
    table.addResult(ScoreList::MultipleChoice, u"31.12.26, 7 von 9"_s);
    QVERIFY(table.hasUnsavedResult());
    QVERIFY(table.save(f.owner()).succeeded());
    QVERIFY(!table.hasUnsavedResult());

    table.addResult(ScoreList::Memory, u"24 Klicks!"_s);
    // Replacing the Scores folder with a file makes the next save fail, which is needed to see the
    // mark survive.
    QVERIFY(QDir(f.scores()).removeRecursively());
    QVERIFY(writeAll(f.scores(), "kein Ordner"));
    QVERIFY(!table.save(f.owner()).succeeded());
    QVERIFY(table.hasUnsavedResult()); // a failed save keeps the result unsaved
    // This load fails as well, but it empties the lists, so there is no unsaved result left in the
    // table.
    table.load(f.owner());
    QVERIFY(!table.hasUnsavedResult());
}

void TestScoreTable::droppingReadsTheFileAgain()
{
    Folder f;
    Grid g;
    ScoreTable table(g, kSeed);
    table.load(f.owner());
    table.addResult(ScoreList::FindGame, u"30.12.26, S. 1 - alle richtig!"_s);
    g.setCell(4, 1, u"Ben"_s);
    QVERIFY(table.save(f.owner()).succeeded());
    // The snapshot holds the saved state, including the typed name Ben, which is on disk because
    // it was set before the save.
    const QList<QByteArrayList> saved = cellsOf(g);

    // Two lists and a title are changed after the save. Dropping has to undo all of this, so it
    // reads the whole file again instead of taking back single results.
    table.addResult(ScoreList::FindGame, u"31.12.26, S. 3 - alle richtig!"_s);
    table.addResult(ScoreList::MultipleChoice, u"31.12.26, 1 von 2"_s);
    g.setCell(1, 0, u"verändert"_s);
    const ScoreFileOutcome outcome = table.dropUnsavedResults();

    QCOMPARE(outcome.kind, ScoreFileOutcome::Loaded);
    QVERIFY(!table.hasUnsavedResult());
    QCOMPARE(cellsOf(g), saved);
    // The table stays tied to its file after dropping, so the next save goes to the same place.
    QCOMPARE(table.file(), f.scoreFile());
}

void TestScoreTable::droppingWithoutAFileEmptiesTheLists()
{
    Folder f;
    Grid g;
    ScoreTable table(g, kSeed);
    table.load(f.owner());
    table.addResult(ScoreList::Memory, u"24 Klicks!"_s);
    // No file was ever saved, and reading a missing file counts as loaded, so dropping succeeds
    // and leaves empty lists.
    QCOMPARE(table.dropUnsavedResults().kind, ScoreFileOutcome::Loaded);
    QVERIFY(!table.hasUnsavedResult());
    QCOMPARE(g.cell(5, 1), QString());
    QVERIFY(!QFileInfo::exists(f.scoreFile())); // dropping writes nothing
}

void TestScoreTable::droppingAfterAFailedLoadEmptiesTheLists()
{
    Folder f;
    // A folder with the score file's name makes the load fail, so the table has no file to go back
    // to.
    QVERIFY(QDir().mkpath(f.scoreFile()));
    Grid g;
    ScoreTable table(g, kSeed);
    QCOMPARE(table.load(f.owner()).kind, ScoreFileOutcome::NotRead);
    table.addResult(ScoreList::Memory, u"24 Klicks!"_s);
    QVERIFY(table.hasUnsavedResult());
    // Without a file to read again, dropping still succeeds: it empties the lists and clears the
    // mark. The folder on disk is left as it was.
    QVERIFY(table.dropUnsavedResults().succeeded());
    QVERIFY(!table.hasUnsavedResult());
    QCOMPARE(g.cell(5, 1), QString());
    QVERIFY(QFileInfo(f.scoreFile()).isDir());
}

// The grid and the table work without widgets, so the main without a GUI application is enough.
QTEST_GUILESS_MAIN(TestScoreTable)
#include "tst_scoretable_core.moc"
