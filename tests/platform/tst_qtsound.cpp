// Tests of the real sound layer with sounds that cannot be played: the program must live on and
// the window that played the sound must hear why.
#include "platform/sound/qtsound.h"

#include <QAudioDevice>
#include <QDirIterator>
#include <QFile>
#include <QMediaDevices>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

QByteArray le16(quint16 v)
{
    const char bytes[2] = {char(v & 0xFF), char(v >> 8)};
    return QByteArray(bytes, 2);
}

QByteArray le32(quint32 v)
{
    return le16(quint16(v & 0xFFFF)) + le16(quint16(v >> 16));
}

// A wave file of the given format tag: 1 is plain PCM, anything unknown is a codec nobody has.
QByteArray wave(quint16 formatTag, const QByteArray& data)
{
    const quint16 channels = 1, bits = 16;
    const quint32 rate = 8000;
    QByteArray fmt = le16(formatTag) + le16(channels) + le32(rate) + le32(rate * channels * bits / 8) +
                     le16(channels * bits / 8) + le16(bits);
    QByteArray body = "WAVE"
                      "fmt " +
                      le32(quint32(fmt.size())) + fmt + "data" + le32(quint32(data.size())) + data;
    return "RIFF" + le32(quint32(body.size())) + body;
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

} // namespace

class TestQtSound : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void mediaPlayerCanBeMade();
    void unplayableSoundIsReported_data();
    void unplayableSoundIsReported();
    void plainWaveWithoutOutput();
    void reportNeedsItsWindow();

private:
    QTemporaryDir m_home; // the back end must write nothing here
    QTemporaryDir m_runtime;
    QTemporaryDir m_dir;
};

void TestQtSound::initTestCase()
{
    QVERIFY(m_home.isValid() && m_dir.isValid());
    qputenv("HOME", QFile::encodeName(m_home.path()));
    // A desktop session has a runtime folder, where the sound server's client keeps its files.
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime.path()));
    qunsetenv("XDG_CACHE_HOME");
    qunsetenv("XDG_CONFIG_HOME");
    qunsetenv("QT_MEDIA_BACKEND");
    QtSound::chooseMediaBackend(); // as the program does before anything of Qt Multimedia is made
}

void TestQtSound::cleanupTestCase()
{
    QStringList written;
    QDirIterator it(m_home.path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        written << it.next();
    QVERIFY2(written.isEmpty(), qPrintable(written.join(u", "_s)));
}

void TestQtSound::mediaPlayerCanBeMade()
{
    QCOMPARE(qgetenv("QT_MEDIA_BACKEND"), "ffmpeg");
    QVERIFY(QtSound::mediaPlayerAvailable());
}

void TestQtSound::unplayableSoundIsReported_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("wave");           // played as a wave or as other media
    QTest::addColumn<QStringList>("reasons"); // any of them; how the decoder names a fault may vary
    const QByteArray script = "#!/bin/sh\necho angegriffen > /tmp/namfindel-angriff\n";
    const QByteArray noise(4000, '\x5A');
    const QStringList missing{u"Die Datei fehlt."_s};
    const QStringList undecodable{u"Sie ist beschädigt oder keine Ton-Datei."_s,
                                  u"Das Programm kennt ihr Tonformat nicht."_s};
    QTest::newRow("missing wave") << u"fehlt.wav"_s << QByteArray() << true << missing;
    QTest::newRow("drive-letter path") << u"C:\\Ton\\x.wav"_s << QByteArray() << true << missing;
    QTest::newRow("named pipe") << u"pipe.wav"_s << "fifo"_ba << true
                                << QStringList{u"Das ist keine gewöhnliche Datei."_s};
    QTest::newRow("script named .wav") << u"skript.wav"_s << script << true << undecodable;
    QTest::newRow("unknown codec in a wave") << u"codec.wav"_s << wave(0x7777, noise) << true << undecodable;
    QTest::newRow("empty file") << u"leer.wav"_s << ""_ba << true << undecodable;
    QTest::newRow("script as media") << u"skript.mp3"_s << script << false << undecodable;
    QTest::newRow("missing media") << u"fehlt.mp3"_s << QByteArray() << false << missing;
}

void TestQtSound::plainWaveWithoutOutput()
{
    if (!QMediaDevices::defaultAudioOutput().isNull())
        QSKIP("This machine has a sound output.");
    const QString path = m_dir.filePath(u"ton.wav"_s);
    QVERIFY(writeFile(path, wave(1, QByteArray(16000, '\0'))));
    QtSound sound;
    QObject window;
    QStringList reports;
    sound.playWave(path, window, [&reports](const QString& why) { reports << why; });
    QTRY_COMPARE_WITH_TIMEOUT(reports.size(), 1, 5000);
    QCOMPARE(reports.first(),
             u"Der Ton „"_s + path + u"“ kann nicht abgespielt werden: Dieser Rechner hat keinen Tonausgang."_s);
    // Told once: the next sounds stay silent instead of a box at every reveal.
    sound.playWave(path, window, [&reports](const QString& why) { reports << why; });
    sound.playMedia(path, window, [&reports](const QString& why) { reports << why; });
    QTest::qWait(300);
    QCOMPARE(reports.size(), 1);
}

void TestQtSound::unplayableSoundIsReported()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, wave);
    QFETCH(QStringList, reasons);
    const QString path = m_dir.filePath(name);
    if (bytes == "fifo")
        QVERIFY(mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
    else if (!bytes.isNull())
        QVERIFY(writeFile(path, bytes));

    QtSound sound;
    QObject window;
    QStringList reports;
    const auto report = [&reports](const QString& why) { reports << why; };
    if (wave)
        sound.playWave(path, window, report);
    else
        sound.playMedia(path, window, report);
    // The report comes when the player has looked at the file: a few event-loop turns.
    QTRY_COMPARE_WITH_TIMEOUT(reports.size(), 1, 5000);
    const QString start = u"Der Ton „"_s + path + u"“ kann nicht abgespielt werden: "_s;
    QVERIFY2(reports.first().startsWith(start), qPrintable(reports.first()));
    QVERIFY2(reasons.contains(reports.first().mid(start.size())), qPrintable(reports.first()));
    QVERIFY(!QFile::exists(u"/tmp/namfindel-angriff"_s));

    // Reported once; the layer plays on afterwards.
    QCoreApplication::processEvents();
    QCOMPARE(reports.size(), 1);
    sound.playWave(m_dir.filePath(u"noch-einer.wav"_s), window, report);
    QTRY_COMPARE_WITH_TIMEOUT(reports.size(), 2, 5000);
}

// The report comes from the event loop, and not at all once its window is gone.
void TestQtSound::reportNeedsItsWindow()
{
    QtSound sound;
    QStringList reports;
    auto window = std::make_unique<QObject>();
    sound.playWave(m_dir.filePath(u"fehlt.wav"_s), *window, [&reports](const QString& why) { reports << why; });
    QVERIFY(reports.isEmpty());
    window.reset();
    QCoreApplication::processEvents();
    QVERIFY(reports.isEmpty());
}

QTEST_MAIN(TestQtSound)
#include "tst_qtsound.moc"
