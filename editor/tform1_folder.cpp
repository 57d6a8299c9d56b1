// The main window's whole-exercise actions: "Neue Übung" and "Ordner laden" (also by dropping
// picture files onto the table), with the preview and the copies on worker threads.
#include "tform1.h"

#include "editor/folderimportrun.h"
#include "editor/folderpreview.h"
#include "editor/pictureimport.h"
#include "ui/stringgrid.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QStandardPaths>
#include <QTimer>

namespace {

// Starts a new exercise and imports many pictures at once as entries. A chosen folder and files
// dropped on the table both become a list of candidates shown in a preview. Taking them from the
// preview plans the jobs and starts a run, whose signals fill the table row by row and finally
// bring a summary. The planned jobs, the next free row, the count and the problems are kept in
// members between these signals, and each run sets them anew before it starts.
QStringList localFilesOf(const QMimeData* data)
{
    QStringList files;
    if (!data || !data->hasUrls())
        return files;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile())
            files << url.toLocalFile();
    return files;
}

// Gives one line per file, such as "a.txt – reason", without a trailing line break; an empty list
// gives an empty text.
QString skippedLines(const QList<folderimport::Skipped>& skipped)
{
    QStringList lines;
    for (const folderimport::Skipped& s : skipped)
        lines << QStringLiteral("%1 – %2").arg(s.file, s.reason);
    return lines.join(QLatin1Char('\n'));
}

} // namespace

bool TForm1::settledBeforeReplacing()
{
    // Unsaved work is offered for saving first; a save that does not happen, or a box closed
    // without an answer, keeps the table as it is.
    if (changesSaved)
        return true;
    const Answer answer = ask(QStringLiteral("Änderungen speichern?"));
    // Answering No counts as settled too: the caller may then replace the table without saving.
    return !(answer == Answer::Cancelled || (answer == Answer::Yes && saveExercise() != SaveResult::Saved));
}

void TForm1::Button17Click()
{
    if (!settledBeforeReplacing())
        return;
    m_exercise->clear();
    setDesignedColumnWidths();
    changesSaved = true;
    // Lives until the method returns, so it spans the field changes and the button handlers called
    // below.
    const PictureReportBatch once(*this);
    entryIndex = 1;
    Edit3->setText(QString());
    Edit1->setText(namePlaceholder);
    Edit2->setText(QStringLiteral("1"));
    Button11->click();
    BitBtn3->hide();
    // As after a load: entry 1 shown, the topic editable.
    BitBtn2Click();
    BitBtn1Click();
    Edit3->setFocus();
}

// The topic is checked before the dialog opens, because the pictures are to be stored under it:
// nobody chooses a folder in vain.
void TForm1::Button18Click()
{
    const QString topic = m_exercise->topic();
    if (!importTopicAccepted(topic, pictureimport::photoTopicMessage, QStringLiteral("Die Bilder")))
        return;
    FileDialogOptions options;
    options.title = QStringLiteral("Ordner mit Bildern wählen");
    options.folder = true;
    options.initialFolder = importFolder(m_lastPictureChoice, QStandardPaths::PicturesLocation);
    const QString chosen = m_services.dialogs.openFile(*this, options);
    if (chosen.isEmpty())
        return;
    // importFolder cuts the last part off the remembered path, since it is otherwise a file. With
    // "." added, "D:/Fotos/." leads back to "D:/Fotos"; the bare folder would lead to "D:/".
    m_lastPictureChoice = QDir(chosen).filePath(QStringLiteral("."));
    const folderimport::Content content = folderimport::readFolder(chosen);
    if (content.candidates.isEmpty()) {
        QString text =
            QStringLiteral("Im Ordner „%1“ gibt es kein Bild zum Übernehmen.").arg(QDir::toNativeSeparators(chosen));
        if (!content.skipped.isEmpty())
            text += QStringLiteral("\n\nNicht übernommen:\n") + skippedLines(content.skipped);
        inform(text);
        return;
    }
    openFolderPreview(content);
}

void TForm1::filesDropped(const QStringList& localFiles)
{
    const QString topic = m_exercise->topic();
    if (!importTopicAccepted(topic, pictureimport::photoTopicMessage, QStringLiteral("Die Bilder")))
        return;
    const folderimport::Content content = folderimport::readFiles(localFiles);
    if (content.candidates.isEmpty()) {
        inform(QStringLiteral("Unter den gezogenen Dateien ist kein Bild zum Übernehmen.\n\nNicht übernommen:\n") +
               skippedLines(content.skipped));
        return;
    }
    openFolderPreview(content);
}

// Returns true only for a drag or drop accepted here, one with at least one local file; for other
// events it returns false and leaves them untouched.
bool TForm1::tableDropEvent(QEvent* event)
{
    if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
        // One cast serves both types, as QDragEnterEvent derives from QDragMoveEvent.
        auto* drag = static_cast<QDragMoveEvent*>(event);
        if (localFilesOf(drag->mimeData()).isEmpty())
            return false;
        drag->acceptProposedAction();
        return true;
    }
    if (event->type() == QEvent::Drop) {
        auto* drop = static_cast<QDropEvent*>(event);
        // The paths are copied out now and captured by value below: the event and its mime data no
        // longer exist when the timer fires.
        const QStringList files = localFilesOf(drop->mimeData());
        if (files.isEmpty())
            return false;
        drop->acceptProposedAction();
        // After the drop has ended: the boxes that follow must not run inside the drag.
        QTimer::singleShot(0, this, [this, files] { filesDropped(files); });
        return true;
    }
    return false;
}

