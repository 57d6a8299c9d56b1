// Where files live, with the data folder apart from the program folder: every folder the program
// writes below, the exercise's paths, loading and saving, and the score file all go to the data
// folder. In one folder the two cannot be told apart.
#include "exercise/exercise.h"
#include "exercise/folders.h"
#include "scores/scorefile.h"
#include "scores/scorelist.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

bool writeFile(const QString& path, const QByteArray& bytes = "x")
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Every file and folder below `folder`, relative to it, sorted.
QStringList contents(const QString& folder)
{
    QStringList found;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        found << QDir(folder).relativeFilePath(it.next());
    found.sort();
    return found;
}

// A program folder holding only the program file, and a data folder elsewhere.
struct TwoFolders
{
    QTemporaryDir programDir;
    QTemporaryDir dataDir;
    Folders folders{programDir.path(), dataDir.path()};

    TwoFolders() { writeFile(program(u"namfindel"_s)); }
    QString program(const QString& relative = {}) const { return programDir.path() + u'/' + relative; }
    QString data(const QString& relative = {}) const { return dataDir.path() + u'/' + relative; }
};

} // namespace

class TestFolders : public QObject
{
    Q_OBJECT
private slots:
    void portableCopyKeepsBothInOneFolder();
    void foldersLieBelowTheDataFolder_data();
    void foldersLieBelowTheDataFolder();
    void storedPathsResolveInTheDataFolder();
    void exerciseSavesAndLoadsInTheDataFolder();
    void topicAndTitleFollowTheCopyRules();
    void loadShapes_data();
    void loadShapes();
    void settersGrowAShortTable();
    void scoreFileLiesBelowTheDataFolder();
};

void TestFolders::portableCopyKeepsBothInOneFolder()
{
    const Folders f = Folders::ofProgramFile(u"/opt/Lernen/namfindel"_s);
    QCOMPARE(f.program(), u"/opt/Lernen/"_s);
    QCOMPARE(f.data(), u"/opt/Lernen/"_s);
    QCOMPARE(f.exercises(), u"/opt/Lernen/Dateien"_s);
    // A folder given without its separator gets one.
    QCOMPARE(Folders(u"/a"_s, u"/b"_s).data(), u"/b/"_s);
}

void TestFolders::foldersLieBelowTheDataFolder_data()
{
    QTest::addColumn<QString>("which");
    QTest::addColumn<QString>("relative"); // below the data folder, local form
    QTest::newRow("exercises") << u"exercises"_s << u"Dateien"_s;
    QTest::newRow("pictures") << u"pictures"_s << u"Fotos/Vögel"_s;
    QTest::newRow("sounds") << u"sounds"_s << u"Sound/Vögel"_s;
    QTest::newRow("scores") << u"scores"_s << u"Scores/"_s;
    QTest::newRow("nested topic") << u"nested"_s << u"Fotos/Tiere/Vögel"_s;
}

void TestFolders::foldersLieBelowTheDataFolder()
{
    QFETCH(QString, which);
    QFETCH(QString, relative);
    const Folders f(u"/opt/Lernen/"_s, u"/home/anna/Namfindel/"_s);
    const QString path = which == u"exercises"_s  ? f.exercises()
                         : which == u"pictures"_s ? f.picturesOf(u"Vögel"_s)
                         : which == u"sounds"_s   ? f.soundsOf(u"Vögel"_s)
                         : which == u"scores"_s   ? f.scores()
                                                  : f.picturesOf(u"Tiere\\Vögel"_s);
    QCOMPARE(path, u"/home/anna/Namfindel/"_s + relative);
}

