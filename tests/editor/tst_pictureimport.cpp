// Tests of "Bild laden" and "Bild aus Clipboard": where the copy goes and what the cell says,
// which pictures are rewritten smaller and how they are shown, the questions and messages,
// refused topics, failed copies, and damaged or hostile picture files.
#include "editor/pictureimport.h"
#include "editor/tform1.h"
#include "jpegfixtures.h"
#include "support/editorfixture.h"
#include "support/fakes.h"
#include "ui/formregistry.h"
#include "ui/picturebox.h"
#include "ui/stringgrid.h"

#include <QClipboard>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/resource.h>

using namespace Qt::StringLiterals;
using namespace jpegfixtures;

namespace {

// The messages are compared as a whole, so a change of wording in the program has to be made here
// too. This one is expected from both picture buttons.
const QString kPhotoTopicMessage = u"Bitte zunächst ein Thema eintragen! Das Thema bestimmt den Namen des gleich "
                                   u"automatisch erstellten Fotoordners."_s;
const QString kOverwriteQuestion =
    u"Eine Datei mit diesem Namen gibt es im Projektordner schon! Soll ich sie wirklich überschreiben?"_s;
const QString kRenameMessage = u"Bitte erst die zweite Datei umbenennen und dann laden!"_s;
// A time far in the past, given to the user's files. A copy that carries it was copied along with
// its time; a file written anew would carry the present.
const QDateTime kOldTime(QDate(2020, 1, 2), QTime(3, 4, 5));

// Adds the steps these tests repeat to the fixture. photo() always looks below Fotos/Bäume, so it
// fits only the default topic; a test with another topic has to build its paths with world.path().
struct Editor : EditorFixture
{
    explicit Editor(const QString& topic = u"Bäume"_s, const QString& programFile = {})
        : EditorFixture(topic, programFile)
    {
    }
    // Hides the function of the fixture so that every user file here gets kOldTime, which
    // importedPictures compares with the time of the copy.
    QString userFile(const QString& name, const QByteArray& bytes)
    {
        return EditorFixture::userFile(name, bytes, kOldTime);
    }
    // The file has to be queued before the click, because the dialog takes it while the click is
    // handled. With an empty queue the dialog counts as cancelled.
    void loadPicture(const QString& chosen)
    {
        world.dialogs.files.enqueue(chosen);
        QTest::mouseClick(form.Button2, Qt::LeftButton);
    }
    // Column 2 holds the picture path, and the row is the number of the entry, so cell(4) belongs
    // to goToEntry(4).
    QString cell(int row) const { return form.StringGrid1->cell(2, row); }
    QString photo(const QString& name) const { return world.path(u"Fotos/Bäume/"_s + name); }
};

QDateTime modified(const QString& path)
{
    return QFileInfo(path).fileTime(QFileDevice::FileModificationTime);
}

// Imitates a full disk: while an object of this type lives, a write that takes a file beyond the
// given size fails. The limit holds for the whole process, so the scope should contain only the
// click under test, and source files must be written before it. RLIM_INFINITY sets no smaller
// limit, which lets failedCopy use the same lines for both of its cases.
struct FileSizeLimit
{
    rlimit saved{};
    void (*oldHandler)(int) = nullptr;
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &saved);
        rlimit small = saved;
        // Only the soft limit is lowered. The hard limit stays, so the destructor may raise the
        // soft one again without special rights.
        small.rlim_cur = bytes;
        // By default this signal ends the process at the first write beyond the limit. Ignored, it
        // lets the write return an error that the program can report. It has to be ignored before
        // the limit is set.
        oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        setrlimit(RLIMIT_FSIZE, &small);
    }
    ~FileSizeLimit()
    {
        // The reverse order of the constructor: the limit goes first, so that no write can raise
        // the signal once the old handler is back.
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, oldHandler);
    }
};

} // namespace

// Each test builds its own Editor, queues files and answers, clicks a button and then compares
// three things: the cell, the files on disk and the recorded messages. The clipboard belongs to
// the application and is shared by the tests, so a test that depends on its content sets or clears
// it before the click.
class TestPictureImport : public QObject
{
    Q_OBJECT
private slots:
    void dialogOffersThePictureFilters();
    void cancelledDialog();
    void importedPictures_data();
    void importedPictures();
    void missingTopic_data();
    void missingTopic();
    void refusedTopics_data();
    void refusedTopics();
    void nestedTopicMakesNestedFolders();
    void sameNameTwice_data();
    void sameNameTwice();
    void failedCopy_data();
    void failedCopy();
    void linkInThePictureFolderIsNotWrittenThrough();
    void damagedFiles_data();
    void damagedFiles();
    void picturesBeyondTheDecodeLimit_data();
    void picturesBeyondTheDecodeLimit();
    void folderMessageSaysWhy_data();
    void folderMessageSaysWhy();
    void clipboardPicture_data();
    void clipboardPicture();
    void emptyClipboardStoresNothing();
    void clipboardOverwrite_data();
    void clipboardOverwrite();
    void clipboardWriteFailureIsReported();
};

