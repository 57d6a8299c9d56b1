// Which folders a start uses, for every kind of place the program runs from, and the data folder
// made ready: the sample copied only into a new one, a folder that cannot be written refused, the
// settings files merged per key, and the stored paths of a read-only copy read from it first.
#include "exercise/datafolder.h"
#include "exercise/exercise.h"
#include "exercise/folders.h"
#include "exercise/settings.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Makes the missing parent folders first, so a test can name a deep path straight away. An
// existing file is replaced. True only if the file opened and took every byte; the default content
// serves tests where only the file's existence counts.
bool writeFile(const QString& path, const QByteArray& bytes = "x")
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// A file that cannot be opened reads as empty, so comparing the result with a non-empty text also
// fails when the file is missing.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Lists files at every depth, hidden ones too, as paths relative to the folder. Folders themselves
// are left out, so a tree of empty folders gives an empty list.
QStringList contents(const QString& folder)
{
    QStringList found;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        found << QDir(folder).relativeFilePath(it.next());
    // The iterator promises no order. Sorting lets the result be compared with a fixed list.
    found.sort();
    return found;
}

// A sample as the build tree and the installed share hold it.
void writeSample(const QString& folder)
{
    // The table stores its picture path with backslashes, while the file on disk is made with
    // slashes. The last column is empty although a sound file exists, so the sound reaches a data
    // folder only if whole folders are copied, not just the files a table names.
    writeFile(folder + u"/Dateien/Flaggen.ueb"_s, ",Flaggen\r\n1,Irland,Fotos\\Flaggen\\Irland.png,\r\n");
    writeFile(folder + u"/Fotos/Flaggen/Irland.png"_s, "png");
    writeFile(folder + u"/Sound/Flaggen/Irland.wav"_s, "wav");
}

// Kept in the sorted order contents() returns; a file added to writeSample() must be entered here
// at its sorted place.
const QStringList sampleFiles = {u"Dateien/Flaggen.ueb"_s, u"Fotos/Flaggen/Irland.png"_s,
                                 u"Sound/Flaggen/Irland.wav"_s};

} // namespace

// Each slot builds its own facts and temporary folders, so none depends on what another left
// behind. Slots ending in _data fill the table for the slot of the same name. Most tests set the
// facts by hand; factsOfThePlaces() has them gathered from a real folder tree.
class TestDataFolder : public QObject
{
    Q_OBJECT
private slots:
    void choice_data();
    void choice();
    void noHomeNoDataFolder();
    void readOnlyCopyOffersItsExercises();
    void newDataFolderGetsTheSample();
    void existingDataFolderStaysAsItIs();
    void givenFolderGetsTheSampleUnlessItHasExercises_data();
    void givenFolderGetsTheSampleUnlessItHasExercises();
    void unusableDataFolderIsRefused();
    void portableCopyIsLeftAlone();
    void factsOfThePlaces();
    void sampleIsFoundBesideTheProgram();
    void settingsFilesMergePerKey();
    void readOnlyTreeIsReadFirst();
};

