// The entry's own sounds: "Aussprache erzeugen", a German voice speaking every name still
// without a sound, one entry after the other, while the window stays usable.
#include "tform1.h"

#include "editor/namesound.h"
#include "editor/pictureimport.h"
#include "editor/pronunciation.h"

#include <QFileInfo>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

namespace {

QString entryLabel(int entry, const QString& name)
{
    return QStringLiteral("Nr. %1 „%2“").arg(entry).arg(name);
}

} // namespace

void TForm1::Button24Click()
{
    if (m_speaker && m_speaker->state() != QProcess::NotRunning)
        return;
    const QString topic = m_exercise->topic();
    if (!importTopicAccepted(topic, pictureimport::soundTopicMessage, QStringLiteral("Der Sound")))
        return;
    QList<int> entries;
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
    auto folder = std::make_shared<QTemporaryDir>();
    if (!folder->isValid()) {
        reportError(
            QStringLiteral("Für die Aussprache fehlt ein Ordner für Zwischendateien: %1").arg(folder->errorString()));
        return;
    }
    m_speakFolder = folder;
    m_speakTopic = topic;
    m_speakQueue = entries;
    m_speakTotal = int(entries.size());
    m_speakReport.clear();
    ProgressBar1->setRange(0, m_speakTotal);
    ProgressBar1->setValue(0);
    ProgressBar1->show();
    Button24->setEnabled(false);

    if (!m_speaker) {
        m_speaker = new QProcess(this);
        m_speaker->setProcessChannelMode(QProcess::ForwardedOutputChannel);
        // Both end one entry: a program that could not start reports no finish of its own.
        connect(m_speaker, &QProcess::finished, this, [this](int code, QProcess::ExitStatus status) {
            const int entry = m_speakQueue.first();
            const QString name = m_exercise->name(entry).trimmed();
            const QString made = m_speakFolder->filePath(QStringLiteral("%1.wav").arg(entry));
            QString error;
            if (status != QProcess::NormalExit || code != 0) {
                const QString said = QString::fromLocal8Bit(m_speaker->readAllStandardError()).trimmed();
                m_speakReport << entryLabel(entry, name) + QStringLiteral(": nicht erzeugt, die Stimme meldet: ") +
                                     (said.isEmpty() ? QStringLiteral("Fehler %1").arg(code) : said);
            } else if (!pronunciation::finish(made, &error)) {
                m_speakReport << entryLabel(entry, name) + QStringLiteral(": nicht erzeugt. ") + error;
            } else {
                m_speakReport << takeMadeSound(entry, made);
            }
            m_speakQueue.removeFirst();
            ProgressBar1->setValue(m_speakTotal - int(m_speakQueue.size()));
            speakNextEntry();
        });
        connect(m_speaker, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
            if (error != QProcess::FailedToStart)
                return;
            m_speakReport << entryLabel(m_speakQueue.first(), m_exercise->name(m_speakQueue.first()).trimmed()) +
                                 QStringLiteral(": nicht erzeugt, espeak-ng ließ sich nicht starten.");
            m_speakQueue.removeFirst();
            ProgressBar1->setValue(m_speakTotal - int(m_speakQueue.size()));
            // Not from inside the process's own signal.
            QTimer::singleShot(0, this, &TForm1::speakNextEntry);
        });
    }
    speakNextEntry();
}

void TForm1::speakNextEntry()
{
    while (!m_speakQueue.isEmpty()) {
        const int entry = m_speakQueue.first();
        const QString name = m_exercise->name(entry).trimmed();
        if (!namesound::fileNameFor(name).isEmpty()) {
            const QString made = m_speakFolder->filePath(QStringLiteral("%1.wav").arg(entry));
            m_speaker->start(pronunciation::program(), pronunciation::arguments(made));
            m_speaker->write(pronunciation::input(name));
            m_speaker->closeWriteChannel();
            return;
        }
        m_speakReport << entryLabel(entry, name) + QStringLiteral(": übersprungen, der Name ergibt keinen Dateinamen.");
        m_speakQueue.removeFirst();
        ProgressBar1->setValue(m_speakTotal - int(m_speakQueue.size()));
    }
    speakingFinished();
}

QString TForm1::takeMadeSound(int entry, const QString& madeFile)
{
    const QString name = m_exercise->name(entry).trimmed();
    const QString fileName = namesound::fileNameFor(name);
    const QString stored = pictureimport::storedPath(Folders::soundsFolder, m_speakTopic, fileName);
    const QString target = m_exercise->folders().resolve(stored);
    if (QFileInfo::exists(target) && !askYesNo(pictureimport::overwriteQuestion)) {
        inform(pictureimport::renameMessage);
        return entryLabel(entry, name) + QStringLiteral(": übersprungen, %1 gibt es schon.").arg(fileName);
    }
    QString error;
    if (!pictureimport::copyReplacing(madeFile, target, &error))
        return entryLabel(entry, name) + QStringLiteral(": nicht übernommen. ") + error;
    m_exercise->setSoundPath(entry, stored);
    return entryLabel(entry, name) + QStringLiteral(": ") + stored;
}

void TForm1::speakingFinished()
{
    ProgressBar1->hide();
    Button24->setEnabled(true);
    m_speakFolder.reset();
    BitBtn3->setVisible(!m_exercise->soundPath(entryIndex).isEmpty());
    inform(QStringLiteral("Aussprache erzeugt:\n\n") + m_speakReport.join(QLatin1Char('\n')));
}
