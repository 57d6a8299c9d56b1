// The editor's exercise packages, clicked as a user would: "Übung weitergeben" with its save
// dialog and the question about missing files, and a package opened by "Datei laden" or at
// start, with its preview and the question before a topic is replaced.
#include "editor/tform1.h"
#include "support/editorfixture.h"
#include "support/zipmaker.h"
#include "ui/picturebox.h"
#include "ui/stringgrid.h"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QImage>
#include <QTest>

using namespace Qt::StringLiterals;

// QTest keeps table values in a QVariant, so the Answer columns of missingFiles and existingTopic
// need this declaration.
Q_DECLARE_METATYPE(Answer)

namespace {

const QString sampleDir = QStringLiteral(NAMFINDEL_SOURCE_DIR "/resources/sample/");

// Stops at the first file that cannot be copied. The relative path is appended to "to" as it
// stands, so "to" has to end in a slash. QFile::copy does not overwrite, so a target that already
// exists also gives false; a source folder without files gives true.
bool copyTree(const QString& from, const QString& to)
{
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString target = to + QDir(from).relativeFilePath(file);
        // QFile::copy makes no folders, so the folder of the target has to exist first.
        QDir().mkpath(QFileInfo(target).absolutePath());
        if (!QFile::copy(file, target))
            return false;
    }
    return true;
}

// The tests compare two of these lists to show that a folder stayed as it was. Hidden files count,
// so a leftover temporary file would show; empty folders do not appear. The iterator promises no
// order, hence the sort.
QStringList filesBelow(const QString& root)
{
    QStringList files;
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(root).relativeFilePath(it.next());
    files.sort();
    return files;
}

// A real, decodable picture, because openByLoad expects a thumbnail for each picture in the
// package.
QByteArray pngBytes()
{
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A package of the topic Bäume: two entries, two pictures, one sound and the rights notice.
QByteArray treesPackage()
{
    // The table names its files with backslashes, the archive with slashes. Only entry 1 has a
    // sound, which gives the counts openByLoad expects: 2 entries, 2 pictures, 1 sound. The notice
    // lies in the picture folder but must not be counted as a picture.
    return zipmaker::archive(
        {{"Dateien/Bäume.ueb", ",Bäume,,\r\n1,Eiche,Fotos\\Bäume\\Eiche.png,Sound\\Bäume\\Eiche.wav\r\n"
                               "2,Buche,Fotos\\Bäume\\Buche.png,\r\n"},
         {"Fotos/Bäume/Eiche.png", pngBytes()},
         {"Fotos/Bäume/Buche.png", pngBytes()},
         {"Fotos/Bäume/Urheberrechte.txt", "Eigene Fotos.\n"},
         {"Sound/Bäume/Eiche.wav", "RIFF"}});
}

QString writePackage(const QString& folder, const QByteArray& bytes)
{
    const QString path = folder + u"/Bäume.uebz"_s;
    testsupport::writeBytes(path, bytes);
    return path;
}

} // namespace

// A test first queues what the user will choose or answer in world.dialogs, then clicks, then
// reads what the dialogs recorded. The queues must be filled before the click, because the dialogs
// are answered while it is handled. Each test builds its own world, so none depends on the files
// of another.
class TestPackage : public QObject
{
    Q_OBJECT
private slots:
    void handOnTheSample();
    void missingFiles_data();
    void missingFiles();
    void openByLoad();
    void previewCancelled();
    void existingTopic_data();
    void existingTopic();
    void hostilePackageIsRefused();
    void packageGivenAtStart();
};

void TestPackage::handOnTheSample()
{
    // The braces are needed: with round brackets around QString() this would declare a function
    // instead of an object. The empty string means that no topic is entered yet.
    EditorFixture ed{QString()};
    TForm1& f = ed.form;
    QVERIFY(copyTree(sampleDir, ed.world.folder()));
    ed.world.dialogs.files << ed.world.path(u"Dateien/Flaggen.ueb"_s);
    QTest::mouseClick(f.Button3, Qt::LeftButton);
    QCOMPARE(f.Edit3->text(), u"Flaggen"_s);

    QVERIFY(f.Button19->isVisible());
    QCOMPARE(f.Button19->text(), u"Übung weitergeben"_s);
    ed.world.dialogs.files << ed.elsewhere.filePath(u"Für Anna"_s); // the suffix comes by itself
    QTest::mouseClick(f.Button19, Qt::LeftButton);
    // The load dialog was recorded first, so the save dialog is the last one. The reference points
    // into the recorded list and holds only while no further dialog is added to it; the second
    // editor below records in its own world.
    const FileDialogOptions& o = ed.world.dialogs.fileDialogs.constLast();
    QCOMPARE(ed.world.dialogs.fileDialogKinds.constLast(), u"save"_s);
    QCOMPARE(o.fileName, u"Flaggen.uebz"_s);
    QCOMPARE(o.filters, QStringList{u"Übungspaket (*.uebz)"_s});
    QVERIFY(!o.mustExist);
    const QString package = ed.elsewhere.filePath(u"Für Anna.uebz"_s);
    QVERIFY(QFileInfo(package).isFile());
    QVERIFY(ed.world.dialogs.errors.isEmpty());
    QVERIFY2(ed.world.dialogs.informations.constLast().contains(u"Die Übung „Flaggen“ ist als Übungspaket"_s),
             qPrintable(ed.world.dialogs.informations.constLast()));

    // Opened on another computer, it is the same exercise.
    EditorFixture other{QString()};
    // The second editor starts without the sample, so whatever it shows can only come from the
    // package.
    other.world.dialogs.files << package;
    other.world.dialogs.packageAnswers << true;
    QTest::mouseClick(other.form.Button3, Qt::LeftButton);
    QCOMPARE(other.form.Edit3->text(), u"Flaggen"_s);
    QCOMPARE(other.form.Edit1->text(), f.exercise().name(1));
    QCOMPARE(filesBelow(other.world.folder() + u"Fotos"_s), filesBelow(ed.world.folder() + u"Fotos"_s));
    QCOMPARE(other.form.exercise().usableEntries(), f.exercise().usableEntries());
}

