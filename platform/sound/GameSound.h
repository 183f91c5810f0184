#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Reflect.h"
#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Object.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

namespace cargame {

// The short sound effects; each name is also its clip under "Sounds/".
#define CARGAME_SOUND_TYPES(X) \
    X(Pickup, 0)               \
    X(Back, 1)                 \
    X(OpenBox, 2)              \
    X(CardFly, 3)              \
    X(CountDown, 4)            \
    X(Collision, 5)            \
    X(Nitro, 6)                \
    X(PropNitro, 7)            \
    X(LevelUp, 8)              \
    X(GetCar, 9)               \
    X(Respawn, 10)             \
    X(Searched, 11)            \
    X(LotteryRun, 12)          \
    X(LotteryStop, 13)         \
    X(LotteryUpgrade, 14)      \
    X(LotteryPopup, 15)        \
    X(Play, 16)
enum class SoundType : std::int32_t { CARGAME_SOUND_TYPES(ENGINE_ENUMERATOR) };

// The one-shot sound player: plays each clip on the next of its audio sources in rotation, so up to
// `totalAudios` sounds overlap and a further one cuts off the oldest. One instance survives scene loads.
class GameSound : public engine::Behaviour {
public:
    static void Reflect(engine::Fields<GameSound>& f);

    static GameSound* instance;
    static int totalAudios;
    static int curAudioId;

    std::vector<engine::Ref<engine::AudioSource>> audioSource;

    // Nothing when no player exists (a test without one, a scene before the first one).
    static void Play(SoundType type);
    static std::shared_ptr<engine::AudioClip> LoadMusic(const std::string& path);
    // Loops the clip "Sounds/" + path on the music source (a child "Music" of the player, mixer group Music,
    // heard under the pause menu too). The clip that plays already carries on; nothing without a player.
    static void PlayMusic(const std::string& path);
    engine::AudioSource* musicSource() const { return music_.get(); }

    void Awake() override;
    void OnDestroy() override;

private:
    engine::Ref<engine::AudioSource> music_;
};

}  // namespace cargame

ENGINE_ENUM_NAMES_OF(cargame::SoundType, CARGAME_SOUND_TYPES);
