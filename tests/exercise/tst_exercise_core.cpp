// Tests of the exercise read interface and the rules beside it: the order shuffle against
// sequences worked out by hand, the path rule, the usable-entry rule over the kinds of file a
// picture path can name, what playing a stored sound does, and which files go to the media back end.
#include "exercise/exercise.h"
#include "exercise/ordershuffle.h"
#include "exercise/programfolder.h"
#include "exercise/soundrule.h"
#include "tests/support/fakes.h"
#include "tests/support/soundbytes.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <array>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

// Test data columns store their values by meta type, so both types are declared here for addColumn
// and QFETCH to carry them.
Q_DECLARE_METATYPE(soundrule::Action)
Q_DECLARE_METATYPE(soundrule::SoundFormat)

namespace {

// Replaces a file that is already there and returns false when it can't be opened or takes fewer
// bytes than given. The default single byte serves tests that only ask whether a file exists.
bool writeFile(const QString& path, const QByteArray& bytes = "x")
{
    // Opening for writing creates the file but not its parent folders. If this step fails, the
    // open below fails too, so its own result needs no check.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// A program folder with one file of every kind a stored path can name, and an exercise
// table over it.
struct ExerciseFolder
{
    // Members are initialised in the order they are declared. dir has to stand before exercise,
    // whose initialiser calls folder() and so reads dir.path().
    QTemporaryDir dir;
    QTemporaryDir outside;
    Exercise exercise{Folders(folder(), folder())};
    // Refers to the grid inside exercise, so a cell set through it is what the exercise reads
    // next. It must stay below exercise.
    Grid& table = exercise.table();

    ExerciseFolder()
    {
        exercise.setTopic(u"Vögel"_s);
        // Writing this file first also creates Fotos/Vögel. The pipe and the links below need that
        // folder, as neither call makes one.
        writeFile(folder() + u"Fotos/Vögel/Amsel.jpg"_s);
        writeFile(outside.filePath(u"Specht.jpg"_s));
        // A folder that carries a picture's extension, so that a rule judging by the name alone
        // would be caught.
        QDir().mkpath(folder() + u"Fotos/Vögel/Ordner.jpg"_s);
        ::mkfifo(QFile::encodeName(folder() + u"Fotos/Vögel/Rohr.jpg"_s).constData(), 0600);
        QFile::link(folder() + u"Fotos/Vögel/Amsel.jpg"_s, folder() + u"Fotos/Vögel/Verweis.jpg"_s);
        QFile::link(folder() + u"Fotos/Vögel/Ordner.jpg"_s, folder() + u"Fotos/Vögel/Ordnerverweis.jpg"_s);
        // The target is never created. The link itself still exists, which makes it a dangling
        // one.
        QFile::link(folder() + u"Fotos/Vögel/Fehlt.jpg"_s, folder() + u"Fotos/Vögel/Toter.jpg"_s);
    }
    // QTemporaryDir gives its path without a closing separator. It is added here because callers
    // append relative paths directly.
    QString folder() const { return dir.path() + u'/'; }
    // Entry n lives in row n, with its number, name, picture and sound in columns 0 to 3. Paths go
    // in just as stored, backslashes included. Leaving out the sound gives that cell an empty
    // string.
    void setEntry(int n, const QString& name, const QString& picture, const QString& sound = {})
    {
        table.setCell(0, n, QString::number(n));
        table.setCell(1, n, name);
        table.setCell(2, n, picture);
        table.setCell(3, n, sound);
    }
};

} // namespace

// Holds no state: each test builds its own folders and fakes and can run alone. A slot ending in
// _data fills the rows for the slot of the same name, which then runs once per row.
class TestExercise : public QObject
{
    Q_OBJECT
private slots:
    void orderShuffle_data();
    void orderShuffle();
    void orderShuffleOverOtherSequences();
    void orderShuffleKeepsTheElements();
    void pathRule_data();
    void pathRule();
    void entryColumns();
    void usableRule_data();
    void usableRule();
    void usableRuleIgnoresTheCurrentFolder();
    void usableEntriesInTableOrder();
    void soundAction_data();
    void soundAction();
    void soundFormat_data();
    void soundFormat();
    void soundsAsEncodersWriteThem();
};

// Step i draws a partner place j below n - i and exchanges places i and j. A sequence of n
// elements thus takes n - 1 draws, and the bounds column lists the limits asked for, from n down
// to 2.
void TestExercise::orderShuffle_data()
{
    QTest::addColumn<QList<int>>("sequence");
    QTest::addColumn<QList<int>>("draws");
    QTest::addColumn<QList<int>>("shuffled");
    QTest::addColumn<QList<int>>("bounds");
    QTest::newRow("empty") << QList<int>{} << QList<int>{} << QList<int>{} << QList<int>{};
    QTest::newRow("one, no draw") << QList<int>{7} << QList<int>{} << QList<int>{7} << QList<int>{};
    QTest::newRow("two, exchange") << QList<int>{1, 2} << QList<int>{1} << QList<int>{2, 1} << QList<int>{2};
    QTest::newRow("two, keep") << QList<int>{1, 2} << QList<int>{0} << QList<int>{1, 2} << QList<int>{2};
    // i=0: j=3 -> 4 2 3 1; i=1: j=2 -> 4 3 2 1; i=2: j=0 -> 2 3 4 1.
    QTest::newRow("four") << QList<int>{1, 2, 3, 4} << QList<int>{3, 2, 0} << QList<int>{2, 3, 4, 1}
                          << QList<int>{4, 3, 2};
    // The partner comes from the first n - i places, so zeros pull the front element along:
    // i=1: 2 1 3 4; i=2: 3 1 2 4.
    QTest::newRow("partners before i") << QList<int>{1, 2, 3, 4} << QList<int>{0, 0, 0} << QList<int>{3, 1, 2, 4}
                                       << QList<int>{4, 3, 2};
    // i=0: j=4 -> 5 2 3 4 1; i=1: j=3 -> 5 4 3 2 1; i=2: j=1 -> 5 3 4 2 1; i=3: j=1 -> 5 2 4 3 1.
    QTest::newRow("five") << QList<int>{1, 2, 3, 4, 5} << QList<int>{4, 3, 1, 1} << QList<int>{5, 2, 4, 3, 1}
                          << QList<int>{5, 4, 3, 2};
}

// Feeds the row's draws to the fake, shuffles in place, then checks both the result and the limits
// requested.
void TestExercise::orderShuffle()
{
    QFETCH(QList<int>, sequence);
    QFETCH(QList<int>, draws);
    QFETCH(QList<int>, shuffled);
    QFETCH(QList<int>, bounds);
    FakeRandom random;
    for (int d : draws)
        random.draws.enqueue(d);
    ::orderShuffle(sequence, random);
    QCOMPARE(sequence, shuffled);
    // The order alone could come out right by chance with wrong limits, so the limits are compared
    // as well.
    QCOMPARE(random.bounds, bounds);
    QCOMPARE(random.reseeds, 0); // the caller reseeds
}

// Runs the shuffle over a list of strings and over a fixed-size array, so it may not depend on
// QList<int> or on a container that can grow.
void TestExercise::orderShuffleOverOtherSequences()
{
    FakeRandom random;
    random.draws << 2 << 0;
    QStringList names = {u"Amsel"_s, u"Buchfink"_s, u"Checker"_s};
    ::orderShuffle(names, random); // i=0: C B A; i=1: B C A
    QCOMPARE(names, (QStringList{u"Buchfink"_s, u"Checker"_s, u"Amsel"_s}));

    // The first shuffle used up its two draws, so these are the next in the queue. At i=1 the draw
    // of 1 exchanges a place with itself, which must leave the array unchanged.
    random.draws << 1 << 1;
    std::array<int, 3> places = {10, 20, 30};
    ::orderShuffle(places, random); // i=0: 20 10 30; i=1: 20 10 30
    QCOMPARE(places, (std::array<int, 3>{20, 10, 30}));
}

void TestExercise::orderShuffleKeepsTheElements()
{
    // The 110 numbers of the multiple-choice draw, with draws at the top of every bound.
    QList<int> numbers;
    // The numbers are in ascending order, which lets the sort at the end restore exactly this
    // list.
    for (int i = 1; i <= 110; ++i)
        numbers << i;
    FakeRandom random;
    // 110 elements need 109 draws. 1000 is above every limit from 110 down to 2, so the test
    // counts on the fake lowering it to the highest place allowed.
    for (int i = 0; i < 109; ++i)
        random.draws.enqueue(1000);
    QList<int> shuffled = numbers;
    ::orderShuffle(shuffled, random);
    QCOMPARE(random.bounds.size(), 109);
    QCOMPARE(random.bounds.constFirst(), 110);
    QCOMPARE(random.bounds.constLast(), 2);
    // A shuffle that did nothing would pass the comparison after sorting, so that case is ruled
    // out first.
    QVERIFY(shuffled != numbers);
    // Sorting gives the starting list back only if no number was lost or doubled.
    std::sort(shuffled.begin(), shuffled.end());
    QCOMPARE(shuffled, numbers);
}

void TestExercise::pathRule_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("local");
    const QString f = u"/opt/Lernen/"_s;
    QTest::newRow("relative") << u"Fotos\\Vögel\\Amsel.jpg"_s << f + u"Fotos/Vögel/Amsel.jpg"_s;
    QTest::newRow("relative, slashes") << u"Fotos/Vögel/Amsel.jpg"_s << f + u"Fotos/Vögel/Amsel.jpg"_s;
    QTest::newRow("file name only") << u"Amsel.jpg"_s << f + u"Amsel.jpg"_s;
    QTest::newRow("absolute stays") << u"/srv/Bilder/Amsel.jpg"_s << u"/srv/Bilder/Amsel.jpg"_s;
    // Separators have to be converted before the path is judged absolute. Taken as stored, this
    // one doesn't begin with a slash and would get the program folder put in front.
    QTest::newRow("absolute with backslashes") << u"\\srv\\Bilder\\Amsel.jpg"_s << u"/srv/Bilder/Amsel.jpg"_s;
    // Reading goes where the path leads; only writing is held inside the program folder.
    QTest::newRow("parent first") << u"..\\Bilder\\Amsel.jpg"_s << f + u"../Bilder/Amsel.jpg"_s;
    // The path is joined as text and not tidied, so the parent step stays in the result instead of
    // collapsing to Amsel.jpg.
    QTest::newRow("parent inside") << u"Fotos\\..\\Amsel.jpg"_s << f + u"Fotos/../Amsel.jpg"_s;
}

