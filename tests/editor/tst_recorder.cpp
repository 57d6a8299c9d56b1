// Tests of "Aufnehmen" with a microphone that hears a prepared wave: press and press again, hold
// while speaking, the ten-second end, the silence cut, a name with "/", no input device, and the
// sound import's question for a file that is there.
#include "editor/namesound.h"
#include "editor/tform1.h"
#include "support/editorfixture.h"
#include "support/fakes.h"
#include "support/testsupport.h"
#include "ui/stringgrid.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QtEndian>

using namespace Qt::StringLiterals;

namespace {

// 8000 frames a second: `before` ms of silence, `loud` ms spoken, `after` ms of silence.
QByteArray heardWave(int before, int loud, int after)
{
    namesound::Pcm pcm{8000, 1, {}};
    const auto put = [&pcm](qint16 v, int ms) {
        for (int i = 0; i < ms * 8; ++i) {
            char b[2];
            qToLittleEndian<qint16>(i % 2 ? v : qint16(-v), b);
            pcm.samples.append(b, 2);
        }
    };
    put(40, before); // a room's hum, far below -40 dBFS
    put(10000, loud);
    put(40, after);
    return namesound::waveFile(pcm);
}

qint64 keptMilliseconds(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const auto pcm = namesound::readWave(f.readAll());
    return pcm ? pcm->milliseconds() : -2;
}

struct Recorder : EditorFixture
{
    explicit Recorder(bool device = true) : EditorFixture(u"Vögel"_s, {}, device)
    {
        // The microphone is asked for once the window is painted.
        QTRY_VERIFY(form.Button23->isEnabled() || form.Button23->text() == u"Kein Mikrofon"_s);
    }
    void name(const QString& n) { form.StringGrid1->setCell(1, form.entryIndex, n); }
    void click() { QTest::mouseClick(form.Button23, Qt::LeftButton); }
    QString sound() const { return form.StringGrid1->cell(3, form.entryIndex); }
};

} // namespace

class TestRecorder : public QObject
{
    Q_OBJECT
private slots:
    void pressStartsAndPressStops_data();
    void pressStartsAndPressStops();
    void holdRecordsWhileHeld();
    void endsAtTenSeconds_data();
    void endsAtTenSeconds();
    void silenceOnlyKeepsNothing();
    void noInputDevice();
    void needsANameAndATopic();
    void existingFileAsksFirst();
    void entryChangedWhileRecording();
};

void TestRecorder::pressStartsAndPressStops_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("stored");
    QTest::newRow("plain") << u"Amsel"_s << u"Sound\\Vögel\\Amsel.wav"_s;
    QTest::newRow("slash") << u"Kohl/Meise"_s << u"Sound\\Vögel\\Kohl_Meise.wav"_s;
    QTest::newRow("dots up") << u"../../x"_s << u"Sound\\Vögel\\.._.._x.wav"_s;
}

void TestRecorder::pressStartsAndPressStops()
{
    QFETCH(QString, name);
    QFETCH(QString, stored);
    Recorder r;
    r.name(name);
    r.click();
    QVERIFY(r.world.audio.recording);
    QCOMPARE(r.form.Button23->text(), u"Aufnahme beenden"_s);
    QVERIFY(r.form.Button23->fontMetrics().horizontalAdvance(r.form.Button23->text()) < r.form.Button23->width() - 12);
    QVERIFY(r.sound().isEmpty());
    r.form.Timer2->stop(); // had it still run, a release later must not count as held
    r.world.audio.heard = heardWave(900, 500, 1300);
    r.click();
    QVERIFY(!r.world.audio.recording);
    QCOMPARE(r.world.audio.stops, 1);
    QCOMPARE(r.form.Button23->text(), u"Aufnehmen"_s);
    QCOMPARE(r.sound(), stored);
    const QString local = r.world.path(QString(stored).replace(u'\\', u'/'));
    QCOMPARE(keptMilliseconds(local), qint64(100 + 500 + 100)); // the silence cut to 100 ms each side
    QVERIFY(r.form.BitBtn3->isVisible());
    QCOMPARE(r.world.sound.played, QStringList{local}); // heard once
    QVERIFY(!r.form.changesSaved);
    QVERIFY(r.world.dialogs.allMessages().isEmpty());
}

void TestRecorder::holdRecordsWhileHeld()
{
    Recorder r;
    r.name(u"Fink"_s);
    QTest::mousePress(r.form.Button23, Qt::LeftButton);
    QVERIFY(r.world.audio.recording);
    QVERIFY(r.form.Timer2->isActive());
    r.form.Timer2Timer(); // held past half a second
    r.world.audio.heard = heardWave(50, 300, 50);
    QTest::mouseRelease(r.form.Button23, Qt::LeftButton);
    QVERIFY(!r.world.audio.recording);
    QCOMPARE(r.sound(), u"Sound\\Vögel\\Fink.wav"_s);
    QCOMPARE(keptMilliseconds(r.world.path(u"Sound/Vögel/Fink.wav"_s)), qint64(50 + 300 + 50));

    // Let go before the half second: the recording goes on.
    r.form.StringGrid1->setCell(3, 1, QString());
    QTest::mousePress(r.form.Button23, Qt::LeftButton);
    QTest::mouseRelease(r.form.Button23, Qt::LeftButton);
    QVERIFY(!r.form.Timer2->isActive());
    QVERIFY(r.world.audio.recording);
    r.form.Timer2Timer(); // a late tick after the release changes nothing
    QVERIFY(r.world.audio.recording);
}

void TestRecorder::endsAtTenSeconds_data()
{
    QTest::addColumn<bool>("held");
    QTest::newRow("pressed once") << false;
    QTest::newRow("held all the time") << true;
}

