/*
 * Turns finger presses, from a local player or a computer driver, into boosts, lane switches and
 * tricks of one car. Each Update lets the driver step, queues a change of either button, applies
 * the oldest queued entry and then commands the car. Boost and lane switch fire once per press,
 * which the two released flags track. Crossing the finish ends the race for this controller, after
 * which the car gets no more commands from Update.
 */
#include "race/control/CarController.h"

#include <string>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "platform/analytics/AnalyticsManager.h"
#include "race/ai/AIBase.h"
#include "race/ai/AIBoost.h"
#include "race/ai/AIDefault.h"
#include "race/ai/AIPad.h"
#include "race/ai/AIRandom.h"
#include "race/ai/AISmart.h"
#include "race/ai/AISwitch.h"
#include "race/ai/AITakedown.h"
#include "race/camera/CameraManager.h"
#include "race/car/Car.h"
#include "race/manager/GameplayManager.h"
#include "race/util/GameUtils.h"

namespace cargame {

void CarController::Reflect(engine::Fields<CarController>& f) {
    f("m_playerCar", &CarController::m_playerCar)("controllerName", &CarController::controllerName)(
        "countryISOCode", &CarController::countryISOCode);
}

ENGINE_REGISTER_COMPONENT(CarController);

namespace {

constexpr const char* kNames[] = {"A", "B", "C", "D", "E", "F", "G", "H", "I"};
constexpr const char* kCountries[] = {"us", "fr", "br", "jp", "it", "de", "gb", "ru"};

// Without a manager the time is 0, for queued inputs and for raceTime alike.
float PlayTime() { return GameplayManager::Instance ? GameplayManager::Instance->GetPlayTime() : 0; }

}  // namespace

CarController::CarController() = default;
// Destroying AiController needs the complete driver type, which the includes above provide.
CarController::~CarController() = default;

// Replacing the driver destroys the old one, so pointers returned earlier must not be kept. The
// new driver is handed the car as it is now; m_playerCar has to be set before this call.
AIBase* CarController::SetAiType(AIType aiType) {
    Car* car = m_playerCar.get();
    switch (aiType) {
        case AIType::None:
            AiController.reset();
            return nullptr;
        case AIType::Tutorial:
            // Keeps whatever driver is already there, so the result may be null.
            return AiController.get();
        case AIType::Boost:
            AiController = std::make_unique<AIBoost>(this, car);
            break;
        case AIType::Random:
            AiController = std::make_unique<AIRandom>(this, car);
            break;
        case AIType::Pad:
            AiController = std::make_unique<AIPad>(this, car);
            break;
        case AIType::Switch: {
            auto driver = std::make_unique<AISwitch>(this, car);
            driver->switchIn = 1.0f;
            AiController = std::move(driver);
            break;
        }
        case AIType::Easy:
            AiController = std::make_unique<AITakedown>(this, car);
            break;
        case AIType::Smart: {
            auto driver = std::make_unique<AISmart>(this, car);
            driver->difficulty = AISmart::Difficulty::Hard;
            AiController = std::move(driver);
            break;
        }
        // Unlisted values end up here as well. The random switchIn, between 0 and 8, gives drivers
        // created together different starting values.
        case AIType::Default:
        default: {
            auto driver = std::make_unique<AIDefault>(this, car);
            driver->switchIn = engine::Random::Global().Range(0.0f, 8.0f);
            AiController = std::move(driver);
            break;
        }
    }
    return AiController.get();
}

void CarController::Start() {
    inputQueue.clear();
    // playerId must be set before Start, since both the object name and the registration with the
    // manager use it.
    gameObject()->SetName("Player_" + std::to_string(playerId));
    if (GameplayManager::Instance) GameplayManager::Instance->ReferencePlayer(playerId, this);
    // Any negative finger means not pressed; Update tests for 0 and above.
    m_switchFinger = -1;
    m_boostFinger = -1;
    // Fills in only what is empty, so a name or country set beforehand survives.
    if (controllerName.empty()) controllerName = GameUtils::RandomElement(kNames);
    if (countryISOCode.empty()) countryISOCode = GameUtils::RandomElement(kCountries);
}

void CarController::Update() {
    // Runs before the fingers are read, so a change the driver makes to them counts in this same
    // frame.
    if (AiController) AiController->Step(m_switchFinger, m_boostFinger);

    if (isLocalPlayer || AiController) {
        // Compares with the newest queued entry, not the applied state. Otherwise a press still
        // waiting in the queue would be queued again every frame.
        const bool lastBoost = inputQueue.empty() ? inputBoost : inputQueue.back().inputBoost;
        const bool lastSwitch = inputQueue.empty() ? inputSwitch : inputQueue.back().inputSwitch;
        const bool boostPressed = m_boostFinger >= 0;
        const bool switchPressed = m_switchFinger >= 0;
        if (boostPressed != lastBoost || switchPressed != lastSwitch)
            inputQueue.push_back(InputStruct{PlayTime(), boostPressed, switchPressed});
    }

    // Applies at most one entry per frame, oldest first, so a press and release queued together
    // still last one frame each. Every entry holds both buttons and replaces the full state.
    if (!inputQueue.empty()) {
        inputBoost = inputQueue.front().inputBoost;
        inputSwitch = inputQueue.front().inputSwitch;
        inputQueue.erase(inputQueue.begin());
    }

    if (raceIsOver) return;
    Car* car = m_playerCar.get();
    if (!car) return;

    // A held boost button triggers once and must be let go before it can trigger again.
    if (inputBoost && _releasedBoost) car->StartUsingBoost();
    _releasedBoost = !inputBoost;

    if (inputSwitch) {
        if (car->hasWheelsOnGround) {
            if (_releasedSwitchLane) car->SwitchLane();
        } else {
            car->StartAerialTrick();
        }
        // Set in the air as well, so a button held through a trick does not switch lanes on
        // landing. The trick call itself repeats each frame while airborne.
        _releasedSwitchLane = false;
    } else {
        car->StopAerialTrick();
        _releasedSwitchLane = true;
    }

    // An unset finish (0: the track builder has not laid the road yet) is no finish line.
    const GameplayManager* gm = GameplayManager::Instance;
    if (gm && gm->GetEndGameZ() != 0 && car->transform().position().z >= gm->GetEndGameZ()) EndOfRace();
}

void CarController::EndOfRace() {
    // A car finishes once; a second call would count the finish twice.
    if (raceIsOver) return;
    // Set before anything is notified, so a call back into EndOfRace from there returns at once.
    // raceTime is likewise filled in before the manager hears of the finish.
    raceIsOver = true;
    raceTime = PlayTime();
    if (GameplayManager::Instance) GameplayManager::Instance->PlayerFinished(this);

    // Computer-driven and other non-local cars stop here; the result screen, analytics, idle sound
    // and camera concern only the local player.
    if (!isLocalPlayer) return;
    // The screens showing the race open the result, which pays; a race nobody watches leaves the save alone.
    if (GameplayManager* gm = GameplayManager::Instance) gm->events.onLocalCarFinished.Raise(*this);
    // Read after PlayerFinished and the event have run, so a position assigned there is the one
    // reported.
    AnalyticsManager::Ranking(playerPosition);
    const engine::Scene* scene = gameObject()->scene();
    AnalyticsManager::FinishLevel(scene ? scene->name() : std::string());
    if (Car* car = m_playerCar.get()) car->PlaySoundIdle();
    if (CameraManager::Instance) CameraManager::Instance->target = nullptr;
}

}  // namespace cargame