// Checks each row against the free function and against the exercise's own method, so the two
// can't drift apart.
void TestExercise::pathRule()
{
    QFETCH(QString, stored);
    QFETCH(QString, local);
    QCOMPARE(programfolder::localPath(u"/opt/Lernen/"_s, stored), local);
    const Exercise exercise(Folders(u"/opt/Lernen/"_s, u"/opt/Lernen/"_s));
    QCOMPARE(exercise.localPath(stored), local);
}

void TestExercise::entryColumns()
{
    ExerciseFolder x;
    x.setEntry(5, u"Amsel"_s, u"Fotos\\Vögel\\Amsel.jpg"_s, u"Sound\\Vögel\\Amsel.wav"_s);
    // Fills the title cell so that the later check of name(0) means something: it has to return
    // empty although row 0 does hold a text.
    x.table.setCell(1, 0, u"Vögel"_s);
    // All reads go through this const reference while the changes go through x, which shows that
    // nothing is cached.
    const Exercise& e = x.exercise;
    QCOMPARE(e.name(5), u"Amsel"_s);
    QCOMPARE(e.picturePath(5), u"Fotos\\Vögel\\Amsel.jpg"_s);
    QCOMPARE(e.soundPath(5), u"Sound\\Vögel\\Amsel.wav"_s);
    QCOMPARE(e.pictureFile(5), x.folder() + u"Fotos/Vögel/Amsel.jpg"_s);
    QCOMPARE(e.soundFile(5), x.folder() + u"Sound/Vögel/Amsel.wav"_s);
    QCOMPARE(e.topic(), u"Vögel"_s);
    QCOMPARE(e.folders().data(), x.folder());
    // Read live: a change in the table or the topic shows at once.
    x.table.setCell(1, 5, u"Drossel"_s);
    // The title cell still says Vögel at this point, so the topic can't be read from there.
    x.exercise.setTopic(u"Bäume"_s);
    QCOMPARE(e.name(5), u"Drossel"_s);
    QCOMPARE(e.topic(), u"Bäume"_s);
    // Entries beyond the table read as empty.
    QCOMPARE(e.name(0), QString()); // the title row is no entry's
    // 73 is one past the last entry.
    QCOMPARE(e.name(73), QString());
    QCOMPARE(e.picturePath(-1), QString());
    QVERIFY(!e.isUsable(73));
}