void TestPictureImport::dialogOffersThePictureFilters()
{
    Editor e;
    // No file is queued, so the dialog ends as cancelled, but its options are recorded all the
    // same.
    QTest::mouseClick(e.form.Button2, Qt::LeftButton);
    QCOMPARE(e.world.dialogs.fileDialogKinds, QStringList{u"picture"_s});
    const FileDialogOptions& o = e.world.dialogs.fileDialogs.constFirst();
    // The list is compared as a whole, so the order of the filters counts as well as their text.
    const QStringList expected = {
        u"Joint Picture Expert Group (*.jpeg *.jpg *.jpe *.jfif)"_s,
        u"Grafik (*.bmp *.xpm *.png *.pbm *.pgm *.ppm *.ico *.icns *.cur *.jpeg *.jpg *.jpe *.jfif *.tif *.tiff *.gif)"_s,
        u"Bitmaps (*.bmp)"_s,
        u"Pixmap (*.xpm)"_s,
        u"Portable Network Graphic (*.png)"_s,
        u"Portable PixMap (*.pbm *.pgm *.ppm)"_s,
        u"Icon (*.ico)"_s,
        u"Mac OS X Icon (*.icns)"_s,
        u"Cursor (*.cur)"_s,
        u"Tagged Image File Format (*.tif *.tiff)"_s,
        u"Graphics Interchange Format (*.gif)"_s,
        u"Alle Dateien (*)"_s,
    };
    QCOMPARE(o.filters, expected);
    QCOMPARE(o.selectedFilter, 1);
    QVERIFY(o.mustExist);
}

void TestPictureImport::cancelledDialog()
{
    Editor e;
    // The cell is filled beforehand to show that cancelling keeps the old picture path. The entry
    // still counts as changed and the panel is shown, although nothing was chosen.
    e.form.StringGrid1->setCell(2, 1, u"Fotos\\Bäume\\alt.jpg"_s);
    QTest::mouseClick(e.form.Button2, Qt::LeftButton);          // no file scripted: cancelled
    QVERIFY(QFileInfo(e.world.path(u"Fotos/Bäume"_s)).isDir()); // made before the dialog
    QVERIFY(!e.form.changesSaved);
    QCOMPARE(e.cell(1), u"Fotos\\Bäume\\alt.jpg"_s);
    QVERIFY(e.form.Panel2->isVisible());
    QVERIFY(e.world.dialogs.allMessages().isEmpty());
}

void TestPictureImport::importedPictures_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QSize>("stored"); // invalid: copied unchanged
    QTest::addColumn<QSize>("shown");
    QTest::addColumn<bool>("ownSize"); // shown at its own size, not in the fixed area
    // A wide picture is brought to a width of 500: 768 x 500 / 1024 = 375.
    QTest::newRow("large JPEG") << u"Amsel.jpg"_s << jpeg(1024, 768) << QSize(500, 375) << QSize(500, 375) << true;
    // Narrower than 500 already, so the file is copied as it is and shown at 480 x 320.
    QTest::newRow("small JPEG") << u"klein.jpg"_s << jpeg(480, 320) << QSize() << QSize(480, 320) << true;
    // Hardly wider than high, so it is brought to a width of 300: 600 x 300 / 640 = 281.25, stored
    // as 281.
    QTest::newRow("not wide") << u"hoch.jpg"_s << jpeg(640, 600) << QSize(300, 281) << QSize(300, 281) << true;
    QTest::newRow("narrow .jpeg") << u"schmal.jpeg"_s << jpeg(400, 800) << QSize(300, 600) << QSize(300, 600) << true;
    // Camera files: made small like any JPEG, and shown like other formats by their name.
    QTest::newRow("JPG in capitals") << u"foto.JPG"_s << jpeg(1024, 768) << QSize(500, 375) << QSize(500, 400) << false;
    QTest::newRow("JPEG in capitals") << u"FOTO.JPEG"_s << jpeg(400, 800) << QSize(300, 600) << QSize(500, 400)
                                      << false;
    QTest::newRow("Jpg mixed, small") << u"foto.Jpg"_s << jpeg(480, 320) << QSize() << QSize(500, 400) << false;
    // The content is JPEG and the dialog offers the suffix, but .jpe is neither made smaller nor
    // shown at its own size.
    QTest::newRow(".jpe") << u"foto.jpe"_s << jpeg(1024, 768) << QSize() << QSize(500, 400) << false;
    QTest::newRow("PNG") << u"bild.png"_s << encode(marked(1024, 768), "PNG") << QSize() << QSize(500, 400) << false;
    QTest::newRow("small GIF") << u"bild.gif"_s << gif(120, 80) << QSize() << QSize(500, 400) << false;
    // The other formats the dialog offers, TIFF and ICNS from the image-formats plug-ins.
    for (const char* format : {"tif", "bmp", "ico", "icns", "ppm", "xpm"}) {
        // The result is empty if no plug-in can write the format; the test then fails with its own
        // message instead of importing an empty file.
        const QByteArray bytes = encode(marked(64, 48), format);
        QTest::addRow("%s", format) << u"bild."_s + QLatin1String(format) << bytes << QSize() << QSize(500, 400)
                                    << false;
    }
    // Turned by its tag: 600 x 800 upright, so narrow; the stored 800 x 600 would count as wide.
    QTest::newRow("phone photo") << u"handy.jpg"_s << jpegWithOrientation(800, 600, 6) << QSize(300, 400)
                                 << QSize(300, 400) << true;
}

