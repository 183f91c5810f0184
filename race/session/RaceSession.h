#pragma once

#include <optional>
#include <string>
#include <vector>

#include "foundation/db/Enums.h"
#include "race/control/CarController.h"
#include "race/session/LocalDriver.h"

namespace engine {
class World;
}

namespace cargame {

// What a race started from the command line (or a balance run) looks like.
struct RaceOptions {
    std::string scene;                 // a race scene; empty: one of SCENE_1..3 at random
    std::optional<CarID> car;          // the player's car; default: the selected one
    std::optional<int> level;          // upgrade level of every car in the race; default: the player's levels
    std::optional<AIType> autopilot;   // driver of the player's car; none: no input at all
    DriverView autopilotView = DriverView::Player;  // how far that driver reads the road
    bool rivalsFromAllCars = false;    // rivals drawn from every model instead of the unlocked ones
    double timeLimit = 180;            // seconds of game time before the race is called off
};

// One car's outcome, in finishing order.
struct RaceResult {
    int place = 0;  // 0 for the winner
    int playerId = 0;
    bool local = false;
    CarID car = CarID::XIEYANG;
    bool finished = false;
    float raceTime = 0;  // play time at the finish line; only meaningful when finished
    int wrecks = 0;
    int respawns = 0;
    int boosts = 0;
    int takedowns = 0;
};

// Runs one race to its end in a world whose start-up scene has already created the game services: loads the
// race scene, sets up the cars as asked, steps fixed frames until every car has finished or the time limit has
// passed. With the same seed and player state the results are the same, byte for byte.
class RaceSession {
public:
    static constexpr double kFrameTime = 1.0 / 60.0;

    // Loads the race scene and hands the race manager the options' car and level; the race starts with the
    // next frame. Screens that want to show it subscribe before (GameplayManager::PresentNextRace). False with
    // `error` set when the scene cannot be loaded or has no race manager.
    static bool Prepare(engine::World& world, const RaceOptions& options, std::string& error);
    // Prepare, then the whole race, watched by nobody. Empty with `error` set when the race cannot start (unknown
    // scene, no race manager, no cars).
    static std::vector<RaceResult> Run(engine::World& world, const RaceOptions& options, std::string& error);
    // {"place":0,"playerId":2,"local":true,"car":"RAP","finished":true,"raceTime":31.42,...}
    static std::string ToJsonLine(const RaceResult& result);
    static bool AllFinished(const std::vector<RaceResult>& results);
};

}  // namespace cargame
