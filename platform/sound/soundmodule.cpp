/*
 * Returns one static table with the module's version and two factories; a factory call makes a new
 * object.
 */
#include "soundmodule.h"

#include "platform/sound/qtaudioinput.h"
#include "platform/sound/qtsound.h"

extern "C" __attribute__((visibility("default"))) const SoundModuleApi* namfindel_sound_module()
{
    static const SoundModuleApi api{
        soundModuleVersion,
        []() -> Sound* { return new QtSound; },
        []() -> AudioInput* { return new QtAudioInput; },
    };
    return &api;
}