// Each row: the facts a start gathers, and what it then uses.
void TestDataFolder::choice_data()
{
    // The columns up to xdgConfig are what goes in, those from kind on are what must come out.
    // Names and types have to match the QFETCH lines in choice(), or the fetch fails when the test
    // runs.
    QTest::addColumn<bool>("writable");
    QTest::addColumn<bool>("installed");
    QTest::addColumn<bool>("dataBeside");
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("xdgData");
    QTest::addColumn<QString>("xdgConfig");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("data");
    QTest::addColumn<QString>("share");
    QTest::addColumn<QStringList>("settingsFiles");
    QTest::addColumn<QString>("readOnlyTree");

    // The expected folders end in a slash, while choice() hands in the program folder without one,
    // so the rows also check that it is added.
    const QString prog = u"/opt/lernen/bin/"_s;
    const QString share = u"/opt/lernen/share/namfindel/"_s;
    const QString user = u"/home/anna/.local/share/Namfindel/"_s;
    const QStringList portableIni{prog + u"Namfindel.ini"_s};
    // The order is part of the result: an earlier file wins over a later one for a key both set.
    // The user's file therefore stands before the system's.
    const QStringList userIni{u"/home/anna/.config/namfindel/Namfindel.ini"_s, u"/etc/xdg/namfindel/Namfindel.ini"_s};
    // A read-only copy's own settings rank between the user's and the system's: the user can
    // override what came with the copy, and the copy overrides the machine.
    const QStringList readOnlyIni{u"/home/anna/.config/namfindel/Namfindel.ini"_s, prog + u"Namfindel.ini"_s,
                                  u"/etc/xdg/namfindel/Namfindel.ini"_s};
    const int portable = int(Folders::Kind::Portable);
    const int perUser = int(Folders::Kind::PerUser);
    const int given = int(Folders::Kind::Given);

    QTest::newRow("own folder, writable") << true << false << false << QString() << QString() << QString() << portable
                                          << prog << prog << portableIni << QString();
    QTest::newRow("own folder with exercises, writable") << true << false << true << QString() << QString() << QString()
                                                         << portable << prog << prog << portableIni << QString();
    // Write access alone does not make a copy portable. With the installed layout and no exercises
    // beside the program, the data still goes to the user's folder.
    QTest::newRow("installed, writable (~/.local/bin)") << true << true << false << QString() << QString() << QString()
                                                        << perUser << user << share << userIni << QString();
    // Exercises beside a writable program outweigh the installed layout, so share also moves from
    // the share folder to the program's own.
    QTest::newRow("installed, yet exercises beside it") << true << true << true << QString() << QString() << QString()
                                                        << portable << prog << prog << portableIni << QString();
    QTest::newRow("installed, read-only (/usr/bin)") << false << true << false << QString() << QString() << QString()
                                                     << perUser << user << share << userIni << QString();
    // Data cannot be written here, so it goes to the user's folder, but share stays beside the
    // program and the copy is also named as the tree to read from.
    QTest::newRow("own folder, read-only (a CD)") << false << false << true << QString() << QString() << QString()
                                                  << perUser << user << prog << readOnlyIni << prog;
    // The result equals the row above: without the installed layout, a read-only program folder
    // counts as such a copy even with no exercises beside it.
    QTest::newRow("own folder, read-only, nothing beside")
        << false << false << false << QString() << QString() << QString() << perUser << user << prog << readOnlyIni
        << prog;
    // Differs from the /usr/bin row only in dataBeside, and that alone turns share, the settings
    // files and the read-only tree over to the program's folder.
    QTest::newRow("installed, read-only, exercises beside")
        << false << true << true << QString() << QString() << QString() << perUser << user << prog << readOnlyIni
        << prog;
    // One value lacks the closing slash and the other has it; both must give well-formed paths.
    // The folder is Namfindel under the data home but namfindel under the config home, a
    // difference that counts on a case-sensitive file system.
    QTest::newRow("XDG folders set") << false << true << false << QString() << u"/srv/daten/anna"_s
                                     << u"/srv/conf/anna/"_s << perUser << u"/srv/daten/anna/Namfindel/"_s << share
                                     << QStringList{u"/srv/conf/anna/namfindel/Namfindel.ini"_s,
                                                    u"/etc/xdg/namfindel/Namfindel.ini"_s}
                                     << QString();
    QTest::newRow("relative XDG folders do not count") << false << true << false << QString() << u"daten"_s << u"conf"_s
                                                       << perUser << user << share << userIni << QString();
    // The option moves only the data. Settings and share remain those of the portable copy, and as
    // that copy is writable there is no read-only tree.
    QTest::newRow("--daten beats a portable copy")
        << true << false << true << u"/media/stick/Namfindel"_s << QString() << QString() << given
        << u"/media/stick/Namfindel/"_s << prog << portableIni << QString();
    // Here XDG_DATA_HOME is set as well, and the option must win over it.
    QTest::newRow("--daten beats the per-user folder")
        << false << true << false << u"/media/stick/Namfindel/"_s << u"/srv/daten"_s << QString() << given
        << u"/media/stick/Namfindel/"_s << share << userIni << QString();
    // The given path is tidied: /tmp/x/../Klasse 3b becomes /tmp/Klasse 3b/. Choosing another data
    // folder does not stop the copy's own tree from being read.
    QTest::newRow("--daten from a read-only copy")
        << false << false << true << u"/tmp/x/../Klasse 3b"_s << QString() << QString() << given << u"/tmp/Klasse 3b/"_s
        << prog << readOnlyIni << prog;
}

