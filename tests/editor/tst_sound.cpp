// Tests of "Sound hinzufügen" and the sound button: the copy and its cell, the dialog, the
// questions and messages, a failed copy, and which sounds are played, opened or refused.
#include "editor/tform1.h"
#include "exercise/programfolder.h"
#include "exercise/soundrule.h"
#include "support/editorfixture.h"
#include "support/fakes.h"
#include "ui/formregistry.h"
#include "ui/stringgrid.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Clicks the form's buttons in a faked world, then reads back the grid cell, the files below the
// program folder, the dialogs shown and the calls that reached the sound and desktop fakes. An
// import runs from Button16 through the file dialog and the copy to column 3 of the grid and to
// BitBtn3; playback starts at BitBtn3 and reads that column. Files and answers must be queued
// before the click that uses them, because the click has done its work when it returns. Each test
// builds its own Editor, so no state passes from one to the next.
const QString kSoundTopicMessage = u"Bitte zunächst ein Thema eintragen! Das Thema bestimmt den Namen des gleich "
                                   u"automatisch erstellten Soundordners."_s;
// Compared as a whole list by the tests that overwrite, so both the wording and the number of
// questions are fixed: being asked twice fails as well.
const QString kOverwriteQuestion =
    u"Eine Datei mit diesem Namen gibt es im Projektordner schon! Soll ich sie wirklich überschreiben?"_s;
const QString kRenameMessage = u"Bitte erst die zweite Datei umbenennen und dann laden!"_s;
// Long past, so a copy stamped with the current time cannot match it; importCopiesAndShowsButton
// expects the copy to keep this time.
const QDateTime kOldTime(QDate(2021, 5, 6), QTime(7, 8, 9));

struct Editor : EditorFixture
{
    // missingTopic passes an empty topic. refusedTopic passes a program file inside a folder of
    // its own, so that it can also look for strays above the program folder.
    explicit Editor(const QString& topic = u"Vögel"_s, const QString& programFile = {})
        : EditorFixture(topic, programFile)
    {
    }
    // Gives each source file the same old time. The name may include a folder, as in
    // "anders/ruf.mp3", which lets two sources share one file name.
    QString userFile(const QString& name, const QByteArray& bytes)
    {
        // The qualified name is needed: the method above hides the fixture's one, so an
        // unqualified call with three arguments would not compile.
        return EditorFixture::userFile(name, bytes, kOldTime);
    }
    void addSound(const QString& chosen)
    {
        // Must come before the click, since the dialog takes its answer while the click is
        // handled. With nothing queued the dialog counts as cancelled, as cancelledDialog uses it.
        world.dialogs.files.enqueue(chosen);
        QTest::mouseClick(form.Button16, Qt::LeftButton);
    }
    // The column comes first in the grid's cell(), the row second. Rows equal entry numbers here,
    // so cell(2) is the sound of entry 2.
    QString cell(int row) const { return form.StringGrid1->cell(3, row); }
    // isVisible() depends on the parents too, so a true result also needs the form itself to be
    // shown.
    bool buttonShown() const { return form.BitBtn3->isVisible(); }
};

} // namespace

// Qt Test calls each slot ending in _data first and then runs the slot of the same name once for
// each row of that table; the other slots run once.
class TestSound : public QObject
{
    Q_OBJECT
private slots:
    void importCopiesAndShowsButton();
    void cancelledDialog();
    void missingTopic();
    void refusedTopic_data();
    void refusedTopic();
    void sameNameTwice_data();
    void sameNameTwice();
    void failedCopyWritesNoCell_data();
    void failedCopyWritesNoCell();
    void linkInTheSoundFolderIsNotWrittenThrough();
    void playback_data();
    void playback();
    void linkLeadingOutsideIsNotOpened();
    void showingAnotherEntryStopsTheSound();
    void failedSoundIsShownByTheWindow();
    void importDialogsKeepTheirOwnFolders();
};