void TestFolders::storedPathsResolveInTheDataFolder()
{
    TwoFolders t;
    Exercise e(t.folders);
    // The same stored path names a picture in both folders; only the data folder's counts.
    QVERIFY(writeFile(t.data(u"Fotos/Vögel/Amsel.jpg"_s)));
    QVERIFY(writeFile(t.program(u"Fotos/Vögel/Drossel.jpg"_s)));
    e.setName(1, u"Amsel"_s);
    e.setPicturePath(1, u"Fotos\\Vögel\\Amsel.jpg"_s);
    e.setName(2, u"Drossel"_s);
    e.setPicturePath(2, u"Fotos\\Vögel\\Drossel.jpg"_s);
    e.setSoundPath(1, u"Sound\\Vögel\\Amsel.wav"_s);
    QCOMPARE(e.pictureFile(1), t.data(u"Fotos/Vögel/Amsel.jpg"_s));
    QCOMPARE(e.soundFile(1), t.data(u"Sound/Vögel/Amsel.wav"_s));
    QCOMPARE(e.usableEntries(), QList<int>{1});
    // An absolute path stays as it is, whichever folder holds the data.
    e.setPicturePath(2, t.program(u"Fotos/Vögel/Drossel.jpg"_s));
    QCOMPARE(e.usableEntries(), (QList<int>{1, 2}));
}

void TestFolders::exerciseSavesAndLoadsInTheDataFolder()
{
    TwoFolders t;
    Exercise written(t.folders);
    written.setTopic(u"Vögel"_s);
    written.copyTopicToTitle();
    for (int n = 1; n <= Exercise::maxEntries; n += 7) {
        written.setNumber(n);
        written.setName(n, u"Vogel %1"_s.arg(n));
        written.setPicturePath(n, u"Fotos\\Vögel\\%1.jpg"_s.arg(n));
    }
    written.setSoundPath(8, u"Sound\\Vögel\\Meise, klein.wav"_s);
    QVERIFY(QDir().mkpath(t.folders.exercises()));
    const QString file = t.folders.exercises() + u"/Vögel.ueb"_s;
    QString error;
    QVERIFY2(written.save(file, &error), qPrintable(error));
    QCOMPARE(contents(t.data()), (QStringList{u"Dateien"_s, u"Dateien/Vögel.ueb"_s}));
    QCOMPARE(contents(t.program()), QStringList{u"namfindel"_s});

    Exercise read(t.folders);
    QVERIFY2(read.load(file, Exercise::Shape::FourColumns, &error), qPrintable(error));
    QCOMPARE(read.table().rowCountTotal(), Exercise::rowCount);
    QCOMPARE(read.table().colCount(), Exercise::columnCount);
    for (int r = 0; r < Exercise::rowCount; ++r)
        for (int c = 0; c < Exercise::columnCount; ++c)
            QCOMPARE(read.table().cell(c, r), written.table().cell(c, r));
    QCOMPARE(read.soundPath(8), u"Sound\\Vögel\\Meise, klein.wav"_s);
    // The load leaves the topic alone until the editor takes it from the title cell.
    QCOMPARE(read.topic(), QString());
    read.takeTopicFromTitle();
    QCOMPARE(read.topic(), u"Vögel"_s);

    // A failed read keeps the table as it was.
    QVERIFY(!read.load(t.data(u"Dateien/Fehlt.ueb"_s), Exercise::Shape::FourColumns, &error));
    QVERIFY(!error.isEmpty());
    QCOMPARE(read.name(1), u"Vogel 1"_s);
}

void TestFolders::topicAndTitleFollowTheCopyRules()
{
    TwoFolders t;
    Exercise e(t.folders);
    // Typing changes the topic; the title cell follows only when the key is released.
    e.setTopic(u"Bäume"_s);
    QCOMPARE(e.titleTopic(), QString());
    e.copyTopicToTitle();
    QCOMPARE(e.titleTopic(), u"Bäume"_s);
    // A topic changed and never copied stays apart from the title, and the imports' folders
    // follow the topic, not the title.
    e.setTopic(u"Sträucher"_s);
    QCOMPARE(e.titleTopic(), u"Bäume"_s);
    QCOMPARE(e.folders().picturesOf(e.topic()), t.data(u"Fotos/Sträucher"_s));
    QCOMPARE(e.name(0), QString()); // the title row is no entry's
}

