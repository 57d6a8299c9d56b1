// The sound rule wired to the sound and desktop seams.
#include "entrysound.h"

#include "exercise/programfolder.h"
#include "exercise/soundrule.h"

#include <QDir>
#include <QWidget>

namespace {

// Why a stored sound is neither played nor handed to another program.
enum class NotPlayed { Missing, UnknownType, Outside };

// The checks run in this order, so a file that is not there is Missing whatever its extension.
// Outside is what remains: a regular file with a sound extension that the rule still refused. The
// disk is asked about `local`, the extension is read from `stored`.
NotPlayed notPlayedBecause(const QString& stored, const QString& local)
{
    if (!programfolder::isRegularFile(local))
        return NotPlayed::Missing;
    if (!soundrule::hasSoundExtension(stored))
        return NotPlayed::UnknownType;
    return NotPlayed::Outside;
}

// A name without an extension gets a sentence of its own, since the other one would quote nothing
// between its marks.
QString unknownTypeReason(const QString& stored)
{
    if (programfolder::extensionOf(stored).isEmpty())
        return QStringLiteral("Der Dateiname endet ohne Angabe eines Tonformats. Bitte eine wav- oder mp3-Datei "
                              "hinzufügen.");
    return QStringLiteral("Die Dateiendung „%1“ gehört zu keinem bekannten Tonformat. Bitte eine wav- oder "
                          "mp3-Datei hinzufügen.")
        .arg(programfolder::extensionOf(stored));
}

// How a window words a sound it could not play.
struct Wording
{
    // For a reason the sound layer gave.
    std::function<QString(const QString& reason)> unplayable;
    // Gets the bare reason, not a finished text, so each caller can build its own sentence or
    // leave the path out.
    std::function<QString(NotPlayed why)> notPlayed;
    // For what the opener of other programs said.
    std::function<QString(const QString& said)> notOpened;
};

// Both public functions end here and differ only in `words`. True means the sound was handed to
// the in-process player, not that it was heard: a failure still comes through `onFailure`.
bool play(Services& services, QWidget& window, const QString& programFolder, const QString& stored,
          const Wording& words, FailureReport onFailure, SoundOver onOver = nullptr,
          OtherSounds others = OtherSounds::Open)
{
    const QString local = programfolder::localPath(programFolder, stored);
    // Puts a sentence of `words` between the lower layer and `onFailure`. Without an `onFailure`
    // it gives a null report, not a wrapper around an empty function that would fail when called.
    const auto reword = [onFailure](std::function<QString(const QString&)> sentence) -> FailureReport {
        if (!onFailure)
            return nullptr;
        // Both functions are held by value, because the report may be called after play() has
        // returned and the caller's `words` is gone.
        return [onFailure, sentence = std::move(sentence)](const QString& said) { onFailure(sentence(said)); };
    };
    switch (soundrule::actionFor(programFolder, stored)) {
    case soundrule::Action::PlayWave:
        services.sound.playWave(local, window, reword(words.unplayable), std::move(onOver));
        return true;
    case soundrule::Action::PlayMedia:
        services.sound.playMedia(local, window, reword(words.unplayable), std::move(onOver));
        return true;
    case soundrule::Action::OpenDocument:
        // With Skip the file is neither opened nor reported. Either way the result is false, as
        // `onOver` will not be called for it.
        if (others == OtherSounds::Open)
            services.desktop.openDocument(window, local, reword(words.notOpened));
        return false;
    case soundrule::Action::Nothing:
        // An entry without a sound has nothing to play; any other sound is told about, unless the
        // caller leaves such sounds alone anyway.
        if (!stored.isEmpty() && onFailure && others == OtherSounds::Open)
            onFailure(words.notPlayed(notPlayedBecause(stored, local)));
        return false;
    }
    // Each case above returns, so only a value without a case gets here.
    return false;
}

} // namespace

void playStoredSound(Services& services, QWidget& window, const QString& programFolder, const QString& stored,
                     FailureReport onFailure)
{
    // Written with the system's own separators, backslashes on Windows, because the user reads
    // this path in the message.
    const QString shown = QDir::toNativeSeparators(programfolder::localPath(programFolder, stored));
    Wording words;
    // Path and reason go in with one arg() call. In chained calls a file name containing %2 would
    // be taken for the next placeholder.
    words.unplayable = [shown](const QString& reason) {
        return QStringLiteral("Der Ton „%1“ kann nicht abgespielt werden: %2").arg(shown, reason);
    };
    words.notPlayed = [shown, stored](NotPlayed why) {
        switch (why) {
        case NotPlayed::Missing:
            return QStringLiteral("Der Sound „%1“ wurde nicht gefunden.").arg(shown);
        case NotPlayed::UnknownType:
            return QStringLiteral("Der Sound „%1“ kann nicht abgespielt werden: %2")
                .arg(shown, unknownTypeReason(stored));
        case NotPlayed::Outside:
            break;
        }
        return QStringLiteral("Der Sound „%1“ wird nicht geöffnet: Er liegt nicht im Programmordner.").arg(shown);
    };
    // The opener's text is passed on unchanged here, while playSoundOfEntry() replaces it with a
    // sentence of its own.
    words.notOpened = [](const QString& said) { return said; };
    play(services, window, programFolder, stored, words, std::move(onFailure));
}

bool playSoundOfEntry(Services& services, QWidget& window, const QString& programFolder, const QString& stored,
                      const QString& entryName, int entry, FailureReport onFailure, SoundOver onOver,
                      OtherSounds others)
{
    // Entry 3 named Hund gives „Hund“ as the subject; a name that is empty or only blanks gives
    // Eintrag 3. The trimming is for this test alone, the name is shown as it came.
    const QString subject = entryName.trimmed().isEmpty() ? QStringLiteral("Der Ton zu Eintrag %1").arg(entry)
                                                          : QStringLiteral("Der Ton zu „%1“").arg(entryName);
    // The common frame for the failures below, which fill in only the reason. It keeps its own
    // copy of the subject, as it is copied into lambdas that outlive this call.
    const auto sentence = [subject](const QString& reason) {
        return QStringLiteral("%1 kann nicht abgespielt werden: %2").arg(subject, reason);
    };
    Wording words;
    words.unplayable = sentence;
    words.notPlayed = [sentence, stored](NotPlayed why) {
        switch (why) {
        case NotPlayed::Missing:
            return sentence(QStringLiteral("Die Datei fehlt."));
        case NotPlayed::UnknownType:
            return sentence(unknownTypeReason(stored));
        case NotPlayed::Outside:
            break;
        }
        return sentence(QStringLiteral("Die Datei liegt nicht im Programmordner."));
    };
    // The opener's words name the file.
    words.notOpened = [sentence](const QString&) {
        return sentence(QStringLiteral("Kein Programm auf diesem Rechner konnte die Datei öffnen."));
    };
    return play(services, window, programFolder, stored, words, std::move(onFailure), std::move(onOver), others);
}
