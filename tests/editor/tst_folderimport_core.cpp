// A folder of files into entries: names, order, sound pairing, skipped files with their reasons,
// the places left, and where the copies go when names clash.
#include "editor/folderimport.h"
#include "exercise/exercise.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace folderimport;
using namespace Qt::StringLiterals;

namespace {

// QVERIFY in a free function returns from that function only and marks the test as failed; the
// caller runs on unless it asks currentTestFailed(), as folderToEntries() does.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// The format follows the extension, but a .gif name gets PNG data. The .gif case in
// folderToEntries_data() therefore passes only if the file is recognised by its contents and not
// by the extension alone.
void writePicture(const QString& path, int w = 40, int h = 30)
{
    const QString ext = QFileInfo(path).suffix().toLower();
    const char* format = (ext == QLatin1String("jpg") || ext == QLatin1String("jpeg")) ? "JPEG"
                         : ext == QLatin1String("gif")                                 ? "PNG" // Qt writes no GIF
                                                                                       : "PNG";
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::darkGreen);
    QVERIFY(img.save(path, format));
}

// One file of a folder, by a letter and its name: P picture, S sound, T text, B a picture that is
// not one, D folder, F pipe, L link to a picture outside, I link to "inside.png" in the folder.
void make(const QString& folder, const QString& outside, const QString& spec)
{
    const QChar kind = spec.at(0);
    // Skips the letter and the colon: "P:Bild 10.png" gives "Bild 10.png".
    const QString name = spec.mid(2);
    const QString path = folder + QLatin1Char('/') + name;
    switch (kind.toLatin1()) {
    case 'P':
        writePicture(path);
        break;
    case 'S':
        // Exactly 16 bytes, the same text whose length copiesAndRescale() checks on the copied
        // sound.
        writeFile(path, "RIFF....WAVEfmt ");
        break;
    case 'T':
        writeFile(path, "Notizen");
        break;
    case 'B':
        writeFile(path, "kein Bild");
        break;
    case 'D':
        QVERIFY(QDir(folder).mkdir(name));
        break;
    case 'F':
        // Opening a pipe for reading normally waits until someone writes to it, so code that tried
        // to read this one would hang the test instead of failing it.
        QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
        break;
    case 'L':
        // The link leads to a readable picture, so only its lying outside the folder can be the
        // reason for leaving it out.
        writePicture(outside + QStringLiteral("/fremd.png"));
        QVERIFY(QFile::link(outside + QStringLiteral("/fremd.png"), path));
        break;
    case 'I':
        QVERIFY(QFile::link(folder + QStringLiteral("/inside.png"), path));
        break;
    default:
        QFAIL("unknown kind");
    }
}

// The third part stays empty for an entry without a sound, so such a line ends in a bar:
// "Fink|Fink.png|".
QStringList entriesOf(const Content& c)
{
    QStringList out;
    for (const Candidate& e : c.candidates)
        out << e.name + QLatin1Char('|') + QFileInfo(e.picture).fileName() + QLatin1Char('|') +
                   (e.sound.isEmpty() ? QString() : QFileInfo(e.sound).fileName());
    return out;
}

QStringList skipsOf(const Content& c)
{
    QStringList out;
    for (const Skipped& s : c.skipped)
        out << s.file + QLatin1Char('|') + s.reason;
    return out;
}

} // namespace

class TestFolderImport : public QObject
{
    Q_OBJECT
private slots:
    void folderToEntries_data();
    void folderToEntries();
    void entryName_data();
    void entryName();
    void droppedFiles();
    void placesLeft_data();
    void placesLeft();
    void clashes_data();
    void clashes();
    void copiesAndRescale();
};