void TestPictureImport::importedPictures()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QSize, stored);
    QFETCH(QSize, shown);
    QFETCH(bool, ownSize);
    QVERIFY2(!bytes.isEmpty(), "no writer for the fixture's format");
    Editor e;
    // An entry other than the first, so that a path written to a fixed row would be noticed.
    e.goToEntry(4);
    const QString source = e.userFile(name, bytes);
    e.loadPicture(source);

    QCOMPARE(readFile(source), bytes); // the user's own file stays as it was
    QCOMPARE(e.cell(4), u"Fotos\\Bäume\\"_s + name);
    const QString copy = e.photo(name);
    // A valid size stands for a file that was made smaller and written anew. Otherwise the copy
    // has to match the source byte for byte and keep its time.
    if (stored.isValid()) {
        QCOMPARE(storedSize(copy), stored);
        QVERIFY(quantisedAtQuality100(readFile(copy)));
        // The pixels of a rewritten picture are already upright. An orientation tag left in the
        // file would make viewers turn the picture a second time.
        QVERIFY(!hasExif(readFile(copy)));
    } else {
        QCOMPARE(readFile(copy), bytes);
        QCOMPARE(modified(copy), kOldTime);
    }
    QVERIFY(e.form.Panel2->isVisible());
    QVERIFY(e.form.Image2->hasPicture());
    QCOMPARE(e.form.Image2->autoSize(), ownSize);
    QCOMPARE(e.form.Image2->size(), shown);
    QVERIFY(!e.form.changesSaved);
    QVERIFY(e.world.dialogs.allMessages().isEmpty());
    // Hidden files are listed too, so a temporary file left over from writing would fail the
    // comparison.
    QCOMPARE(QDir(e.world.path(u"Fotos/Bäume"_s)).entryList(QDir::Files | QDir::Hidden), QStringList{name});
}

void TestPictureImport::missingTopic_data()
{
    QTest::addColumn<QString>("button");
    QTest::newRow("Bild laden") << u"Button2"_s;
    QTest::newRow("Bild aus Clipboard") << u"Button14"_s;
}

void TestPictureImport::missingTopic()
{
    QFETCH(QString, button);
    Editor e{QString()};
    // Both sources are ready, a picture on the clipboard and a file in the queue, so the missing
    // topic is the only thing that can stop either button.
    QGuiApplication::clipboard()->setImage(marked(100, 100));
    e.world.dialogs.files.enqueue(e.userFile(u"a.jpg"_s, jpeg(100, 100)));
    QTest::mouseClick(e.form.findChild<QPushButton*>(button), Qt::LeftButton);
    QCOMPARE(e.world.dialogs.informations, QStringList{kPhotoTopicMessage});
    QVERIFY(e.world.dialogs.fileDialogs.isEmpty());
    // The refusal comes before anything is touched: no folder is made and the entry still counts
    // as saved, unlike after a cancelled dialog.
    QVERIFY(!QFileInfo::exists(e.world.path(u"Fotos"_s)));
    QVERIFY(e.form.changesSaved);
    QVERIFY(e.cell(1).isEmpty());
}

void TestPictureImport::refusedTopics_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("topic");
    // Five topics for each of two buttons make ten rows. Backslash and slash are both tried, since
    // either can separate folders in a topic.
    for (const QString& button : {u"Button2"_s, u"Button14"_s}) {
        const QByteArray b = button.toLatin1();
        QTest::addRow("%s up and out", b.data()) << button << u"..\\Ausflug"_s;
        // One folder down and two up ends one above the start, although the topic begins with an
        // ordinary name. Looking only at the beginning would miss it.
        QTest::addRow("%s up in the middle", b.data()) << button << u"Tiere\\..\\..\\Ausflug"_s;
        QTest::addRow("%s drive letter", b.data()) << button << u"C:\\Bilder"_s;
        QTest::addRow("%s from the root", b.data()) << button << u"\\Bilder"_s;
        QTest::addRow("%s slash from the root", b.data()) << button << u"/tmp/Bilder"_s;
    }
}