void TestPackage::missingFiles_data()
{
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<bool>("written");
    QTest::newRow("Ja writes without them") << Answer::Yes << true;
    QTest::newRow("Nein writes nothing") << Answer::No << false;
    // Closing the box is an answer of its own and has to end like Nein, not like Ja.
    QTest::newRow("closed box writes nothing") << Answer::Cancelled << false;
}

void TestPackage::missingFiles()
{
    QFETCH(Answer, answer);
    QFETCH(bool, written);
    EditorFixture ed(u"Vögel"_s);
    TForm1& f = ed.form;
    QTest::keyClick(f.Edit3, Qt::Key_End); // the topic reaches the title cell on a key release
    QVERIFY(QDir().mkpath(ed.world.path(u"Fotos/Vögel"_s)));
    testsupport::writeBytes(ed.world.path(u"Fotos/Vögel/Amsel.png"_s), pngBytes());
    // Column 1 takes the name, column 2 the picture, and the row is the entry. Only Amsel.png was
    // written to disk, so exactly one file is missing and the question must name Specht.png.
    f.StringGrid1->setCell(1, 1, u"Amsel"_s);
    f.StringGrid1->setCell(2, 1, u"Fotos\\Vögel\\Amsel.png"_s);
    f.StringGrid1->setCell(1, 2, u"Specht"_s);
    f.StringGrid1->setCell(2, 2, u"Fotos\\Vögel\\Specht.png"_s);
    ed.world.dialogs.askAnswers << answer;
    const QString target = ed.elsewhere.filePath(u"Vögel.uebz"_s);
    ed.world.dialogs.files << target;
    QTest::mouseClick(f.Button19, Qt::LeftButton);
    QCOMPARE(ed.world.dialogs.questions.constLast(),
             u"1 Dateien fehlen: Fotos\\Vögel\\Specht.png Trotzdem weitergeben?"_s);
    QCOMPARE(QFileInfo::exists(target), written);
    QCOMPARE(ed.world.dialogs.fileDialogKinds.contains(u"save"_s), written); // asked before the dialog
}

void TestPackage::openByLoad()
{
    EditorFixture ed{QString()};
    TForm1& f = ed.form;
    const QString package = writePackage(ed.elsewhere.path(), treesPackage());
    ed.world.dialogs.files << package;
    ed.world.dialogs.packageAnswers << true;
    QTest::mouseClick(f.Button3, Qt::LeftButton);
    QCOMPARE(ed.world.dialogs.fileDialogs.constLast().filters, QStringList{u"öffne (*.ueb *.uebz)"_s});
    QCOMPARE(ed.world.dialogs.packagePreviews.size(), 1);
    // Accepting the preview starts the import, so these counts describe the package before
    // anything was unpacked.
    const PackagePreview& p = ed.world.dialogs.packagePreviews.constFirst();
    QCOMPARE(p.topic, u"Bäume"_s);
    QCOMPARE(p.entries, 2);
    QCOMPARE(p.pictures, 2);
    QCOMPARE(p.sounds, 1);
    QVERIFY(p.rightsNotice);
    QCOMPARE(p.thumbnails.size(), 2);
    QVERIFY(ed.world.dialogs.questions.isEmpty()); // a new topic: no question
    QCOMPARE(f.Edit3->text(), u"Bäume"_s);
    QCOMPARE(f.Edit1->text(), u"Eiche"_s);
    QVERIFY(f.Panel2->isVisible());
    QVERIFY(f.BitBtn3->isVisible()); // entry 1 has a sound
    // The import has written the topic to disk already, so the editor has nothing left to save.
    QVERIFY(f.changesSaved);
    // The expected names stand in sorted order, as filesBelow returns them. Comparing the whole
    // list also shows that nothing else was unpacked into the picture folder.
    QCOMPARE(filesBelow(ed.world.folder() + u"Fotos"_s),
             (QStringList{u"Bäume/Buche.png"_s, u"Bäume/Eiche.png"_s, u"Bäume/Urheberrechte.txt"_s}));
    QVERIFY(QFileInfo(ed.world.path(u"Sound/Bäume/Eiche.wav"_s)).isFile());
    QVERIFY(QFileInfo(ed.world.path(u"Dateien/Bäume.ueb"_s)).isFile());
}