void TestSound::importCopiesAndShowsButton()
{
    Editor e;
    // Away from entry 1, so that an import which wrote to a fixed first row would be noticed.
    e.goToEntry(2);
    const QByteArray wave = "RIFF....WAVEfmt amsel";
    e.addSound(e.userFile(u"amsel.wav"_s, wave));

    QCOMPARE(e.world.dialogs.fileDialogKinds, QStringList{u"open"_s});
    const FileDialogOptions& o = e.world.dialogs.fileDialogs.constFirst();
    QCOMPARE(o.title, u"Sound-Datei öffnen, wav bevorzugt!"_s);
    QCOMPARE(o.filters, QStringList{u"All Files (*.wav *.mp3)"_s});
    QCOMPARE(o.defaultSuffix, u"wav"_s);
    QVERIFY(o.mustExist);

    // The cell holds a path relative to the program folder with backslashes, while the same file
    // is looked up on disk with forward slashes.
    QCOMPARE(e.cell(2), u"Sound\\Vögel\\amsel.wav"_s);
    const QString copy = e.world.path(u"Sound/Vögel/amsel.wav"_s);
    QCOMPARE(testsupport::readBytes(copy), wave);
    QCOMPARE(QFileInfo(copy).fileTime(QFileDevice::FileModificationTime), kOldTime);
    QVERIFY(e.buttonShown());
    QVERIFY(!e.form.changesSaved);
    QVERIFY(e.world.dialogs.allMessages().isEmpty());
}

void TestSound::cancelledDialog()
{
    Editor e;
    // An old sound gives the cancelled dialog something to destroy; an empty cell could not show
    // that the path survives.
    e.form.StringGrid1->setCell(3, 1, u"Sound\\Vögel\\alt.wav"_s);
    QTest::mouseClick(e.form.Button16, Qt::LeftButton);
    // Cancelling does not take the topic's sound folder away again, although nothing was copied
    // into it.
    QVERIFY(QFileInfo(e.world.path(u"Sound/Vögel"_s)).isDir());
    QCOMPARE(e.cell(1), u"Sound\\Vögel\\alt.wav"_s);
    // The table counts as changed even after cancelling, unlike in missingTopic, where the flag is
    // still true at the end.
    QVERIFY(!e.form.changesSaved);
    QVERIFY(e.buttonShown()); // visible because the cell names a sound
}

void TestSound::missingTopic()
{
    // Braces, because Editor e(QString()) would declare a function named e instead of an object.
    Editor e{QString()};
    e.addSound(e.userFile(u"amsel.wav"_s, "x"));
    QCOMPARE(e.world.dialogs.informations, QStringList{kSoundTopicMessage});
    // The missing topic ends the import early: the queued file is never asked for, and not even
    // the parent folder Sound appears.
    QVERIFY(e.world.dialogs.fileDialogs.isEmpty());
    QVERIFY(!QFileInfo::exists(e.world.path(u"Sound"_s)));
    QVERIFY(e.form.changesSaved);
}

void TestSound::refusedTopic_data()
{
    QTest::addColumn<QString>("topic");
    // Below outer/prog, the path Sound/../../Ausflug leads to outer/Ausflug, next to prog. The
    // test would see such a folder in its listing of outer.
    QTest::newRow("up and out") << u"..\\..\\Ausflug"_s;
    QTest::newRow("drive letter") << u"D:Ausflug"_s;
    QTest::newRow("from the root") << u"/etc/Ausflug"_s;
}

