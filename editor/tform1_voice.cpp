// The entry's own sounds: "Aussprache erzeugen", a German voice speaking every name still
// without a sound, one entry after the other, while the window stays usable.
#include "tform1.h"

#include "editor/namesound.h"
#include "editor/pictureimport.h"
#include "editor/pronunciation.h"
#include "exercise/programfolder.h"
#include "exercise/wholefile.h"
#include "ui/entrysound.h"

#include <QFileInfo>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// Gives entries a sound in two ways: a speech process working through a queue of names, and a
// microphone recording for the current entry. Button24Click fills the queue, speakNextEntry starts
// the process for its head, and the process's signals remove that head and continue until
// speakingFinished reports. Button23's press and release, with Timer2 and Timer3, start and end a
// recording, which keepRecording trims and writes. Both ways end in takeMadeSound, which copies
// the file and sets the path. Topic, entry and name are remembered at the start, because the
// exercise can change meanwhile.
QString entryLabel(int entry, const QString& name)
{
    return QStringLiteral("Nr. %1 „%2“").arg(entry).arg(name);
}

} // namespace

void TForm1::Button24Click()
{
    // One process serves the whole queue, so a click while it runs is ignored. Before the first
    // run m_speaker is null.
    if (m_speaker && m_speaker->state() != QProcess::NotRunning)
        return;
    const QString topic = m_exercise->topic();
    if (!importTopicAccepted(topic, pictureimport::soundTopicMessage, QStringLiteral("Der Sound")))
        return;
    QList<int> entries;
    // Entries count from 1 up to and including maxEntries. A name of spaces only counts as none.
    for (int entry = 1; entry <= Exercise::maxEntries; ++entry) {
        if (!m_exercise->name(entry).trimmed().isEmpty() && m_exercise->soundPath(entry).isEmpty())
            entries << entry;
    }
    if (entries.isEmpty()) {
        inform(QStringLiteral("Jeder Eintrag mit einem Namen hat schon einen Sound."));
        return;
    }
    if (pronunciation::program().isEmpty()) {
        inform(QStringLiteral("Das Sprachprogramm espeak-ng ist nicht mehr da."));
        Button24->hide();
        return;
    }
    changesSaved = false;
    if (!makeFolderReporting(m_exercise->folders().soundsOf(topic)))
        return;
    // The folder and its files vanish with the last owner: here on an early return, otherwise when
    // speakingFinished resets m_speakFolder.
    auto folder = std::make_shared<QTemporaryDir>();
    if (!folder->isValid()) {
        reportError(
            QStringLiteral("Für die Aussprache fehlt ein Ordner für Zwischendateien: %1").arg(folder->errorString()));
        return;
    }
    m_speakFolder = folder;
    m_speakTopic = topic;
    m_speakQueue = entries;
    m_speakNames.clear();
    // The names as they are now; takeMadeSound compares them with the exercise later to notice a
    // retyped entry.
    for (int entry : entries)
        m_speakNames.insert(entry, m_exercise->name(entry).trimmed());
    m_speakTotal = int(entries.size());
    m_speakReport.clear();
    ProgressBar1->setRange(0, m_speakTotal);
    ProgressBar1->setValue(0);
    ProgressBar1->show();
    Button24->setEnabled(false);

    // Process, timer and connections are made once and reused. Connecting again on each click
    // would run the handlers several times for one entry.
    if (!m_speaker) {
        m_speaker = new QProcess(this);
        // Forwards only standard output; standard error stays readable for the report below.
        m_speaker->setProcessChannelMode(QProcess::ForwardedOutputChannel);
        // A voice that hangs must not hold up the other entries: a name is spoken in a second or two.
        m_speakWatch = new QTimer(this);
        m_speakWatch->setSingleShot(true);
        m_speakWatch->setInterval(30000);
        // The kill makes the process finish with a status other than NormalExit, so a hanging
        // entry is reported as an error and the next one follows.
        connect(m_speakWatch, &QTimer::timeout, m_speaker, &QProcess::kill);
        // Both end one entry: a program that could not start reports no finish of its own.
        connect(m_speaker, &QProcess::finished, this, [this](int code, QProcess::ExitStatus status) {
            m_speakWatch->stop();
            // The entry being spoken stays at the head of the queue until its end has been
            // handled.
            const int entry = m_speakQueue.first();
            const QString name = m_speakNames.value(entry);
            const QString made = m_speakFolder->filePath(QStringLiteral("%1.wav").arg(entry));
            QString error;
            if (status != QProcess::NormalExit || code != 0) {
                const QString said = QString::fromLocal8Bit(m_speaker->readAllStandardError()).trimmed();
                // What the process wrote to standard error is preferred; if it wrote nothing, exit
                // code 2 reads "Fehler 2".
                m_speakReport << entryLabel(entry, name) + QStringLiteral(": nicht erzeugt, die Stimme meldet: ") +
                                     (said.isEmpty() ? QStringLiteral("Fehler %1").arg(code) : said);
            } else if (!pronunciation::finish(made, &error)) {
                m_speakReport << entryLabel(entry, name) + QStringLiteral(": nicht erzeugt. ") + error;
            } else {
                QString line;
                // This may open a question and wait for its answer. Button24 stays disabled during
                // that time, so the queue cannot be filled anew.
                takeMadeSound(entry, m_speakTopic, m_speakNames.value(entry), made, &line);
                m_speakReport << line;
            }
            m_speakQueue.removeFirst();
            // Counts ended entries, failed ones included: with 5 in total and 3 left the bar
            // stands at 2.
            ProgressBar1->setValue(m_speakTotal - int(m_speakQueue.size()));
            speakNextEntry();
        });
        connect(m_speaker, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
            // A crash also brings the finished signal; handling it here as well would take two
            // entries off the queue for one failure.
            if (error != QProcess::FailedToStart)
                return;
            m_speakReport << entryLabel(m_speakQueue.first(), m_speakNames.value(m_speakQueue.first())) +
                                 QStringLiteral(": nicht erzeugt, espeak-ng ließ sich nicht starten.");
            m_speakQueue.removeFirst();
            ProgressBar1->setValue(m_speakTotal - int(m_speakQueue.size()));
            // Not from inside the process's own signal.
            QTimer::singleShot(0, this, &TForm1::speakNextEntry);
        });
    }
    speakNextEntry();
}

