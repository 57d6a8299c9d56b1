// Tests of `./build.sh run FILE`: a relative FILE names a file in the folder the command is called
// from, although the script works in the repository folder.
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

class TestRunFile : public QObject
{
    Q_OBJECT
private slots:
    void fileIsTakenFromTheCallersFolder_data();
    void fileIsTakenFromTheCallersFolder();
};

void TestRunFile::fileIsTakenFromTheCallersFolder_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QStringList>("expected"); // "<here>" stands for the caller's folder
    QTest::newRow("no file") << QStringList{} << QStringList{};
    QTest::newRow("name with blanks") << QStringList{u"Klasse 3.ueb"_s} << QStringList{u"<here>/Klasse 3.ueb"_s};
    QTest::newRow("below the caller") << QStringList{u"Dateien/V.ueb"_s} << QStringList{u"<here>/Dateien/V.ueb"_s};
    QTest::newRow("above the caller") << QStringList{u"../V.ueb"_s} << QStringList{u"<here>/../V.ueb"_s};
    QTest::newRow("absolute stays") << QStringList{u"/srv/V.ueb"_s} << QStringList{u"/srv/V.ueb"_s};
    QTest::newRow("only the file is changed")
        << QStringList{u"V.ueb"_s, u"weiter"_s} << QStringList{u"<here>/V.ueb"_s, u"weiter"_s};
}

void TestRunFile::fileIsTakenFromTheCallersFolder()
{
    QFETCH(QStringList, args);
    QFETCH(QStringList, expected);
    QTemporaryDir caller;
    QVERIFY(caller.isValid());
    QProcess p;
    p.setWorkingDirectory(caller.path());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"NAMFINDEL_PRINT_RUN"_s, u"1"_s); // print the program's arguments instead of starting it
    p.setProcessEnvironment(env);
    p.start(u"bash"_s, QStringList{QStringLiteral(NAMFINDEL_SOURCE_DIR "/build.sh"), u"run"_s} + args);
    QVERIFY(p.waitForFinished(60000));
    QCOMPARE(p.exitCode(), 0);
    const QString out = QString::fromLocal8Bit(p.readAllStandardOutput());
    QStringList lines = out.split(u'\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    expected.replaceInStrings(u"<here>"_s, QDir(caller.path()).canonicalPath()); // as the shell sees it
    QCOMPARE(lines, expected);
}

QTEST_GUILESS_MAIN(TestRunFile)
#include "tst_runfile_core.moc"
