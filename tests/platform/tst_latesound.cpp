// The program's player and microphone come from its sound module, loaded when first asked for:
// the start maps no Qt Multimedia; the module, once found, plays; without it the program lives on
// silent, told once, with no microphone.
#include "platform/sound/latesound.h"
#include "platform/sound/mediabackend.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

bool mapped(const QByteArray& library)
{
    QFile maps(u"/proc/self/maps"_s);
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(library);
}

} // namespace

class TestLateSound : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void loadedOnlyWhenAskedFor();
    void withoutTheModuleSilentAndToldOnce();

private:
    QTemporaryDir m_dir;
};

void TestLateSound::initTestCase()
{
    QVERIFY(m_dir.isValid());
    mediabackend::choose();
}

// First: nothing else in this program may have loaded the module yet.
void TestLateSound::loadedOnlyWhenAskedFor()
{
    QVERIFY(!mapped("libQt6Multimedia"));
    // An empty folder first, as a portable copy looks beside itself before ../lib/namfindel.
    SoundModule module({m_dir.path(), QStringLiteral(NAMFINDEL_MODULE_DIR)});
    LateSound sound(module);
    LateAudioInput audio(module);
    sound.stop();
    QCOMPARE(audio.stop(), QByteArray());
    QVERIFY(!mapped("libnamfindel-sound.so"));
    QVERIFY(!mapped("libQt6Multimedia"));

    QObject window;
    QStringList reports;
    sound.playWave(m_dir.filePath(u"fehlt.wav"_s), window, [&reports](const QString& why) { reports << why; });
    QVERIFY(mapped("libnamfindel-sound.so"));
    QVERIFY(mapped("libQt6Multimedia"));
    QVERIFY2(module.why().isEmpty(), qPrintable(module.why()));
    // The module's own player looked at the file.
    QTRY_COMPARE(reports, QStringList{u"Die Datei fehlt."_s});
    audio.available(); // asks the system; either answer will do here
}

void TestLateSound::withoutTheModuleSilentAndToldOnce()
{
    SoundModule module({m_dir.path(), m_dir.filePath(u"../lib/namfindel"_s)});
    LateSound sound(module);
    LateAudioInput audio(module);
    QObject window;
    QStringList reports;
    int overs = 0;
    const auto report = [&reports](const QString& why) { reports << why; };
    const auto over = [&overs] { ++overs; };
    sound.playWave(m_dir.filePath(u"ton.wav"_s), window, report, over);
    QVERIFY(reports.isEmpty()); // from the event loop, as every sound report
    QTRY_COMPARE(overs, 1);
    QCOMPARE(reports, QStringList{u"Die Wiedergabe von Tönen ist auf diesem Rechner nicht eingerichtet."_s});
    QVERIFY(module.why().contains(u"libnamfindel-sound.so"_s));

    // Told once: the next sounds stay silent, and each still ends for the window that waits on it.
    sound.playMedia(m_dir.filePath(u"ton.mp3"_s), window, report, over);
    sound.playOwn(u":/sounds/richtig.wav"_s, window, over);
    QTRY_COMPARE(overs, 3);
    QCOMPARE(reports.size(), 1);

    QVERIFY(!audio.available());
    QString error;
    QVERIFY(!audio.start(&error));
    QCOMPARE(error, u"Die Aufnahme von Tönen ist auf diesem Rechner nicht eingerichtet."_s);
    QCOMPARE(audio.stop(), QByteArray());
}

QTEST_MAIN(TestLateSound)
#include "tst_latesound.moc"
