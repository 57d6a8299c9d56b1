// Tests of "Aussprache erzeugen" with a stand-in espeak-ng on the PATH: which entries are spoken
// and how, the waves kept (silence cut), the overwrite question, a failing voice, and the button
// hidden where the speech program is missing.
#include "editor/namesound.h"
#include "editor/tform1.h"
#include "support/editorfixture.h"
#include "support/fakes.h"
#include "support/testsupport.h"
#include "ui/stringgrid.h"

#include <QDir>
#include <QFile>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

using namespace Qt::StringLiterals;

namespace {

// Writes the prepared wave where it is asked to, and notes its arguments and the text it got; a
// text with "Fehler" in it fails as a voice would.
const QByteArray kStandIn = R"(#!/bin/sh
here=$(dirname "$0")
text=$(cat)
printf '%s|%s\n' "$*" "$text" >> "$here/calls.txt"
case "$text" in *Fehler*) echo "Stimme de fehlt" >&2; exit 1;; esac
out=""
while [ $# -gt 0 ]; do [ "$1" = "-w" ] && out="$2"; shift; done
cp "$here/tone.wav" "$out"
)";

// 1000 frames a second: 400 ms of silence, 200 ms spoken, 600 ms of silence.
QByteArray spokenWave()
{
    // 1000 frames a second in one channel: a frame is a millisecond, and frame counts can be read
    // as times.
    namesound::Pcm pcm{1000, 1, {}};
    for (int i = 0; i < 1200; ++i) {
        char b[2];
        // Wave samples are little-endian on every machine, so the order is set explicitly. Frames
        // 400 to 599 are loud, the others zero.
        qToLittleEndian<qint16>(i >= 400 && i < 600 ? 9000 : 0, b);
        // The length must be given: the silent samples are zero bytes, at which a C string would
        // end.
        pcm.samples.append(b, 2);
    }
    return namesound::waveFile(pcm);
}

// Swaps PATH for as long as it lives. Declare it before the Editor, as every test here does: the
// form is then built with the changed PATH and is gone before the old one comes back.
struct Voice
{
    QTemporaryDir bin;
    // Read while the members are initialised, hence before the constructor body changes the
    // variable.
    QByteArray oldPath = qgetenv("PATH");
    explicit Voice(bool installed = true)
    {
        if (installed) {
            const QString script = bin.filePath(u"espeak-ng"_s);
            testsupport::writeBytes(script, kStandIn);
            // Without the execute permission the script could not be started as a program.
            QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            testsupport::writeBytes(bin.filePath(u"tone.wav"_s), spokenWave());
            qputenv("PATH", QFile::encodeName(bin.path()) + ':' + oldPath);
        } else {
            // The old path is left out entirely; otherwise an espeak-ng installed on the machine
            // would be found.
            qputenv("PATH", QFile::encodeName(bin.path())); // nothing there
        }
    }
    ~Voice() { qputenv("PATH", oldPath); }
    // One line for each run of the script: its arguments, a bar, the text from its input. The list
    // is empty if the script never ran, as it creates the file on its first call.
    QStringList calls() const
    {
        QFile f(bin.filePath(u"calls.txt"_s));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }
};

struct Editor : EditorFixture
{
    Editor() : EditorFixture(u"Vögel"_s) {}
    // The first name goes to row 1, so list index i is the entry number less one.
    void names(const QStringList& names)
    {
        for (int i = 0; i < names.size(); ++i)
            form.StringGrid1->setCell(1, i + 1, names.at(i));
    }
    QString sound(int row) const { return form.StringGrid1->cell(3, row); }
    // Clicks the button and waits for the report at the end.
    QString generate()
    {
        // Counted before the click, so a message from an earlier run isn't taken for the new
        // report.
        const qsizetype before = world.dialogs.informations.size();
        QTest::mouseClick(form.Button24, Qt::LeftButton);
        // Keeps events running for up to 20 seconds while the voice works. After that the returned
        // text matches no expected report and the comparison fails.
        if (!QTest::qWaitFor([&] { return world.dialogs.informations.size() > before; }, 20000))
            return u"(no report)"_s;
        // The last message is taken because a refused overwrite puts another information ahead of
        // the report.
        return world.dialogs.informations.last();
    }
};

} // namespace

