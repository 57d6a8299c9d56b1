// The exercise package from the command line, run as the real program without a display: one
// German line per file, and a refusal on standard error with exit code 2 and nothing written.
#include "tests/support/programrun.h"
#include "tests/support/zipmaker.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/resource.h>

using namespace Qt::StringLiterals;

namespace {

const QString sampleDir = QStringLiteral(NAMFINDEL_SOURCE_DIR "/resources/sample/");

using Run = ProgramRun;

// The folder is the child's working directory, against which relative package names resolve.
Run run(const QStringList& args, const QString& folder)
{
    return runProgram(args, folder);
}

// Paths are relative to the root, so trees in different places can be compared. Hidden entries and
// folders count as well: a leftover dot file or an empty folder makes the lists differ.
QStringList filesBelow(const QString& root)
{
    QStringList files;
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(root).relativeFilePath(it.next());
    files.sort();
    return files;
}

// The marker keeps an unreadable file apart from an empty one. Two missing files would compare
// equal, so callers must know that one side exists.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// The result of mkpath is not needed: without the parent folder the open fails and false is
// returned. A short write gives false too.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Only files are visited, so an empty folder is not carried over. QFile::copy never overwrites, so
// an existing target ends the copy with false.
bool copyTree(const QString& from, const QString& to)
{
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString target = to + u'/' + QDir(from).relativeFilePath(file);
        QDir().mkpath(QFileInfo(target).absolutePath());
        if (!QFile::copy(file, target))
            return false;
    }
    return true;
}

// Counts line ends, so a result of 1 means one line that is properly terminated; text without a
// final newline would count one less.
int lines(const QString& text)
{
    return int(text.count(u'\n'));
}

} // namespace

class TestPackageCommandLine : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void exportThenImport();
    void refusals_data();
    void refusals();
    // Qt Test runs the slots in the order declared here. This one must stay last, because its
    // memory figure is meant to cover the children started by the tests before it.
    void largePackageInBoundedMemory();
};

void TestPackageCommandLine::initTestCase()
{
    QVERIFY2(QFileInfo(qEnvironmentVariable("NAMFINDEL_PROGRAM")).isExecutable(),
             "NAMFINDEL_PROGRAM names the program");
}

// The sample handed on from one data folder and taken into an empty one; the topic is then kept
// unless --ersetzen.
void TestPackageCommandLine::exportThenImport()
{
    QTemporaryDir work;
    const QString from = work.filePath(u"von"_s);
    const QString to = work.filePath(u"nach"_s);
    // The export works on a copy, which keeps the source tree out of the test.
    QVERIFY(copyTree(sampleDir, from));
    // A bare name is found in the data folder's Dateien; the target is relative to the current folder.
    Run r = run({u"--exportieren"_s, u"Flaggen.ueb"_s, u"Flaggen"_s, u"--daten"_s, from}, work.path());
    QCOMPARE(r.code, 0);
    QCOMPARE(r.err, QString());
    QCOMPARE(lines(r.out), 1);
    QVERIFY2(r.out.contains(u"Übung „Flaggen“ mit 45 Einträgen, 45 Bildern und 45 Sounds weitergegeben."_s),
             qPrintable(r.out));
    // The target was given as plain "Flaggen"; the program adds the suffix.
    const QString package = work.filePath(u"Flaggen.uebz"_s);
    QVERIFY(QFileInfo(package).isFile());

    // The target data folder does not exist yet, so the import has to create it.
    r = run({u"--importieren"_s, package, u"--daten"_s, to}, work.path());
    QCOMPARE(r.code, 0);
    QCOMPARE(lines(r.out), 1);
    QVERIFY2(r.out.contains(u"ausgepackt"_s), qPrintable(r.out));
    // Names are compared first, which catches extra files; the loop below then compares contents
    // and skips the folders in the list.
    QCOMPARE(filesBelow(to), filesBelow(from));
    for (const QString& file : filesBelow(from))
        if (QFileInfo(from + u'/' + file).isFile())
            QVERIFY2(readFile(to + u'/' + file) == readFile(from + u'/' + file), qPrintable(file));

    // A file the package does not contain tells the two outcomes apart: the refused import must
    // leave it, and the replacing one must remove it.
    QVERIFY(writeFile(to + u"/Fotos/Flaggen/eigen.png"_s, "mine"));
    const QStringList before = filesBelow(to);
    r = run({u"--importieren"_s, package, u"--daten"_s, to}, work.path());
    QCOMPARE(r.code, 2);
    QCOMPARE(r.out, QString());
    QCOMPARE(lines(r.err), 1);
    QVERIFY2(r.err.contains(u"Das Thema „Flaggen“ gibt es schon"_s), qPrintable(r.err));
    QCOMPARE(filesBelow(to), before);

    r = run({u"--importieren"_s, package, u"--daten"_s, to, u"--ersetzen"_s}, work.path());
    QCOMPARE(r.code, 0);
    QCOMPARE(filesBelow(to), filesBelow(from)); // the old topic went as a whole
}

void TestPackageCommandLine::refusals_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");
    QTest::newRow("a picture missing") << u"missing picture"_s << u"1 Dateien fehlen: Fotos\\T\\weg.png."_s;
    QTest::newRow("no such exercise") << u"no exercise"_s << u"Die Übung „nicht.ueb“ wurde nicht gefunden."_s;
    QTest::newRow("no such package") << u"no package"_s << u"Die Datei wurde nicht gefunden."_s;
    QTest::newRow("a bomb") << u"bomb"_s << u"Er ist größer, als das Archiv angibt."_s;
    QTest::newRow("a zip slip") << u"slip"_s << u"Der Name führt mit „..“ aus dem Ordner heraus."_s;
    // The loop in refusals() makes 100000 pictures, and the exercise file is one more: 100001.
    QTest::newRow("100 000 entries") << u"many"_s << u"Es hat 100001 Einträge, ein Übungspaket höchstens 152."_s;
}

