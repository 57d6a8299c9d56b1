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

// The sound formats the program hands to its media back end, told by a file's first bytes.
enum class SoundFormat { None, Wave, Mpeg, Ogg, Flac, Mp4 };

// What the start of the file shows; None for anything else, and for what is not a regular file
// (looked at before anything is read, so a pipe never blocks). Only a few KB are read, more only
// behind a long ID3 tag. The back end guesses a format from the content, not the name, and some of
// its readers follow a playlist, a concat list or a stream description to other files, pipes or the
// network: a file is refused when its start could be taken for one of those.
SoundFormat soundFormatOf(const QString& localPath);

} // namespace soundrule
