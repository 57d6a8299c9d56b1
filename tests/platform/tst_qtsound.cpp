// Tests of the real sound layer with sounds that cannot be played: the program must live on and
// the window that played the sound must hear why. Playlists and stream descriptions under a sound's
// name never reach the media back end, which would follow them to other files and block.
#include "platform/sound/mediabackend.h"
#include "platform/sound/qtsound.h"
#include "tests/support/soundbytes.h"

#include <QAudioDevice>
#include <QDirIterator>
#include <QFile>
#include <QMediaDevices>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <sys/stat.h>
#include <thread>

using namespace Qt::StringLiterals;

using namespace soundbytes;

namespace {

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
    void endIsReportedOnce_data();
    void endIsReportedOnce();
    void playlistIsRefused_data();
    void playlistIsRefused();
    void encodedSoundReachesThePlayer_data();
    void encodedSoundReachesThePlayer();
    void ownSoundEndsOnce_data();
    void ownSoundEndsOnce();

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
    mediabackend::choose(); // as the program does before anything of Qt Multimedia is made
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
    QCOMPARE(reports.first(), u"Dieser Rechner hat keinen Tonausgang."_s);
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
    // The reason alone: the window names the sound in its own words.
    QVERIFY2(reasons.contains(reports.first()), qPrintable(reports.first()));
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

void TestQtSound::endIsReportedOnce_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("how"); // what ends it
    QTest::newRow("missing file") << u"fehlt.wav"_s << u"fails"_s;
    QTest::newRow("damaged file") << u"kaputt.wav"_s << u"fails"_s;
    QTest::newRow("stopped") << u"ton.wav"_s << u"stop"_s;
    QTest::newRow("replaced") << u"ton.wav"_s << u"replaced"_s;
    QTest::newRow("window gone") << u"ton.wav"_s << u"gone"_s;
}

// Whoever waits for a sound to end hears of it once, however it ends, and not after its window went.
void TestQtSound::endIsReportedOnce()
{
    QFETCH(QString, name);
    QFETCH(QString, how);
    QVERIFY(writeFile(m_dir.filePath(u"ton.wav"_s), wave(1, QByteArray(16000, '\0'))));
    QVERIFY(writeFile(m_dir.filePath(u"kaputt.wav"_s), "kein Ton"));
    QtSound sound;
    auto window = std::make_unique<QObject>();
    int overs = 0;
    sound.playWave(m_dir.filePath(name), *window, nullptr, [&overs] { ++overs; });
    QCOMPARE(overs, 0); // from the event loop, not inside the call
    if (how == u"stop")
        sound.stop();
    else if (how == u"replaced")
        sound.playMedia(m_dir.filePath(u"fehlt.mp3"_s), *window, nullptr);
    else if (how == u"gone")
        window.reset();
    if (how == u"gone") {
        QTest::qWait(300);
        QCOMPARE(overs, 0);
        return;
    }
    QTRY_COMPARE_WITH_TIMEOUT(overs, 1, 5000);
    sound.stop();
    QTest::qWait(200);
    QCOMPARE(overs, 1);
}

namespace {

// Ends the test program with a message when the user-interface thread is still inside a call
// after `seconds`: a back end that blocks would otherwise hang the test until it is killed.
class Watchdog
{
public:
    explicit Watchdog(const char* what, int seconds = 20)
        : m_thread([this, what, seconds] {
              std::unique_lock lock(m_mutex);
              if (!m_done.wait_for(lock, std::chrono::seconds(seconds), [this] { return m_disarmed; })) {
                  std::fprintf(stderr, "FAIL: the sound layer blocked on %s\n", what);
                  std::_Exit(1);
              }
          })
    {
    }
    ~Watchdog()
    {
        {
            std::lock_guard lock(m_mutex);
            m_disarmed = true;
        }
        m_done.notify_one();
        m_thread.join();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_disarmed = false;
    std::thread m_thread;
};

} // namespace

void TestQtSound::playlistIsRefused_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    // "fifo" and "seg.ts" beside the sound are named pipes nobody writes to.
    QTest::newRow("HLS playlist naming a pipe") << u"hls.wav"_s << hlsPlaylist("seg.ts");
    QTest::newRow("concat list naming a pipe") << u"concat.wav"_s << concatList("fifo");
    QTest::newRow("concat list naming standard input") << u"stdin.wav"_s << concatList("/dev/stdin");
    QTest::newRow("m3u naming standard input") << u"liste.wav"_s << "#EXTM3U\n#EXTINF:1,Ton\n/dev/stdin\n"_ba;
    QTest::newRow("m3u as media") << u"liste.mp3"_s << "#EXTM3U\n#EXTINF:1,Ton\nfifo\n"_ba;
    QTest::newRow("stream description") << u"sdp.wav"_s << streamDescription();
    QTest::newRow("playlist behind an ID3 tag") << u"tag.mp3"_s << id3Tag(20) + hlsPlaylist("seg.ts");
    QTest::newRow("manifest behind a wave mark") << u"dash.wav"_s << "RIFFAAAAWAVELISTAAAA" + dashManifest("fifo");
}