void TestFolderImport::folderToEntries_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("entries"); // name|picture|sound, in order
    QTest::addColumn<QStringList>("skipped"); // file|reason, in order

    // Numbers in names compare by value, not digit by digit: 1, 2, 2b, 10, with 02 counting as 2.
    // A plain text order would put Bild 02b and Bild 10 before Bild 2. In "Bild 1_" the underscore
    // turns into a space and is trimmed away.
    QTest::newRow("natural order, names from file names")
        << QStringList{u"P:Bild 10.png"_s, u"P:Bild 2.png"_s, u"P:Bild 1_.jpg"_s, u"P:a-b_c.gif"_s, u"P:Bild 02b.png"_s}
        << QStringList{u"a b c|a-b_c.gif|"_s, u"Bild 1|Bild 1_.jpg|"_s, u"Bild 2|Bild 2.png|"_s,
                       u"Bild 02b|Bild 02b.png|"_s, u"Bild 10|Bild 10.png|"_s}
        << QStringList{};
    QTest::newRow("sounds paired by name, letter case ignored")
        << QStringList{u"P:Amsel.JPG"_s, u"S:AMSEL.wav"_s, u"P:Drossel.png"_s, u"S:drossel.MP3"_s, u"P:Fink.png"_s}
        << QStringList{u"Amsel|Amsel.JPG|AMSEL.wav"_s, u"Drossel|Drossel.png|drossel.MP3"_s, u"Fink|Fink.png|"_s}
        << QStringList{};
    QTest::newRow("a wave is preferred to an mp3 of the same name")
        << QStringList{u"P:Amsel.png"_s, u"S:amsel.mp3"_s, u"S:Amsel.wav"_s}
        << QStringList{u"Amsel|Amsel.png|Amsel.wav"_s}
        << QStringList{u"amsel.mp3|ein zweiter Sound zu demselben Namen"_s};
    // The skipped files are expected in name order without regard to capitals, not in the order
    // they were made: Meise.wav stands between kaputt.jpg and notes.txt, where a comparison by
    // character code would put it first.
    QTest::newRow("every file not taken is named with its reason")
        << QStringList{u"T:notes.txt"_s, u"D:Unterordner"_s, u"F:pipe.png"_s, u"B:kaputt.jpg"_s,
                       u"L:fremd.png"_s, u"S:Meise.wav"_s,   u"P:Star.png"_s}
        << QStringList{u"Star|Star.png|"_s}
        << QStringList{u"fremd.png|eine Verknüpfung, die aus dem Ordner hinausführt"_s,
                       u"kaputt.jpg|nicht lesbar"_s,
                       u"Meise.wav|ein Sound ohne Bild gleichen Namens"_s,
                       u"notes.txt|kein Bild"_s,
                       u"pipe.png|keine gewöhnliche Datei (eine Pipe, ein Gerät oder ein Socket)"_s,
                       u"Unterordner|ein Ordner"_s};
    QTest::newRow("a link within the folder is taken")
        << QStringList{u"P:inside.png"_s, u"I:link.png"_s} << QStringList{u"inside|inside.png|"_s, u"link|link.png|"_s}
        << QStringList{};
    QTest::newRow("comma, quote and line break stay in the name")
        << QStringList{u"P:zeile\nzwei, \"drei\".png"_s}
        << QStringList{u"zeile\nzwei, \"drei\"|zeile\nzwei, \"drei\".png|"_s} << QStringList{};
    // A leading dot does not hide a file from the import. Cutting the extension off .png would
    // leave no name at all, so there the whole file name is kept.
    QTest::newRow("hidden and extension-only files")
        << QStringList{u"P:.png"_s, u"P:.Kohlmeise.png"_s}
        << QStringList{u".Kohlmeise|.Kohlmeise.png|"_s, u".png|.png|"_s} << QStringList{};
}

