// Tests of the exercise package: the sample travels and comes back byte for byte, files from
// elsewhere are gathered into the topic, and archives made to harm are refused by name and reason
// with nothing written.
#include "exercise/bundle.h"
#include "exercise/exercise.h"
#include "exercise/gridtext.h"
#include "tests/support/zipmaker.h"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using zipmaker::Entry;

namespace {

// Takes exercises through the whole way of a package: fill or load an Exercise, plan the export,
// write the archive, open it, unpack it into another data folder and compare files and tables. For
// refusals, zipmaker builds archives whose names, flags, modes and claimed sizes can be chosen
// freely. A refusal may come from open() or from unpack(), and both report through the same error
// string. Source, target and package lie in separate temporary folders, so a listing shows
// anything left behind.
const QString sampleDir = QStringLiteral(NAMFINDEL_SOURCE_DIR "/resources/sample/");

bool writeFile(const QString& path, const QByteArray& bytes)
{
    // Tests name files in folders that do not exist yet; open() would not create them.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// The marker keeps a file that cannot be opened from comparing equal to an empty one;
// largeFilesRoundTrip does have empty files.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Every file below `root`, relative, hidden ones included.
QStringList filesBelow(const QString& root)
{
    QStringList files;
    // Folders are listed as well, so an empty folder left behind is noticed too. Callers that
    // compare contents must skip them.
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System | QDir::Dirs | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(root).relativeFilePath(it.next());
    // QDirIterator promises no order, and callers compare whole lists.
    files.sort();
    return files;
}

// The relative name is appended directly, so `to` must end with a slash. QFile::copy does not
// overwrite, so an existing target makes the whole copy fail.
bool copyTree(const QString& from, const QString& to)
{
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString target = to + QDir(from).relativeFilePath(file);
        QDir().mkpath(QFileInfo(target).absolutePath());
        if (!QFile::copy(file, target))
            return false;
    }
    return true;
}

// Another colour gives other bytes for the same kind of picture, which the row with duplicate
// names uses.
QByteArray pngBytes(Qt::GlobalColor colour = Qt::red)
{
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Paths below are joined with a plain +, so a missing slash would glue names together: /tmp/x
// becomes /tmp/x/, and /tmp/x/ stays as it is.
QString slashed(const QString& folder)
{
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

// A small package of the topic T: the exercise and one picture.
QList<Entry> basePackage()
{
    // The first line carries the topic in its second field, the next one entry 1 with its picture
    // and an empty sound. Cells use backslashes where the archive's own names use slashes.
    return {{"Dateien/T.ueb", ",T,,\r\n1,Amsel,Fotos\\T\\a.png,\r\n"}, {"Fotos/T/a.png", pngBytes()}};
}

// Takes the list by value and returns the longer one, so calls can be nested to add several
// entries.
QList<Entry> with(QList<Entry> entries, const Entry& more)
{
    entries << more;
    return entries;
}

} // namespace

class TestBundle : public QObject
{
    Q_OBJECT
private slots:
    void sampleRoundTrip();
    void gathersFilesFromElsewhere();
    void largeFilesRoundTrip();
    void fileGoneBeforeWriting();
    void hostileArchives_data();
    void hostileArchives();
    void namesAreNormalised_data();
    void namesAreNormalised();
    void existingTopic();
};

// The sample with a rights notice, handed on and taken into an empty data folder: the same files
// with the same bytes, and pictures and sounds stored, not compressed again.
void TestBundle::sampleRoundTrip()
{
    QTemporaryDir from;
    QTemporaryDir to;
    QTemporaryDir out;
    const QString a = slashed(from.path());
    QVERIFY(copyTree(sampleDir, a));
    // No entry's picture, yet it has to travel with the topic: hasRightsNotice() and the
    // comparison of both trees depend on it.
    QVERIFY(writeFile(a + u"Fotos/Flaggen/Urheberrechte.txt"_s, "Alle Flaggen: gemeinfrei.\n"));
    // Kept from before the export, to show at the end that exporting left the exercise on disk
    // alone.
    const QByteArray exerciseBefore = readFile(a + u"Dateien/Flaggen.ueb"_s);

    Exercise exercise{Folders(a, a)};
    QString error;
    QVERIFY2(exercise.load(a + u"Dateien/Flaggen.ueb"_s, Exercise::Shape::FourColumns, &error), qPrintable(error));
    bundle::ExportPlan plan;
    QVERIFY2(bundle::planExport(exercise, &plan, &error), qPrintable(error));
    QVERIFY(plan.missing.isEmpty());
    QCOMPARE(plan.topic, u"Flaggen"_s);
    QCOMPARE(plan.exercise, exerciseBefore); // nothing to rewrite in the sample
    const QString package = out.filePath(u"Flaggen.uebz"_s);
    QVERIFY2(bundle::writeArchive(plan, package, &error), qPrintable(error));
    QCOMPARE(filesBelow(out.path()), QStringList{u"Flaggen.uebz"_s}); // no temporary file left

    // The pictures and sounds are stored: the archive is hardly larger than they are.
    qint64 media = 0;
    for (const bundle::ExportFile& f : std::as_const(plan.files))
        media += QFileInfo(f.source).size();
    // Leaves 200 bytes a file for headers and 4096 for the rest: ten files may add 6096 bytes to
    // their own size.
    QVERIFY(QFileInfo(package).size() < media + 200 * plan.files.size() + 4096);

    const auto archive = bundle::Archive::open(package, &error);
    QVERIFY2(archive, qPrintable(error));
    QCOMPARE(archive->topic(), u"Flaggen"_s);
    QCOMPARE(archive->entryCount(), plan.entries);
    QVERIFY(archive->hasRightsNotice());
    QCOMPARE(archive->thumbnails(4, 60).size(), 4);
    const QString b = slashed(to.path());
    QString unpacked;
    // The false means that an existing topic is not to be replaced; existingTopic covers both
    // values. The target is empty here, so nothing is in the way.
    QVERIFY2(archive->unpack(Folders(b, b), false, &unpacked, &error), qPrintable(error));
    QCOMPARE(unpacked, b + u"Dateien/Flaggen.ueb"_s);

    // Names first, folders included, then the bytes of each file. Equal lists also show that
    // unpacking adds nothing of its own.
    QCOMPARE(filesBelow(b), filesBelow(a));
    for (const QString& file : filesBelow(a))
        if (QFileInfo(a + file).isFile())
            QVERIFY2(readFile(b + file) == readFile(a + file), qPrintable(file));
    QCOMPARE(readFile(a + u"Dateien/Flaggen.ueb"_s), exerciseBefore);
    Exercise back{Folders(b, b)};
    QVERIFY(back.load(unpacked, Exercise::Shape::FourColumns, &error));
    QCOMPARE(gridtext::toBytes(back.table()), gridtext::toBytes(exercise.table()));
    QCOMPARE(back.usableEntries(), exercise.usableEntries());
}

// Pictures under another topic or at an absolute path come into the topic's folders, a second
// file of the same name is renamed, a shared file goes in once, and the exercise on disk stays.
void TestBundle::gathersFilesFromElsewhere()
{
    QTemporaryDir from;
    QTemporaryDir elsewhere;
    QTemporaryDir to;
    QTemporaryDir out;
    const QString a = slashed(from.path());
    // The two Amsel.jpg differ in content, so the bytes can tell later which of them got which
    // name.
    QVERIFY(writeFile(a + u"Fotos/Vögel/Amsel.jpg"_s, "amsel here"));
    QVERIFY(writeFile(a + u"Fotos/Andere/Amsel.jpg"_s, "amsel of another topic"));
    QVERIFY(writeFile(elsewhere.filePath(u"Specht.jpg"_s), "specht outside"));
    QVERIFY(writeFile(a + u"Sound/Andere/Ruf.wav"_s, "ruf"));
    Exercise exercise{Folders(a, a)};
    exercise.setTopic(u"Vögel"_s);
    exercise.copyTopicToTitle();
    // Entry 1 lies in place, entry 2 has the same file name under another topic, entry 3 is
    // absolute, entry 4 shares the file of entry 1, and entry 5 names a file that does not exist.
    const QStringList pictures = {u"Fotos\\Vögel\\Amsel.jpg"_s, u"Fotos\\Andere\\Amsel.jpg"_s,
                                  elsewhere.filePath(u"Specht.jpg"_s), u"Fotos\\Vögel\\Amsel.jpg"_s,
                                  u"Fotos\\Vögel\\Fehlt.jpg"_s};
    // Entries count from 1, the list from 0, hence the n - 1 below.
    for (int n = 1; n <= pictures.size(); ++n) {
        exercise.setNumber(n);
        exercise.setName(n, u"Vogel %1"_s.arg(n));
        exercise.setPicturePath(n, pictures.at(n - 1));
    }
    exercise.setSoundPath(2, u"Sound\\Andere\\Ruf.wav"_s);
    QString error;
    QVERIFY(QDir().mkpath(a + u"Dateien"_s));
    QVERIFY(exercise.save(a + u"Dateien/Vögel.ueb"_s, &error));
    const QByteArray onDisk = readFile(a + u"Dateien/Vögel.ueb"_s);

    bundle::ExportPlan plan;
    QVERIFY2(bundle::planExport(exercise, &plan, &error), qPrintable(error));
    // A missing file does not make the plan fail. It is listed with the text of its cell, and that
    // list goes into the question for the user.
    QCOMPARE(plan.missing, QStringList{u"Fotos\\Vögel\\Fehlt.jpg"_s});
    QCOMPARE(bundle::missingFilesQuestion(plan.missing),
             u"1 Dateien fehlen: Fotos\\Vögel\\Fehlt.jpg Trotzdem weitergeben?"_s);
    // Five pictures and one sound are named; less the repeated Amsel.jpg and the missing
    // Fehlt.jpg, four files remain.
    QCOMPARE(plan.files.size(), 4);
    const QString package = out.filePath(u"Vögel.uebz"_s);
    QVERIFY2(bundle::writeArchive(plan, package, &error), qPrintable(error));
    QCOMPARE(readFile(a + u"Dateien/Vögel.ueb"_s), onDisk);
    // The new paths go into the package alone; the exercise in memory keeps its absolute path, as
    // the file on disk keeps its bytes.
    QCOMPARE(exercise.picturePath(3), elsewhere.filePath(u"Specht.jpg"_s));

    const auto archive = bundle::Archive::open(package, &error);
    QVERIFY2(archive, qPrintable(error));
    const QString b = slashed(to.path());
    QString unpacked;
    QVERIFY2(archive->unpack(Folders(b, b), false, &unpacked, &error), qPrintable(error));
    Exercise back{Folders(b, b)};
    QVERIFY(back.load(unpacked, Exercise::Shape::FourColumns, &error));
    QCOMPARE(back.picturePath(1), u"Fotos\\Vögel\\Amsel.jpg"_s);
    // The first Amsel.jpg keeps its name, and the second gets -2 before the extension. The cell is
    // rewritten to match, or it would show the picture of entry 1.
    QCOMPARE(back.picturePath(2), u"Fotos\\Vögel\\Amsel-2.jpg"_s);
    QCOMPARE(back.picturePath(3), u"Fotos\\Vögel\\Specht.jpg"_s);
    QCOMPARE(back.picturePath(4), u"Fotos\\Vögel\\Amsel.jpg"_s);
    // The path of the missing file stays in the table, so the entry is not lost; it merely does
    // not count as usable below.
    QCOMPARE(back.picturePath(5), u"Fotos\\Vögel\\Fehlt.jpg"_s);
    QCOMPARE(back.soundPath(2), u"Sound\\Vögel\\Ruf.wav"_s);
    QCOMPARE(readFile(back.pictureFile(1)), "amsel here"_ba);
    QCOMPARE(readFile(back.pictureFile(2)), "amsel of another topic"_ba);
    QCOMPARE(readFile(back.pictureFile(3)), "specht outside"_ba);
    QCOMPARE(readFile(back.soundFile(2)), "ruf"_ba);
    QCOMPARE(back.usableEntries(), (QList<int>{1, 2, 3, 4}));
}

// Files of several megabytes, written in pieces, each header completed after its data: the archive
// opens with its headers consistent and gives back the same bytes.
void TestBundle::largeFilesRoundTrip()
{
    QTemporaryDir from;
    QTemporaryDir to;
    QTemporaryDir out;
    const QString a = slashed(from.path());
    Exercise exercise{Folders(a, a)};
    exercise.setTopic(u"Wald"_s);
    exercise.copyTopicToTitle();
    // Sizes just above, exactly at and just below whole MiB, with a tiny and an empty file among
    // them: (3 << 20) + 1 is 3145729 bytes, (5 << 20) - 7 is 5242873.
    const QList<qint64> sizes = {(3 << 20) + 1, 1 << 20, 10, (5 << 20) - 7, 0, (1 << 20) + 4096};
    // Set once outside the loop, so the files differ from each other while each run makes the same
    // bytes.
    quint32 x = 7;
    for (int n = 1; n <= sizes.size(); ++n) {
        QByteArray bytes(sizes.at(n - 1), Qt::Uninitialized);
        // Fills the uninitialised array completely. The unsigned arithmetic wraps round by
        // definition, and the top byte of the state becomes the content.
        for (char& c : bytes)
            c = char((x = x * 1103515245u + 12345u) >> 24);
        QVERIFY(writeFile(a + u"Fotos/Wald/%1.jpg"_s.arg(n), bytes));
        // The last third as the sound: 3145729 bytes give 1048576, exactly 1 MiB, ten bytes give
        // three, and the empty picture gives an empty sound.
        QVERIFY(writeFile(a + u"Sound/Wald/%1.wav"_s.arg(n), bytes.right(bytes.size() / 3)));
        exercise.setNumber(n);
        exercise.setName(n, u"Baum %1"_s.arg(n));
        exercise.setPicturePath(n, u"Fotos\\Wald\\%1.jpg"_s.arg(n));
        exercise.setSoundPath(n, u"Sound\\Wald\\%1.wav"_s.arg(n));
    }
    QString error;
    bundle::ExportPlan plan;
    QVERIFY2(bundle::planExport(exercise, &plan, &error), qPrintable(error));
    // One picture and one sound for each size, twelve in all; empty files are packed as well.
    QCOMPARE(plan.files.size(), 2 * sizes.size());
    const QString package = out.filePath(u"Wald.uebz"_s);
    QVERIFY2(bundle::writeArchive(plan, package, &error), qPrintable(error));
    const auto archive = bundle::Archive::open(package, &error);
    QVERIFY2(archive, qPrintable(error));
    const QString b = slashed(to.path());
    QString unpacked;
    QVERIFY2(archive->unpack(Folders(b, b), false, &unpacked, &error), qPrintable(error));
    // The exercise was never saved, so the source has no Dateien folder. The folder and the
    // exercise that unpacking makes are added to the expected list.
    const QStringList media = filesBelow(a);
    QStringList expected = QStringList(media) << u"Dateien"_s << u"Dateien/Wald.ueb"_s;
    expected.sort();
    QCOMPARE(filesBelow(b), expected);
    for (const QString& file : std::as_const(media))
        if (QFileInfo(a + file).isFile())
            QVERIFY2(readFile(b + file) == readFile(a + file), qPrintable(file));
}

// A file that goes away between the plan and the writing: refused, and no archive is left.
void TestBundle::fileGoneBeforeWriting()
{
    QTemporaryDir from;
    QTemporaryDir out;
    const QString a = slashed(from.path());
    Exercise exercise{Folders(a, a)};
    exercise.setTopic(u"Wald"_s);
    exercise.copyTopicToTitle();
    for (int n = 1; n <= 3; ++n) {
        QVERIFY(writeFile(a + u"Fotos/Wald/%1.jpg"_s.arg(n), QByteArray(2 << 20, char('0' + n))));
        exercise.setNumber(n);
        exercise.setName(n, u"Baum %1"_s.arg(n));
        exercise.setPicturePath(n, u"Fotos\\Wald\\%1.jpg"_s.arg(n));
    }
    QString error;
    bundle::ExportPlan plan;
    QVERIFY2(bundle::planExport(exercise, &plan, &error), qPrintable(error));
    // The middle one of three, so there is a file before it that can be written before the failure
    // shows.
    QVERIFY(QFile::remove(a + u"Fotos/Wald/2.jpg"_s));
    QVERIFY(!bundle::writeArchive(plan, out.filePath(u"Wald.uebz"_s), &error));
    QVERIFY2(error.startsWith(u"Das Übungspaket „%1“ konnte nicht geschrieben werden: "_s.arg(
                 QDir::toNativeSeparators(out.filePath(u"Wald.uebz"_s)))),
             qPrintable(error));
    // The listing includes hidden files, so a half-written temporary file would be found too.
    QCOMPARE(filesBelow(out.path()), QStringList());
}

void TestBundle::hostileArchives_data()
{
    QTest::addColumn<QByteArray>("archive");
    QTest::addColumn<QString>("message");
    // A 200th of these 33554432 bytes is 167772, and deflate packs zeros far below that.
    const QByteArray zeros(32 * 1024 * 1024, '\0');
    const QByteArray kilobyte(1000, 'k');
    // Takes the entry name as the message shows it: backslashes already turned into slashes, and
    // NFC applied.
    const QString base = u"Der Eintrag „%1“ wird nicht angenommen: "_s;

    // Two steps up from Fotos/T reach the data folder, and the third leaves it.
    QTest::newRow("zip slip") << zipmaker::archive(with(basePackage(), {"Fotos/T/../../../evil.png", "x"}))
                              << base.arg(u"Fotos/T/../../../evil.png"_s) +
                                     u"Der Name führt mit „..“ aus dem Ordner heraus."_s;
    // Here the two steps up end in the data folder itself, not above it, and are refused all the
    // same. Backslashes count as separators.
    QTest::newRow("zip slip with backslashes")
        << zipmaker::archive(with(basePackage(), {"Sound\\T\\..\\..\\evil.wav", "x"}))
        << base.arg(u"Sound/T/../../evil.wav"_s) + u"Der Name führt mit „..“ aus dem Ordner heraus."_s;
    QTest::newRow("absolute name") << zipmaker::archive(with(basePackage(), {"/tmp/evil.ueb", "x"}))
                                   << base.arg(u"/tmp/evil.ueb"_s) + u"Der Name ist absolut."_s;
    QTest::newRow("drive letter") << zipmaker::archive(with(basePackage(), {"C:/Windows/evil.dll", "x"}))
                                  << base.arg(u"C:/Windows/evil.dll"_s) + u"Der Name enthält das Zeichen „:“"_s;
    // The fields of Entry after name and content say whether it is packed, has the UTF-8 flag, its
    // Unix mode, whether it is encrypted, and the sizes the headers claim. Mode 0120777 marks a
    // symbolic link, whose content is its target.
    QTest::newRow("link entry") << zipmaker::archive(
                                       with(basePackage(), {"Fotos/T/b.png", "/etc/passwd", false, true, 0120777}))
                                << base.arg(u"Fotos/T/b.png"_s) + u"Er ist eine Verknüpfung (Link), keine Datei."_s;
    QTest::newRow("device entry") << zipmaker::archive(with(basePackage(), {"Fotos/T/b.png", "", false, true, 0020644}))
                                  << base.arg(u"Fotos/T/b.png"_s) + u"Er ist keine gewöhnliche Datei"_s;
    // The ending does not help: nul.wav counts as the device just like nul.
    QTest::newRow("device name") << zipmaker::archive(with(basePackage(), {"Sound/T/nul.wav", "x"}))
                                 << base.arg(u"Sound/T/nul.wav"_s) + u"„nul.wav“ ist der Name eines Geräts."_s;
    QTest::newRow("bomb of high ratio") << zipmaker::archive(with(basePackage(), {"Fotos/T/b.png", zeros, true}))
                                        << base.arg(u"Fotos/T/b.png"_s) +
                                               u"Er ist auf weniger als ein 200stel gepackt"_s;
    // The header claims 1000 bytes for 32 MiB of zeros, so the claimed size looks harmless and the
    // excess shows when the data is unpacked.
    QTest::newRow("bomb behind a small size")
        << zipmaker::archive(with(basePackage(), {"Fotos/T/b.png", zeros, true, true, 0100644, false, 1000}))
        << base.arg(u"Fotos/T/b.png"_s) + u"Er ist größer, als das Archiv angibt."_s;
    // Both claimed sizes say 10 for 1000 bytes of data. The refusal expected here is that of the
    // checksum, not of the size.
    QTest::newRow("stored entry larger than its header says")
        << zipmaker::archive(with(basePackage(), {"Fotos/T/b.png", kilobyte, false, true, 0100644, false, 10, 10}))
        << base.arg(u"Fotos/T/b.png"_s) + u"Seine Prüfsumme stimmt nicht"_s;
    {
        QList<Entry> many = basePackage();
        // These and the two entries of the base package make the 100002 in the message.
        for (int i = 0; i < 100000; ++i)
            many << Entry{"Fotos/T/" + QByteArray::number(i) + ".png", {}};
        QTest::newRow("100 000 entries") << zipmaker::archive(many)
                                         << u"Es hat 100002 Einträge, ein Übungspaket höchstens 152."_s;
    }
    QTest::newRow("duplicate names") << zipmaker::archive(with(basePackage(), {"Fotos/T/a.png", pngBytes(Qt::blue)}))
                                     << base.arg(u"Fotos/T/a.png"_s) + u"Der Name kommt zweimal vor."_s;
    QTest::newRow("names equal but for case") << zipmaker::archive(with(basePackage(), {"Fotos/T/A.png", "x"}))
                                              << base.arg(u"Fotos/T/A.png"_s) + u"Der Name kommt zweimal vor."_s;
    // The first name has ö as one character, the second as o with a combining diaeresis. The bytes
    // differ, but after normalising both are ö.png.
    QTest::newRow("names equal in NFC") << zipmaker::archive(with(with(basePackage(), {"Fotos/T/\xc3\xb6.png", "x"}),
                                                                  {"Fotos/T/o\xcc\x88.png", "y"}))
                                        << base.arg(u"Fotos/T/ö.png"_s) + u"Der Name kommt zweimal vor."_s;
    {
        const QByteArray whole = zipmaker::archive(with(basePackage(), {"Sound/T/a.wav", kilobyte}));
        QTest::newRow("truncated archive")
            << whole.left(whole.size() / 2) << u"Es ist kein ZIP-Archiv, oder es ist unvollständig."_s;
        // The first match of the name is in the local header, right before the data. The name is
        // 13 bytes long, so offset 20 lies behind it, and a replacement of equal length leaves the
        // later positions valid.
        QByteArray cut = whole;
        cut.replace(whole.indexOf("Sound/T/a.wav") + 20, 200, QByteArray(200, 'z')); // the data, not the headers
        QTest::newRow("damaged data") << cut << base.arg(u"Sound/T/a.wav"_s) + u"Seine Prüfsumme stimmt nicht"_s;
    }
    {
        // Entries are unpacked on several threads; the refusal still names the first damaged one.
        QList<Entry> many = basePackage();
        // Each file repeats one letter from a to x, so the z bytes written below are sure to
        // change it.
        for (int i = 0; i < 24; ++i)
            many << Entry{"Sound/T/" + QByteArray::number(i) + ".wav", QByteArray(300 * 1024, char('a' + i))};
        QByteArray cut = zipmaker::archive(many);
        for (const QByteArray name : {"Sound/T/3.wav", "Sound/T/21.wav"})
            cut.replace(cut.indexOf(name) + 1000, 10, QByteArray(10, 'z'));
        QTest::newRow("two damaged entries") << cut << base.arg(u"Sound/T/3.wav"_s) + u"Seine Prüfsumme stimmt nicht"_s;
    }
    QTest::newRow("encrypted entry") << zipmaker::archive(with(basePackage(),
                                                               {"Sound/T/a.wav", kilobyte, false, true, 0100644, true}))
                                     << base.arg(u"Sound/T/a.wav"_s) + u"Er ist verschlüsselt."_s;
    // 65 << 20 claims 68157440 bytes, one MiB above the limit of 67108864, while the data itself
    // has 1000 bytes.
    QTest::newRow("entry above 64 MiB") << zipmaker::archive(with(basePackage(), {"Sound/T/a.wav", kilobyte, true, true,
                                                                                  0100644, false, 65 << 20}))
                                        << base.arg(u"Sound/T/a.wav"_s) + u"Er ist größer als 64 MiB."_s;
    {
        // Each entry shrinks no more than a picture may, together they claim more than the limit.
        QByteArray noise(320 * 1024, Qt::Uninitialized);
        quint32 x = 12345;
        for (char& c : noise)
            c = char((x = x * 1103515245u + 12345u) >> 24);
        QList<Entry> big = basePackage();
        // 60 MiB claimed for 320 KiB of noise is a ratio of about 192, still under 200. Eight such
        // entries claim 480 MiB and the ninth 540, so the refusal falls on Sound/T/8.wav.
        for (int i = 0; i < 9; ++i)
            big << Entry{"Sound/T/" + QByteArray::number(i) + ".wav", noise, true, true, 0100644, false, 60 << 20};
        QTest::newRow("all above 512 MiB")
            << zipmaker::archive(big)
            << base.arg(u"Sound/T/8.wav"_s) + u"Mit ihm sind die Einträge größer als 512 MiB."_s;
    }
    {
        QList<Entry> pictures = basePackage();
        // With the picture of the base package, p70 is the 72nd and p71 the 73rd, the one that is
        // refused.
        for (int i = 0; i < 72; ++i)
            pictures << Entry{"Fotos/T/p" + QByteArray::number(i) + ".png", "x"};
        QTest::newRow("73 pictures") << zipmaker::archive(pictures)
                                     << base.arg(u"Fotos/T/p71.png"_s) +
                                            u"Ein Übungspaket enthält höchstens 72 Bilder."_s;
    }
    QTest::newRow("no exercise") << zipmaker::archive({{"Fotos/T/a.png", pngBytes()}})
                                 << u"Es enthält keine Übung (Dateien/THEMA.ueb)."_s;
    QTest::newRow("two exercises") << zipmaker::archive(with(basePackage(), {"Dateien/U.ueb", ",U,,\r\n"}))
                                   << base.arg(u"Dateien/U.ueb"_s) + u"Ein Übungspaket enthält nur eine Übung."_s;
    QTest::newRow("another topic") << zipmaker::archive(with(basePackage(), {"Fotos/U/b.png", "x"}))
                                   << base.arg(u"Fotos/U/b.png"_s) +
                                          u"Er gehört zum Thema „U“, das Paket aber zum Thema „T“."_s;
    QTest::newRow("a place of its own") << zipmaker::archive(with(basePackage(), {"autostart.sh", "x"}))
                                        << base.arg(u"autostart.sh"_s) +
                                               u"Diese Stelle gehört nicht zu einem Übungspaket"_s;
    QTest::newRow("a folder inside the topic")
        << zipmaker::archive(with(basePackage(), {"Fotos/T/mehr/", "", false, true, 040755}))
        << base.arg(u"Fotos/T/mehr/"_s) + u"Diese Stelle gehört nicht zu einem Übungspaket"_s;
    QTest::newRow("not an archive") << "Hallo, ich bin kein Paket."_ba
                                    << u"Es ist kein ZIP-Archiv, oder es ist unvollständig."_s;
}

// Refused with the entry and the reason, and nothing written: not in the data folder, not even
// a temporary folder left behind.
void TestBundle::hostileArchives()
{
    QFETCH(QByteArray, archive);
    QFETCH(QString, message);
    QTemporaryDir files;
    QTemporaryDir data;
    const QString package = files.filePath(u"T.uebz"_s);
    QVERIFY(writeFile(package, archive));
    // The package is on disk by now, so the copy in memory can go before the archive is read.
    archive.clear();
    QString error;
    const auto opened = bundle::Archive::open(package, &error);
    // Some refusals are due when the archive is opened, others not until its data is read. An
    // archive that opens must therefore fail in unpack(), and either way the reason ends up in
    // error.
    if (opened) {
        const QString d = slashed(data.path());
        QString unpacked;
        QVERIFY(!opened->unpack(Folders(d, d), false, &unpacked, &error));
    }
    QVERIFY2(error.contains(message), qPrintable(error));
    QCOMPARE(filesBelow(data.path()), QStringList());
}

// In these literals a hex escape swallows each hex digit that follows it, so the e after \xe1 is
// written as \x65. After \x94 and \x88 the w ends the escape by itself.
void TestBundle::namesAreNormalised_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<bool>("utf8Flag");
    QTest::addColumn<QString>("file");
    QTest::newRow("backslashes") << "Fotos\\T\\b.png"_ba << true << u"Fotos/T/b.png"_s;
    QTest::newRow("decomposed umlaut becomes NFC") << "Fotos/T/Mo\xcc\x88we.png"_ba << true << u"Fotos/T/Möwe.png"_s;
    // 0x94 is "ö" and 0xE1 "ß" in CP437, the names of archives without the UTF-8 flag.
    QTest::newRow("CP437 without the UTF-8 flag")
        << "Fotos/T/M\x94we Stra\xe1\x65.png"_ba << false << u"Fotos/T/Möwe Straße.png"_s;
    QTest::newRow("UTF-8 with the flag") << "Sound/T/M\xc3\xb6we.wav"_ba << true << u"Sound/T/Möwe.wav"_s;
}

void TestBundle::namesAreNormalised()
{
    QFETCH(QByteArray, name);
    QFETCH(bool, utf8Flag);
    QFETCH(QString, file);
    QTemporaryDir files;
    QTemporaryDir data;
    const QString package = files.filePath(u"T.uebz"_s);
    QVERIFY(writeFile(package, zipmaker::archive(with(basePackage(), {name, "inhalt", false, utf8Flag}))));
    QString error;
    const auto archive = bundle::Archive::open(package, &error);
    QVERIFY2(archive, qPrintable(error));
    const QString d = slashed(data.path());
    QString unpacked;
    QVERIFY2(archive->unpack(Folders(d, d), false, &unpacked, &error), qPrintable(error));
    // Looks for the file under its normalised name; under another name the marker of readFile()
    // would come back instead.
    QCOMPARE(readFile(d + file), "inhalt"_ba);
}

// A topic that exists stays as it is unless replaced; replacing takes its old folders away as a
// whole, and a package that fails while it is read leaves the old topic whole.
void TestBundle::existingTopic()
{
    QTemporaryDir files;
    QTemporaryDir data;
    const QString d = slashed(data.path());
    QVERIFY(writeFile(d + u"Dateien/T.ueb"_s, ",T,,\r\n1,Alt,Fotos\\T\\alt.png,\r\n"));
    QVERIFY(writeFile(d + u"Fotos/T/alt.png"_s, "old"));
    // A sound that the new package does not contain, to see whether replacing also clears folders
    // the package leaves empty.
    QVERIFY(writeFile(d + u"Sound/T/alt.wav"_s, "old"));
    const QStringList before = filesBelow(d);
    const Folders folders(d, d);
    QVERIFY(bundle::topicExists(folders, u"T"_s));
    QVERIFY(!bundle::topicExists(folders, u"U"_s));

    const QString good = files.filePath(u"good.uebz"_s);
    QVERIFY(writeFile(good, zipmaker::archive(basePackage())));
    QString error;
    QString unpacked;
    auto archive = bundle::Archive::open(good, &error);
    QVERIFY2(archive, qPrintable(error));
    QVERIFY(!archive->unpack(folders, false, &unpacked, &error));
    QCOMPARE(error, u"Das Thema „T“ gibt es schon."_s);
    QCOMPARE(filesBelow(d), before);

    const QString bad = files.filePath(u"bad.uebz"_s);
    // The damage lies in the data, behind the 15 bytes of the name, so the archive opens and the
    // failure comes while unpacking.
    QByteArray damaged = zipmaker::archive(with(basePackage(), {"Sound/T/neu.wav", QByteArray(4000, 'w')}));
    damaged.replace(damaged.indexOf("Sound/T/neu.wav") + 100, 100, QByteArray(100, 'z'));
    QVERIFY(writeFile(bad, damaged));
    archive = bundle::Archive::open(bad, &error);
    QVERIFY2(archive, qPrintable(error));
    QVERIFY(!archive->unpack(folders, true, &unpacked, &error));
    // Replacing was allowed here, yet the old files are all there: they may not be taken away
    // before the whole package has been read.
    QCOMPARE(filesBelow(d), before);
    QCOMPARE(readFile(d + u"Fotos/T/alt.png"_s), "old"_ba);

    archive = bundle::Archive::open(good, &error);
    QVERIFY(archive->unpack(folders, true, &unpacked, &error));
    // Nothing of the old topic is mixed in: alt.png is gone, and so is Sound/T although the
    // package brings no sounds. The folder Sound itself remains.
    QCOMPARE(filesBelow(d),
             (QStringList{u"Dateien"_s, u"Dateien/T.ueb"_s, u"Fotos"_s, u"Fotos/T"_s, u"Fotos/T/a.png"_s, u"Sound"_s}));
    QCOMPARE(readFile(unpacked), basePackage().constFirst().data);
}

// Makes a QCoreApplication and needs no display, as QImage works without a GUI application.
QTEST_GUILESS_MAIN(TestBundle)
#include "tst_bundle_core.moc"
