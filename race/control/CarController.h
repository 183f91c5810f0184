#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Reflect.h"
#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Object.h"

namespace cargame {

class AIBase;
class Car;

// Selects an AI driver through SetAiType.
#define CARGAME_AI_TYPES(X) \
    X(None, 0)              \
    X(Boost, 1)             \
    X(Random, 2)            \
    X(Pad, 3)               \
    X(Switch, 4)            \
    X(Tutorial, 5)          \
    X(Easy, 6)              \
    X(Default, 7)           \
    X(Smart, 8)
enum class AIType : std::int32_t { CARGAME_AI_TYPES(ENGINE_ENUMERATOR) };

// The driver of one car: its identity in the race (id, names, place, finish time) and the two digital inputs
// (switch, boost) turned into car commands. The player's inputs come from the race HUD, a rival's from its
// AI driver.
class CarController : public engine::Behaviour {
public:
    static void Reflect(engine::Fields<CarController>& f);

    // One recorded change of the input state.
    struct InputStruct {
        float time = 0;
        bool inputBoost = false;
        bool inputSwitch = false;
    };

    bool _releasedSwitchLane = true;
    bool _releasedBoost = true;
    std::vector<InputStruct> inputQueue;
    std::int32_t playerPosition = -1;
    std::int32_t playerId = 0;
    engine::Ref<Car> m_playerCar;
    bool isLocalPlayer = false;
    // Raw inputs: -1 released, 0 or more pressed.
    std::int32_t m_boostFinger = -1;
    std::int32_t m_switchFinger = -1;
    bool inputBoost = false;
    bool inputSwitch = false;
    std::unique_ptr<AIBase> AiController;
    bool raceIsOver = false;
    float raceTime = 0;
    std::string controllerName;
    std::string countryISOCode;

    CarController();
    ~CarController() override;

    int GetPlayerId() const { return playerId; }
    void SetPlayerId(int newPlayerId) { playerId = newPlayerId; }
    void SynchronizePlayerId(int newPlayerId) { playerId = newPlayerId; }
    bool IsLocalAI() const { return AiController != nullptr; }
    const std::string& GetName() const { return controllerName; }
    const std::string& GetCountryCode() const { return countryISOCode; }
    bool TrySetName(const std::string&) { return false; }
    bool TrySetCountryCode(const std::string&) { return false; }
    // The HUD's buttons (and the desktop keys) press and release the two inputs.
    void SetSwitchInput(bool value) { m_switchFinger = value ? 0 : -1; }
    void SetBoostInput(bool value) { m_boostFinger = value ? 0 : -1; }
    AIBase* SetAiType(AIType aiType);
    void SetPlayerPosition(int position) { playerPosition = position; }
    int GetPlayerPosition() const { return playerPosition; }
    bool GetRaceIsOver() const { return raceIsOver; }
    float GetRaceTime() const { return raceTime; }
    void ResetPlayer() {
        raceIsOver = false;
        raceTime = 0;
    }
    void EndOfRace();

    void Start() override;
    void Update() override;
};

}  // namespace cargame

ENGINE_ENUM_NAMES_OF(cargame::AIType, CARGAME_AI_TYPES);