void TestDataFolder::choice()
{
    QFETCH(bool, writable);
    QFETCH(bool, installed);
    QFETCH(bool, dataBeside);
    QFETCH(QString, option);
    QFETCH(QString, xdgData);
    QFETCH(QString, xdgConfig);
    QFETCH(int, kind);
    QFETCH(QString, data);
    QFETCH(QString, share);
    QFETCH(QStringList, settingsFiles);
    QFETCH(QString, readOnlyTree);
    const QString prog = u"/opt/lernen/bin/"_s;

    FolderFacts facts;
    facts.programFolder = u"/opt/lernen/bin"_s;
    facts.programFolderWritable = writable;
    facts.installedLayout = installed;
    facts.dataBesideProgram = dataBeside;
    facts.dataOption = option;
    facts.xdgDataHome = xdgData;
    facts.xdgConfigHome = xdgConfig;
    // Home is the same for every row, and xdgConfigDirs stays unset, which is why the rows expect
    // the system's file under /etc/xdg.
    facts.home = u"/home/anna"_s;
    QString error;
    const std::optional<Folders> f = Folders::choose(facts, &error);
    // Must come before the first f->, because a failed check leaves the function and so keeps an
    // empty optional from being dereferenced.
    QVERIFY2(f, qPrintable(error));
    QCOMPARE(int(f->kind()), kind);
    QCOMPARE(f->program(), u"/opt/lernen/bin/"_s);
    QCOMPARE(f->data(), data);
    // The exercises folder comes without a closing slash, the scores folder with one. Code that
    // joins file names to them has to allow for that.
    QCOMPARE(f->exercises(), data + u"Dateien"_s);
    QCOMPARE(f->scores(), data + u"Scores/"_s);
    QCOMPARE(f->share(), share);
    QCOMPARE(f->settingsFiles(), settingsFiles);
    QCOMPARE(f->readOnlyTree(), readOnlyTree);
    // The sound module: beside an installed program's share folder first, else beside the program.
    const QString lib = u"/opt/lernen/lib/namfindel/"_s;
    // The expected order follows from the share column, so the rows need none of their own: the
    // /usr/bin row expects lib first, the CD row the program folder first.
    QCOMPARE(f->moduleFolders(), share == prog ? QStringList({prog, lib}) : QStringList({lib, prog}));
}

// An installed program with neither home, XDG data folder nor option has nowhere to put data.
// choose() then returns nothing, and its message has to point to the option that helps.
void TestDataFolder::noHomeNoDataFolder()
{
    FolderFacts facts;
    facts.programFolder = u"/usr/bin"_s;
    facts.installedLayout = true;
    QString error;
    QVERIFY(!Folders::choose(facts, &error));
    QVERIFY2(error.contains(u"--daten"_s), qPrintable(error));
    // The system's folders for settings come from XDG_CONFIG_DIRS when it names any.
    facts.home = u"/home/anna"_s;
    // Of the four parts between the colons, relativ is dropped for being relative and the third
    // for being empty. /etc/schule and /opt/conf/ remain in their order, and /etc/xdg is no longer
    // added.
    facts.xdgConfigDirs = u"/etc/schule:relativ::/opt/conf/"_s;
    const std::optional<Folders> f = Folders::choose(facts, &error);
    QVERIFY(f);
    QCOMPARE(f->settingsFiles(),
             (QStringList{u"/home/anna/.config/namfindel/Namfindel.ini"_s, u"/etc/schule/namfindel/Namfindel.ini"_s,
                          u"/opt/conf/namfindel/Namfindel.ini"_s}));
}