void TestExercise::usableRule_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("picture");
    // Kept apart from usable because an entry needs both a name and a picture file. The row with
    // the empty name is where the two differ.
    QTest::addColumn<bool>("hasPicture");
    QTest::addColumn<bool>("usable");
    QTest::newRow("name and file") << u"Amsel"_s << u"Fotos\\Vögel\\Amsel.jpg"_s << true << true;
    QTest::newRow("name empty") << QString() << u"Fotos\\Vögel\\Amsel.jpg"_s << true << false;
    // The name is not trimmed: a single space counts as a name.
    QTest::newRow("name of one space") << u" "_s << u"Fotos\\Vögel\\Amsel.jpg"_s << true << true;
    QTest::newRow("picture path empty") << u"Amsel"_s << QString() << false << false;
    QTest::newRow("picture missing") << u"Amsel"_s << u"Fotos\\Vögel\\Fehlt.jpg"_s << false << false;
    QTest::newRow("folder") << u"Amsel"_s << u"Fotos\\Vögel\\Ordner.jpg"_s << false << false;
    QTest::newRow("program folder itself") << u"Amsel"_s << u"Fotos\\Vögel\\.."_s << false << false;
    QTest::newRow("FIFO") << u"Amsel"_s << u"Fotos\\Vögel\\Rohr.jpg"_s << false << false;
    // The path exists and can be opened, but it is not a regular file.
    QTest::newRow("device") << u"Amsel"_s << u"/dev/null"_s << false << false;
    QTest::newRow("symlink to a file") << u"Amsel"_s << u"Fotos\\Vögel\\Verweis.jpg"_s << true << true;
    QTest::newRow("symlink to a folder") << u"Amsel"_s << u"Fotos\\Vögel\\Ordnerverweis.jpg"_s << false << false;
    QTest::newRow("dangling symlink") << u"Amsel"_s << u"Fotos\\Vögel\\Toter.jpg"_s << false << false;
    // The temporary folder doesn't exist yet when the rows are built, so a placeholder stands for
    // it until the test runs.
    QTest::newRow("absolute path") << u"Specht"_s << u"@outside/Specht.jpg"_s << true << true;
    QTest::newRow("absolute, missing") << u"Specht"_s << u"@outside/Fehlt.jpg"_s << false << false;
}

