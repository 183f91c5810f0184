#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/Reflect.h"
#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Object.h"
#include "foundation/db/Enums.h"
#include "race/manager/RaceEvents.h"

namespace engine {
class Transform;
}

namespace cargame {

class CarController;

// The race manager of one race scene: places the cars on the start points, releases them after the
// three-second start sequence, ranks them every frame and publishes what the race needs to know (drivers,
// lanes, finish z, progress, play time). Each car ends its own race at the finish line.
class GameplayManager : public engine::Behaviour {
public:
    static void Reflect(engine::Fields<GameplayManager>& f);

#define CARGAME_GAME_STATES(X) X(Loading, 0) X(Stop, 1) X(Countdown, 2) X(Running, 3)
    enum class GameState : std::int32_t { CARGAME_GAME_STATES(ENGINE_ENUMERATOR) };

    // Set when the manager is created, cleared when it goes.
    static GameplayManager* Instance;
    // Length of the start sequence before the cars are released.
    static constexpr float kCountdownSeconds = 3;

    // One entry per start point, indexed by player id; empty where no controller was created.
    std::vector<engine::Ref<CarController>> players;
    // The race order, rebuilt every frame; 0 is the leader.
    std::vector<engine::Ref<CarController>> playerPositions;
    std::vector<engine::Ref<engine::Transform>> startPoints;  // content
    std::vector<float> lanesXPos;                             // content: world x of lane 0 and lane 1
    std::int32_t localPlayerIndex = 0;
    GameState gameState = GameState::Stop;
    float gameStartTime = 0;
    float _startTime = 0;  // content
    bool autoStart = true;
    float endGameZ = 0;
    float forceEndGameTime = std::numeric_limits<float>::max();
    // What the race tells whoever shows it: the screens subscribe when they present the race.
    RaceEvents events;

    // Overrides of a race started from the command line or a balance run; set before the first frame.
    std::optional<CarID> localCarOverride;  // the player's car instead of the selected one
    std::optional<int> levelOverride;       // one stored upgrade level for every car of the race
    bool rivalsFromAllCars = false;         // rivals draw from every model instead of the unlocked ones

    // The screens that show the next race subscribe to its events through `presenter`, called once when that
    // race's manager wakes, before any car exists. A race loaded with none set is watched by nobody: no guide
    // waits to be read (it would freeze the race), no result is paid into the player's save.
    static void PresentNextRace(std::function<void(GameplayManager&)> presenter);

    void CreatePlayers();
    CarController* CreateHumanPlayer(int playerid);
    CarController* CreateAIPlayer(int playerId);
    CarController* CreatePlayer(bool isAI, int playerId, CarID id);
    // The part of CreatePlayer after the template is chosen: instantiate, parent, place on the start point,
    // mark local or rival, lane by parity, BindData. Null (and a log line) when the template is unusable.
    CarController* CreatePlayerFromTemplate(const std::string& resourcePath, bool isAI, int playerId);
    void PlayGame();
    void StartGame();
    void Restart();
    const std::vector<engine::Ref<CarController>>& GetPlayers() const { return players; }
    CarController* GetLocalPlayer() const;
    float GetPlayTime() const;
    float GetRaceProgress(int index) const;
    float GetLocalPlayerRaceProgress() const { return GetRaceProgress(localPlayerIndex); }
    float GetAveragePlayerProgress() const;
    float GetLaneXPos(int index) const { return lanesXPos[index]; }
    void SetEndGameZ(float value) { endGameZ = value; }
    float GetEndGameZ() const { return endGameZ; }
    float GetTimeLeft() const { return forceEndGameTime - GetPlayTime(); }
    // Seconds of the start sequence still to run (scaled time), 0 once the cars are released or before it began.
    float GetCountdownLeft() const;
    void EndRaceDebug();
    // Rebuilds playerPositions from players and tells every controller its place.
    void RankPlayers();
    // The race order: finished cars first by finish time, then the others by z (a wrecked car by its last
    // recorded position), empty entries last. A strict weak ordering.
    static bool GoesBefore(const CarController* a, const CarController* b);
    // Notification hooks of the controllers; they do nothing.
    void ReferencePlayer(int /*playerId*/, CarController* /*player*/) {}
    void PlayerFinished(CarController* /*player*/) {}

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    static std::function<void(GameplayManager&)>& NextPresenter();
    engine::Coroutine StartSequence();
    // The start sequence and the game time at which it releases the cars.
    engine::CoroutineHandle startSequence_{};
    float countdownEndsAt_ = 0;
    void SetAllRunning();
    float ProgressOf(const CarController& controller) const;
};

}  // namespace cargame

ENGINE_ENUM_NAMES_OF(cargame::GameplayManager::GameState, CARGAME_GAME_STATES);