// Write access is not set here, so the test relies on FolderFacts starting out as not writable;
// with a writable folder the copy would be portable and have no read-only tree.
void TestDataFolder::readOnlyCopyOffersItsExercises()
{
    FolderFacts facts;
    facts.programFolder = u"/media/cdrom"_s;
    facts.dataBesideProgram = true;
    facts.home = u"/home/anna"_s;
    QString error;
    const std::optional<Folders> f = Folders::choose(facts, &error);
    QVERIFY(f);
    QCOMPARE(f->treeOfExerciseFile(u"/media/cdrom/Dateien/Bäume.ueb"_s), u"/media/cdrom/"_s);
    QCOMPARE(f->treeOfExerciseFile(u"/media/cdrom/Dateien/Klasse 3/Bäume.ueb"_s), u"/media/cdrom/"_s);
    // As text this path starts with the exercises folder, yet it leads to /media/cdrom/Bäume.ueb.
    // It has to be resolved before it is compared.
    QCOMPARE(f->treeOfExerciseFile(u"/media/cdrom/Dateien/../Bäume.ueb"_s), QString());
    // DateienAlt begins with the same letters as Dateien, so the comparison must include the slash
    // after the folder name.
    QCOMPARE(f->treeOfExerciseFile(u"/media/cdrom/DateienAlt/Bäume.ueb"_s), QString());
    QCOMPARE(f->treeOfExerciseFile(u"/home/anna/.local/share/Namfindel/Dateien/Bäume.ueb"_s), QString());
    // Without a read-only copy no file brings a tree of its own.
    const Folders portable(u"/media/cdrom/"_s, u"/media/cdrom/"_s);
    QCOMPARE(portable.treeOfExerciseFile(u"/media/cdrom/Dateien/Bäume.ueb"_s), QString());
}

void TestDataFolder::newDataFolderGetsTheSample()
{
    // The second temporary folder plays the user's home. It starts empty, so the data folder under
    // .local/share does not exist yet and prepare() has to make the whole chain.
    QTemporaryDir sample, home;
    writeSample(sample.path());
    const Folders f(u"/opt/x/"_s, home.path() + u"/.local/share/Namfindel"_s);
    FolderFacts facts;
    facts.programFolder = u"/opt/x"_s;
    facts.installedLayout = true;
    facts.home = home.path();
    QString error;
    const std::optional<Folders> chosen = Folders::choose(facts, &error);
    QVERIFY(chosen);
    QVERIFY2(datafolder::prepare(*chosen, sample.path() + u'/', &error), qPrintable(error));
    // Comparing the full list shows that nothing is missing and also that nothing extra was left
    // behind.
    QCOMPARE(contents(chosen->data()), sampleFiles);
    QCOMPARE(readFile(chosen->data() + u"Fotos/Flaggen/Irland.png"_s), "png"_ba);
    // The copies belong to the user, whatever the installed files' rights.
    QVERIFY(QFileInfo(chosen->data() + u"Dateien/Flaggen.ueb"_s).isWritable());
}

// For the per-user folder its mere existence decides, not what it holds: Dateien is gone by the
// second start and still nothing is copied. A folder given by option is treated differently, as
// the next test shows.
void TestDataFolder::existingDataFolderStaysAsItIs()
{
    QTemporaryDir sample, home;
    writeSample(sample.path());
    FolderFacts facts;
    facts.programFolder = u"/opt/x"_s;
    facts.installedLayout = true;
    facts.home = home.path();
    QString error;
    const std::optional<Folders> f = Folders::choose(facts, &error);
    QVERIFY(f);
    QVERIFY(datafolder::prepare(*f, sample.path() + u'/', &error));
    // The user deletes the sample and keeps a file of their own: the next start brings nothing back.
    QVERIFY(QDir(f->data() + u"Dateien"_s).removeRecursively());
    QVERIFY(QFile::remove(f->data() + u"Fotos/Flaggen/Irland.png"_s));
    // This file has a sample file's name but its own bytes, so the checks below would notice both
    // a restored sample and an overwritten file.
    QVERIFY(writeFile(f->data() + u"Sound/Flaggen/Irland.wav"_s, "mine"));
    QVERIFY2(datafolder::prepare(*f, sample.path() + u'/', &error), qPrintable(error));
    QCOMPARE(contents(f->data()), QStringList{u"Sound/Flaggen/Irland.wav"_s});
    QCOMPARE(readFile(f->data() + u"Sound/Flaggen/Irland.wav"_s), "mine"_ba);
}