// Starts at most one process and returns; the finished or error handler calls it again. Names that
// give no file name are reported and passed over in the loop, and an empty queue leads to
// speakingFinished.
void TForm1::speakNextEntry()
{
    while (!m_speakQueue.isEmpty()) {
        const int entry = m_speakQueue.first();
        const QString name = m_speakNames.value(entry);
        if (!namesound::fileNameFor(name).isEmpty()) {
            // Named by the entry's number, and the finished handler builds the same path again to
            // find the file.
            const QString made = m_speakFolder->filePath(QStringLiteral("%1.wav").arg(entry));
            m_speaker->start(pronunciation::program(), pronunciation::arguments(made));
            m_speaker->write(pronunciation::input(name));
            // Ends the program's standard input, so it knows the name is complete. QProcess
            // buffers what is written before the process is up.
            m_speaker->closeWriteChannel();
            m_speakWatch->start();
            return;
        }
        m_speakReport << entryLabel(entry, name) + QStringLiteral(": übersprungen, der Name ergibt keinen Dateinamen.");
        m_speakQueue.removeFirst();
        ProgressBar1->setValue(m_speakTotal - int(m_speakQueue.size()));
    }
    speakingFinished();
}

// Sets `line` on every way out, for the report or a message. Refused means the user declined to
// overwrite; Failed covers a changed entry and a copy that did not work.
TForm1::MadeSound TForm1::takeMadeSound(int entry, const QString& topic, const QString& name, const QString& madeFile,
                                        QString* line)
{
    // Changed meanwhile (another exercise loaded, the name retyped): the sound is no longer its own.
    if (m_exercise->topic() != topic || m_exercise->name(entry).trimmed() != name) {
        *line = entryLabel(entry, name) + u": nicht übernommen, der Eintrag wurde inzwischen geändert."_s;
        return MadeSound::Failed;
    }
    const QString fileName = namesound::fileNameFor(name);
    const QString stored = pictureimport::storedPath(Folders::soundsFolder, topic, fileName);
    const QString target = m_exercise->folders().resolve(stored);
    // Two entries with the same name lead to the same file, so the second one raises this question
    // even within a single run.
    if (QFileInfo::exists(target) && !askYesNo(pictureimport::overwriteQuestion)) {
        inform(pictureimport::renameMessage);
        *line = entryLabel(entry, name) + QStringLiteral(": übersprungen, %1 gibt es schon.").arg(fileName);
        return MadeSound::Refused;
    }
    QString error;
    if (!pictureimport::copyReplacing(madeFile, target, &error)) {
        *line = entryLabel(entry, name) + QStringLiteral(": nicht übernommen. ") + error;
        return MadeSound::Failed;
    }
    // Set only after the copy succeeded, so a failure leaves the entry's earlier path in place.
    m_exercise->setSoundPath(entry, stored);
    *line = entryLabel(entry, name) + QStringLiteral(": ") + stored;
    return MadeSound::Taken;
}

