// The sound rule wired to the sound and desktop seams.
#include "entrysound.h"

#include "exercise/programfolder.h"
#include "exercise/soundrule.h"

#include <QDir>
#include <QWidget>

// Why a stored sound is neither played nor handed to another program.
static QString notPlayedReason(const QString& stored, const QString& local)
{
    const QString shown = QDir::toNativeSeparators(local);
    if (!programfolder::isRegularFile(local))
        return QStringLiteral("Der Sound „%1“ wurde nicht gefunden.").arg(shown);
    if (!soundrule::hasSoundExtension(stored))
        return QStringLiteral("Der Sound „%1“ kann nicht abgespielt werden: Die Dateiendung „%2“ gehört zu keinem "
                              "bekannten Tonformat. Bitte eine wav- oder mp3-Datei hinzufügen.")
            .arg(shown, programfolder::extensionOf(stored));
    return QStringLiteral("Der Sound „%1“ wird nicht geöffnet: Er liegt nicht im Programmordner.").arg(shown);
}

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
        // An entry without a sound has nothing to play; any other sound is told about.
        if (!stored.isEmpty() && onFailure)
            onFailure(notPlayedReason(stored, local));
        break;
    }
}
