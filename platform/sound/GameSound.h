#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Reflect.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

namespace cargame {

// The short sound effects; each name is also its clip under "Sounds/".
enum class SoundType : std::int32_t {
    Pickup = 0,
    Back = 1,
    OpenBox = 2,
    CardFly = 3,
    CountDown = 4,
    Collision = 5,
    Nitro = 6,
    PropNitro = 7,
    LevelUp = 8,
    GetCar = 9,
    Respawn = 10,
    Searched = 11,
    LotteryRun = 12,
    LotteryStop = 13,
    LotteryUpgrade = 14,
    LotteryPopup = 15,
    Play = 16
};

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

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace cargame

ENGINE_ENUM_NAMES(cargame::SoundType, {cargame::SoundType::Pickup, "Pickup"}, {cargame::SoundType::Back, "Back"},
                  {cargame::SoundType::OpenBox, "OpenBox"}, {cargame::SoundType::CardFly, "CardFly"},
                  {cargame::SoundType::CountDown, "CountDown"}, {cargame::SoundType::Collision, "Collision"},
                  {cargame::SoundType::Nitro, "Nitro"}, {cargame::SoundType::PropNitro, "PropNitro"},
                  {cargame::SoundType::LevelUp, "LevelUp"}, {cargame::SoundType::GetCar, "GetCar"},
                  {cargame::SoundType::Respawn, "Respawn"}, {cargame::SoundType::Searched, "Searched"},
                  {cargame::SoundType::LotteryRun, "LotteryRun"}, {cargame::SoundType::LotteryStop, "LotteryStop"},
                  {cargame::SoundType::LotteryUpgrade, "LotteryUpgrade"},
                  {cargame::SoundType::LotteryPopup, "LotteryPopup"}, {cargame::SoundType::Play, "Play"});