void TestQtSound::playlistIsRefused()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QTemporaryDir dir;
    for (const char* pipe : {"fifo", "seg.ts"})
        QVERIFY(mkfifo(QFile::encodeName(dir.filePath(QLatin1String(pipe))).constData(), 0600) == 0);
    const QString path = dir.filePath(name);
    QVERIFY(writeFile(path, bytes));

    QtSound sound;
    QObject window;
    QStringList reports;
    const auto report = [&reports](const QString& why) { reports << why; };
    {
        Watchdog watchdog(QTest::currentDataTag());
        if (name.endsWith(u".wav"_s))
            sound.playWave(path, window, report);
        else
            sound.playMedia(path, window, report);
        // Still answering: the report comes through the event loop.
        QTRY_COMPARE_WITH_TIMEOUT(reports.size(), 1, 5000);
    }
    QCOMPARE(reports.first(), u"Sie ist beschädigt oder keine Ton-Datei."_s);
}

// Sounds as encoders write them still reach the player: on a machine without sound output the
// only report is that one, never one about the file.
void TestQtSound::encodedSoundReachesThePlayer_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    const auto fixture = [](const char* file) {
        QFile f(QStringLiteral(NAMFINDEL_SOURCE_DIR "/tests/fixtures/sound/") + QLatin1String(file));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    QTest::newRow("wave") << u"ton.wav"_s << wave(1, QByteArray(16000, '\0'));
    QTest::newRow("mp3") << u"ton.mp3"_s << id3Tag(100, "TIT2") + mpegFrames(40);
    QTest::newRow("ogg") << u"ton.ogg"_s << fixture("ton.ogg");
    QTest::newRow("flac") << u"ton.flac"_s << fixture("ton.flac");
}

void TestQtSound::encodedSoundReachesThePlayer()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QVERIFY(!bytes.isEmpty());
    const QString path = m_dir.filePath(name);
    QVERIFY(writeFile(path, bytes));
    QtSound sound;
    QObject window;
    QStringList reports;
    const auto report = [&reports](const QString& why) { reports << why; };
    if (name.endsWith(u".wav"_s))
        sound.playWave(path, window, report);
    else
        sound.playMedia(path, window, report);
    if (QMediaDevices::defaultAudioOutput().isNull()) {
        QTRY_COMPARE_WITH_TIMEOUT(reports.size(), 1, 5000);
        QCOMPARE(reports.first(), u"Dieser Rechner hat keinen Tonausgang."_s);
    } else {
        QTest::qWait(1000);
        QVERIFY2(reports.isEmpty(), qPrintable(reports.join(u' ')));
    }
    sound.stop();
}

void TestQtSound::ownSoundEndsOnce_data()
{
    QTest::addColumn<QString>("how"); // what ends it
    QTest::newRow("played out") << u"out"_s;
    QTest::newRow("stopped") << u"stop"_s;
    QTest::newRow("replaced by a wave") << u"wave"_s;
    QTest::newRow("the other answer at once") << u"other"_s;
}

// The answer sounds from the resources: their end is reported once, however they end, and going
// from one to the other at once neither blocks nor reports twice.
void TestQtSound::ownSoundEndsOnce()
{
    QFETCH(QString, how);
    QVERIFY(writeFile(m_dir.filePath(u"ton.wav"_s), wave(1, QByteArray(16000, '\0'))));
    const Watchdog watchdog("the answer sounds");
    QtSound sound;
    QObject window;
    int overs = 0;
    int otherOvers = 0;
    sound.playOwn(u":/sounds/richtig.wav"_s, window, [&overs] { ++overs; });
    QCOMPARE(overs, 0); // from the event loop, not inside the call
    if (how == u"stop")
        sound.stop();
    else if (how == u"wave")
        sound.playWave(m_dir.filePath(u"ton.wav"_s), window, nullptr);
    else if (how == u"other")
        sound.playOwn(u":/sounds/falsch.wav"_s, window, [&otherOvers] { ++otherOvers; });
    QTRY_COMPARE_WITH_TIMEOUT(overs, 1, 5000);
    if (how == u"other")
        QTRY_COMPARE_WITH_TIMEOUT(otherOvers, 1, 5000);
    QTest::qWait(200);
    sound.stop();
    QTest::qWait(200);
    QCOMPARE(overs, 1);
    QCOMPARE(otherOvers, how == u"other" ? 1 : 0);
}

QTEST_MAIN(TestQtSound)
#include "tst_qtsound.moc"