// Runs the whole way from the button through a real child process to the wave file and the grid;
// only the voice itself is replaced.
class TestPronunciation : public QObject
{
    Q_OBJECT
private slots:
    void speaksEveryEntryWithoutASound();
    void failingVoiceIsReportedForItsEntry();
    void existingFileAsksFirst_data();
    void existingFileAsksFirst();
    void hiddenWithoutTheSpeechProgram();
    void nothingToSpeak();
};

// Five entries, three of them to be spoken: number 3 has a sound already and number 4 has no name.
// The numbers in the report stay those of the entries.
void TestPronunciation::speaksEveryEntryWithoutASound()
{
    Voice voice;
    Editor e;
    QVERIFY(e.form.Button24->isVisible());
    e.names({u"Amsel"_s, u"Kohl/Meise"_s, u"Fink"_s, u""_s, u"Großer Buntspecht"_s});
    e.form.StringGrid1->setCell(3, 3, u"Sound\\Vögel\\fink.mp3"_s);

    // The slash in "Kohl/Meise" becomes an underscore in the file name, where it would separate
    // folders; the voice still gets the name unchanged, as checked below.
    QCOMPARE(e.generate(), u"Aussprache erzeugt:\n\n"
                           u"Nr. 1 „Amsel“: Sound\\Vögel\\Amsel.wav\n"
                           u"Nr. 2 „Kohl/Meise“: Sound\\Vögel\\Kohl_Meise.wav\n"
                           u"Nr. 5 „Großer Buntspecht“: Sound\\Vögel\\Großer Buntspecht.wav"_s);
    const QStringList calls = voice.calls();
    QCOMPARE(calls.size(), 3);
    // Only the start and the end are compared, because the path of the output file between them is
    // not fixed. The name is passed through standard input, not as an argument.
    QVERIFY2(calls.at(0).startsWith(u"-v de -w "_s) && calls.at(0).endsWith(u" --stdin|Amsel"_s),
             qPrintable(calls.at(0)));
    QVERIFY(calls.at(1).endsWith(u"|Kohl/Meise"_s));
    QVERIFY(calls.at(2).endsWith(u"|Großer Buntspecht"_s));

    QCOMPARE(e.sound(1), u"Sound\\Vögel\\Amsel.wav"_s);
    QCOMPARE(e.sound(2), u"Sound\\Vögel\\Kohl_Meise.wav"_s);
    QCOMPARE(e.sound(3), u"Sound\\Vögel\\fink.mp3"_s); // had one
    QVERIFY(e.sound(4).isEmpty());                     // no name
    // The silence cut to 100 ms on each side of the 200 ms spoken.
    QFile kept(e.world.path(u"Sound/Vögel/Kohl_Meise.wav"_s));
    QVERIFY(kept.open(QIODevice::ReadOnly));
    const auto wave = namesound::readWave(kept.readAll());
    QVERIFY(wave);
    // 100 + 200 + 100 of the 1200 frames are left at 1000 frames a second.
    QCOMPARE(wave->frames(), qint64(400));
    // The new sound paths in the grid count as unsaved changes.
    QVERIFY(!e.form.changesSaved);
    // After the run the bar must be hidden again and the button usable for another one.
    QVERIFY(e.form.ProgressBar1->isHidden());
    QVERIFY(e.form.Button24->isEnabled());
    QVERIFY(e.form.BitBtn3->isVisible()); // entry 1, shown, has its sound now
}

