// Playing a stored sound path by the sound rule, the same in every window.
#pragma once

#include "platform/services.h"

class QWidget;

// Waves and the other types the program plays itself play in-process; other sound files below
// the program folder go to the open-document call; anything else is not handed on. A failure
// names the sound's file: the editor's way, where the file is what the user chose.
void playStoredSound(Services& services, QWidget& window, const QString& programFolder, const QString& stored,
                     FailureReport onFailure);

// What a practice window does with an entry's sound that the program does not play itself.
enum class OtherSounds {
    Open, // handed to the open-document call, as the sound rule says
    Skip, // left alone: a spoken name must never start another program
};

// The same for the sound of entry `entry` in a practice window: a failure names the entry, by its
// name or else its number, and the reason, but no path, which a child cannot read. True when the
// sound plays in-process; only then is `onOver` called, when it is over.
bool playSoundOfEntry(Services& services, QWidget& window, const QString& programFolder, const QString& stored,
                      const QString& entryName, int entry, FailureReport onFailure, SoundOver onOver = nullptr,
                      OtherSounds others = OtherSounds::Open);