void TestSound::refusedTopic()
{
    QFETCH(QString, topic);
    // Declared before the editor and so destroyed after it: the program folder outlives the form
    // that works in it.
    QTemporaryDir outer;
    QDir().mkpath(outer.filePath(u"prog"_s));
    Editor e(topic, outer.filePath(u"prog/namfindel"_s));
    e.addSound(e.userFile(u"amsel.wav"_s, "x"));
    QCOMPARE(e.world.dialogs.informations.size(), 1);
    QVERIFY(e.world.dialogs.informations.constFirst().contains(u"Der Sound"_s));
    QVERIFY(e.world.dialogs.fileDialogs.isEmpty());
    // The listing of outer catches a folder made beside prog, and the check after it one made
    // inside prog.
    QCOMPARE(QDir(outer.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{u"prog"_s});
    QVERIFY(QDir(outer.filePath(u"prog"_s)).isEmpty());
    QVERIFY(e.form.changesSaved);
}

void TestSound::sameNameTwice_data()
{
    QTest::addColumn<bool>("yes");
    QTest::newRow("Yes copies again") << true;
    QTest::newRow("No leaves it") << false;
}

void TestSound::sameNameTwice()
{
    QFETCH(bool, yes);
    Editor e;
    e.addSound(e.userFile(u"ruf.mp3"_s, "erster"));
    // Entry 1 owns Sound/Vögel/ruf.mp3 by now. The second source has other bytes but the same file
    // name, so it meets that file.
    e.goToEntry(2);
    e.world.dialogs.answers.enqueue(yes);
    e.addSound(e.userFile(u"anders/ruf.mp3"_s, "zweiter"));

    QCOMPARE(e.world.dialogs.questions, QStringList{kOverwriteQuestion});
    const QByteArray onDisk = testsupport::readBytes(e.world.path(u"Sound/Vögel/ruf.mp3"_s));
    if (yes) {
        QCOMPARE(e.cell(2), u"Sound\\Vögel\\ruf.mp3"_s);
        QCOMPARE(onDisk, "zweiter");
        QVERIFY(e.buttonShown());
    } else {
        // After No, entry 2 gets no path although ruf.mp3 exists, because that file still is the
        // sound of entry 1.
        QVERIFY(e.cell(2).isEmpty());
        QCOMPARE(onDisk, "erster");
        QCOMPARE(e.world.dialogs.informations, QStringList{kRenameMessage});
        QVERIFY(!e.buttonShown());
    }
    // Entry 1 keeps its path in both rows. After Yes both entries share one file, so entry 1 then
    // has the new bytes too.
    QCOMPARE(e.cell(1), u"Sound\\Vögel\\ruf.mp3"_s);
}

void TestSound::failedCopyWritesNoCell_data()
{
    QTest::addColumn<bool>("sameName");
    QTest::newRow("new name") << false;
    QTest::newRow("same name, Yes") << true;
}

void TestSound::failedCopyWritesNoCell()
{
    QFETCH(bool, sameName);
    Editor e;
    // With the target already there, the import has to ask before it copies, and there are old
    // bytes that a failure could destroy.
    if (sameName)
        testsupport::writeBytes(e.world.path(u"Sound/Vögel/weg.wav"_s), "alt");
    e.world.dialogs.answers.enqueue(true);
    e.addSound(e.elsewhere.filePath(u"weg.wav"_s)); // gone before it could be copied

    QVERIFY(e.cell(1).isEmpty());
    QVERIFY(!e.buttonShown());
    QCOMPARE(e.world.dialogs.errors.size(), 1);
    QVERIFY2(e.world.dialogs.errors.constFirst().contains(u"weg.wav"_s),
             qPrintable(e.world.dialogs.errors.constFirst()));
    // The old sound must outlast the failed copy, so it may not be removed or emptied before the
    // source has proved readable.
    if (sameName)
        QCOMPARE(testsupport::readBytes(e.world.path(u"Sound/Vögel/weg.wav"_s)), "alt");
}

void TestSound::linkInTheSoundFolderIsNotWrittenThrough()
{
    // A sound folder unpacked from elsewhere may hold a link named like the new sound.
    Editor e;
    const QString outside = e.elsewhere.filePath(u"fremd.txt"_s);
    testsupport::writeBytes(outside, "fremd");
    QDir().mkpath(e.world.path(u"Sound/Vögel"_s));
    // Writing to this name in the ordinary way would follow the link and replace the text in
    // fremd.txt.
    QVERIFY(QFile::link(outside, e.world.path(u"Sound/Vögel/ruf.mp3"_s)));
    e.world.dialogs.answers.enqueue(true);
    e.addSound(e.userFile(u"neu/ruf.mp3"_s, "neu"));

    QCOMPARE(e.world.dialogs.questions, QStringList{kOverwriteQuestion});
    QCOMPARE(testsupport::readBytes(outside), "fremd");
    // Yes does not lift the refusal: the link stays a link, the cell stays empty, and an error
    // follows the question.
    QVERIFY(QFileInfo(e.world.path(u"Sound/Vögel/ruf.mp3"_s)).isSymLink());
    QVERIFY(e.cell(1).isEmpty());
    QVERIFY(!e.buttonShown());
    QCOMPARE(e.world.dialogs.errors.size(), 1);
    QVERIFY2(e.world.dialogs.errors.constFirst().contains(u"Verknüpfung"_s),
             qPrintable(e.world.dialogs.errors.constFirst()));
}

void TestSound::playback_data()
{
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QString>("fileBelow"); // made below the program folder first; empty: none
    QTest::addColumn<QString>("outcome");   // "played", "media" (in-process), "opened" or "refused"
    // These three spellings reach the wave player. The case is not simply ignored, as the row with
    // amsel.wAv shows, which goes to the media player instead.
    QTest::newRow("wav") << u"Sound\\Vögel\\amsel.wav"_s << u"Sound/Vögel/amsel.wav"_s << u"played"_s;
    QTest::newRow("Wav") << u"Sound\\Vögel\\amsel.Wav"_s << u"Sound/Vögel/amsel.Wav"_s << u"played"_s;
    QTest::newRow("WAV") << u"Sound\\Vögel\\AMSEL.WAV"_s << u"Sound/Vögel/AMSEL.WAV"_s << u"played"_s;
    QTest::newRow("wAv is no wave by its name")
        << u"Sound\\Vögel\\amsel.wAv"_s << u"Sound/Vögel/amsel.wAv"_s << u"media"_s;
    QTest::newRow("mp3") << u"Sound\\Vögel\\ruf.mp3"_s << u"Sound/Vögel/ruf.mp3"_s << u"media"_s;
    QTest::newRow("OGG in capitals") << u"Sound\\Vögel\\RUF.OGG"_s << u"Sound/Vögel/RUF.OGG"_s << u"media"_s;
    QTest::newRow("MIDI goes to its program")
        << u"Sound\\Vögel\\lied.mid"_s << u"Sound/Vögel/lied.mid"_s << u"opened"_s;
    QTest::newRow("mp3 missing: the player reports it") << u"Sound\\Vögel\\fehlt.mp3"_s << QString() << u"media"_s;
    // Unlike the missing mp3, which is handed on, a missing MIDI file is refused before the
    // desktop is asked to open it.
    QTest::newRow("MIDI missing") << u"Sound\\Vögel\\fehlt.mid"_s << QString() << u"refused"_s;
    QTest::newRow("empty cell: not the folder itself") << QString() << QString() << u"refused"_s;
    QTest::newRow("a program") << u"Sound\\Vögel\\start.exe"_s << u"Sound/Vögel/start.exe"_s << u"refused"_s;
    QTest::newRow("a script") << u"Sound\\Vögel\\ruf.sh"_s << u"Sound/Vögel/ruf.sh"_s << u"refused"_s;
    QTest::newRow("a shortcut") << u"Sound\\Vögel\\ruf.desktop"_s << u"Sound/Vögel/ruf.desktop"_s << u"refused"_s;
    QTest::newRow("no extension") << u"Sound\\Vögel\\ruf"_s << u"Sound/Vögel/ruf"_s << u"refused"_s;
    // The file x is made inside Sound/Vögel.mid, which turns that path into a folder. An accepted
    // ending and an existing path are not enough.
    QTest::newRow("a folder named .mid") << u"Sound\\Vögel.mid"_s << u"Sound/Vögel.mid/x"_s << u"refused"_s;
    QTest::newRow("MIDI leading outside") << u"..\\draussen.mid"_s << QString() << u"refused"_s;
    QTest::newRow("MIDI absolute") << u"/usr/share/sounds/lied.mid"_s << QString() << u"refused"_s;
    QTest::newRow("MIDI drive letter") << u"C:\\Sounds\\lied.mid"_s << QString() << u"refused"_s;
}

void TestSound::playback()
{
    QFETCH(QString, cell);
    QFETCH(QString, fileBelow);
    QFETCH(QString, outcome);
    Editor e;
    if (!fileBelow.isEmpty())
        QVERIFY(testsupport::writeBytes(e.world.path(fileBelow), "klang"));
    e.form.StringGrid1->setCell(3, 1, cell);
    e.form.BitBtn3->show(); // as after a start with a file argument
    QTest::mouseClick(e.form.BitBtn3, Qt::LeftButton);

    // The copy is needed because replace() changes its string in place, and the refusal check
    // below still uses the cell as written. The parts are joined without a separator, so
    // world.folder() has to end with a slash.
    const QString local = e.world.folder() + QString(cell).replace(u'\\', u'/');
    // All three lists are compared in each row, so a sound that went two ways at once fails as
    // well.
    QCOMPARE(e.world.sound.played, outcome == u"played"_s ? QStringList{local} : QStringList());
    QCOMPARE(e.world.sound.media, outcome == u"media"_s ? QStringList{local} : QStringList());
    QCOMPARE(e.world.desktop.documents, outcome == u"opened"_s ? QStringList{local} : QStringList());
    // A sound that is neither played nor opened is told about, naming its file; an empty cell
    // has nothing to tell.
    if (outcome == u"refused"_s && !cell.isEmpty()) {
        QCOMPARE(e.world.dialogs.informations.size(), 1);
        QVERIFY2(e.world.dialogs.informations.constFirst().contains(programfolder::fileNameOf(cell)),
                 qPrintable(e.world.dialogs.informations.constFirst()));
        QVERIFY(e.world.dialogs.errors.isEmpty() && e.world.dialogs.questions.isEmpty());
    } else {
        QVERIFY(e.world.dialogs.allMessages().isEmpty());
    }
}

void TestSound::linkLeadingOutsideIsNotOpened()
{
    Editor e;
    QTemporaryDir outside;
    const QString target = outside.filePath(u"ruf.mp3"_s);
    QVERIFY(testsupport::writeBytes(target, "klang"));
    QDir().mkpath(e.world.path(u"Sound/Vögel"_s));
    QVERIFY(QFile::link(target, e.world.path(u"Sound/Vögel/ruf.mp3"_s)));
    // Asks the rule directly instead of clicking, because the click hands an mp3 to the media
    // player and not to the desktop. The name lies inside the folder, the link's target does not.
    QVERIFY(!soundrule::mayOpenAsDocument(e.world.folder(), u"Sound\\Vögel\\ruf.mp3"_s));
    // A link inside the folder to a sound inside is fine.
    QVERIFY(testsupport::writeBytes(e.world.path(u"Sound/echt.mp3"_s), "klang"));
    QVERIFY(QFile::link(e.world.path(u"Sound/echt.mp3"_s), e.world.path(u"Sound/Vögel/verweis.mp3"_s)));
    QVERIFY(soundrule::mayOpenAsDocument(e.world.folder(), u"Sound\\Vögel\\verweis.mp3"_s));
}

// The sound layer finds out later that a wave cannot be played; the window says so.
void TestSound::failedSoundIsShownByTheWindow()
{
    Editor e;
    // A wave path with a drive letter still goes to the sound layer, whereas the playback table
    // has a MIDI path of that kind refused.
    e.form.StringGrid1->setCell(3, 1, u"C:\\Sounds\\fehlt.wav"_s);
    e.form.BitBtn3->show();
    QTest::mouseClick(e.form.BitBtn3, Qt::LeftButton);
    QCOMPARE(e.world.sound.played.size(), 1);
    QVERIFY(e.world.dialogs.allMessages().isEmpty());
    // The editor names the file, where the user can look for it.
    e.world.sound.lastFailure(u"Die Datei fehlt."_s);
    // The path is taken from the fake's record and put into native form, since the separators in
    // the message depend on the platform.
    QCOMPARE(e.world.dialogs.informations,
             QStringList{u"Der Ton „"_s + QDir::toNativeSeparators(e.world.sound.played.constFirst()) +
                         u"“ kann nicht abgespielt werden: Die Datei fehlt."_s});
    QCOMPARE(e.world.dialogs.parents, QList<QWidget*>{&e.form});
}

void TestSound::showingAnotherEntryStopsTheSound()
{
    Editor e;
    QVERIFY(testsupport::writeBytes(e.world.path(u"Sound/Vögel/amsel.wav"_s), "klang"));
    e.form.StringGrid1->setCell(3, 1, u"Sound\\Vögel\\amsel.wav"_s);
    e.form.BitBtn3->show();
    QTest::mouseClick(e.form.BitBtn3, Qt::LeftButton);
    QCOMPARE(e.world.sound.played.size(), 1);
    // Counted from here, because starting the sound may itself have stopped an earlier one.
    const int before = e.world.sound.stops;
    QTest::mouseClick(e.form.BitBtn2, Qt::LeftButton);
    QCOMPARE(e.world.sound.stops, before + 1);
    QTest::mouseClick(e.form.BitBtn1, Qt::LeftButton);
    QCOMPARE(e.world.sound.stops, before + 2);
}

// Each import dialog opens where its own last choice came from, whatever other file dialogs
// visited in between (a load opens in "Dateien").
void TestSound::importDialogsKeepTheirOwnFolders()
{
    Editor e;
    QTemporaryDir pictures;
    QTemporaryDir sounds;
    QVERIFY(testsupport::writePicture(pictures.filePath(u"amsel.png"_s), 40, 30, "PNG"));
    QVERIFY(testsupport::writeBytes(sounds.filePath(u"amsel.wav"_s), "RIFF....WAVEfmt amsel"));
    // Looks up the last dialog anew at each call. Canonical paths on both sides even out links in
    // the path of the temporary folder.
    const auto lastFolder = [&e] { return QDir(e.world.dialogs.fileDialogs.last().initialFolder).canonicalPath(); };

    QTest::mouseClick(e.form.Button2, Qt::LeftButton); // cancelled at first
    QVERIFY(!e.world.dialogs.fileDialogs.last().initialFolder.isEmpty());
    e.world.dialogs.files.enqueue(pictures.filePath(u"amsel.png"_s));
    QTest::mouseClick(e.form.Button2, Qt::LeftButton);
    e.addSound(sounds.filePath(u"amsel.wav"_s));
    // Keeps the load from meeting the unsaved changes that the two imports above have left.
    e.form.changesSaved = true;
    e.form.StringGrid1->setCell(1, 0, u"Vögel"_s); // the topic the load shows again
    e.world.dialogs.files.enqueue(QString());      // "Datei laden", cancelled
    QTest::mouseClick(e.form.Button3, Qt::LeftButton);
    // Proves that the load dialog did open in between; without it the folder checks below would
    // show nothing.
    QCOMPARE(e.world.dialogs.fileDialogKinds.last(), u"open"_s);

    e.goToEntry(2);
    QTest::mouseClick(e.form.Button2, Qt::LeftButton);
    QCOMPARE(e.world.dialogs.fileDialogKinds.last(), u"picture"_s);
    QCOMPARE(lastFolder(), QDir(pictures.path()).canonicalPath());
    QTest::mouseClick(e.form.Button16, Qt::LeftButton);
    QCOMPARE(lastFolder(), QDir(sounds.path()).canonicalPath());
    // A cancelled dialog keeps the folder of the last choice.
    QTest::mouseClick(e.form.Button16, Qt::LeftButton);
    QCOMPARE(lastFolder(), QDir(sounds.path()).canonicalPath());
}

// Clicking widgets needs a QApplication, which this main creates. The .moc include below it is
// required because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestSound)
#include "tst_sound.moc"
