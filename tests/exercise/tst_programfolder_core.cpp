// The program folder and the stored-path helpers: separators, the inside check and the
// extension tests that compare with letter case.
#include "exercise/folders.h"
#include "exercise/programfolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <unistd.h>

using namespace Qt::StringLiterals;

// Checks how the program folder is derived from the program's own path and how stored paths,
// written with either separator, are converted, judged and taken apart. Most of it is plain text
// work: rows of input and expected output go through one function each, and the paths need not
// exist. Only the tests of makeFolder touch the disk, each in a fresh temporary folder, and they
// look at the reason given for a failure as well as at the result. The tests share no state and
// can run in any order.
class TestProgramFolder : public QObject
{
    Q_OBJECT
private slots:
    void folderOf_data();
    void folderOf();
    void folderOfRelativeProgramPath();
    void toLocalAndResolve_data();
    void toLocalAndResolve();
    void staysInside_data();
    void staysInside();
    void extensionOf_data();
    void extensionOf();
    void extensionTests_data();
    void extensionTests();
    void makeFolder_data();
    void makeFolder();
    void readOnlyParentTellsTheSystemsReason();
};

void TestProgramFolder::folderOf_data()
{
    QTest::addColumn<QString>("programFile");
    QTest::addColumn<QString>("folder");
    QTest::newRow("nested") << u"/opt/Lernen/namfindel"_s << u"/opt/Lernen/"_s;
    QTest::newRow("umlaut folder") << u"/home/schule/Übungen/namfindel"_s << u"/home/schule/Übungen/"_s;
    // The folder ends in exactly one slash. In the root that slash is the whole result, so
    // appending another would give "//".
    QTest::newRow("in the root") << u"/namfindel"_s << u"/"_s;
    QTest::newRow("dot parts folded") << u"/opt/./Lernen/../Lernen/namfindel"_s << u"/opt/Lernen/"_s;
}

void TestProgramFolder::folderOf()
{
    QFETCH(QString, programFile);
    QFETCH(QString, folder);
    QCOMPARE(Folders::ofProgramFile(programFile).program(), folder);
    QCOMPARE(Folders::ofProgramFile(programFile).data(), folder);
}

void TestProgramFolder::folderOfRelativeProgramPath()
{
    const QString folder = Folders::ofProgramFile(u"namfindel"_s).program();
    // A bare program name is taken relative to the current directory, so the result is still an
    // absolute path with its closing slash.
    QCOMPARE(folder, QDir::currentPath() + u'/');
}

void TestProgramFolder::toLocalAndResolve_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("local");
    QTest::newRow("picture path") << u"Fotos\\Vögel\\Amsel.jpg"_s << u"Fotos/Vögel/Amsel.jpg"_s;
    QTest::newRow("already local") << u"Sound/Vögel/Amsel.wav"_s << u"Sound/Vögel/Amsel.wav"_s;
    QTest::newRow("mixed") << u"Fotos\\Bäume/Eiche.png"_s << u"Fotos/Bäume/Eiche.png"_s;
    // An empty stored path stays empty, and resolve then yields the folder itself, "/opt/Lernen/".
    QTest::newRow("empty") << QString() << QString();
}

void TestProgramFolder::toLocalAndResolve()
{
    QFETCH(QString, stored);
    QFETCH(QString, local);
    QCOMPARE(programfolder::toLocal(stored), local);
    // The folder and the converted path are simply joined, so the folder has to bring its closing
    // slash along.
    QCOMPARE(programfolder::resolve(u"/opt/Lernen/"_s, stored), u"/opt/Lernen/"_s + local);
}

