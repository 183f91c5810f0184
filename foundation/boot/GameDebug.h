#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/assets/Reflect.h"
#include "engine/core/Component.h"
#include "foundation/db/Enums.h"
#include "platform/ads/AdsType.h"

namespace cargame {

// The developer switches. Their values are content of the first scene; testers override them with
// `--debug NAME=VALUE`. A build for players leaves every switch off and only chooses NET and LANGUAGE.
class GameDebug : public engine::Behaviour {
public:
    static GameDebug* Instance;

    LanguageType LANGUAGE = LanguageType::English;
    NetType NET = NetType::Offline;
    AdsType ADType = AdsType::None;
    bool HIDE_SHOP = false;
    bool TEST_ACCOUNT = false;
    bool CLEAR_STORAGE = false;
    bool POWER_INFINITE = false;
    bool NO_SOUND = false;
    bool MORE_CURRENCIES = false;
    bool CHEST_INFINITE = false;
    bool UPGRADE_INFINITE = false;
    bool RANK_TEST = false;
    RankID testRank = RankID::NONE;
    bool UNLOCK_CARS = false;
    bool CAR_TEST = false;
    CarID testCar = CarID{};
    bool SCENE_TEST = false;
    SceneID sceneID = SceneID{};

    static void Reflect(engine::Fields<GameDebug>& f);

    bool IsOnline() const { return NET == NetType::Online; }

    void Awake() override;
    void OnDestroy() override;

    // Command-line overrides, applied over the scene's values when the object wakes. `Check` validates one
    // "NAME=VALUE" text and returns the reason it is wrong, or an empty string.
    static std::string CheckOverride(const std::string& nameEqualsValue);
    static void SetOverrides(std::vector<std::string> nameEqualsValue);

private:
    static void ApplyOverride(GameDebug& target, const std::string& nameEqualsValue);
    static std::vector<std::string>& Overrides();
};

}  // namespace cargame
