/*
 * Runs a race from an empty grid to a ranked field. Waking hands the manager to whoever presents
 * the race, before starting creates the cars, so subscribers also hear the creation events.
 * Starting then launches the countdown coroutine, which releases the cars when it ends, and points
 * the camera at the local car. Each update sorts a copy of the drivers into race order, while the
 * original list stays indexed by player id. Setup failures are logged and leave an empty slot, so
 * the loops over drivers check for null.
 */
#include "race/manager/GameplayManager.h"

#include <algorithm>
#include <limits>
#include <string>
#include <utility>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "foundation/boot/GameDebug.h"
#include "foundation/boot/MyGame.h"
#include "foundation/state/GameData.h"
#include "platform/sound/GameSound.h"
#include "progression/cars/CarData.h"
#include "race/camera/CameraManager.h"
#include "race/car/Car.h"
#include "race/control/CarController.h"

namespace cargame {

GameplayManager* GameplayManager::Instance = nullptr;

void GameplayManager::Reflect(engine::Fields<GameplayManager>& f) {
    f("startPoints", &GameplayManager::startPoints)("lanesXPos", &GameplayManager::lanesXPos)(
        "_startTime", &GameplayManager::_startTime)("autoStart", &GameplayManager::autoStart);
}

ENGINE_REGISTER_COMPONENT(GameplayManager);

namespace {

// The z a car is ranked by: where it is while it drives, where it was last marked while it lies wrecked.
float RankingZ(const CarController& controller) {
    const Car* car = controller.m_playerCar.get();
    // A controller without a car thus ranks behind every unfinished one that has a car.
    if (!car) return std::numeric_limits<float>::lowest();
    return car->alive ? car->transform().position().z : car->lastRecordedPosition.z;
}

}  // namespace

bool GameplayManager::GoesBefore(const CarController* a, const CarController* b) {
    // Testing `a` first makes two empty entries equal, since neither goes before the other, as the
    // sort requires. With finish times 61.2 and 60.8 and a third car still driving at z 900, the
    // order is 60.8, 61.2, then the driving car.
    if (!a) return false;
    if (!b) return true;
    const bool aOver = a->GetRaceIsOver();
    const bool bOver = b->GetRaceIsOver();
    if (aOver != bOver) return aOver;
    if (aOver) return a->GetRaceTime() < b->GetRaceTime();
    return RankingZ(*a) > RankingZ(*b);
}

// Instance is set before the presenter runs, so a presenter that looks the manager up finds this
// one.
void GameplayManager::Awake() {
    Instance = this;
    // The wheels' springs and the drivers' eyes cast most of the race's rays, and look only at these.
    engine::Physics::SetStaticRayLayers(engine::LayerMask::GetMask({"Road", "Ground", "Trigger", "Pickup"}));
    // Taken out first, so the next race is not presented by the screens of this one.
    if (auto presenter = std::exchange(NextPresenter(), nullptr)) presenter(*this);
}

// Being local to the function, the slot is built on first use and can be filled before any manager
// exists.
std::function<void(GameplayManager&)>& GameplayManager::NextPresenter() {
    static std::function<void(GameplayManager&)> presenter;
    return presenter;
}

// There is one slot: a second call before the race wakes replaces the first presenter.
void GameplayManager::PresentNextRace(std::function<void(GameplayManager&)> presenter) {
    NextPresenter() = std::move(presenter);
}

void GameplayManager::OnDestroy() {
    // If another manager has already taken over Instance, the old one must not clear it on its way
    // out.
    if (Instance == this) Instance = nullptr;
}

void GameplayManager::Start() {
    // Race times count from the start signal of this race on the race scene's own clock, so a race plays out the
    // same however long the game ran before it; the countdown reads as negative play time.
    gameStartTime = engine::Time::timeSinceLevelLoad() + kCountdownSeconds;
    // The cars come first because StartGame needs the local player's car for the camera.
    CreatePlayers();
    PlayGame();
    StartGame();
}

void GameplayManager::Update() {
    if (gameState == GameState::Countdown && _startTime < 0 && autoStart) {
        SetAllRunning();
        gameState = GameState::Running;
    }

    RankPlayers();

    // The default limit is the largest float, so nothing happens until someone sets one. Setting
    // it back afterwards makes the forced end fire once.
    if (forceEndGameTime < GetPlayTime()) {
        EndRaceDebug();
        forceEndGameTime = std::numeric_limits<float>::max();
    }
}

void GameplayManager::RankPlayers() {
    // Starting from `players`, not from last frame's order, is what lets ties fall back to player
    // id.
    playerPositions = players;
    // Stable, so cars with equal keys keep their player-id order instead of trading places frame by frame.
    std::stable_sort(playerPositions.begin(), playerPositions.end(),
                     [](const engine::Ref<CarController>& a, const engine::Ref<CarController>& b) {
                         return GoesBefore(a.get(), b.get());
                     });
    for (size_t i = 0; i < playerPositions.size(); ++i) {
        if (CarController* c = playerPositions[i].get()) c->SetPlayerPosition(static_cast<int>(i));
    }
}

// ---- creating the cars ------------------------------------------------------------------------------------

void GameplayManager::CreatePlayers() {
    const int count = static_cast<int>(startPoints.size());
    players.assign(static_cast<size_t>(count), nullptr);
    // The id decides both the start point and the lane, so this draw also varies where the player
    // starts: a 2 means start point 2 and lane 0.
    localPlayerIndex = engine::Random::Global().Range(0, count);
    for (int id = 0; id < count; ++id) {
        CarController* created = id == localPlayerIndex ? CreateHumanPlayer(id) : CreateAIPlayer(id);
        players[static_cast<size_t>(id)] = created;
    }
    // Raised once every slot is filled, so listeners can already use GetLocalPlayer and
    // GetPlayers.
    events.onCarsCreated.Raise();
}

CarController* GameplayManager::CreateHumanPlayer(int playerid) {
    // Needed even when localCarOverride is set, because value_or evaluates its argument either
    // way.
    if (!MyGame::data) {
        engine::Log::Error("race: no player state, the player's car cannot be created");
        return nullptr;
    }
    return CreatePlayer(false, playerid, localCarOverride.value_or(MyGame::data->GetUsedCarID()));
}

CarController* GameplayManager::CreateAIPlayer(int playerId) {
    if (!MyGame::cars) {
        engine::Log::Error("race: no car catalogue, a rival cannot be created");
        return nullptr;
    }
    std::vector<CarID> unlocked;
    if (rivalsFromAllCars) {
        for (int i = 0; i < MyGame::cars->GetCarCount(); ++i) unlocked.push_back(MyGame::cars->GetCarIDByIndex(i));
    } else {
        unlocked = MyGame::cars->GetUnlockCarIDList();
    }
    CarID id = CarID::XIEYANG;
    if (!unlocked.empty()) {
        // Each rival draws on its own, so two of them can get the same model.
        id = unlocked[static_cast<size_t>(engine::Random::Global().Range(0, static_cast<int>(unlocked.size())))];
    } else if (MyGame::data) {
        // The player's own car is always unlocked; a catalogue that says otherwise still gets a race.
        id = MyGame::data->GetUsedCarID();
    }
    CarController* controller = CreatePlayer(true, playerId, id);
    if (!controller) return nullptr;
    // Draws 0, 1 or 2, and only 0 gives Default, so about one rival in three gets it.
    const int driver = engine::Random::Global().Range(0, 3);
    controller->SetAiType(driver == 0 ? AIType::Default : AIType::Smart);
    // `players` does not hold this rival yet, as CreatePlayers stores it after the return;
    // listeners have to use the argument.
    events.onRivalCreated.Raise(*controller);
    return controller;
}

CarController* GameplayManager::CreatePlayer(bool isAI, int playerId, CarID id) {
    // The test car replaces the id for the player and rivals alike, and outranks localCarOverride.
    if (GameDebug::Instance && GameDebug::Instance->CAR_TEST) id = GameDebug::Instance->testCar;
    if (!MyGame::cars) {
        engine::Log::Error("race: no car catalogue, no car can be created");
        return nullptr;
    }
    // CreatePlayerFromTemplate indexes and dereferences the start point without checking, so
    // anyone calling it directly must ensure the same.
    if (playerId < 0 || playerId >= static_cast<int>(startPoints.size()) || !startPoints[playerId]) {
        engine::Log::Error("race: no start point " + std::to_string(playerId));
        return nullptr;
    }
    const DBCar& row = MyGame::cars->GetCarByID(id);
    // The template's file name has to match the enumerator's name exactly.
    const std::string path = "Cars/" + std::string(engine::EnumToName(row.name));
    return CreatePlayerFromTemplate(path, isAI, playerId);
}

CarController* GameplayManager::CreatePlayerFromTemplate(const std::string& resourcePath, bool isAI, int playerId) {
    // A missing or broken template is reported in the log by the engine, naming the file.
    engine::GameObject* go = engine::Instantiate(resourcePath);
    if (!go) return nullptr;
    go->SetParent(gameObject(), true);
    go->transform().SetPosition(startPoints[static_cast<size_t>(playerId)]->position());

    CarController* controller = go->GetComponent<CarController>();
    Car* car = controller ? controller->m_playerCar.get() : nullptr;
    if (!controller || !car) {
        engine::Log::Error("race: car template " + resourcePath + " lacks its controller or its car");
        // Destroyed so that no undriven car stays on the grid.
        engine::Destroy(go);
        return nullptr;
    }
    controller->isLocalPlayer = !isAI;
    controller->SetPlayerId(playerId);
    car->currentLane = playerId % 2;
    if (levelOverride && MyGame::cars) car->levelPercentOverride = MyGame::cars->GetLevelPercentageAt(*levelOverride);
    // Comes last, so that the id, lane and level override are in place when the car binds its
    // data.
    car->BindData();
    return controller;
}

// ---- the start ---------------------------------------------------------------------------------------------

void GameplayManager::PlayGame() {
    // Kept apart from the coroutine so the remaining time can be read: started at clock 0.5 it
    // holds 3.5, and at 1.7 there are 1.8 seconds left.
    countdownEndsAt_ = engine::Time::timeSinceLevelLoad() + kCountdownSeconds;
    startSequence_ = StartCoroutine(StartSequence());
}

engine::Coroutine GameplayManager::StartSequence() {
    GameSound::Play(SoundType::CountDown);
    co_await engine::WaitForSeconds{kCountdownSeconds};
    SetAllRunning();
    // Looked up after the wait, so a player or car that went away during the countdown is simply
    // skipped.
    if (CarController* local = GetLocalPlayer())
        if (Car* car = local->m_playerCar.get()) car->PlaySoundMotor();
    events.onCountdownOver.Raise();
}

float GameplayManager::GetCountdownLeft() const {
    if (!startSequence_ || !IsRunning(startSequence_)) return 0;
    // The clock can pass the end before the coroutine has resumed; the clamp keeps that from
    // reading as negative.
    return std::max(countdownEndsAt_ - engine::Time::timeSinceLevelLoad(), 0.0f);
}

void GameplayManager::StartGame() {
    CameraManager* camera = CameraManager::Instance;
    CarController* local = GetLocalPlayer();
    if (!camera || !local || !local->m_playerCar) return;
    // The target is set first, so Reset and Teleport already run with the new car as target.
    camera->target = &local->m_playerCar->transform();
    camera->Reset();
    camera->Teleport({0, 0, 0});
    camera->useDepthBySpeed = true;
}

void GameplayManager::Restart() {
    gameState = GameState::Countdown;
    gameStartTime = engine::Time::timeSinceLevelLoad();
    if (CameraManager* camera = CameraManager::Instance) {
        camera->Reset();
        camera->Teleport({0, 0, 0});
    }
}

void GameplayManager::SetAllRunning() {
    for (const auto& p : players) {
        if (CarController* c = p.get()) {
            if (Car* car = c->m_playerCar.get()) car->isRunning = true;
        }
    }
}

// ---- what the race reads -----------------------------------------------------------------------------------

CarController* GameplayManager::GetLocalPlayer() const {
    // Searches by flag, so the result is null when the human's car could not be created, and also
    // until CreatePlayers has stored it.
    for (const auto& p : players) {
        if (CarController* c = p.get(); c && c->isLocalPlayer) return c;
    }
    return nullptr;
}

float GameplayManager::GetPlayTime() const { return engine::Time::timeSinceLevelLoad() - gameStartTime; }

float GameplayManager::ProgressOf(const CarController& controller) const {
    const Car* car = controller.m_playerCar.get();
    // Before the track builder has set the finish there is no progress to speak of.
    if (!car || endGameZ == 0) return 0;
    // Not clamped: with the finish at 1000, z 250 gives 0.25, z 1010 gives 1.01, and a car behind
    // z 0 is negative. Unlike the ranking, it uses the current position of a wrecked car too.
    return car->transform().position().z / endGameZ;
}

float GameplayManager::GetRaceProgress(int index) const {
    // Lets GetLocalPlayerRaceProgress be called before any car exists.
    if (index < 0 || index >= static_cast<int>(players.size())) return 0;
    const CarController* c = players[static_cast<size_t>(index)].get();
    return c ? ProgressOf(*c) : 0;
}

float GameplayManager::GetAveragePlayerProgress() const {
    float sum = 0;
    int count = 0;
    for (const auto& p : players) {
        if (const CarController* c = p.get()) {
            // A controller without a car adds 0 but still counts: 0.5, 0.3 and one such entry
            // average about 0.27.
            sum += ProgressOf(*c);
            ++count;
        }
    }
    return count > 0 ? sum / static_cast<float>(count) : 0;
}

void GameplayManager::EndRaceDebug() {
    // Filled by RankPlayers, so before the first ranking this moves nothing.
    for (const auto& p : playerPositions) {
        const CarController* c = p.get();
        Car* car = c ? c->m_playerCar.get() : nullptr;
        if (!car) continue;
        const engine::Vector3 pos = car->transform().position();
        // Only places the car just past the line, keeping x and y; finish state and time are left
        // to the car and its controller.
        car->transform().SetPosition({pos.x, pos.y, endGameZ + 0.1f});
    }
}

}  // namespace cargame
