/*
 * Plays one race without a screen and returns its results in finishing order. `Run` calls
 * `Prepare` to load the scene and pass the options to its race manager, then steps frames of fixed
 * length, gives the player's car its driver once the cars exist, and stops when all cars are home
 * or the frames run out. `Collect` then turns the controllers into ranked results. The manager is
 * reached through its global `Instance`, which can change or vanish as scenes do.
 */
#include "race/session/RaceSession.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "race/car/Car.h"
#include "race/manager/GameplayManager.h"
#include "race/session/LocalDriver.h"

namespace cargame {

namespace {

// An empty list, or one of null entries only, counts as not finished; otherwise a race would end
// before its cars exist.
bool AllCarsFinished(const GameplayManager& gm) {
    bool any = false;
    for (const auto& player : gm.players) {
        if (!player) continue;
        any = true;
        if (!player->GetRaceIsOver()) return false;
    }
    return any;
}

// `place` is left for `Collect`, which alone knows the order. Without a car object the model and
// the counts keep their defaults.
RaceResult ResultOf(const CarController& controller) {
    RaceResult r;
    r.playerId = controller.GetPlayerId();
    r.local = controller.isLocalPlayer;
    r.finished = controller.GetRaceIsOver();
    r.raceTime = controller.GetRaceTime();
    if (const Car* car = controller.m_playerCar.get()) {
        r.car = car->carID;
        r.wrecks = car->raceStats.wrecks;
        r.respawns = car->raceStats.respawns;
        r.boosts = car->raceStats.boosts;
        r.takedowns = car->raceStats.takedowns;
    }
    return r;
}

// Finished cars by their time at the line, then the others in the race order of the last frame.
std::vector<RaceResult> Collect(const GameplayManager& gm) {
    std::vector<RaceResult> finished;
    std::vector<RaceResult> running;
    for (const auto& player : gm.players)
        if (player && player->GetRaceIsOver()) finished.push_back(ResultOf(*player));
    // Equal times keep their order in `players`, so a tie ranks the same way on every run.
    std::stable_sort(finished.begin(), finished.end(),
                     [](const RaceResult& a, const RaceResult& b) { return a.raceTime < b.raceTime; });
    for (const auto& player : gm.playerPositions)
        if (player && !player->GetRaceIsOver()) running.push_back(ResultOf(*player));
    // A controller the race order does not hold yet (the first frame) still gets its line.
    for (const auto& player : gm.players) {
        if (!player || player->GetRaceIsOver()) continue;
        // Matching by player ID keeps a car already taken from `playerPositions` from getting a
        // second line.
        const bool listed = std::any_of(running.begin(), running.end(), [&](const RaceResult& r) {
            return r.playerId == player->GetPlayerId();
        });
        if (!listed) running.push_back(ResultOf(*player));
    }
    finished.insert(finished.end(), running.begin(), running.end());
    // Places run on through the unfinished cars: with 2 of 4 home, those get 0 and 1 and the
    // others 2 and 3. A place alone therefore does not mean that a car finished.
    for (size_t i = 0; i < finished.size(); ++i) finished[i].place = static_cast<int>(i);
    return finished;
}

}  // namespace

// An empty scene name costs one draw from the global generator, so a repeatable race needs its
// seed set before this call.
bool RaceSession::Prepare(engine::World& world, const RaceOptions& options, std::string& error) {
    std::string scene = options.scene;
    if (scene.empty())
        scene = std::string(engine::EnumToName(static_cast<SceneID>(engine::Random::Global().Range(0, 3))));
    if (!world.scenes().LoadScene(scene)) {
        error = "cannot load the race scene '" + scene + "'";
        return false;
    }
    GameplayManager* gm = GameplayManager::Instance;
    if (!gm) {
        error = "the scene '" + scene + "' has no race manager";
        return false;
    }
    // These have to be set after the load, which brings the manager, and before the next frame, in
    // which it creates the cars. Unset options are passed on as empty, leaving the manager's own
    // choice.
    gm->localCarOverride = options.car;
    gm->levelOverride = options.level;
    gm->rivalsFromAllCars = options.rivalsFromAllCars;
    return true;
}

std::vector<RaceResult> RaceSession::Run(engine::World& world, const RaceOptions& options, std::string& error) {
    // Whatever asked to present the next race did not mean this one.
    GameplayManager::PresentNextRace(nullptr);
    if (!Prepare(world, options, error)) return {};
    GameplayManager* gm = GameplayManager::Instance;

    // Game time, not wall time: the default 180 s at 60 frames per second allow 10800 frames, and
    // a fraction of a frame rounds up.
    const long long frameLimit = static_cast<long long>(std::ceil(options.timeLimit / kFrameTime));
    bool driverGiven = false;
    for (long long frame = 0; frame < frameLimit; ++frame) {
        world.Frame(kFrameTime);
        // Fetched again after each frame, as the frame may have destroyed the manager and left the
        // old pointer dangling.
        gm = GameplayManager::Instance;
        if (!gm) {
            error = "the race scene went away during the race";
            return {};
        }
        if (!driverGiven && !gm->players.empty()) {
            // The cars exist from the manager's first frame; the driver only acts once the countdown is over.
            if (options.autopilot) GiveLocalCarDriver(*options.autopilot, options.autopilotView);
            // Set without an autopilot too, because the finish check below waits for it.
            driverGiven = true;
        }
        if (driverGiven && AllCarsFinished(*gm)) break;
    }
    // Reaching the time limit is no error by itself: cars still driving are reported as
    // unfinished. Only a race without cars fails here.
    if (gm->players.empty()) {
        error = "the race manager created no cars";
        return {};
    }
    return Collect(*gm);
}

// Put together by hand so that the keys keep this order; the library's default object would sort
// them. It still quotes and escapes the car name.
std::string RaceSession::ToJsonLine(const RaceResult& r) {
    // Two decimals: enough for a race time, and stable across runs.
    char time[32];
    // 31.4159 becomes 31.42. An unfinished car has no time at the line, so its field is written as
    // null.
    std::snprintf(time, sizeof time, "%.2f", static_cast<double>(r.raceTime));
    std::string line = "{\"place\":" + std::to_string(r.place) + ",\"playerId\":" + std::to_string(r.playerId) +
                       ",\"local\":" + (r.local ? "true" : "false") + ",\"car\":" +
                       nlohmann::json(std::string(engine::EnumToName(r.car))).dump() +
                       ",\"finished\":" + (r.finished ? "true" : "false") + ",\"raceTime\":" +
                       (r.finished ? std::string(time) : std::string("null")) +
                       ",\"wrecks\":" + std::to_string(r.wrecks) + ",\"respawns\":" + std::to_string(r.respawns) +
                       ",\"boosts\":" + std::to_string(r.boosts) + ",\"takedowns\":" + std::to_string(r.takedowns) +
                       "}";
    return line;
}

// `all_of` is true for an empty list, so a race that could not start needs the separate check.
bool RaceSession::AllFinished(const std::vector<RaceResult>& results) {
    return !results.empty() &&
           std::all_of(results.begin(), results.end(), [](const RaceResult& r) { return r.finished; });
}

}  // namespace cargame