// Exit code 2, one line on standard error, nothing on standard output and nothing written.
void TestPackageCommandLine::refusals()
{
    QFETCH(QString, kind);
    QFETCH(QString, message);
    QTemporaryDir work;
    const QString data = work.filePath(u"daten"_s);
    // The picture named here is never created, which is what the "missing picture" row relies on.
    // The other rows use the same data folder.
    QVERIFY(writeFile(data + u"/Dateien/T.ueb"_s, ",T,,\r\n1,Amsel,Fotos\\T\\weg.png,\r\n"));
    // The picture unpacks to 16 << 20 = 16777216 zero bytes while its entry states 100, so
    // unpacking has to notice the excess itself.
    if (kind == u"bomb")
        QVERIFY(writeFile(
            work.filePath(u"bomb.uebz"_s),
            zipmaker::archive({{"Dateien/U.ueb", ",U,,\r\n"},
                               {"Fotos/U/a.png", QByteArray(16 << 20, '\0'), true, true, 0100644, false, 100}})));
    // Two of the four steps up leave Fotos/U, and the other two lead above the folder being
    // unpacked into.
    if (kind == u"slip")
        QVERIFY(writeFile(work.filePath(u"slip.uebz"_s),
                          zipmaker::archive({{"Dateien/U.ueb", ",U,,\r\n"}, {"Fotos/U/../../../../tmp/x.png", "x"}})));
    if (kind == u"many") {
        QList<zipmaker::Entry> many{{"Dateien/U.ueb", ",U,,\r\n"}};
        for (int i = 0; i < 100000; ++i)
            many << zipmaker::Entry{"Fotos/U/" + QByteArray::number(i) + ".png", {}};
        QVERIFY(writeFile(work.filePath(u"many.uebz"_s), zipmaker::archive(many)));
    }
    // Taken once the input archives exist, and over the whole work folder: a half-written T.uebz
    // would be noticed as well as a change in the data folder.
    const QStringList before = filesBelow(work.path());
    QStringList args;
    if (kind == u"missing picture")
        args = {u"--exportieren"_s, u"T.ueb"_s, u"T.uebz"_s};
    else if (kind == u"no exercise")
        args = {u"--exportieren"_s, u"nicht.ueb"_s, u"T.uebz"_s};
    else if (kind == u"no package")
        args = {u"--importieren"_s, u"nicht.uebz"_s};
    else
        args = {u"--importieren"_s, kind + u".uebz"_s};
    const Run r = run(args + QStringList{u"--daten"_s, data}, work.path());
    QCOMPARE(r.code, 2);
    QCOMPARE(r.out, QString());
    QCOMPARE(lines(r.err), 1);
    QVERIFY2(r.err.startsWith(u"namfindel: "_s) && r.err.contains(message), qPrintable(r.err));
    QCOMPARE(filesBelow(work.path()), before);
}

// Every entry goes through in pieces: unpacking 48 MiB of pictures holds few of them in memory.
// The largest child so far counts, so the refusals above (the bomb, 100 000 entries) are bounded too.
void TestPackageCommandLine::largePackageInBoundedMemory()
{
#if defined(__SANITIZE_ADDRESS__)
    QSKIP("AddressSanitizer keeps freed memory in quarantine; the bound is for the program as shipped.");
#endif
    QTemporaryDir work;
    QByteArray noise(16 << 20, Qt::Uninitialized);
    // A fixed start value gives the same bytes in every run. The unsigned product wraps at 32
    // bits, and the top byte is used because the low bits of such a generator repeat quickly.
    // Noise hardly compresses, so the package stays about as large as its contents.
    quint32 x = 7;
    for (char& c : noise)
        c = char((x = x * 1664525u + 1013904223u) >> 24);
    QList<zipmaker::Entry> entries{{"Dateien/G.ueb", ",G,,\r\n1,Groß,Fotos\\G\\0.jpg,\r\n"}};
    // Three pictures of 16 MiB each give the 48 MiB; the last one is compared byte for byte after
    // the import.
    for (int i = 0; i < 3; ++i)
        entries << zipmaker::Entry{"Fotos/G/" + QByteArray::number(i) + ".jpg", noise};
    QVERIFY(writeFile(work.filePath(u"G.uebz"_s), zipmaker::archive(entries)));
    entries.clear();
    const Run r = run({u"--importieren"_s, u"G.uebz"_s, u"--daten"_s, work.filePath(u"d"_s)}, work.path());
    QCOMPARE(r.code, 0);
    QCOMPARE(readFile(work.filePath(u"d/Fotos/G/2.jpg"_s)), noise);
    // RUSAGE_CHILDREN covers only children that have ended and been waited for, so it is read
    // after the run has returned. Its ru_maxrss is the peak of the largest child, not a sum.
    rusage usage{};
    QCOMPARE(getrusage(RUSAGE_CHILDREN, &usage), 0);
    // Linux reports the peak in KiB, so 102400 becomes 100 MiB. The division rounds down.
    const long peakMiB = usage.ru_maxrss / 1024;
    qInfo("largest child: %ld MiB", peakMiB);
    QVERIFY2(peakMiB <= 120, qPrintable(QString::number(peakMiB)));
}

QTEST_GUILESS_MAIN(TestPackageCommandLine)
#include "tst_packagecli_core.moc"