void TestFolders::loadShapes_data()
{
    QTest::addColumn<int>("shape");
    QTest::addColumn<int>("columns");
    QTest::newRow("as the file gives it") << int(Exercise::Shape::AsInFile) << 6;
    QTest::newRow("four columns") << int(Exercise::Shape::FourColumns) << 4;
}

void TestFolders::loadShapes()
{
    QFETCH(int, shape);
    QFETCH(int, columns);
    TwoFolders t;
    const QString file = t.data(u"Dateien/breit.ueb"_s);
    QVERIFY(writeFile(file, "Nr,Thema\r\n1,Amsel,Fotos\\x.jpg,,a,b\r\n2,Drossel\r\n"));
    Exercise e(t.folders);
    QString error;
    QVERIFY2(e.load(file, Exercise::Shape(shape), &error), qPrintable(error));
    QCOMPARE(e.table().colCount(), columns);
    QCOMPARE(e.table().rowCountTotal(), 3);
    QCOMPARE(e.titleTopic(), u"Thema"_s);
    QCOMPARE(e.name(2), u"Drossel"_s);
    QCOMPARE(e.picturePath(1), u"Fotos\\x.jpg"_s);
}

void TestFolders::settersGrowAShortTable()
{
    TwoFolders t;
    const QString file = t.data(u"kurz.ueb"_s);
    QVERIFY(writeFile(file, ",Vögel\r\n1\r\n"));
    Exercise e(t.folders);
    QString error;
    QVERIFY2(e.load(file, Exercise::Shape::AsInFile, &error), qPrintable(error));
    QCOMPARE(e.table().colCount(), 2);
    QCOMPARE(e.table().rowCountTotal(), 2);
    // Nothing typed or imported is lost to a table shorter than an exercise.
    e.setSoundPath(9, u"Sound\\Vögel\\Fink.wav"_s);
    e.setNumber(9);
    QCOMPARE(e.table().colCount(), Exercise::columnCount);
    QCOMPARE(e.table().rowCountTotal(), Exercise::rowCount);
    QCOMPARE(e.soundPath(9), u"Sound\\Vögel\\Fink.wav"_s);
    QCOMPARE(e.number(9), u"9"_s);
    QCOMPARE(e.titleTopic(), u"Vögel"_s);
}

void TestFolders::scoreFileLiesBelowTheDataFolder()
{
    TwoFolders t;
    QString path;
    QString error;
    QVERIFY2(scorefile::composePath(t.folders.data(), u"Vögel"_s, u"anna"_s, &path, &error), qPrintable(error));
    QCOMPARE(path, t.data(u"Scores/Vögelannascore"_s));
    QCOMPARE(QFileInfo(path).absolutePath() + u'/', t.folders.scores());
    QVERIFY2(scorefile::makeFolders(t.folders.data(), path, &error), qPrintable(error));
    Grid table;
    scorefile::setEmptyLists(table);
    table.setCell(scorelist::resultColumn(ScoreList::Memory), scorefile::firstPlaceRow, u"24 Klicks!"_s);
    table.setCell(scorelist::nameColumn(ScoreList::Memory), scorefile::firstPlaceRow, u"Anna"_s);
    QVERIFY2(scorefile::save(table, path, 1234u, &error), qPrintable(error));
    QCOMPARE(contents(t.data()), (QStringList{u"Scores"_s, u"Scores/Vögelannascore"_s}));
    QCOMPARE(contents(t.program()), QStringList{u"namfindel"_s});

    Grid back;
    QVERIFY2(scorefile::load(back, path, 1234u, &error), qPrintable(error));
    QCOMPARE(back.cell(5, 1), u"24 Klicks!"_s);
    QCOMPARE(back.cell(6, 1), u"Anna"_s);
}

QTEST_GUILESS_MAIN(TestFolders)
#include "tst_folders_core.moc"