void TestProgramFolder::staysInside_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("inside");
    QTest::newRow("picture path") << u"Fotos\\Vögel\\Amsel.jpg"_s << true;
    QTest::newRow("topic") << u"Vögel"_s << true;
    QTest::newRow("nested topic") << u"Vögel\\Singvögel"_s << true;
    // Dots matter only when a whole part between separators is "..". A search for two dots
    // anywhere in the text would wrongly refuse this name and the three dots below.
    QTest::newRow("dots inside a name") << u"Fotos\\a..b.jpg"_s << true;
    QTest::newRow("three dots") << u"..."_s << true;
    QTest::newRow("empty") << QString() << true;
    QTest::newRow("parent") << u".."_s << false;
    QTest::newRow("parent first") << u"..\\Amsel.jpg"_s << false;
    QTest::newRow("parent in the middle") << u"Fotos\\..\\..\\x.ueb"_s << false;
    // This would lead back to the program folder itself and not out of it, but a parent part is
    // refused wherever it stands, without working out where the path ends up.
    QTest::newRow("parent at the end") << u"Fotos\\.."_s << false;
    QTest::newRow("parent with slash") << u"Fotos/../../x"_s << false;
    QTest::newRow("leading backslash") << u"\\Windows\\x"_s << false;
    QTest::newRow("absolute") << u"/etc/passwd"_s << false;
    QTest::newRow("drive letter") << u"C:\\Lernen\\x.jpg"_s << false;
    // A drive letter without a separator is refused too, so testing for a leading slash or
    // backslash is not enough.
    QTest::newRow("drive-relative") << u"c:x.jpg"_s << false;
}

void TestProgramFolder::staysInside()
{
    QFETCH(QString, path);
    QFETCH(bool, inside);
    QCOMPARE(programfolder::staysInside(path), inside);
}

void TestProgramFolder::extensionOf_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QString>("fileName");
    QTest::newRow("jpg") << u"Fotos\\Vögel\\Amsel.jpg"_s << u".jpg"_s << u"Amsel.jpg"_s;
    QTest::newRow("capitals kept") << u"Fotos/x.JPG"_s << u".JPG"_s << u"x.JPG"_s;
    QTest::newRow("last dot") << u"a.tar.gz"_s << u".gz"_s << u"a.tar.gz"_s;
    // The dot counts only behind the last separator. Looking for the last dot in the whole path
    // would give ".ö\Amsel" as the extension.
    QTest::newRow("dot in a folder only") << u"Fotos\\V.ö\\Amsel"_s << QString() << u"Amsel"_s;
    // A dot at the end is an extension of its own, ".", and differs from having none.
    QTest::newRow("trailing dot") << u"Amsel."_s << u"."_s << u"Amsel."_s;
    QTest::newRow("no extension") << u"Amsel"_s << QString() << u"Amsel"_s;
    QTest::newRow("empty") << QString() << QString() << QString();
}

void TestProgramFolder::extensionOf()
{
    QFETCH(QString, path);
    QFETCH(QString, extension);
    QFETCH(QString, fileName);
    QCOMPARE(programfolder::extensionOf(path), extension);
    QCOMPARE(programfolder::fileNameOf(path), fileName);
}

void TestProgramFolder::extensionTests_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("jpeg");
    QTest::addColumn<bool>("wave");
    QTest::newRow(".jpg") << u"Fotos\\V\\a.jpg"_s << true << false;
    QTest::newRow(".jpeg") << u"a.jpeg"_s << true << false;
    // JPEG extensions match in small letters only, while for sound files three spellings count:
    // ".wav", ".Wav" and ".WAV". Replacing either test with a comparison that ignores case would
    // break rows of this table.
    QTest::newRow(".JPG") << u"a.JPG"_s << false << false;
    QTest::newRow(".Jpg") << u"a.Jpg"_s << false << false;
    QTest::newRow(".JPEG") << u"a.JPEG"_s << false << false;
    QTest::newRow("jpg without dot") << u"jpg"_s << false << false;
    QTest::newRow("jpg then png") << u"a.jpg.png"_s << false << false;
    QTest::newRow(".wav") << u"Sound\\V\\a.wav"_s << false << true;
    QTest::newRow(".Wav") << u"a.Wav"_s << false << true;
    QTest::newRow(".WAV") << u"a.WAV"_s << false << true;
    QTest::newRow(".wAV") << u"a.wAV"_s << false << false;
    QTest::newRow(".wave") << u"a.wave"_s << false << false;
    QTest::newRow(".mp3") << u"a.mp3"_s << false << false;
}