void TestPictureImport::refusedTopics()
{
    QFETCH(QString, button);
    QFETCH(QString, topic);
    QTemporaryDir outer;
    // The program folder one level below a folder of its own, to see nothing is made beside it.
    QDir().mkpath(outer.filePath(u"prog"_s));
    // The second argument is the path of the program file, which makes "prog" the program folder.
    // Its parent is then a folder the test can list completely.
    Editor e(topic, outer.filePath(u"prog/namfindel"_s));
    QGuiApplication::clipboard()->setImage(marked(100, 100));
    e.world.dialogs.files.enqueue(e.userFile(u"a.jpg"_s, jpeg(100, 100)));
    QTest::mouseClick(e.form.findChild<QPushButton*>(button), Qt::LeftButton);

    QCOMPARE(e.world.dialogs.informations.size(), 1);
    QVERIFY2(e.world.dialogs.informations.constFirst().contains(u"führt aus dem Programmordner hinaus"_s),
             qPrintable(e.world.dialogs.informations.constFirst()));
    QVERIFY(e.world.dialogs.fileDialogs.isEmpty());
    // Nothing new may appear beside the program folder, and the next check shows that no Fotos
    // folder was started inside it either.
    QCOMPARE(QDir(outer.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{u"prog"_s});
    QVERIFY(QDir(outer.filePath(u"prog"_s)).isEmpty());
    QVERIFY(e.form.changesSaved);
    QVERIFY(e.cell(1).isEmpty());
}

void TestPictureImport::nestedTopicMakesNestedFolders()
{
    Editor e(u"Tiere\\Vögel"_s);
    // 200 x 100 is small enough to be copied unchanged, so the stored file can be compared with
    // the same fixture made again.
    e.loadPicture(e.userFile(u"Amsel.jpg"_s, jpeg(200, 100)));
    QCOMPARE(e.cell(1), u"Fotos\\Tiere\\Vögel\\Amsel.jpg"_s);
    QCOMPARE(readFile(e.world.path(u"Fotos/Tiere/Vögel/Amsel.jpg"_s)), jpeg(200, 100));
}

void TestPictureImport::sameNameTwice_data()
{
    QTest::addColumn<bool>("yes");
    QTest::newRow("Yes copies again") << true;
    QTest::newRow("No leaves it") << false;
}

void TestPictureImport::sameNameTwice()
{
    QFETCH(bool, yes);
    Editor e;
    const QString chosen = e.userFile(u"Amsel.jpg"_s, jpeg(1024, 768));
    e.loadPicture(chosen);
    // The stored copy is the reduced one, not the chosen file, so it is kept here for the
    // comparison after No.
    const QByteArray first = readFile(e.photo(u"Amsel.jpg"_s));
    QVERIFY(e.world.dialogs.questions.isEmpty());

    e.goToEntry(2);
    // The answer is used by the second import only; the first one found no file of that name and
    // must not have asked.
    e.world.dialogs.answers.enqueue(yes);
    e.loadPicture(chosen);
    QCOMPARE(e.world.dialogs.questions, QStringList{kOverwriteQuestion});
    QCOMPARE(e.cell(1), u"Fotos\\Bäume\\Amsel.jpg"_s);
    if (yes) {
        QCOMPARE(e.cell(2), u"Fotos\\Bäume\\Amsel.jpg"_s);
        QVERIFY(e.world.dialogs.informations.isEmpty());
        QCOMPARE(storedSize(e.photo(u"Amsel.jpg"_s)), QSize(500, 375));
        QVERIFY(e.form.Panel2->isVisible());
    } else {
        // After No the second entry stays without a picture and the panel is hidden, while entry 1
        // still names the file it had.
        QVERIFY(e.cell(2).isEmpty());
        QCOMPARE(e.world.dialogs.informations, QStringList{kRenameMessage});
        QCOMPARE(readFile(e.photo(u"Amsel.jpg"_s)), first);
        QVERIFY(!e.form.Panel2->isVisible());
    }
}

void TestPictureImport::failedCopy_data()
{
    QTest::addColumn<bool>("sameName"); // a file of that name was imported before: Yes is answered
    QTest::addColumn<bool>("fullDisk"); // the source exists, the disk is full; else the source is gone
    QTest::newRow("source gone, new name") << false << false;
    QTest::newRow("source gone, same name") << true << false;
    QTest::newRow("disk full, new name") << false << true;
    QTest::newRow("disk full, same name") << true << true;
}

void TestPictureImport::failedCopy()
{
    QFETCH(bool, sameName);
    QFETCH(bool, fullDisk);
    Editor e;
    // This import has to succeed first. It provides the file that the failing second import must
    // leave whole, and in the rows with the same name also the one it would replace.
    e.loadPicture(e.userFile(u"alt.jpg"_s, jpeg(300, 200)));
    const QByteArray old = readFile(e.photo(u"alt.jpg"_s));
    const QString name = sameName ? u"alt.jpg"_s : u"neu.jpg"_s;
    QString source = e.elsewhere.filePath(u"weg/"_s + name); // not there
    if (fullDisk) {
        QDir().mkpath(e.elsewhere.filePath(u"voll"_s));
        // The source is written before the limit applies; otherwise the fixture itself would be
        // cut off and the copy would not be what fails.
        source = e.userFile(u"voll/"_s + name, jpeg(1024, 768));
    }

    e.goToEntry(2);
    // Queued for every row, but it matters only where the name is taken and the question about
    // overwriting comes.
    e.world.dialogs.answers.enqueue(true);
    {
        // 256 bytes are less than the headers and tables of a JPEG need, so the picture cannot be
        // stored completely.
        FileSizeLimit limit(fullDisk ? 256 : RLIM_INFINITY);
        e.loadPicture(source);
    }
    QCOMPARE(e.world.dialogs.errors.size(), 1);
    QVERIFY2(e.world.dialogs.errors.constFirst().contains(name), qPrintable(e.world.dialogs.errors.constFirst()));
    // Whatever was stored before is whole; a cell names a file only if it is there.
    QCOMPARE(e.cell(1), u"Fotos\\Bäume\\alt.jpg"_s);
    QCOMPARE(readFile(e.photo(u"alt.jpg"_s)), old);
    // With the same name, entry 2 may name alt.jpg, because the old file is still there and whole.
    // With a new name there is no file, so the cell has to stay empty.
    QCOMPARE(e.cell(2), sameName ? u"Fotos\\Bäume\\alt.jpg"_s : QString());
    QCOMPARE(QDir(e.world.path(u"Fotos/Bäume"_s)).entryList(QDir::Files | QDir::Hidden), QStringList{u"alt.jpg"_s});
}

void TestPictureImport::linkInThePictureFolderIsNotWrittenThrough()
{
    Editor e;
    const QString outside = e.elsewhere.filePath(u"fremd.jpg"_s);
    const QByteArray foreign = jpeg(300, 200);
    testsupport::writeBytes(outside, foreign);
    QDir().mkpath(e.world.path(u"Fotos/Bäume"_s));
    // The name is already taken in the picture folder, but by a link to a file outside it. Opening
    // the link for writing would change that foreign file.
    QVERIFY(QFile::link(outside, e.photo(u"Amsel.jpg"_s)));
    e.world.dialogs.answers.enqueue(true);
    e.loadPicture(e.userFile(u"Amsel.jpg"_s, jpeg(1024, 768)));

    QCOMPARE(e.world.dialogs.questions, QStringList{kOverwriteQuestion});
    // The foreign file must keep its content and the link must still be a link, so it was neither
    // followed nor replaced, although the question was answered with Yes.
    QCOMPARE(readFile(outside), foreign);
    QVERIFY(QFileInfo(e.photo(u"Amsel.jpg"_s)).isSymLink());
    QCOMPARE(e.world.dialogs.errors.size(), 1);
    QVERIFY2(e.world.dialogs.errors.constFirst().contains(u"Verknüpfung"_s),
             qPrintable(e.world.dialogs.errors.constFirst()));
}

void TestPictureImport::damagedFiles_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("readable"); // the cell names the copy only when its picture can be read
    QTest::addColumn<QSize>("stored");  // invalid: copied unchanged

    const QByteArray jpg = jpeg(1024, 768);
    const QByteArray png = encode(marked(1024, 768), "PNG");
    // The namespace is needed here: the new variable is already known in its own initialiser and
    // hides the function of the same name.
    const QByteArray gif = jpegfixtures::gif(640, 480);
    // FF DA is the marker that starts the coded picture data of a JPEG. The junk begins 20 bytes
    // after it, so the size in the header can still be read and the damage shows only when
    // decoding.
    const qsizetype jpgScan = jpg.indexOf(QByteArray("\xff\xda", 2));
    QTest::newRow("zero bytes") << u"leer.jpg"_s << QByteArray() << false << QSize();
    // A cut-off JPEG decodes with its missing part grey.
    QTest::newRow("JPEG cut in half") << u"halb.jpg"_s << truncated(jpg, 0.5) << true << QSize(500, 375);
    QTest::newRow("JPEG junk after header") << u"kaputt.jpg"_s << corrupted(jpg, jpgScan + 20) << false << QSize();
    QTest::newRow("PNG cut in half") << u"halb.png"_s << truncated(png, 0.5) << false << QSize();
    // The PNG signature takes 8 bytes and the header chunk 25, together 33. Junk from byte 40 on
    // leaves the size readable.
    QTest::newRow("PNG junk after header") << u"kaputt.png"_s << corrupted(png, 40) << false << QSize();
    // A cut-off GIF shows its first rows, a cut-off PNG nothing.
    QTest::newRow("GIF cut in half") << u"halb.gif"_s << truncated(gif, 0.5) << true << QSize();
    // The first 13 bytes are the GIF header and screen description, then come 768 for a table of
    // 256 colours, 10 for the image description and 1 for the code size. With 8 more the junk
    // starts at byte 800, within the coded pixels.
    QTest::newRow("GIF junk after header")
        << u"kaputt.gif"_s << corrupted(gif, 13 + 768 + 10 + 1 + 8) << false << QSize();
    // The text starts with the signature of a GIF, so looking at the first bytes alone would take
    // it for a picture.
    QTest::newRow("text named .gif") << u"text.gif"_s << QByteArray("GIF89a? nein\n").repeated(40) << false << QSize();
    // A PNG named .jpg is read for what it is and rewritten as the JPEG its name says.
    QTest::newRow("PNG named .jpg") << u"lüge.jpg"_s << png << true << QSize(500, 375);
    // The suffix decides whether a file is rewritten, so this one is copied unchanged although its
    // content is a large JPEG. The content decides how it is read, so it can be shown.
    QTest::newRow("JPEG named .png") << u"lüge.png"_s << jpg << true << QSize();
    // Decoded whole at 4 bytes a pixel, this would take 14.4 GB. The row with the suffix in
    // capitals takes the path on which the picture is not made small by its name.
    QTest::newRow("header claims 60000 x 60000") << u"riesig.jpg"_s << jpegClaiming(60000, 60000) << false << QSize();
    QTest::newRow("60000 x 60000, shown unscaled") << u"riesig.JPG"_s << jpegClaiming(60000, 60000) << false << QSize();
}