void TestExercise::usableRule()
{
    QFETCH(QString, name);
    QFETCH(QString, picture);
    QFETCH(bool, hasPicture);
    QFETCH(bool, usable);
    ExerciseFolder x;
    QVERIFY(x.dir.isValid() && x.outside.isValid());
    picture.replace(u"@outside"_s, x.outside.path());
    // Entry 3 is the only one filled, so the list of usable entries must be either just 3 or
    // empty.
    x.setEntry(3, name, picture);
    QCOMPARE(x.exercise.hasPictureFile(3), hasPicture);
    QCOMPARE(x.exercise.isUsable(3), usable);
    QCOMPARE(x.exercise.usableEntries(), usable ? QList<int>{3} : QList<int>{});
}

void TestExercise::usableRuleIgnoresTheCurrentFolder()
{
    ExerciseFolder x;
    x.setEntry(1, u"Amsel"_s, u"Fotos\\Vögel\\Amsel.jpg"_s);
    const QString before = QDir::currentPath();
    // A current folder holding a file of the same relative path elsewhere must not count.
    QTemporaryDir elsewhere;
    writeFile(elsewhere.filePath(u"Fotos/Vögel/Drossel.jpg"_s));
    // This picture exists only below the other folder. Entry 2 would become usable if its relative
    // path were resolved against the current folder.
    x.setEntry(2, u"Drossel"_s, u"Fotos\\Vögel\\Drossel.jpg"_s);
    QVERIFY(QDir::setCurrent(elsewhere.path()));
    const QList<int> usable = x.exercise.usableEntries();
    // The current folder belongs to the whole process and a failed comparison leaves the function
    // at once. It is therefore restored before the result is compared.
    QDir::setCurrent(before);
    QCOMPARE(usable, QList<int>{1});
}

