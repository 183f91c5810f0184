#pragma once

#include "platform/sound/GameSound.h"

namespace cargame {

// The screens' sound service (registry entry MyGame::soundManager): plays the short effects by id through the
// one-shot player. Keeps no state; the game has no sound setting of its own.
class SoundManager {
public:
    void playSound(SoundType type);
    // The sound of every ordinary menu button.
    void playButtonDefault();
    // Master volume 1 or 0.
    void setEnabled(bool enabledSound);
    bool getEnabled() const;
    void update(float timeStep);
};

}  // namespace cargame