void TestDataFolder::givenFolderGetsTheSampleUnlessItHasExercises_data()
{
    QTest::addColumn<QStringList>("before"); // files in the given folder before the start
    QTest::addColumn<QStringList>("after");
    QTest::newRow("empty folder") << QStringList() << sampleFiles;
    // The copy fills gaps file by file: the exercise and the sound are added around the picture,
    // whose bytes stay the user's.
    QTest::newRow("a picture of the same name stays") << QStringList{u"Fotos/Flaggen/Irland.png"_s} << sampleFiles;
    // One exercise of any name is enough to keep the whole sample out, pictures and sounds
    // included.
    QTest::newRow("folder with exercises")
        << QStringList{u"Dateien/Eigene.ueb"_s} << QStringList{u"Dateien/Eigene.ueb"_s};
}

void TestDataFolder::givenFolderGetsTheSampleUnlessItHasExercises()
{
    QFETCH(QStringList, before);
    QFETCH(QStringList, after);
    QTemporaryDir sample, given;
    writeSample(sample.path());
    for (const QString& file : std::as_const(before))
        QVERIFY(writeFile(given.path() + u'/' + file, "mine"));
    FolderFacts facts;
    facts.programFolder = u"/opt/x"_s;
    // The option alone is enough for choose(): no home is set in this test.
    facts.dataOption = given.path();
    QString error;
    const std::optional<Folders> f = Folders::choose(facts, &error);
    QVERIFY(f);
    QVERIFY2(datafolder::prepare(*f, sample.path() + u'/', &error), qPrintable(error));
    QCOMPARE(contents(given.path()), after);
    // The list of names cannot show whether a file was overwritten, so the bytes are read back
    // too.
    for (const QString& file : std::as_const(before))
        QCOMPARE(readFile(given.path() + u'/' + file), "mine"_ba);
}

// A plain file in the way stops the folder from being made for every account. Removed write
// permission would not do as a test, since it does not hold back an administrator account on Unix.
void TestDataFolder::unusableDataFolderIsRefused()
{
    QTemporaryDir dir;
    QVERIFY(writeFile(dir.path() + u"/eine Datei"_s));
    FolderFacts facts;
    facts.programFolder = u"/opt/x"_s;
    QString error;
    // The first path is itself a file, the second would lie beneath one. choose() accepts both, so
    // the refusal has to come from prepare().
    for (const QString& given : {dir.path() + u"/eine Datei"_s, dir.path() + u"/eine Datei/darunter"_s}) {
        facts.dataOption = given;
        const std::optional<Folders> f = Folders::choose(facts, &error);
        QVERIFY(f);
        // Emptied so that the text checked below can only come from prepare().
        error.clear();
        QVERIFY(!datafolder::prepare(*f, QString(), &error));
        // The message shows the path in the platform's own notation, so the expected text is
        // converted as well; on Windows that means backslashes.
        QVERIFY2(error.contains(QDir::toNativeSeparators(given)), qPrintable(error));
    }
    QCOMPARE(contents(dir.path()), QStringList{u"eine Datei"_s});
}

void TestDataFolder::portableCopyIsLeftAlone()
{
    QTemporaryDir program, sample;
    writeSample(sample.path());
    QString error;
    // The same path for program and data describes a portable copy. It holds no exercises and a
    // sample is on offer, yet no file may be copied in.
    QVERIFY(datafolder::prepare(Folders(program.path(), program.path()), sample.path() + u'/', &error));
    QCOMPARE(contents(program.path()), QStringList());
}