void TestFolderImport::folderToEntries()
{
    QFETCH(QStringList, files);
    QFETCH(QStringList, entries);
    QFETCH(QStringList, skipped);
    QTemporaryDir dir, outside;
    for (const QString& spec : std::as_const(files)) {
        make(dir.path(), outside.path(), spec);
        if (QTest::currentTestFailed())
            return;
    }
    const Content c = readFolder(dir.path());
    QCOMPARE(entriesOf(c), entries);
    QCOMPARE(skipsOf(c), skipped);
    for (const Candidate& e : c.candidates)
        QVERIFY2(QFileInfo(e.picture).isAbsolute(), qPrintable(e.picture));
}

void TestFolderImport::entryName_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("name");
    QTest::newRow("underscores and hyphens") << u"Großer_Bunt-specht.jpg"_s << u"Großer Bunt specht"_s;
    QTest::newRow("only the last extension goes") << u"Kohl.meise.png"_s << u"Kohl.meise"_s;
    QTest::newRow("letter case kept") << u"AMSEL.JPG"_s << u"AMSEL"_s;
    // Both underscores would turn into spaces and be trimmed to nothing, so the original text is
    // kept instead of an empty name.
    QTest::newRow("nothing but separators keeps them") << u"__.png"_s << u"__"_s;
    QTest::newRow("spaces at the ends go") << u"_Star_.png"_s << u"Star"_s;
}

void TestFolderImport::entryName()
{
    QFETCH(QString, file);
    QFETCH(QString, name);
    QCOMPARE(folderimport::entryName(file), name);
}

void TestFolderImport::droppedFiles()
{
    // Dropped files are read like a folder of just those, a sound paired among them.
    QTemporaryDir dir, outside;
    for (const QString& spec :
         {u"P:Zaunkönig 10.png"_s, u"P:Zaunkönig 9.png"_s, u"S:zaunkönig 9.wav"_s, u"T:liste.txt"_s})
        make(dir.path(), outside.path(), spec);
    // The list puts 10 before 9 and the sound before its picture; the result still has to be
    // ordered by number and paired.
    const QStringList files = {dir.filePath(u"Zaunkönig 10.png"_s), dir.filePath(u"liste.txt"_s),
                               dir.filePath(u"zaunkönig 9.wav"_s), dir.filePath(u"Zaunkönig 9.png"_s)};
    const Content c = readFiles(files);
    QCOMPARE(entriesOf(c),
             (QStringList{u"Zaunkönig 9|Zaunkönig 9.png|zaunkönig 9.wav"_s, u"Zaunkönig 10|Zaunkönig 10.png|"_s}));
    QCOMPARE(skipsOf(c), QStringList{u"liste.txt|kein Bild"_s});
}

// Column 1 is the name, 2 the picture and 3 the sound. The first free row follows the last row
// with a name or a picture: a name in row 3 and a picture in row 9 give 10. Holes before it are
// not filled, and a full exercise gives 73, one past the last entry.
void TestFolderImport::placesLeft_data()
{
    QTest::addColumn<QStringList>("cells"); // column:row set in the exercise
    QTest::addColumn<int>("firstFree");
    QTest::newRow("empty") << QStringList{} << 1;
    QTest::newRow("after the last name, holes stay") << QStringList{u"1:3"_s} << 4;
    QTest::newRow("a picture without a name counts") << QStringList{u"1:3"_s, u"2:9"_s} << 10;
    QTest::newRow("a sound alone does not") << QStringList{u"1:3"_s, u"3:20"_s} << 4;
    QTest::newRow("full") << QStringList{u"1:72"_s} << 73;
}

void TestFolderImport::placesLeft()
{
    QFETCH(QStringList, cells);
    QFETCH(int, firstFree);
    QTemporaryDir dir;
    Exercise ex(Folders(dir.path() + u"/"_s, dir.path() + u"/"_s));
    for (const QString& c : std::as_const(cells)) {
        const QStringList parts = c.split(QLatin1Char(':'));
        ex.table().setCell(parts.at(0).toInt(), parts.at(1).toInt(), u"x"_s);
    }
    QCOMPARE(firstFreeRow(ex), firstFree);
    QCOMPARE(folderimport::placesLeft(ex), 73 - firstFree);
}

