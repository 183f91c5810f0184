/*
 * Forwards effect and music requests to the static GameSound player, and volume changes to the
 * engine's AudioListener.
 */
#include "platform/sound/SoundManager.h"

#include "engine/audio/AudioListener.h"

namespace cargame {

namespace {

// GameSound puts its folder in front, which makes the path "Sounds/Music".
constexpr const char* kMusicClip = "Music";

}  // namespace

void SoundManager::playSound(SoundType type) { GameSound::Play(type); }

void SoundManager::playButtonDefault() { playSound(SoundType::Pickup); }

// Acts on the listener's overall volume and makes no call to the group volumes that SetVolumes
// sets.
void SoundManager::setEnabled(bool enabledSound) { engine::AudioListener::SetVolume(enabledSound ? 1.0f : 0.0f); }

bool SoundManager::getEnabled() const { return true; }

void SoundManager::update(float /*timeStep*/) {}

void SoundManager::SetVolumes(float music, float effects) {
    engine::AudioListener::SetGroupVolume(engine::AudioGroup::Music, music);
    engine::AudioListener::SetGroupVolume(engine::AudioGroup::Effects, effects);
}

void SoundManager::PlayMusic() {
    GameSound::PlayMusic(kMusicClip);
}

}  // namespace cargame