void TestPronunciation::failingVoiceIsReportedForItsEntry()
{
    Voice voice;
    Editor e;
    e.names({u"Fehlerhaft"_s, u"Star"_s});
    QCOMPARE(e.generate(), u"Aussprache erzeugt:\n\n"
                           u"Nr. 1 „Fehlerhaft“: nicht erzeugt, die Stimme meldet: Stimme de fehlt\n"
                           u"Nr. 2 „Star“: Sound\\Vögel\\Star.wav"_s);
    // A failure leaves neither a path in the grid nor a file in the sound folder.
    QVERIFY(e.sound(1).isEmpty());
    QVERIFY(!QFile::exists(e.world.path(u"Sound/Vögel/Fehlerhaft.wav"_s)));
}

void TestPronunciation::existingFileAsksFirst_data()
{
    QTest::addColumn<bool>("yes");
    QTest::newRow("yes replaces it") << true;
    QTest::newRow("no keeps it") << false;
}

// The same name already has a file in the sound folder but no path in the grid, so the entry is
// due and its target is taken.
void TestPronunciation::existingFileAsksFirst()
{
    QFETCH(bool, yes);
    Voice voice;
    Editor e;
    e.names({u"Amsel"_s});
    QVERIFY(QDir().mkpath(e.world.path(u"Sound/Vögel"_s)));
    // These three bytes are no wave, so a readable wave afterwards proves that the file was
    // replaced.
    testsupport::writeBytes(e.world.path(u"Sound/Vögel/Amsel.wav"_s), "alt");
    // Queued before the click, since the question is asked during the run.
    e.world.dialogs.answers.enqueue(yes);
    const QString report = e.generate();
    QCOMPARE(e.world.dialogs.questions,
             QStringList{u"Eine Datei mit diesem Namen gibt es im Projektordner schon! Soll ich sie wirklich "
                         u"überschreiben?"_s});
    QFile f(e.world.path(u"Sound/Vögel/Amsel.wav"_s));
    QVERIFY(f.open(QIODevice::ReadOnly));
    if (yes) {
        QCOMPARE(e.sound(1), u"Sound\\Vögel\\Amsel.wav"_s);
        QVERIFY(namesound::readWave(f.readAll()));
    } else {
        // After a no the entry stays without a sound; it is not linked to the file found there.
        QVERIFY(e.sound(1).isEmpty());
        QCOMPARE(f.readAll(), "alt"_ba);
        QVERIFY(e.world.dialogs.informations.contains(u"Bitte erst die zweite Datei umbenennen und dann laden!"_s));
        QCOMPARE(report, u"Aussprache erzeugt:\n\nNr. 1 „Amsel“: übersprungen, Amsel.wav gibt es schon."_s);
    }
}

// The button depends on the speech program being found, so the empty PATH must be in place before
// the form is built.
void TestPronunciation::hiddenWithoutTheSpeechProgram()
{
    Voice missing(false);
    Editor e;
    QVERIFY(e.form.Button24->isHidden());
    QVERIFY(e.form.ProgressBar1->isHidden());
}

void TestPronunciation::nothingToSpeak()
{
    Voice voice;
    Editor e;
    e.names({u"Amsel"_s});
    // The test writes no such file: a filled cell alone makes the entry count as having a sound.
    e.form.StringGrid1->setCell(3, 1, u"Sound\\Vögel\\amsel.wav"_s);
    QCOMPARE(e.generate(), u"Jeder Eintrag mit einem Namen hat schon einen Sound."_s);
    QVERIFY(voice.calls().isEmpty());

    // With the sound removed the entry would be due again; now the missing topic stops the run,
    // because it names the folder to write to.
    e.form.Edit3->clear();
    e.form.StringGrid1->setCell(3, 1, QString());
    QCOMPARE(e.generate(), u"Bitte zunächst ein Thema eintragen! Das Thema bestimmt den Namen des gleich automatisch "
                           u"erstellten Soundordners."_s);
    QVERIFY(voice.calls().isEmpty());
}

// The form consists of widgets, so a full QApplication is needed here.
QTEST_MAIN(TestPronunciation)
#include "tst_pronunciation.moc"
