// The main window's exercise packages: "Übung weitergeben" writes one, "Datei laden", a
// double-click and the command line open one.
#include "tform1.h"

#include "exercise/bundle.h"

#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QStandardPaths>

// Writes the current exercise to a package file and opens such a package into the table. Exporting
// first makes a plan, which supplies the list of missing files and the suggested file name, and
// from which the archive is written. Opening shows a preview and settles both the replacing of a
// topic and unsaved work before anything is unpacked; then the unpacked exercise file is loaded.
// The steps share one error text and stop at the first refusal or failure.
void TForm1::Button19Click()
{
    bundle::ExportPlan plan;
    QString error;
    if (!bundle::planExport(*m_exercise, &plan, &error)) {
        inform(error);
        return;
    }
    if (!plan.missing.isEmpty() && ask(bundle::missingFilesQuestion(plan.missing)) != Answer::Yes)
        return;
    // The one file the program writes outside its data folder: where the user wants it.
    FileDialogOptions o;
    o.initialFolder = m_lastPackageFolder;
    // Without a folder remembered from an earlier export, the dialog starts in the documents
    // folder, or in the home folder if that one is no existing directory.
    if (o.initialFolder.isEmpty()) {
        const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        o.initialFolder = QFileInfo(documents).isDir() ? documents : QDir::homePath();
    }
    o.fileName = plan.topic + QLatin1Char('.') + bundle::suffix;
    o.filters = {QStringLiteral("Übungspaket (*.uebz)")};
    o.defaultSuffix = bundle::suffix;
    o.mustExist = false;
    QString target = m_services.dialogs.saveFile(*this, o);
    if (target.isEmpty())
        return;
    // The ending is added, not exchanged: a name typed as "a.zip" keeps its ".zip" and gets the
    // package ending behind it.
    if (!target.endsWith(QLatin1Char('.') + bundle::suffix))
        target += QLatin1Char('.') + bundle::suffix;
    // Remembered before writing, so the next dialog starts here even if this export fails.
    m_lastPackageFolder = QFileInfo(target).absolutePath();
    if (!bundle::writeArchive(plan, target, &error)) {
        reportError(error);
        return;
    }
    inform(QStringLiteral("Die Übung „%1“ ist als Übungspaket „%2“ gespeichert. Auf einem anderen Rechner öffnet "
                          "ein Doppelklick oder „Datei laden“ sie mit allen Bildern und Sounds.")
               .arg(plan.topic, QDir::toNativeSeparators(target)));
}

void TForm1::openPackage(const QString& localPath)
{
    QString error;
    const std::unique_ptr<bundle::Archive> archive = bundle::Archive::open(localPath, &error);
    if (!archive) {
        inform(error);
        return;
    }
    PackagePreview preview;
    preview.file = localPath;
    preview.topic = archive->topic();
    preview.entries = archive->entryCount();
    preview.pictures = int(archive->pictures().size());
    preview.sounds = int(archive->sounds().size());
    preview.rightsNotice = archive->hasRightsNotice();
    preview.thumbnails = archive->thumbnails(12, 80);
    if (!m_services.dialogs.previewPackage(*this, preview))
        return;
    // From here on a true value also means that the user agreed to the replacement, and unpack is
    // told so.
    const bool exists = bundle::topicExists(m_exercise->folders(), archive->topic());
    if (exists && ask(QStringLiteral("Das Thema „%1“ gibt es schon. Ersetzen?").arg(archive->topic())) != Answer::Yes)
        return;
    // The load replaces the table: unsaved work is offered for saving first, as "Datei laden" does.
    if (!changesSaved) {
        const Answer answer = ask(QStringLiteral("Änderungen speichern?"));
        if (answer == Answer::Cancelled || (answer == Answer::Yes && saveExercise() != SaveResult::Saved))
            return;
    }
    QString exerciseFile;
    if (!archive->unpack(m_exercise->folders(), exists, &exerciseFile, &error)) {
        inform(error);
        return;
    }
    // Only unpack knows where the exercise file ended up, so its path comes back through
    // exerciseFile. If loading fails, the unpacked files stay in place and changesSaved is left as
    // it was.
    if (!m_exercise->load(exerciseFile, Exercise::Shape::FourColumns, &error)) {
        reportError(error);
        return;
    }
    setDesignedColumnWidths();
    changesSaved = true;
    showFirstEntry();
}