void TestPackage::previewCancelled()
{
    // Starts with another topic, so that a topic taken over in spite of the cancelled preview
    // would show in Edit3.
    EditorFixture ed(u"Vögel"_s);
    TForm1& f = ed.form;
    const QStringList before = filesBelow(ed.world.folder());
    ed.world.dialogs.files << writePackage(ed.elsewhere.path(), treesPackage());
    QTest::mouseClick(f.Button3, Qt::LeftButton); // unscripted: the preview is cancelled
    QCOMPARE(ed.world.dialogs.packagePreviews.size(), 1);
    QCOMPARE(filesBelow(ed.world.folder()), before);
    QCOMPARE(f.Edit3->text(), u"Vögel"_s);
}

void TestPackage::existingTopic_data()
{
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<bool>("replaced");
    QTest::newRow("Ja replaces") << Answer::Yes << true;
    QTest::newRow("Nein imports nothing") << Answer::No << false;
}

void TestPackage::existingTopic()
{
    QFETCH(Answer, answer);
    QFETCH(bool, replaced);
    EditorFixture ed{QString()};
    TForm1& f = ed.form;
    // A picture folder alone, without a table in Dateien, is enough for the topic to count as
    // existing. Alt.png is not in the package, so it tells replacing from merging: after Ja it
    // must be gone.
    testsupport::writeBytes(ed.world.path(u"Fotos/Bäume/Alt.png"_s), pngBytes());
    const QStringList before = filesBelow(ed.world.folder());
    ed.world.dialogs.files << writePackage(ed.elsewhere.path(), treesPackage());
    // Two answers are needed here: the preview is accepted first, then the question about the
    // topic decides.
    ed.world.dialogs.packageAnswers << true;
    ed.world.dialogs.askAnswers << answer;
    QTest::mouseClick(f.Button3, Qt::LeftButton);
    QCOMPARE(ed.world.dialogs.questions, QStringList{u"Das Thema „Bäume“ gibt es schon. Ersetzen?"_s});
    QCOMPARE(QFileInfo::exists(ed.world.path(u"Fotos/Bäume/Alt.png"_s)), !replaced);
    QCOMPARE(f.Edit3->text(), replaced ? u"Bäume"_s : QString());
    if (!replaced)
        QCOMPARE(filesBelow(ed.world.folder()), before);
}

void TestPackage::hostilePackageIsRefused()
{
    EditorFixture ed{QString()};
    TForm1& f = ed.form;
    const QStringList before = filesBelow(ed.world.folder());
    // The first entry alone would be acceptable. One name that leads out of the folder refuses the
    // whole package, before the preview and before any file is written.
    ed.world.dialogs.files << writePackage(
        ed.elsewhere.path(), zipmaker::archive({{"Dateien/Bäume.ueb", ",Bäume,,\r\n"}, {"../../.bashrc", "rm -rf ~"}}));
    QTest::mouseClick(f.Button3, Qt::LeftButton);
    QVERIFY(ed.world.dialogs.packagePreviews.isEmpty());
    QCOMPARE(ed.world.dialogs.informations.size(), 1);
    QCOMPARE(ed.world.dialogs.informations.constFirst(),
             u"Der Eintrag „../../.bashrc“ wird nicht angenommen: Der Name führt mit „..“ aus dem Ordner heraus."_s);
    QCOMPARE(filesBelow(ed.world.folder()), before);
}

// A double-click starts the program with the package: the preview waits for the window.
void TestPackage::packageGivenAtStart()
{
    // Built by hand instead of with EditorFixture, because the package path goes into the
    // constructor of the form. The form is declared last and so destroyed first, while the world
    // and the registry still exist.
    FakeWorld world;
    FormRegistry registry;
    QTemporaryDir elsewhere;
    const QString package = writePackage(elsewhere.path(), treesPackage());
    world.dialogs.packageAnswers << true;
    TForm1 f(world.services, registry, world.folders(), world.appSettings(), {package});
    // Nothing may open while the form is being constructed, since there is no window yet for the
    // preview to belong to.
    QVERIFY(world.dialogs.packagePreviews.isEmpty());
    f.show();
    // The preview comes only when events are processed, so the check waits for it. The topic below
    // is waited for in the same way; once it is there, the first entry can be compared directly.
    QTRY_COMPARE(world.dialogs.packagePreviews.size(), 1);
    QCOMPARE(world.dialogs.parents.constFirst(), &f);
    QTRY_COMPARE(f.Edit3->text(), u"Bäume"_s);
    QCOMPARE(f.Edit1->text(), u"Eiche"_s);
}

// The class with Q_OBJECT stands in this source file, so the moc output has to be included after
// it.
QTEST_MAIN(TestPackage)
#include "tst_package.moc"
