// The sound rule wired to the sound and desktop seams.
#include "entrysound.h"

#include "exercise/programfolder.h"
#include "exercise/soundrule.h"

#include <QWidget>

void playStoredSound(Services& services, QWidget& window, const QString& programFolder, const QString& stored,
                     FailureReport onFailure)
{
    const QString local = programfolder::localPath(programFolder, stored);
    switch (soundrule::actionFor(programFolder, stored)) {
    case soundrule::Action::PlayWave:
        services.sound.playWave(local, window, std::move(onFailure));
        break;
    case soundrule::Action::PlayMedia:
        services.sound.playMedia(local, window, std::move(onFailure));
        break;
    case soundrule::Action::OpenDocument:
        services.desktop.openDocument(window, local, std::move(onFailure));
        break;
    case soundrule::Action::Nothing:
        break;
    }
}
