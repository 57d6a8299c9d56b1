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

namespace {

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

void writePicture(const QString& path, int w = 40, int h = 30)
{
    const QString ext = QFileInfo(path).suffix().toLower();
    const char* format = (ext == QLatin1String("jpg") || ext == QLatin1String("jpeg")) ? "JPEG"
                         : ext == QLatin1String("gif")                                  ? "PNG" // Qt writes no GIF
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
    const QString name = spec.mid(2);
    const QString path = folder + QLatin1Char('/') + name;
    switch (kind.toLatin1()) {
    case 'P':
        writePicture(path);
        break;
    case 'S':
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
        QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
        break;
    case 'L':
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

    QTest::newRow("natural order, names from file names")
        << QStringList{u"P:Bild 10.png"_qs, u"P:Bild 2.png"_qs, u"P:Bild 1_.jpg"_qs, u"P:a-b_c.gif"_qs,
                       u"P:Bild 02b.png"_qs}
        << QStringList{u"a b c|a-b_c.gif|"_qs, u"Bild 1|Bild 1_.jpg|"_qs, u"Bild 2|Bild 2.png|"_qs,
                       u"Bild 02b|Bild 02b.png|"_qs, u"Bild 10|Bild 10.png|"_qs}
        << QStringList{};
    QTest::newRow("sounds paired by name, letter case ignored")
        << QStringList{u"P:Amsel.JPG"_qs, u"S:AMSEL.wav"_qs, u"P:Drossel.png"_qs, u"S:drossel.MP3"_qs,
                       u"P:Fink.png"_qs}
        << QStringList{u"Amsel|Amsel.JPG|AMSEL.wav"_qs, u"Drossel|Drossel.png|drossel.MP3"_qs, u"Fink|Fink.png|"_qs}
        << QStringList{};
    QTest::newRow("a wave is preferred to an mp3 of the same name")
        << QStringList{u"P:Amsel.png"_qs, u"S:amsel.mp3"_qs, u"S:Amsel.wav"_qs}
        << QStringList{u"Amsel|Amsel.png|Amsel.wav"_qs}
        << QStringList{u"amsel.mp3|ein zweiter Sound zu demselben Namen"_qs};
    QTest::newRow("every file not taken is named with its reason")
        << QStringList{u"T:notes.txt"_qs, u"D:Unterordner"_qs, u"F:pipe.png"_qs, u"B:kaputt.jpg"_qs,
                       u"L:fremd.png"_qs, u"S:Meise.wav"_qs, u"P:Star.png"_qs}
        << QStringList{u"Star|Star.png|"_qs}
        << QStringList{u"fremd.png|eine Verknüpfung, die aus dem Ordner hinausführt"_qs,
                       u"kaputt.jpg|nicht lesbar"_qs,
                       u"Meise.wav|ein Sound ohne Bild gleichen Namens"_qs,
                       u"notes.txt|kein Bild"_qs,
                       u"pipe.png|keine gewöhnliche Datei (eine Pipe, ein Gerät oder ein Socket)"_qs,
                       u"Unterordner|ein Ordner"_qs};
    QTest::newRow("a link within the folder is taken")
        << QStringList{u"P:inside.png"_qs, u"I:link.png"_qs}
        << QStringList{u"inside|inside.png|"_qs, u"link|link.png|"_qs} << QStringList{};
    QTest::newRow("comma, quote and line break stay in the name")
        << QStringList{u"P:zeile\nzwei, \"drei\".png"_qs} << QStringList{u"zeile\nzwei, \"drei\"|zeile\nzwei, \"drei\".png|"_qs}
        << QStringList{};
    QTest::newRow("hidden and extension-only files")
        << QStringList{u"P:.png"_qs, u"P:.Kohlmeise.png"_qs}
        << QStringList{u".Kohlmeise|.Kohlmeise.png|"_qs, u".png|.png|"_qs} << QStringList{};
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
    QTest::newRow("underscores and hyphens") << u"Großer_Bunt-specht.jpg"_qs << u"Großer Bunt specht"_qs;
    QTest::newRow("only the last extension goes") << u"Kohl.meise.png"_qs << u"Kohl.meise"_qs;
    QTest::newRow("letter case kept") << u"AMSEL.JPG"_qs << u"AMSEL"_qs;
    QTest::newRow("nothing but separators keeps them") << u"__.png"_qs << u"__"_qs;
    QTest::newRow("spaces at the ends go") << u"_Star_.png"_qs << u"Star"_qs;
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
    for (const QString& spec : {u"P:Zaunkönig 10.png"_qs, u"P:Zaunkönig 9.png"_qs, u"S:zaunkönig 9.wav"_qs,
                                u"T:liste.txt"_qs})
        make(dir.path(), outside.path(), spec);
    const QStringList files = {dir.filePath(u"Zaunkönig 10.png"_qs), dir.filePath(u"liste.txt"_qs),
                               dir.filePath(u"zaunkönig 9.wav"_qs), dir.filePath(u"Zaunkönig 9.png"_qs)};
    const Content c = readFiles(files);
    QCOMPARE(entriesOf(c), (QStringList{u"Zaunkönig 9|Zaunkönig 9.png|zaunkönig 9.wav"_qs,
                                        u"Zaunkönig 10|Zaunkönig 10.png|"_qs}));
    QCOMPARE(skipsOf(c), QStringList{u"liste.txt|kein Bild"_qs});
}

void TestFolderImport::placesLeft_data()
{
    QTest::addColumn<QStringList>("cells"); // column:row set in the exercise
    QTest::addColumn<int>("firstFree");
    QTest::newRow("empty") << QStringList{} << 1;
    QTest::newRow("after the last name, holes stay") << QStringList{u"1:3"_qs} << 4;
    QTest::newRow("a picture without a name counts") << QStringList{u"1:3"_qs, u"2:9"_qs} << 10;
    QTest::newRow("a sound alone does not") << QStringList{u"1:3"_qs, u"3:20"_qs} << 4;
    QTest::newRow("full") << QStringList{u"1:72"_qs} << 73;
}

void TestFolderImport::placesLeft()
{
    QFETCH(QStringList, cells);
    QFETCH(int, firstFree);
    QTemporaryDir dir;
    Exercise ex(Folders(dir.path() + u"/"_qs, dir.path() + u"/"_qs));
    for (const QString& c : std::as_const(cells)) {
        const QStringList parts = c.split(QLatin1Char(':'));
        ex.table().setCell(parts.at(0).toInt(), parts.at(1).toInt(), u"x"_qs);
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
    QTest::newRow("no clash") << QStringList{} << QStringList{u"Amsel.jpg|amsel.wav"_qs} << false << 0
                              << QStringList{u"Fotos\\Vögel\\Amsel.jpg|Sound\\Vögel\\amsel.wav"_qs};
    QTest::newRow("keep both: a new name")
        << QStringList{u"Fotos/Vögel/Amsel.jpg"_qs, u"Fotos/Vögel/Amsel (2).jpg"_qs, u"Sound/Vögel/amsel.wav"_qs}
        << QStringList{u"Amsel.jpg|amsel.wav"_qs} << false << 1
        << QStringList{u"Fotos\\Vögel\\Amsel (3).jpg|Sound\\Vögel\\amsel (2).wav"_qs};
    QTest::newRow("replace: the same name")
        << QStringList{u"Fotos/Vögel/Amsel.jpg"_qs} << QStringList{u"Amsel.jpg|amsel.wav"_qs, u"Star.png"_qs} << true
        << 1 << QStringList{u"Fotos\\Vögel\\Amsel.jpg|Sound\\Vögel\\amsel.wav"_qs, u"Fotos\\Vögel\\Star.png"_qs};
    QTest::newRow("a backslash or line break in a name is made harmless, twins get a new name")
        << QStringList{} << QStringList{u"a\\b.png"_qs, u"a_b.png"_qs, u"c\nd.png"_qs} << true << 0
        << QStringList{u"Fotos\\Vögel\\a_b.png"_qs, u"Fotos\\Vögel\\a_b (2).png"_qs, u"Fotos\\Vögel\\c_d.png"_qs};
}

void TestFolderImport::clashes()
{
    QFETCH(QStringList, onDisk);
    QFETCH(QStringList, sources);
    QFETCH(bool, replace);
    QFETCH(int, clashCount);
    QFETCH(QStringList, stored);
    QTemporaryDir data, source;
    const Folders folders(data.path() + u"/"_qs, data.path() + u"/"_qs);
    for (const QString& f : std::as_const(onDisk)) {
        QVERIFY(QDir(data.path()).mkpath(QFileInfo(data.filePath(f)).path()));
        writeFile(data.filePath(f), "alt");
    }
    QList<Candidate> candidates;
    for (const QString& s : std::as_const(sources)) {
        const QStringList parts = s.split(QLatin1Char('|'));
        Candidate c{u"x"_qs, source.filePath(parts.at(0)), parts.size() > 1 ? source.filePath(parts.at(1)) : QString()};
        candidates << c;
    }
    QCOMPARE(folderimport::clashCount(candidates, folders, u"Vögel"_qs), clashCount);
    const QList<Job> jobs = plan(candidates, folders, u"Vögel"_qs, replace ? Clashes::Replace : Clashes::KeepBoth);
    QStringList got;
    for (const Job& j : jobs) {
        got << j.pictureStored + (j.soundStored.isEmpty() ? QString() : QLatin1Char('|') + j.soundStored);
        QCOMPARE(j.pictureTarget, folders.resolve(j.pictureStored));
    }
    QCOMPARE(got, stored);
}

void TestFolderImport::copiesAndRescale()
{
    QTemporaryDir data, source;
    const Folders folders(data.path() + u"/"_qs, data.path() + u"/"_qs);
    QVERIFY(QDir(data.path()).mkpath(u"Fotos/Vögel"_qs));
    QVERIFY(QDir(data.path()).mkpath(u"Sound/Vögel"_qs));
    writePicture(source.filePath(u"Kamera.JPG"_qs), 1024, 768);
    writePicture(source.filePath(u"Klein.png"_qs), 900, 900);
    writeFile(source.filePath(u"kamera.wav"_qs), "RIFF....WAVEfmt ");
    const QDateTime old = QDateTime::currentDateTime().addDays(-30);
    {
        QFile f(source.filePath(u"Klein.png"_qs));
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.setFileTime(old, QFileDevice::FileModificationTime));
    }
    const Content c = readFolder(source.path());
    QCOMPARE(c.candidates.size(), 2);
    const QList<Job> jobs = plan(c.candidates, folders, u"Vögel"_qs, Clashes::KeepBoth);

    // A camera JPEG (capital extension) is made small as a single import makes it, its sound copied.
    const Outcome camera = runJob(jobs.at(0));
    QVERIFY2(camera.taken && camera.hasSound && camera.problem.isEmpty(), qPrintable(camera.problem));
    QCOMPARE(QImageReader(jobs.at(0).pictureTarget).size(), QSize(500, 375));
    QCOMPARE(QFile(jobs.at(0).soundTarget).size(), qint64(16));

    // Other formats are copied as they are, their modification time kept.
    const Outcome small = runJob(jobs.at(1));
    QVERIFY(small.taken && !small.hasSound);
    QCOMPARE(QImageReader(jobs.at(1).pictureTarget).size(), QSize(900, 900));
    QCOMPARE(QFileInfo(jobs.at(1).pictureTarget).lastModified().toSecsSinceEpoch(), old.toSecsSinceEpoch());

    // A picture gone before its copy is not taken, and says why; a missing sound leaves the entry.
    Job gone = jobs.at(0);
    gone.picture = source.filePath(u"weg.jpg"_qs);
    const Outcome g = runJob(gone);
    QVERIFY(!g.taken);
    QVERIFY(g.problem.contains(u"weg.jpg"_qs));
    Job noSound = jobs.at(0);
    noSound.sound = source.filePath(u"weg.wav"_qs);
    const Outcome n = runJob(noSound);
    QVERIFY(n.taken && !n.hasSound);
    QVERIFY(n.problem.contains(u"weg.wav"_qs));
}

QTEST_GUILESS_MAIN(TestFolderImport)
#include "tst_folderimport_core.moc"