void TForm1::openFolderPreview(const folderimport::Content& content)
{
    // Checked before the preview is built, so a full table gets a message instead of a selection
    // that could not be stored.
    const int places = folderimport::placesLeft(*m_exercise);
    if (places <= 0) {
        inform(QStringLiteral("Die Übung hat schon %1 Einträge, für weitere ist kein Platz. Bitte eine neue Übung "
                              "beginnen.")
                   .arg(Exercise::maxEntries));
        return;
    }
    const QString topic = m_exercise->topic();
    auto* preview = new FolderPreview(this, topic, content, places,
                                      folderimport::clashCount(content.candidates, m_exercise->folders(), topic));
    // The preview deletes itself on closing, which can happen before a run reports its end; the
    // later steps therefore test m_preview first.
    preview->setAttribute(Qt::WA_DeleteOnClose);
    m_preview = preview;
    connect(preview, &FolderPreview::takeRequested, this, &TForm1::takeFromPreview);
    // Connected before a run exists, so m_run is looked up when the signal comes. Without a run
    // there is nothing to cancel here.
    connect(preview, &FolderPreview::cancelRequested, this, [this] {
        if (m_run)
            m_run->cancel();
    });
    preview->show();
    preview->raise();
    preview->activateWindow();
}

void TForm1::takeFromPreview()
{
    // While a run exists, a second request is ignored; it would overwrite the job list that the
    // running one still refers to by index.
    if (!m_preview || m_run)
        return;
    const QString topic = m_exercise->topic();
    changesSaved = false;
    const QList<folderimport::Candidate> chosen = m_preview->chosen();
    // The topic's sound folder is made only if at least one chosen picture brings a sound.
    bool anySound = false;
    for (const folderimport::Candidate& c : chosen)
        anySound = anySound || !c.sound.isEmpty();
    if (!makeFolderReporting(m_exercise->folders().picturesOf(topic)) ||
        (anySound && !makeFolderReporting(m_exercise->folders().soundsOf(topic))))
        return;
    // Kept as a member because folderEntryDone gets only an index and looks up name and stored
    // paths here. The list must stay unchanged until the run has finished.
    m_runJobs = folderimport::plan(chosen, m_exercise->folders(), topic, m_preview->clashChoice());
    // Both start at the same row: the first stays for the summary, the next moves on with each
    // entry taken.
    m_firstImportRow = m_nextImportRow = folderimport::firstFreeRow(*m_exercise);
    m_importedCount = 0;
    m_importProblems.clear();
    auto* run = new FolderImportRun(m_runJobs, 0, this);
    m_run = run;
    // All connections are made before start(), so no report of the run can be missed.
    connect(run, &FolderImportRun::entryDone, this, &TForm1::folderEntryDone);
    connect(run, &FolderImportRun::progress, m_preview.data(), &FolderPreview::setProgress);
    connect(run, &FolderImportRun::finished, this, &TForm1::folderImportFinished);
    m_preview->setRunning(int(m_runJobs.size()));
    run->start();
}

void TForm1::folderEntryDone(int index, const folderimport::Outcome& outcome)
{
    // Noted before the test below, so a problem reaches the summary whether or not its entry was
    // taken.
    if (!outcome.problem.isEmpty())
        m_importProblems << outcome.problem;
    if (!outcome.taken || m_nextImportRow > Exercise::maxEntries)
        return;
    const folderimport::Job& job = m_runJobs.at(index);
    // The row advances only for entries taken, so failures leave no gaps. With row 5 free first
    // and the second of three jobs failing, the other two get rows 5 and 6. The index picks the
    // job, never the row.
    const int row = m_nextImportRow++;
    m_exercise->setNumber(row);
    m_exercise->setName(row, job.name);
    m_exercise->setPicturePath(row, job.pictureStored);
    // The outcome decides, not the plan: a planned sound that did not arrive leaves no path in the
    // table.
    if (outcome.hasSound)
        m_exercise->setSoundPath(row, job.soundStored);
    ++m_importedCount;
}

void TForm1::folderImportFinished(bool cancelled)
{
    const int planned = int(m_runJobs.size());
    // Deleted later, not at once: this method is called by a signal of the run itself, which must
    // outlive its own emission.
    if (m_run)
        m_run->deleteLater();
    if (m_preview)
        m_preview->closeAfterRun();
    refreshShownEntry();
    // The last number follows from the first and the count, as the rows have no gaps: 3 entries
    // from row 5 on end at 5 + 3 - 1 = 7.
    QString text;
    if (m_importedCount == 0)
        text = QStringLiteral("Kein Eintrag wurde übernommen.");
    else if (m_importedCount == 1)
        text = QStringLiteral("1 Eintrag wurde übernommen (Nr. %1).").arg(m_firstImportRow);
    else
        text = QStringLiteral("%1 Einträge wurden übernommen (Nr. %2 bis %3).")
                   .arg(m_importedCount)
                   .arg(m_firstImportRow)
                   .arg(m_firstImportRow + m_importedCount - 1);
    // The number named is that of all planned jobs, not of those left over.
    if (cancelled)
        text += QStringLiteral("\nAbgebrochen: Die übrigen der %1 ausgewählten Bilder wurden nicht übernommen.")
                    .arg(planned);
    if (!m_importProblems.isEmpty())
        text += QStringLiteral("\n\nProbleme:\n") + m_importProblems.join(QLatin1Char('\n'));
    m_runJobs.clear();
    // The box comes last, when the shown entry is up to date and the job list is empty.
    inform(text);
}

// The entry on display may be one of the rows just filled, so its name, sound button and picture
// are read again from the exercise.
void TForm1::refreshShownEntry()
{
    const PictureReportBatch once(*this);
    updateNameField();
    BitBtn3->setVisible(!m_exercise->soundPath(entryIndex).isEmpty());
    showEntryPicture(entryIndex, true);
}