// Entry 2 has no name and the file of entry 4 is missing, so both drop out. The three that remain
// share one picture, which shows that duplicates are kept.
void TestExercise::usableEntriesInTableOrder()
{
    ExerciseFolder x;
    const QString amsel = u"Fotos\\Vögel\\Amsel.jpg"_s;
    x.setEntry(1, u"Amsel"_s, amsel);
    x.setEntry(2, QString(), amsel);
    x.setEntry(4, u"Drossel"_s, u"Fotos\\Vögel\\Fehlt.jpg"_s);
    x.setEntry(9, u"Meise"_s, amsel);
    // The highest entry number, which would go missing if the loop over the table stopped one too
    // early.
    x.setEntry(72, u"Star"_s, amsel);
    QCOMPARE(x.exercise.usableEntries(), (QList<int>{1, 9, 72}));
    QCOMPARE(Exercise::maxEntries, 72);
}

void TestExercise::soundAction_data()
{
    using A = soundrule::Action;
    QTest::addColumn<QString>("stored");
    QTest::addColumn<A>("action");
    QTest::newRow("empty") << QString() << A::Nothing;
    // The test creates no wave or media file, so this row and those down to .flac are decided by
    // the extension alone.
    QTest::newRow(".wav") << u"Sound\\Vögel\\Amsel.wav"_s << A::PlayWave;
    QTest::newRow(".Wav") << u"Sound\\Vögel\\Amsel.Wav"_s << A::PlayWave;
    QTest::newRow(".WAV") << u"Sound\\Vögel\\Amsel.WAV"_s << A::PlayWave;
    QTest::newRow("missing wave (the player reports it)") << u"Sound\\Vögel\\Fehlt.wav"_s << A::PlayWave;
    // Only the three spellings above count as a wave. Other mixes of case fall through to the
    // media back end.
    QTest::newRow(".wAV plays in-process") << u"Sound\\Vögel\\Amsel.wAV"_s << A::PlayMedia;
    QTest::newRow(".mp3") << u"Sound\\Vögel\\Amsel.mp3"_s << A::PlayMedia;
    QTest::newRow(".OGG") << u"Sound\\Vögel\\Amsel.OGG"_s << A::PlayMedia;
    QTest::newRow(".flac") << u"Sound\\Vögel\\Amsel.flac"_s << A::PlayMedia;
    QTest::newRow(".mid below the folder") << u"Sound\\Vögel\\Amsel.mid"_s << A::OpenDocument;
    QTest::newRow(".mid missing") << u"Sound\\Vögel\\Fehlt.mid"_s << A::Nothing;
    QTest::newRow(".mid a folder") << u"Sound\\Vögel\\Ordner.mid"_s << A::Nothing;
    // soundAction() does create this file beside the program folder, so the refusal comes from its
    // place and not from its absence.
    QTest::newRow(".mid outside by ..") << u"..\\Amsel.mid"_s << A::Nothing;
    // Names the same existing file as the accepted .mid row. Only the absolute form makes the
    // difference.
    QTest::newRow(".mid absolute") << u"@folder/Sound/Vögel/Amsel.mid"_s << A::Nothing;
    QTest::newRow(".mid linked to outside") << u"Sound\\Vögel\\Weg.mid"_s << A::Nothing;
    // The file exists, so it is the extension that rules it out.
    QTest::newRow("a program") << u"Sound\\Vögel\\Amsel.exe"_s << A::Nothing;
    QTest::newRow("no extension") << u"Sound\\Vögel\\Amsel"_s << A::Nothing;
}