void TestPictureImport::damagedFiles()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, readable);
    QFETCH(QSize, stored);
    Editor e;
    // This import also comes before the memory is measured, so that the decoder and the buffers
    // for an ordinary picture of 1024 x 768 are already part of the peak.
    e.loadPicture(e.userFile(u"alt.jpg"_s, jpeg(1024, 768)));
    const QByteArray before = readFile(e.photo(u"alt.jpg"_s));
    e.goToEntry(2);

    rusage start{};
    getrusage(RUSAGE_SELF, &start);
    e.loadPicture(e.userFile(name, bytes));
    rusage end{};
    getrusage(RUSAGE_SELF, &end);

    // The value is the highest use so far and does not fall again, so the difference shows only
    // growth beyond the earlier peak. Linux counts it in KiB, hence 64 * 1024 for 64 MiB.
    QVERIFY2(end.ru_maxrss - start.ru_maxrss < 64 * 1024, "the peak memory grew by more than 64 MiB");
    // A picture that cannot be read is told about once, naming the file; the copy stays.
    const QStringList messages = e.world.dialogs.allMessages();
    if (readable) {
        QVERIFY2(messages.isEmpty(), qPrintable(messages.join(u'\n')));
    } else {
        QCOMPARE(e.world.dialogs.informations.size(), 1);
        QCOMPARE(messages.size(), 1);
        QVERIFY2(messages.constFirst().contains(name) && messages.constFirst().contains(u"Bild"_s),
                 qPrintable(messages.constFirst()));
    }
    // The copy is made whatever its content.
    if (stored.isValid())
        QCOMPARE(storedSize(e.photo(name)), stored);
    else
        QCOMPARE(readFile(e.photo(name)), bytes);
    // An unreadable picture leaves its copy in the folder, but the cell stays empty, so the
    // exercise does not refer to something that cannot be shown.
    QCOMPARE(e.cell(2), readable ? u"Fotos\\Bäume\\"_s + name : QString());
    QCOMPARE(e.form.Image2->hasPicture(), readable);
    // Nothing stored before is lost.
    QCOMPARE(e.cell(1), u"Fotos\\Bäume\\alt.jpg"_s);
    QCOMPARE(readFile(e.photo(u"alt.jpg"_s)), before);
}

