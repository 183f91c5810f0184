#pragma once

#include "platform/sound/GameSound.h"

namespace cargame {

// The screens' sound service (registry entry MyGame::soundManager): plays the short effects by id through the
// one-shot player, and the music. Keeps no state: the player's volumes are kept by the settings.
class SoundManager {
public:
    void playSound(SoundType type);
    // The sound of every ordinary menu button.
    void playButtonDefault();
    // Master volume 1 or 0.
    void setEnabled(bool enabledSound);
    bool getEnabled() const;
    void update(float timeStep);

    // The player's volumes, 0..1: the music, and every other sound (effects, the cars' engines). They apply at
    // once, to what plays too.
    void SetVolumes(float music, float effects);
    // The game's music, for the whole run (it plays on under the pause menu).
    void PlayMusic();
};

}  // namespace cargame
