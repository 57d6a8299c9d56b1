// The main window's sound import and playback.
#include "tform1.h"

#include "editor/pictureimport.h"
#include "exercise/programfolder.h"
#include "ui/entrysound.h"
#include "ui/stringgrid.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>

namespace {

// Gives the current entry a sound file and plays it. Button16Click and a dropped file share
// importSound, which checks the topic, makes its sounds folder, settles on a file, copies it there
// and then stores the path in m_exercise. BitBtn3Click plays whatever path the entry holds.
const QString& kSoundTopicMessage = pictureimport::soundTopicMessage;

} // namespace

void TForm1::Button16Click()
{
    importSound({});
}

// An empty `dropped` opens the file dialog; a given path goes through the same checks and copying
// without it.
void TForm1::importSound(const QString& dropped)
{
    const QString topic = m_exercise->topic();
    if (!importTopicAccepted(topic, kSoundTopicMessage, QStringLiteral("Der Sound")))
        return;
    changesSaved = false;
    // Reads entryIndex when called, so after a copy it already sees the new path.
    const auto showButton = [this] { BitBtn3->setVisible(!m_exercise->soundPath(entryIndex).isEmpty()); };
    const QString folder = m_exercise->folders().soundsOf(topic);
    if (!makeFolderReporting(folder)) {
        showButton();
        return;
    }

    QString chosen = dropped;
    if (chosen.isEmpty()) {
        FileDialogOptions options;
        options.title = pictureimport::soundDialogTitle;
        options.filters = {pictureimport::soundDialogFilter};
        options.defaultSuffix = pictureimport::soundDialogSuffix;
        options.initialFolder = importFolder(m_lastSoundChoice, QStandardPaths::MusicLocation);
        chosen = m_services.dialogs.openFile(*this, options);
    }
    // A cancelled dialog keeps the earlier choice as the starting point for the next one; a
    // dropped file counts as a choice too.
    if (!chosen.isEmpty())
        m_lastSoundChoice = chosen;
    const QString fileName = programfolder::fileNameOf(chosen);
    // Only a file's own name is taken; "." and ".." would name the folder instead.
    if (chosen.isEmpty() || fileName.isEmpty() || fileName == QLatin1String(".") || fileName == QLatin1String("..")) {
        showButton();
        return;
    }

    const QString stored = pictureimport::storedPath(Folders::soundsFolder, topic, fileName);
    const QString target = m_exercise->folders().resolve(stored);
    // A no leaves both the existing file and the entry's path unchanged.
    if (QFileInfo::exists(target) && !askYesNo(pictureimport::overwriteQuestion)) {
        inform(pictureimport::renameMessage);
        BitBtn3->hide();
        return;
    }
    // The cell is written once the copy is there, so it never names a file that is missing.
    QString error;
    if (pictureimport::copyReplacing(chosen, target, &error))
        m_exercise->setSoundPath(entryIndex, stored);
    else
        reportError(error);
    showButton();
}

void TForm1::BitBtn3Click()
{
    playStoredSound(m_services, *this, m_exercise->rootFor(m_exercise->soundPath(entryIndex)),
                    m_exercise->soundPath(entryIndex), reportHere());
}