// The decode limit refuses a whole decode of these pictures, as the program's limit refuses one of
// a large photo; decoded at the size shown they appear, and a large JPEG is made small.
void TestPictureImport::picturesBeyondTheDecodeLimit_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QSize>("stored"); // invalid: copied unchanged
    QTest::addColumn<QSize>("picture");
    // At 4 bytes a pixel, 1600 x 1200 needs about 7.3 MiB, well over the limit of 2 MiB set in the
    // test. At 500 x 375 it is about 0.7 MiB and passes.
    QTest::newRow("PNG") << u"gross.png"_s << encode(marked(1600, 1200), "PNG") << QSize() << QSize(500, 375);
    QTest::newRow("camera JPG") << u"DSC0001.JPG"_s << jpeg(2000, 1500) << QSize(500, 375) << QSize(500, 375);
    QTest::newRow("jpg") << u"gross.jpg"_s << jpeg(2000, 1500) << QSize(500, 375) << QSize(500, 375);
    // Like in importedPictures, .jpe is copied unchanged, so here the stored file stays large and
    // only the decoding for display may be scaled.
    QTest::newRow("jpe") << u"gross.jpe"_s << jpeg(2000, 1500) << QSize() << QSize(500, 375);
}

void TestPictureImport::picturesBeyondTheDecodeLimit()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QSize, stored);
    QFETCH(QSize, picture);
    // The limit is a static setting of QImageReader and would stay in force for the following
    // tests. A failed check leaves the function early, and the destructor restores the old value
    // then too.
    struct Limit
    {
        // Members are initialised before the body of the constructor runs, so this still reads the
        // limit from before the change.
        int old = QImageReader::allocationLimit();
        Limit() { QImageReader::setAllocationLimit(2); } // MiB: less than one whole decode
        ~Limit() { QImageReader::setAllocationLimit(old); }
    } limit;
    Editor e;
    e.loadPicture(e.userFile(name, bytes));

    QVERIFY2(e.world.dialogs.allMessages().isEmpty(), qPrintable(e.world.dialogs.allMessages().join(u'\n')));
    QCOMPARE(e.cell(1), u"Fotos\\Bäume\\"_s + name);
    if (stored.isValid())
        QCOMPARE(storedSize(e.photo(name)), stored);
    else
        QCOMPARE(readFile(e.photo(name)), bytes);
    QVERIFY(e.form.Image2->hasPicture());
    // This is the size of the decoded picture itself; importedPictures compares the size of the
    // widget, which can be the fixed area.
    QCOMPARE(e.form.Image2->picture().size(), picture);
}

