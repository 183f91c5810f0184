#pragma once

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

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