void TestFolderImport::clashes_data()
{
    QTest::addColumn<QStringList>("onDisk");  // already in Fotos\Vögel and Sound\Vögel
    QTest::addColumn<QStringList>("sources"); // picture[|sound]
    QTest::addColumn<bool>("replace");
    QTest::addColumn<int>("clashCount");
    QTest::addColumn<QStringList>("stored"); // picture[|sound] stored paths
    QTest::newRow("no clash") << QStringList{} << QStringList{u"Amsel.jpg|amsel.wav"_s} << false << 0
                              << QStringList{u"Fotos\\Vögel\\Amsel.jpg|Sound\\Vögel\\amsel.wav"_s};
    // Picture and sound both clash with files on disk, yet the count is 1: it counts entries, not
    // files. The number goes up until a name is free, past the existing (2) to (3) for the
    // picture, while the sound gets its own (2).
    QTest::newRow("keep both: a new name")
        << QStringList{u"Fotos/Vögel/Amsel.jpg"_s, u"Fotos/Vögel/Amsel (2).jpg"_s, u"Sound/Vögel/amsel.wav"_s}
        << QStringList{u"Amsel.jpg|amsel.wav"_s} << false << 1
        << QStringList{u"Fotos\\Vögel\\Amsel (3).jpg|Sound\\Vögel\\amsel (2).wav"_s};
    QTest::newRow("replace: the same name")
        << QStringList{u"Fotos/Vögel/Amsel.jpg"_s} << QStringList{u"Amsel.jpg|amsel.wav"_s, u"Star.png"_s} << true << 1
        << QStringList{u"Fotos\\Vögel\\Amsel.jpg|Sound\\Vögel\\amsel.wav"_s, u"Fotos\\Vögel\\Star.png"_s};
    // A backslash separates folders in a stored path, so one inside a file name becomes an
    // underscore. a\b.png then equals a_b.png, and even with Replace the second one gets (2):
    // replacing applies to files already on disk, not to two from the same import. Nothing is on
    // disk here, hence the clash count of 0.
    QTest::newRow("a backslash or line break in a name is made harmless, twins get a new name")
        << QStringList{} << QStringList{u"a\\b.png"_s, u"a_b.png"_s, u"c\nd.png"_s} << true << 0
        << QStringList{u"Fotos\\Vögel\\a_b.png"_s, u"Fotos\\Vögel\\a_b (2).png"_s, u"Fotos\\Vögel\\c_d.png"_s};
}

void TestFolderImport::clashes()
{
    QFETCH(QStringList, onDisk);
    QFETCH(QStringList, sources);
    QFETCH(bool, replace);
    QFETCH(int, clashCount);
    QFETCH(QStringList, stored);
    QTemporaryDir data, source;
    const Folders folders(data.path() + u"/"_s, data.path() + u"/"_s);
    for (const QString& f : std::as_const(onDisk)) {
        QVERIFY(QDir(data.path()).mkpath(QFileInfo(data.filePath(f)).path()));
        writeFile(data.filePath(f), "alt");
    }
    QList<Candidate> candidates;
    for (const QString& s : std::as_const(sources)) {
        const QStringList parts = s.split(QLatin1Char('|'));
        // The sources are paths only and no such file is created: counting clashes and planning
        // must work from the names and the target folders alone.
        Candidate c{u"x"_s, source.filePath(parts.at(0)), parts.size() > 1 ? source.filePath(parts.at(1)) : QString()};
        candidates << c;
    }
    QCOMPARE(folderimport::clashCount(candidates, folders, u"Vögel"_s), clashCount);
    const QList<Job> jobs = plan(candidates, folders, u"Vögel"_s, replace ? Clashes::Replace : Clashes::KeepBoth);
    QStringList got;
    for (const Job& j : jobs) {
        got << j.pictureStored + (j.soundStored.isEmpty() ? QString() : QLatin1Char('|') + j.soundStored);
        // The target is where the stored path leads, so the entry will find the file that the job
        // writes.
        QCOMPARE(j.pictureTarget, folders.resolve(j.pictureStored));
    }
    QCOMPARE(got, stored);
}