void TestPictureImport::folderMessageSaysWhy_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("folder");
    QTest::newRow("Bild laden") << u"Button2"_s << u"Fotos"_s;
    QTest::newRow("Bild aus Clipboard") << u"Button14"_s << u"Fotos"_s;
    // The sound button makes its folder in the same way and has to give the same reason, though
    // for Sound instead of Fotos.
    QTest::newRow("Sound hinzufügen") << u"Button16"_s << u"Sound"_s;
}

void TestPictureImport::folderMessageSaysWhy()
{
    QFETCH(QString, button);
    QFETCH(QString, folder);
    Editor e;
    // A file takes the name the folder needs, so the folder cannot be made. The message has to say
    // so, and no file dialog may open afterwards.
    QVERIFY(writeFile(e.world.path(folder), "kein Ordner"));
    auto* b = e.form.findChild<QPushButton*>(button);
    // findChild returns null if no button has this name; the test has to stop here before it
    // clicks.
    QVERIFY(b);
    QTest::mouseClick(b, Qt::LeftButton);
    QCOMPARE(e.world.dialogs.errors.size(), 1);
    const QString message = e.world.dialogs.errors.constFirst();
    QVERIFY2(message.contains(u"konnte nicht angelegt werden"_s) && message.contains(u"ist eine Datei, kein Ordner"_s),
             qPrintable(message));
    QVERIFY(e.world.dialogs.fileDialogs.isEmpty());
}

void TestPictureImport::clipboardPicture_data()
{
    QTest::addColumn<QImage>("picture");
    QTest::addColumn<QSize>("stored");
    QTest::addColumn<bool>("rewritten");
    QTest::newRow("large") << marked(1024, 768) << QSize(500, 375) << true;
    QTest::newRow("small") << marked(300, 200) << QSize(300, 200) << false;
    QImage transparent(600, 400, QImage::Format_ARGB32);
    transparent.fill(Qt::transparent);
    // Wide like the first row: 400 x 500 / 600 = 333.3, stored as 333.
    QTest::newRow("transparent") << transparent << QSize(500, 333) << true;
}