void TestRecorder::endsAtTenSeconds()
{
    QFETCH(bool, held);
    Recorder r;
    r.name(u"Star"_s);
    if (held) {
        QTest::mousePress(r.form.Button23, Qt::LeftButton);
        r.form.Timer2Timer();
    } else {
        r.click();
    }
    QCOMPARE(r.form.Timer3->interval(), 10000);
    QVERIFY(r.form.Timer3->isActive());
    r.world.audio.heard = heardWave(0, 12500, 0); // the tick came late: more than ten seconds
    r.form.Timer3Timer();
    QVERIFY(!r.world.audio.recording);
    QCOMPARE(r.form.Button23->text(), u"Aufnehmen"_s);
    if (held) {
        // Still held: the wave is kept once the button is let go, and the release stops nothing more.
        QVERIFY(r.sound().isEmpty());
        QTest::mouseRelease(r.form.Button23, Qt::LeftButton);
        QCOMPARE(r.world.audio.stops, 1);
    }
    QCOMPARE(r.sound(), u"Sound\\Vögel\\Star.wav"_s);
    QCOMPARE(keptMilliseconds(r.world.path(u"Sound/Vögel/Star.wav"_s)), qint64(10000));
}

void TestRecorder::silenceOnlyKeepsNothing()
{
    Recorder r;
    r.name(u"Amsel"_s);
    r.click();
    r.world.audio.heard = heardWave(2000, 0, 0);
    r.click();
    QCOMPARE(r.world.dialogs.informations,
             QStringList{u"Es war nichts zu hören: die Aufnahme ist leer. Bitte näher am Mikrofon sprechen."_s});
    QVERIFY(r.sound().isEmpty());
    QVERIFY(r.world.sound.played.isEmpty());
    QVERIFY(!QFile::exists(r.world.path(u"Sound/Vögel/Amsel.wav"_s)));
}

void TestRecorder::noInputDevice()
{
    Recorder r(false);
    QVERIFY(r.form.Button23->isVisible());
    QCOMPARE(r.form.Button23->text(), u"Kein Mikrofon"_s);
    QVERIFY(r.form.Button23->fontMetrics().horizontalAdvance(r.form.Button23->text()) < r.form.Button23->width() - 12);
    QVERIFY(!r.form.Button23->isEnabled());
    QVERIFY(r.form.Button23->isVisible());
    r.name(u"Amsel"_s);
    r.click();
    QCOMPARE(r.world.audio.starts, 0);
}

void TestRecorder::needsANameAndATopic()
{
    Recorder r;
    // A box opened while the button is held would take its release: it waits for the release.
    QTest::mousePress(r.form.Button23, Qt::LeftButton); // entry 1 has no name yet
    QVERIFY(r.world.dialogs.informations.isEmpty());
    QTest::mouseRelease(r.form.Button23, Qt::LeftButton);
    QVERIFY(!r.form.Button23->isDown());
    QCOMPARE(r.world.dialogs.informations,
             QStringList{u"Bitte zuerst den Namen eintragen: nach ihm heißt die Aufnahme."_s});
    r.form.Edit3->clear();
    r.name(u"Amsel"_s);
    r.click();
    QCOMPARE(r.world.dialogs.informations.last(),
             u"Bitte zunächst ein Thema eintragen! Das Thema bestimmt den Namen des gleich automatisch erstellten "
             u"Soundordners."_s);
    QCOMPARE(r.world.audio.starts, 0);

    r.form.Edit3->setText(u"Vögel"_s);
    r.world.audio.refusal = u"Das Mikrofon ist belegt."_s;
    r.click();
    QCOMPARE(r.world.dialogs.errors, QStringList{u"Die Aufnahme ließ sich nicht beginnen. Das Mikrofon ist belegt."_s});
    QCOMPARE(r.form.Button23->text(), u"Aufnehmen"_s);
}

void TestRecorder::existingFileAsksFirst()
{
    Recorder r;
    r.name(u"Amsel"_s);
    QVERIFY(QDir().mkpath(r.world.path(u"Sound/Vögel"_s)));
    testsupport::writeBytes(r.world.path(u"Sound/Vögel/Amsel.wav"_s), "alt");
    r.click();
    r.world.audio.heard = heardWave(0, 200, 0);
    r.click(); // unscripted: No
    QCOMPARE(r.world.dialogs.questions,
             QStringList{u"Eine Datei mit diesem Namen gibt es im Projektordner schon! Soll ich sie wirklich "
                         u"überschreiben?"_s});
    QCOMPARE(r.world.dialogs.informations, QStringList{u"Bitte erst die zweite Datei umbenennen und dann laden!"_s});
    QVERIFY(r.sound().isEmpty());
    QFile f(r.world.path(u"Sound/Vögel/Amsel.wav"_s));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), "alt"_ba);
    QVERIFY(r.world.sound.played.isEmpty());
}

void TestRecorder::entryChangedWhileRecording()
{
    Recorder r;
    r.name(u"Amsel"_s);
    r.click();
    r.name(u"Drossel"_s); // retyped while the recording ran
    r.world.audio.heard = heardWave(0, 200, 0);
    r.click();
    QCOMPARE(r.world.dialogs.errors,
             QStringList{u"Nr. 1 „Amsel“: nicht übernommen, der Eintrag wurde inzwischen geändert."_s});
    QVERIFY(r.sound().isEmpty());
    QVERIFY(!QFile::exists(r.world.path(u"Sound/Vögel/Amsel.wav"_s)));
    QVERIFY(!QFile::exists(r.world.path(u"Sound/Vögel/Drossel.wav"_s)));
}

QTEST_MAIN(TestRecorder)
#include "tst_recorder.moc"
