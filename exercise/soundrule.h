// Which sound paths are played by the program itself and which may be handed to the system's
// open-document call.
#pragma once

#include <QString>

namespace soundrule {

// A wave sound by its exact extension (".wav", ".Wav", ".WAV"), played by the program itself.
bool playsAsWave(const QString& path);

// True when the extension, in any letter case, is one of a sound type (".mp3", ".ogg", ...).
bool hasSoundExtension(const QString& path);

// Whether the stored sound path may be handed to the open-document call: it names an existing
// file of a sound type below the program folder, also after following links. An exercise file
// from elsewhere must not be able to start a program.
bool mayOpenAsDocument(const QString& programFolder, const QString& stored);

// A sound type that the program plays itself rather than handing it to another program.
bool playsInProcess(const QString& path);

// What playing a stored sound path does.
enum class Action { Nothing, PlayWave, PlayMedia, OpenDocument };
Action actionFor(const QString& programFolder, const QString& stored);

} // namespace soundrule