void TestPictureImport::clipboardPicture()
{
    QFETCH(QImage, picture);
    QFETCH(QSize, stored);
    QFETCH(bool, rewritten);
    Editor e;
    e.goToEntry(3);
    QGuiApplication::clipboard()->setImage(picture);
    QTest::mouseClick(e.form.Button14, Qt::LeftButton);

    // A clipboard picture has no name of its own, so the file is called after the entry: entry 3
    // gives 3.jpg.
    QCOMPARE(e.cell(3), u"Fotos\\Bäume\\3.jpg"_s);
    const QString file = e.photo(u"3.jpg"_s);
    QCOMPARE(QImageReader(file).format(), "jpeg");
    QCOMPARE(storedSize(file), stored);
    // True is expected for the two pictures that were made smaller and false for the small one, so
    // rewriting that one needlessly would be noticed.
    QCOMPARE(quantisedAtQuality100(readFile(file)), rewritten);
    // JPEG knows no transparency, and the colour under a fully transparent pixel is black here.
    // The picture therefore needs a white ground before it is saved. The check allows a little
    // less than full white because JPEG is lossy.
    if (picture.hasAlphaChannel())
        QCOMPARE(QImage(file).pixelColor(10, 10).lightness() > 240, true); // white, not black
    QVERIFY(e.form.Panel2->isVisible());
    QCOMPARE(e.form.Image2->size(), stored);
    QVERIFY(!e.form.changesSaved);
    QVERIFY(e.world.dialogs.allMessages().isEmpty());
}

void TestPictureImport::emptyClipboardStoresNothing()
{
    Editor e;
    e.loadPicture(e.userFile(u"Amsel.jpg"_s, jpeg(1024, 768)));
    QVERIFY(e.form.Image2->hasPicture());
    QGuiApplication::clipboard()->clear();
    // The import above marked the entry as changed. Set back by hand, the flag shows that the
    // click on an empty clipboard marks it again, although nothing is stored.
    e.form.changesSaved = true;

    QTest::mouseClick(e.form.Button14, Qt::LeftButton);
    QCOMPARE(e.world.dialogs.informations, QStringList{u"In der Zwischenablage ist kein Bild."_s});
    QCOMPARE(e.cell(1), u"Fotos\\Bäume\\Amsel.jpg"_s);
    QVERIFY(!QFileInfo::exists(e.photo(u"1.jpg"_s)));
    QVERIFY(!e.form.changesSaved);
}

void TestPictureImport::clipboardOverwrite_data()
{
    QTest::addColumn<bool>("yes");
    QTest::newRow("Yes replaces") << true;
    QTest::newRow("No keeps") << false;
}

void TestPictureImport::clipboardOverwrite()
{
    QFETCH(bool, yes);
    Editor e;
    QDir().mkpath(e.world.path(u"Fotos/Bäume"_s));
    const QByteArray old = jpeg(200, 100);
    // The editor stands at entry 1, so the clipboard picture would be stored as 1.jpg, and that
    // name is taken here. The cell names another file, which shows whether the path is changed.
    writeFile(e.photo(u"1.jpg"_s), old);
    e.form.StringGrid1->setCell(2, 1, u"Fotos\\Bäume\\alt.jpg"_s);
    QGuiApplication::clipboard()->setImage(marked(320, 240));
    e.world.dialogs.answers.enqueue(yes);
    QTest::mouseClick(e.form.Button14, Qt::LeftButton);

    QCOMPARE(e.world.dialogs.questions, QStringList{kOverwriteQuestion});
    if (yes) {
        // 320 x 240 is small enough to be stored at its own size and differs from the old 200 x
        // 100, so the size alone proves the replacement.
        QCOMPARE(storedSize(e.photo(u"1.jpg"_s)), QSize(320, 240));
        QCOMPARE(e.cell(1), u"Fotos\\Bäume\\1.jpg"_s);
        QVERIFY(e.world.dialogs.informations.isEmpty());
    } else {
        QCOMPARE(readFile(e.photo(u"1.jpg"_s)), old);
        // After No both stay as they were, the file on disk and the path in the cell.
        QCOMPARE(e.cell(1), u"Fotos\\Bäume\\alt.jpg"_s);
        QCOMPARE(e.world.dialogs.informations, QStringList{kRenameMessage});
        QVERIFY(!e.form.Panel2->isVisible());
    }
}

void TestPictureImport::clipboardWriteFailureIsReported()
{
    Editor e;
    QGuiApplication::clipboard()->setImage(marked(1024, 768));
    {
        // The clipboard is filled before, so only storing the picture meets the limit.
        FileSizeLimit limit(256);
        QTest::mouseClick(e.form.Button14, Qt::LeftButton);
    }
    QCOMPARE(e.world.dialogs.errors.size(), 1);
    QVERIFY2(e.world.dialogs.errors.constFirst().contains(u"1.jpg"_s), qPrintable(e.world.dialogs.errors.constFirst()));
    QVERIFY(e.cell(1).isEmpty());
    // The folder itself may remain, but a cut-off 1.jpg must not: it would bring up the question
    // about overwriting at the next attempt.
    QVERIFY(QDir(e.world.path(u"Fotos/Bäume"_s)).isEmpty());
}

// Supplies the application object that the widgets and the clipboard need, and runs the slots in
// the order of their declaration.
QTEST_MAIN(TestPictureImport)
#include "tst_pictureimport.moc"