void TestDataFolder::factsOfThePlaces()
{
    QTemporaryDir dir;
    const QString prefix = dir.path() + u"/prefix"_s;
    QVERIFY(writeFile(prefix + u"/bin/namfindel"_s));
    // This folder, reached from bin by way of ../share/namfindel, is what makes the layout count
    // as installed.
    QVERIFY(QDir().mkpath(prefix + u"/share/namfindel"_s));
    FolderFacts facts = datafolder::factsFor(prefix + u"/bin/namfindel"_s, QString());
    QCOMPARE(facts.programFolder, prefix + u"/bin"_s);
    QVERIFY(facts.installedLayout);
    QVERIFY(!facts.dataBesideProgram);
    // No option must stay empty. Made absolute like a relative one, it would turn into the current
    // folder and pass for a given data folder.
    QVERIFY(facts.dataOption.isEmpty());

    QVERIFY(writeFile(prefix + u"/bin/Namfindel.ini"_s));
    QVERIFY(datafolder::factsFor(prefix + u"/bin/namfindel"_s, QString()).dataBesideProgram);
    // Removed again so that the next check shows Dateien sufficing by itself, even as an empty
    // folder. Left in place, the settings file would answer for it.
    QVERIFY(QFile::remove(prefix + u"/bin/Namfindel.ini"_s));
    QVERIFY(QDir().mkpath(prefix + u"/bin/Dateien"_s));
    QVERIFY(datafolder::factsFor(prefix + u"/bin/namfindel"_s, QString()).dataBesideProgram);
    // A relative --daten is taken from the current folder.
    facts = datafolder::factsFor(prefix + u"/bin/namfindel"_s, u"Klasse 3b"_s);
    QCOMPARE(facts.dataOption, QDir::current().absoluteFilePath(u"Klasse 3b"_s));
}

// The search starts one level above the program folder, so root/build finds
// root/resources/sample/. The program folder may come with or without a closing slash; the result
// has one, ready to be passed to prepare().
void TestDataFolder::sampleIsFoundBesideTheProgram()
{
    QTemporaryDir dir;
    const QString root = dir.path();
    QCOMPARE(datafolder::sampleFolder(root + u"/build"_s), QString());
    QVERIFY(QDir().mkpath(root + u"/resources/sample/Dateien"_s));
    QCOMPARE(datafolder::sampleFolder(root + u"/build/"_s), root + u"/resources/sample/"_s);
    // The installed sample comes first.
    QVERIFY(QDir().mkpath(root + u"/share/namfindel/sample/Dateien"_s));
    QCOMPARE(datafolder::sampleFolder(root + u"/build"_s), root + u"/share/namfindel/sample/"_s);
}

void TestDataFolder::settingsFilesMergePerKey()
{
    QTemporaryDir dir;
    const QString user = dir.path() + u"/user.ini"_s;
    const QString school = dir.path() + u"/school.ini"_s;
    const QString share = dir.path() + u"/share/"_s;
    // The keys in the file differ from the field names: Homepage fills homePage, and ScoreSeed
    // fills scrambleSeed.
    QVERIFY(writeFile(school, "Homepage=https://schule.example/\nScoreSeed=77\n"));
    // Neither file: the defaults, with the manual from the share folder.
    AppSettings s = settings::load(QStringList{user, dir.path() + u"/fehlt.ini"_s}, share);
    // The manual is not created in this test, so the default address is built from the share path
    // without the file having to exist.
    QCOMPARE(s.homePage, QUrl::fromLocalFile(share + u"Anleitung.html"_s).toString());
    QCOMPARE(s.scrambleSeed, settings::defaultScrambleSeed);
    // The school's file alone sets both; the user's sets the seed and keeps the school's address.
    s = settings::load(QStringList{user, school}, share);
    QCOMPARE(s.homePage, u"https://schule.example/"_s);
    QCOMPARE(s.scrambleSeed, 77u);
    // An empty value counts as not set. The seed 5 replaces the school's 77, while the blank
    // Homepage lets the school's address through.
    QVERIFY(writeFile(user, "ScoreSeed=5\nHomepage=\n"));
    s = settings::load(QStringList{user, school}, share);
    QCOMPARE(s.homePage, u"https://schule.example/"_s);
    QCOMPARE(s.scrambleSeed, 5u);
}

