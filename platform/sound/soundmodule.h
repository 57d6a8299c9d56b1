// What the sound module gives the program: its player and its microphone, made with Qt
// Multimedia. The module is a library of its own so that Qt Multimedia and the libraries it brings
// are loaded after the main window is painted, not at the start.
#pragma once

#include "platform/services.h"

struct SoundModuleApi
{
    // Changes whenever this table does; a module of another build is not taken.
    int version;
    Sound* (*makeSound)();
    AudioInput* (*makeAudioInput)();
};

inline constexpr int soundModuleVersion = 1;
inline constexpr char soundModuleFile[] = "libnamfindel-sound.so";
inline constexpr char soundModuleEntry[] = "namfindel_sound_module";

extern "C" const SoundModuleApi* namfindel_sound_module();