void TestExercise::soundAction()
{
    QFETCH(QString, stored);
    QFETCH(soundrule::Action, action);
    QTemporaryDir dir;
    QTemporaryDir outside;
    // The program folder lies one level below the temporary one, so that a path starting with ..
    // still ends inside the test's own folder.
    const QString folder = dir.path() + u"/Programm/"_s;
    for (const char* name : {"Amsel.mid", "Amsel.exe", "Amsel"})
        writeFile(folder + u"Sound/Vögel/"_s + QLatin1String(name));
    writeFile(dir.path() + u"/Amsel.mid"_s); // beside the program folder
    QDir().mkpath(folder + u"Sound/Vögel/Ordner.mid"_s);
    writeFile(outside.filePath(u"Weg.mid"_s));
    QFile::link(outside.filePath(u"Weg.mid"_s), folder + u"Sound/Vögel/Weg.mid"_s);
    stored.replace(u"@folder/"_s, folder);
    QCOMPARE(soundrule::actionFor(folder, stored), action);
}

void TestExercise::soundFormat_data()
{
    using F = soundrule::SoundFormat;
    using namespace soundbytes;
    QTest::addColumn<QByteArray>("bytes"); // "fifo", "folder", "missing" make no file
    QTest::addColumn<soundrule::SoundFormat>("format");
    const QByteArray pcm(16000, '\0');
    QTest::newRow("wave") << wave(1, pcm) << F::Wave;
    // The container decides the format here, not the codec number inside it.
    QTest::newRow("wave of an unknown codec (the player tells)") << wave(0x7777, pcm) << F::Wave;
    QTest::newRow("wave with text in a chunk of its own") << wave(1, pcm, dashManifest("fifo")) << F::Wave;
    QTest::newRow("RIFF that is no wave") << "RIFF" + le32(100) + "AVI LIST" + le32(4) + "hdrl" << F::None;
    // The back end reads such a start as a manifest, not as a wave.
    QTest::newRow("wave mark with a manifest before any zero byte")
        << "RIFFAAAAWAVELISTAAAA" + dashManifest("fifo") << F::None;
    QTest::newRow("mp3 frames") << mpegFrames(40) << F::Mpeg;
    QTest::newRow("mp3 frames behind an ID3 tag") << id3Tag(2000, "TIT2") + mpegFrames(40) << F::Mpeg;
    // The frames begin some 200000 bytes in, so the check has to follow the tag's length to reach
    // them.
    QTest::newRow("mp3 behind a tag longer than the first look") << id3Tag(200000) + mpegFrames(40) << F::Mpeg;
    QTest::newRow("one frame sync, then text") << mpegFrames(1) + QByteArray(3000, 'a') << F::None;
    // Padding to 100 bytes fills the stretch that is replaced, so the frames behind it keep their
    // positions and only the inserted text can cause the refusal.
    QTest::newRow("frames with a stream description inside")
        << mpegFrames(40).replace(30, 100, QByteArray('\n' + streamDescription()).leftJustified(100, 'a')) << F::None;
    QTest::newRow("frames with a manifest before any zero byte")
        << mpegFrames(40).replace(4, 400, dashManifest("fifo").leftJustified(400, 'a')) << F::None;
    // Compare the 40 frames accepted above: a short run of frames is not enough proof.
    QTest::newRow("too few frames") << mpegFrames(3) << F::None;
    QTest::newRow("ID3 tag, then a playlist") << id3Tag(20) + hlsPlaylist("seg.ts") << F::None;
    QTest::newRow("ID3 tag holding a stream description")
        << id3Tag(2000, "TXXX\n" + streamDescription()) + mpegFrames(40) << F::None;
    // Cut to 12 bytes, the file ends before the length its tag announces.
    QTest::newRow("ID3 tag longer than the file") << id3Tag(20).left(12) << F::None;
    // One leading tag is skipped. What follows it must be frames, even though valid ones come
    // after the second tag.
    QTest::newRow("ID3 tag, then another") << id3Tag(20) + id3Tag(20) + mpegFrames(40) << F::None;
    QTest::newRow("ogg") << ogg() << F::Ogg;
    QTest::newRow("OggS of an unknown version") << "OggS\x01\x02" + QByteArray(50, '\0') << F::None;
    QTest::newRow("flac") << flac() << F::Flac;
    // The four-letter mark alone doesn't make a file FLAC.
    QTest::newRow("fLaC without stream info") << "fLaC" + QByteArray(40, 'a') << F::None;
    QTest::newRow("mp4") << mp4() << F::Mp4;
    QTest::newRow("HLS playlist") << hlsPlaylist("seg.ts") << F::None;
    QTest::newRow("concat list") << concatList("fifo") << F::None;
    QTest::newRow("m3u") << "#EXTM3U\n#EXTINF:1,Ton\n/dev/stdin\n"_ba << F::None;
    QTest::newRow("plain m3u") << "/dev/stdin\n"_ba << F::None;
    QTest::newRow("stream description") << streamDescription() << F::None;
    QTest::newRow("manifest") << dashManifest("fifo") << F::None;
    QTest::newRow("text") << "Amsel singt\n"_ba << F::None;
    QTest::newRow("empty") << ""_ba << F::None;
    QTest::newRow("named pipe") << "fifo"_ba << F::None;
    QTest::newRow("folder") << "folder"_ba << F::None;
    QTest::newRow("missing") << "missing"_ba << F::None;
}