void TestDataFolder::readOnlyTreeIsReadFirst()
{
    QTemporaryDir cd, home;
    // The copy's exercise names a picture it holds and one that only the data folder holds.
    QVERIFY(writeFile(cd.path() + u"/Dateien/Bäume.ueb"_s,
                      ",Bäume\r\n1,Eiche,Fotos\\Bäume\\Eiche.jpg,Sound\\Bäume\\Eiche.wav\r\n"
                      "2,Linde,Fotos\\Bäume\\Linde.jpg,\r\n"));
    // The copy holds picture and sound for entry 1 but no picture for entry 2.
    QVERIFY(writeFile(cd.path() + u"/Fotos/Bäume/Eiche.jpg"_s));
    QVERIFY(writeFile(cd.path() + u"/Sound/Bäume/Eiche.wav"_s));
    FolderFacts facts;
    facts.programFolder = cd.path();
    facts.dataBesideProgram = true;
    facts.home = home.path();
    QString error;
    const std::optional<Folders> f = Folders::choose(facts, &error);
    QVERIFY(f);
    QVERIFY(writeFile(f->data() + u"Fotos/Bäume/Linde.jpg"_s));
    // Eiche.jpg now lies in both places, so the check on pictureFile(1) proves the order and not
    // merely that a file was found. Linde.jpg exists only in the data folder and proves the
    // fallback.
    QVERIFY(writeFile(f->data() + u"Fotos/Bäume/Eiche.jpg"_s));

    Exercise e(*f);
    QVERIFY2(e.load(cd.path() + u"/Dateien/Bäume.ueb"_s, Exercise::Shape::FourColumns, &error), qPrintable(error));
    QCOMPARE(e.pictureFile(1), cd.path() + u"/Fotos/Bäume/Eiche.jpg"_s);
    QCOMPARE(e.soundFile(1), cd.path() + u"/Sound/Bäume/Eiche.wav"_s);
    QCOMPARE(e.pictureFile(2), f->data() + u"Fotos/Bäume/Linde.jpg"_s);
    QCOMPARE(e.usableEntries(), (QList<int>{1, 2}));
    // New files are made in the data folder, whatever the exercise was loaded from.
    QCOMPARE(e.folders().picturesOf(e.titleTopic()), f->data() + u"Fotos/Bäume"_s);

    // The same exercise saved into the data folder and loaded from there reads the data folder only.
    const QString saved = f->exercises() + u"/Bäume.ueb"_s;
    // prepare() is not called in this test, so the exercises folder has to be made before saving.
    QVERIFY(QDir().mkpath(f->exercises()));
    QVERIFY2(e.save(saved, &error), qPrintable(error));
    QVERIFY2(e.load(saved, Exercise::Shape::FourColumns, &error), qPrintable(error));
    // The path resolves to the data folder now, although the copy still has its own picture. Where
    // the table was loaded from decides this, not the stored text.
    QCOMPARE(e.pictureFile(1), f->data() + u"Fotos/Bäume/Eiche.jpg"_s);
    // The data folder has no Eiche.wav, so a missing sound does not make an entry unusable.
    QCOMPARE(e.usableEntries(), (QList<int>{1, 2}));
    QVERIFY(QFile::remove(f->data() + u"Fotos/Bäume/Eiche.jpg"_s));
    // The result changes without a new load, so usableEntries() looks at the disk when it is
    // called. Entry 1 drops out although the copy still holds its picture.
    QCOMPARE(e.usableEntries(), QList<int>{2});
    // A failed load keeps the table, and where it reads from.
    QVERIFY(e.load(cd.path() + u"/Dateien/Bäume.ueb"_s, Exercise::Shape::FourColumns, &error));
    QVERIFY(!e.load(cd.path() + u"/Dateien/Fehlt.ueb"_s, Exercise::Shape::FourColumns, &error));
    // Had the failed load cleared the table or switched the place it reads from, this path would
    // be empty or lie in the data folder.
    QCOMPARE(e.pictureFile(1), cd.path() + u"/Fotos/Bäume/Eiche.jpg"_s);
}

// Runs the slots with a core application only, so no display is needed. The moc file is included
// below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestDataFolder)
#include "tst_datafolder_core.moc"