// Also reached when every name was passed over and no process ran. The temporary folder can go
// now, since each taken sound has been copied out of it.
void TForm1::speakingFinished()
{
    ProgressBar1->hide();
    Button24->setEnabled(true);
    m_speakFolder.reset();
    BitBtn3->setVisible(!m_exercise->soundPath(entryIndex).isEmpty());
    inform(QStringLiteral("Aussprache erzeugt:\n\n") + m_speakReport.join(QLatin1Char('\n')));
}

// Derives the button from the microphone and m_recording, so it has to be called after m_recording
// changes.
void TForm1::showRecordingState()
{
    if (!m_services.audio.available()) {
        Button23->setText(QStringLiteral("Kein Mikrofon"));
        Button23->setToolTip(
            QStringLiteral("Zum Aufnehmen bitte ein Mikrofon anschließen und das Programm neu starten."));
        Button23->setEnabled(false);
        return;
    }
    Button23->setEnabled(true);
    Button23->setText(m_recording ? QStringLiteral("Aufnahme beenden") : QStringLiteral("Aufnehmen"));
    Button23->setToolTip(QStringLiteral("Den Namen dieses Eintrags aufnehmen: einmal drücken zum Beginnen, noch "
                                        "einmal zum Beenden, oder gedrückt halten, solange gesprochen wird."));
}

// Boxes wait for the release: a box opened while the button is held would take the release, and
// the button would stay pressed.
void TForm1::Button23MouseDown()
{
    if (m_recording) {
        m_stopAtRelease = true; // the second press of a toggled recording
        return;
    }
    const QString topic = m_exercise->topic();
    if (topic.isEmpty() || !programfolder::staysInside(topic)) {
        // Called for its message alone; the result is not needed, as no recording has begun.
        m_atRelease = [this, topic] { importTopicAccepted(topic, pictureimport::soundTopicMessage, u"Der Sound"_s); };
        return;
    }
    if (namesound::fileNameFor(m_exercise->name(entryIndex)).isEmpty()) {
        m_atRelease = [this] { inform(u"Bitte zuerst den Namen eintragen: nach ihm heißt die Aufnahme."_s); };
        return;
    }
    QString error;
    // The recording state is set only after a successful start, so after a failure the release
    // just shows the message.
    if (!m_services.audio.start(&error)) {
        m_atRelease = [this, error] { reportError(u"Die Aufnahme ließ sich nicht beginnen. %1"_s.arg(error)); };
        return;
    }
    m_services.sound.stop(); // the name is recorded, not the entry's old sound
    m_recording = true;
    m_heldRecording = false;
    m_stopAtRelease = false;
    // A recording begun with a short press goes on while the user may move to another entry; these
    // keep it with the one it was begun for.
    m_recordTopic = topic;
    m_recordEntry = entryIndex;
    m_recordName = m_exercise->name(entryIndex).trimmed();
    // Timer2 tells a held button from a short press, Timer3 limits the length.
    Timer2->start();
    Timer3->start();
    showRecordingState();
}