void TestFolderImport::copiesAndRescale()
{
    QTemporaryDir data, source;
    const Folders folders(data.path() + u"/"_s, data.path() + u"/"_s);
    QVERIFY(QDir(data.path()).mkpath(u"Fotos/Vögel"_s));
    QVERIFY(QDir(data.path()).mkpath(u"Sound/Vögel"_s));
    writePicture(source.filePath(u"Kamera.JPG"_s), 1024, 768);
    // Larger than the 500 x 375 the JPEG comes out with, so an unchanged size later shows that a
    // PNG is not scaled down.
    writePicture(source.filePath(u"Klein.png"_s), 900, 900);
    writeFile(source.filePath(u"kamera.wav"_s), "RIFF....WAVEfmt ");
    // An old time is needed to tell a kept one from a new one: a fresh copy of a fresh file would
    // carry nearly the same time anyway.
    const QDateTime old = QDateTime::currentDateTime().addDays(-30);
    {
        QFile f(source.filePath(u"Klein.png"_s));
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.setFileTime(old, QFileDevice::FileModificationTime));
    }
    const Content c = readFolder(source.path());
    // The jobs below are picked by index, so this check guards both accesses; Kamera sorts before
    // Klein and becomes job 0.
    QCOMPARE(c.candidates.size(), 2);
    const QList<Job> jobs = plan(c.candidates, folders, u"Vögel"_s, Clashes::KeepBoth);

    // A camera JPEG (capital extension) is made small as a single import makes it, its sound copied.
    const Outcome camera = runJob(jobs.at(0));
    QVERIFY2(camera.taken && camera.hasSound && camera.problem.isEmpty(), qPrintable(camera.problem));
    // Scaled in proportion: 768 * 500 / 1024 = 375.
    QCOMPARE(QImageReader(jobs.at(0).pictureTarget).size(), QSize(500, 375));
    QCOMPARE(QFile(jobs.at(0).soundTarget).size(), qint64(16));

    // Other formats are copied as they are, their modification time kept.
    const Outcome small = runJob(jobs.at(1));
    QVERIFY(small.taken && !small.hasSound);
    QCOMPARE(QImageReader(jobs.at(1).pictureTarget).size(), QSize(900, 900));
    // Compared in whole seconds, so a file system that keeps coarser times than the clock does not
    // fail the test.
    QCOMPARE(QFileInfo(jobs.at(1).pictureTarget).lastModified().toSecsSinceEpoch(), old.toSecsSinceEpoch());

    // A picture gone before its copy is not taken, and says why; a missing sound leaves the entry.
    Job gone = jobs.at(0);
    // Only the source changes. The targets still exist from the first run, so an existing target
    // must not be mistaken for a successful copy.
    gone.picture = source.filePath(u"weg.jpg"_s);
    const Outcome g = runJob(gone);
    QVERIFY(!g.taken);
    QVERIFY(g.problem.contains(u"weg.jpg"_s));
    Job noSound = jobs.at(0);
    noSound.sound = source.filePath(u"weg.wav"_s);
    const Outcome n = runJob(noSound);
    // A problem text does not mean the entry was refused: taken tells that, and here the text only
    // reports the missing sound. The picture's target already exists from the first run, which
    // must not stop the job.
    QVERIFY(n.taken && !n.hasSound);
    QVERIFY(n.problem.contains(u"weg.wav"_s));
}

// Runs without a GUI application; QImage and QImageReader need none, so no display is required.
QTEST_GUILESS_MAIN(TestFolderImport)
#include "tst_folderimport_core.moc"
