// The program folder and the stored-path helpers: separators, the inside check and the
// extension tests that compare with letter case.
#include "exercise/programfolder.h"

#include <QDir>
#include <QTest>

using namespace Qt::StringLiterals;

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
};

void TestProgramFolder::folderOf_data()
{
    QTest::addColumn<QString>("programFile");
    QTest::addColumn<QString>("folder");
    QTest::newRow("nested") << u"/opt/Lernen/namfindel"_s << u"/opt/Lernen/"_s;
    QTest::newRow("umlaut folder") << u"/home/schule/Übungen/namfindel"_s << u"/home/schule/Übungen/"_s;
    QTest::newRow("in the root") << u"/namfindel"_s << u"/"_s;
    QTest::newRow("dot parts folded") << u"/opt/./Lernen/../Lernen/namfindel"_s << u"/opt/Lernen/"_s;
}

void TestProgramFolder::folderOf()
{
    QFETCH(QString, programFile);
    QFETCH(QString, folder);
    QCOMPARE(programfolder::folderOf(programFile), folder);
}

void TestProgramFolder::folderOfRelativeProgramPath()
{
    const QString folder = programfolder::folderOf(u"namfindel"_s);
    QCOMPARE(folder, QDir::currentPath() + u'/');
}

void TestProgramFolder::toLocalAndResolve_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("local");
    QTest::newRow("picture path") << u"Fotos\\Vögel\\Amsel.jpg"_s << u"Fotos/Vögel/Amsel.jpg"_s;
    QTest::newRow("already local") << u"Sound/Vögel/Amsel.wav"_s << u"Sound/Vögel/Amsel.wav"_s;
    QTest::newRow("mixed") << u"Fotos\\Bäume/Eiche.png"_s << u"Fotos/Bäume/Eiche.png"_s;
    QTest::newRow("empty") << QString() << QString();
}

void TestProgramFolder::toLocalAndResolve()
{
    QFETCH(QString, stored);
    QFETCH(QString, local);
    QCOMPARE(programfolder::toLocal(stored), local);
    QCOMPARE(programfolder::resolve(u"/opt/Lernen/"_s, stored), u"/opt/Lernen/"_s + local);
}

void TestProgramFolder::staysInside_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("inside");
    QTest::newRow("picture path") << u"Fotos\\Vögel\\Amsel.jpg"_s << true;
    QTest::newRow("topic") << u"Vögel"_s << true;
    QTest::newRow("nested topic") << u"Vögel\\Singvögel"_s << true;
    QTest::newRow("dots inside a name") << u"Fotos\\a..b.jpg"_s << true;
    QTest::newRow("three dots") << u"..."_s << true;
    QTest::newRow("empty") << QString() << true;
    QTest::newRow("parent") << u".."_s << false;
    QTest::newRow("parent first") << u"..\\Amsel.jpg"_s << false;
    QTest::newRow("parent in the middle") << u"Fotos\\..\\..\\x.ueb"_s << false;
    QTest::newRow("parent at the end") << u"Fotos\\.."_s << false;
    QTest::newRow("parent with slash") << u"Fotos/../../x"_s << false;
    QTest::newRow("leading backslash") << u"\\Windows\\x"_s << false;
    QTest::newRow("absolute") << u"/etc/passwd"_s << false;
    QTest::newRow("drive letter") << u"C:\\Lernen\\x.jpg"_s << false;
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
    QTest::newRow("dot in a folder only") << u"Fotos\\V.ö\\Amsel"_s << QString() << u"Amsel"_s;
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

QTEST_GUILESS_MAIN(TestProgramFolder)
#include "tst_programfolder_core.moc"