void TForm1::Button23MouseUp()
{
    // The stored call is taken out before it runs, so a box that processes events cannot start it
    // a second time.
    if (const auto box = std::exchange(m_atRelease, nullptr)) {
        box();
        return;
    }
    if (!m_recording)
        return;
    // Held: Timer2 has set m_heldRecording, and this release ends the recording. Short press:
    // neither flag is set and it goes on; the next press sets m_stopAtRelease, and its release
    // ends it.
    if (m_heldRecording || m_stopAtRelease)
        finishRecording();
    else
        Timer2->stop(); // a short press: the recording goes on until the next one
}

void TForm1::Timer2Timer()
{
    Timer2->stop();
    // The button must still be down, so a timeout that arrives after the release does not count as
    // holding.
    if (m_recording && Button23->isDown())
        m_heldRecording = true;
}

void TForm1::Timer3Timer()
{
    if (!m_recording)
        return;
    // Ten seconds: the microphone stops now; held, the rest waits for the release.
    const QByteArray heard = stopRecording();
    // m_recording is already false, so the coming release runs only this stored call. The sound is
    // captured by value and outlives this method.
    if (Button23->isDown())
        m_atRelease = [this, heard] { keepRecording(heard); };
    else
        keepRecording(heard);
}

// The timers stop first, so neither can fire for a recording that has ended. The flags are cleared
// before showRecordingState, which reads m_recording.
QByteArray TForm1::stopRecording()
{
    Timer2->stop();
    Timer3->stop();
    m_recording = false;
    m_heldRecording = false;
    m_stopAtRelease = false;
    const QByteArray heard = m_services.audio.stop();
    showRecordingState();
    return heard;
}

void TForm1::finishRecording()
{
    keepRecording(stopRecording());
}

void TForm1::keepRecording(const QByteArray& heard)
{
    const auto pcm = namesound::readWave(heard);
    // Cut to the longest length first, then trimmed. Data that cannot be read as a wave gives an
    // empty Pcm and so the same message as silence.
    const namesound::Pcm kept =
        pcm ? namesound::trimmed(namesound::cut(*pcm, namesound::longestRecordingMs)) : namesound::Pcm{};
    if (kept.samples.isEmpty()) {
        inform(QStringLiteral("Es war nichts zu hören: die Aufnahme ist leer. Bitte näher am Mikrofon sprechen."));
        return;
    }
    changesSaved = false;
    if (!makeFolderReporting(m_exercise->folders().soundsOf(m_recordTopic)))
        return;
    // Removed when this method returns, by which time takeMadeSound has copied the file.
    QTemporaryDir folder;
    QString error;
    const QString made = folder.filePath(QStringLiteral("aufnahme.wav"));
    if (!folder.isValid() || !wholefile::write(made, namesound::waveFile(kept), &error)) {
        reportError(QStringLiteral("Die Aufnahme ließ sich nicht speichern. %1").arg(error));
        return;
    }
    const int entry = m_recordEntry;
    QString line;
    switch (takeMadeSound(entry, m_recordTopic, m_recordName, made, &line)) {
    case MadeSound::Taken:
        // The button follows the entry now shown, while the sound played below is that of the
        // recorded entry; the two can differ.
        BitBtn3->setVisible(!m_exercise->soundPath(entryIndex).isEmpty());
        // Heard once, so the teacher knows what was kept.
        playStoredSound(m_services, *this, m_exercise->rootFor(m_exercise->soundPath(entry)),
                        m_exercise->soundPath(entry), reportHere());
        break;
    case MadeSound::Failed:
        reportError(line);
        break;
    // takeMadeSound has already told the user, so no further message is shown.
    case MadeSound::Refused:
        BitBtn3->setVisible(!m_exercise->soundPath(entryIndex).isEmpty());
        break;
    }
}
