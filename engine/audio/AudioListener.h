#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"

namespace engine {

template <class T>
class Fields;

// The ears of the scene (usually on the main camera): spatial sounds are panned and faded from here.
// Also the home of the master volume, which the settings screen changes.
class AudioListener : public Behaviour {
public:
    static void Reflect(Fields<AudioListener>& f);

    // Master volume of the current world, 0..1 (1 when no world runs).
    static float volume();
    static void SetVolume(float volume);
    // Volume of one mixer group of the current world, 0..1 (1 when no world runs).
    static float groupVolume(AudioGroup group);
    static void SetGroupVolume(AudioGroup group, float volume);
    // Pausing holds every sound playing now (but those of sources that ignore it) where it is; unpausing lets
    // them go on. Sounds started while paused play: the clicks of the pause menu are heard.
    static bool pause();
    static void SetPause(bool paused);

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