void TestProgramFolder::extensionTests()
{
    QFETCH(QString, path);
    QFETCH(bool, jpeg);
    QFETCH(bool, wave);
    QCOMPARE(programfolder::isJpegExtension(path), jpeg);
    QCOMPARE(programfolder::isWaveExtension(path), wave);
}

void TestProgramFolder::makeFolder_data()
{
    QTest::addColumn<QString>("folder"); // below a fresh folder, which holds a file "Datei" and a dead link "Weg"
    QTest::addColumn<bool>("made");
    QTest::addColumn<QString>("reason"); // a part of it
    QTest::newRow("new nested levels") << u"Fotos/Bäume/Eichen"_s << true << QString();
    QTest::newRow("already there") << QString() << true << QString();
    // The %1 stands for the temporary folder, whose name is not known until the test runs. The
    // reason has to name the part that is in the way, "Datei", and not the whole path asked for.
    QTest::newRow("a file on the way") << u"Datei/Bäume"_s << false << u"„%1Datei“ ist eine Datei"_s;
    QTest::newRow("a file at the end") << u"Datei"_s << false << u"„%1Datei“ ist eine Datei"_s;
    QTest::newRow("a dead link on the way") << u"Weg/Bäume"_s << false << u"„%1Weg“ ist ein Verweis ins Leere"_s;
    // The system's own reason, as it tells it.
    QTest::newRow("a name too long") << u"Fotos/"_s + QString(300, u'x') << false << qt_error_string(ENAMETOOLONG);
}

void TestProgramFolder::makeFolder()
{
    QFETCH(QString, folder);
    QFETCH(bool, made);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString base = dir.path() + u'/';
    QFile file(base + u"Datei"_s);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    // The target is never created, which makes the link a dead one. Its name is taken although
    // nothing can be found behind it, so no folder can be made there.
    QVERIFY(QFile::link(base + u"nirgends"_s, base + u"Weg"_s));
    QString why;
    QCOMPARE(programfolder::makeFolder(base + folder, &why), made);
    // The disk has to agree with the returned value: a success without a folder, or a failure that
    // left the complete path behind, is caught here.
    QCOMPARE(QFileInfo(base + folder).isDir(), made);
    // Success must leave the reason empty. The folder is filled in only where the row has a %1,
    // because arg() prints a warning for a text without a placeholder.
    if (made)
        QVERIFY(why.isEmpty());
    else
        QVERIFY2(why.contains(reason.contains(u"%1"_s) ? reason.arg(base) : reason), qPrintable(why));
}

void TestProgramFolder::readOnlyParentTellsTheSystemsReason()
{
    // Permission bits do not stop the superuser, so makeFolder would succeed and the test would
    // fail for no good reason.
    if (::geteuid() == 0)
        QSKIP("the superuser may write into any folder");
    QTemporaryDir dir;
    const QString locked = dir.path() + u"/gesperrt"_s;
    QVERIFY(QDir().mkdir(locked));
    // Without the write bit the folder can still be entered and listed, so the failure comes from
    // creating the new folder and not from reaching its parent.
    QVERIFY(QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner));
    QString why;
    QVERIFY(!programfolder::makeFolder(locked + u"/Fotos"_s, &why));
    // The whole text is compared, not a part of it: the system's message has to be passed on with
    // nothing added.
    QCOMPARE(why, qt_error_string(EACCES));
    // Gives the write permission back before the temporary folder is cleared away, since deleting
    // anything inside would need it.
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

QTEST_GUILESS_MAIN(TestProgramFolder)
#include "tst_programfolder_core.moc"
