// Tests of the program's own name sounds: the file name a name gives, the wave file read and
// written, and the silence cut at both ends.
#include "editor/namesound.h"

#include <QTest>
#include <QtEndian>

using namespace Qt::StringLiterals;
using namesound::Pcm;

namespace {

// Mono at 1000 Hz, so one frame is one millisecond: `silent` quiet frames around `loud` loud ones.
Pcm tone(int silentBefore, int loud, int silentAfter, qint16 quiet = 0, int rate = 1000)
{
    Pcm pcm{rate, 1, {}};
    const auto put = [&pcm](qint16 v) {
        char b[2];
        qToLittleEndian(v, b);
        pcm.samples.append(b, 2);
    };
    for (int i = 0; i < silentBefore; ++i)
        put(quiet);
    for (int i = 0; i < loud; ++i)
        put(i % 2 ? 12000 : -12000);
    for (int i = 0; i < silentAfter; ++i)
        put(quiet);
    return pcm;
}

} // namespace

class TestNameSound : public QObject
{
    Q_OBJECT
private slots:
    void fileName_data();
    void fileName();
    void waveRoundTrip();
    void foreignWavesAreRefused_data();
    void foreignWavesAreRefused();
    void trim_data();
    void trim();
    void cutAtTenSeconds();
};

void TestNameSound::fileName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("file");
    QTest::newRow("plain") << u"Amsel"_s << u"Amsel.wav"_s;
    QTest::newRow("umlaut and space") << u"Großer Buntspecht"_s << u"Großer Buntspecht.wav"_s;
    QTest::newRow("slash") << u"Kohl/Blaumeise"_s << u"Kohl_Blaumeise.wav"_s;
    QTest::newRow("every refused sign") << u"a/b\\c:d*e?f\"g<h>i|j"_s << u"a_b_c_d_e_f_g_h_i_j.wav"_s;
    QTest::newRow("dots up") << u"../.."_s << u".._.wav"_s;
    QTest::newRow("only dots") << u".."_s << QString();
    QTest::newRow("empty") << u"  "_s << QString();
    QTest::newRow("control character") << u"Am\tsel"_s << u"Am_sel.wav"_s;
}

void TestNameSound::fileName()
{
    QFETCH(QString, name);
    QFETCH(QString, file);
    QCOMPARE(namesound::fileNameFor(name), file);
}

void TestNameSound::waveRoundTrip()
{
    const Pcm pcm = tone(3, 5, 2, 7, 22050);
    const QByteArray file = namesound::waveFile(pcm);
    QCOMPARE(file.size(), 44 + 20);
    const auto back = namesound::readWave(file);
    QVERIFY(back);
    QCOMPARE(back->sampleRate, 22050);
    QCOMPARE(back->channels, 1);
    QCOMPARE(back->samples, pcm.samples);

    // A size left open, as a program writing into a pipe leaves it: the rest is the data.
    QByteArray open = file;
    qToLittleEndian<quint32>(0xFFFFFFFFu, open.data() + 40);
    QCOMPARE(namesound::readWave(open)->samples, pcm.samples);
}

void TestNameSound::foreignWavesAreRefused_data()
{
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("value");
    QTest::newRow("float format") << 20 << 3;
    QTest::newRow("8 bits") << 34 << 8;
    QTest::newRow("no channels") << 22 << 0;
}

void TestNameSound::foreignWavesAreRefused()
{
    QFETCH(int, offset);
    QFETCH(int, value);
    QByteArray file = namesound::waveFile(tone(0, 4, 0));
    qToLittleEndian<quint16>(quint16(value), file.data() + offset);
    QVERIFY(!namesound::readWave(file));
    QVERIFY(!namesound::readWave("RIFF1234WAVX"));
}

void TestNameSound::trim_data()
{
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("after");
    QTest::addColumn<qint16>("quiet");
    QTest::addColumn<int>("keptBefore");
    QTest::addColumn<int>("keptAfter");
    QTest::newRow("long silence both ends") << 700 << 900 << qint16(0) << 100 << 100;
    QTest::newRow("short silence kept whole") << 40 << 60 << qint16(0) << 40 << 60;
    // -40 dBFS is 328 of 32768: a hum just below is cut, one at it is kept.
    QTest::newRow("hum below the threshold") << 500 << 500 << qint16(320) << 100 << 100;
    QTest::newRow("hum at the threshold") << 500 << 500 << qint16(330) << 500 << 500;
}

void TestNameSound::trim()
{
    QFETCH(int, before);
    QFETCH(int, after);
    QFETCH(qint16, quiet);
    QFETCH(int, keptBefore);
    QFETCH(int, keptAfter);
    const Pcm t = namesound::trimmed(tone(before, 250, after, quiet));
    QCOMPARE(t.frames(), qint64(keptBefore + 250 + keptAfter));
    QCOMPARE(namesound::trimmed(t).frames(), t.frames()); // nothing more to cut
    // The loud part starts right after the kept silence.
    QCOMPARE(qAbs(qFromLittleEndian<qint16>(t.samples.constData() + 2 * keptBefore)), qint16(12000));

    QCOMPARE(namesound::trimmed(tone(300, 0, 0)).frames(), qint64(0)); // silence only
}

void TestNameSound::cutAtTenSeconds()
{
    const Pcm long_ = tone(0, 12500, 0);
    QCOMPARE(namesound::cut(long_, namesound::longestRecordingMs).milliseconds(), qint64(10000));
    QCOMPARE(namesound::cut(tone(0, 10, 0), namesound::longestRecordingMs).frames(), qint64(10));
}

QTEST_MAIN(TestNameSound)
#include "tst_namesound_core.moc"