void TestExercise::soundFormat()
{
    QFETCH(QByteArray, bytes);
    QFETCH(soundrule::SoundFormat, format);
    QTemporaryDir dir;
    // Every row uses the same .wav name, so the answer has to come from the kind of file and its
    // bytes.
    const QString path = dir.filePath(u"Ton.wav"_s);
    if (bytes == "fifo")
        QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0); // nobody writes: a read would block
    else if (bytes == "folder")
        QVERIFY(QDir().mkpath(path));
    else if (bytes != "missing")
        QVERIFY(writeFile(path, bytes));
    QCOMPARE(soundrule::soundFormatOf(path), format);
}

// Files written by real encoders, and every sound of the sample exercise, pass as what they are.
void TestExercise::soundsAsEncodersWriteThem()
{
    using F = soundrule::SoundFormat;
    // The build must define NAMFINDEL_SOURCE_DIR as a string literal, as it is joined with the
    // slash at compile time.
    const QString source = QStringLiteral(NAMFINDEL_SOURCE_DIR "/");
    QCOMPARE(soundrule::soundFormatOf(source + u"tests/fixtures/sound/ton.ogg"_s), F::Ogg);
    QCOMPARE(soundrule::soundFormatOf(source + u"tests/fixtures/sound/ton.flac"_s), F::Flac);
    const QDir sample(source + u"resources/sample/Sound/Flaggen"_s);
    const QStringList waves = sample.entryList({u"*.wav"_s}, QDir::Files);
    // With no wave found, the loop below would check nothing and the test would still pass.
    QVERIFY(!waves.isEmpty());
    for (const QString& name : waves)
        QVERIFY2(soundrule::soundFormatOf(sample.filePath(name)) == F::Wave, qPrintable(name));
}

// Runs the tests with a core application only, so no display is needed. The moc include below it
// is required because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestExercise)
#include "tst_exercise_core.moc"
