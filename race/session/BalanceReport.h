#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "foundation/db/Enums.h"
#include "race/session/RaceSession.h"

namespace engine {
class World;
}

namespace cargame {

// Races every car model many times against rivals on random models, all at one upgrade level and all driven
// by AI drivers, and sums up how each model fares. The tool for tuning the cars and the race content.
class BalanceReport {
public:
    struct CarSummary {
        CarID car = CarID::XIEYANG;
        std::string label;  // the row's name: the model, or the driver of a driver row
        int races = 0;
        int wins = 0;
        double meanPlace = 0;     // 1 for first
        double meanTime = 0;      // over finished races
        double timeSpread = 0;    // standard deviation over finished races
        double wrecks = 0;        // per race
        double respawns = 0;      // per race
        double boosts = 0;        // per race
        double takedowns = 0;     // per race
        double notFinished = 0;   // share of races the player's car did not finish
        double winRate() const { return races ? static_cast<double>(wins) / races : 0; }
    };

    // `racesPerCar` seeded races for each model at `level`; each race's seed comes from `seed`, the model and
    // the race number, so a report repeats exactly. `error` is set and the report cut short when a race cannot
    // start.
    static std::vector<CarSummary> Run(engine::World& world, int racesPerCar, int level, std::uint64_t seed,
                                       std::string& error);
    // How much driving matters: the same `races` seeded races (a random model for the player's car, rivals as
    // above, everything at `level`) run once per driver of the player's car: nobody (no input at all), the
    // default driver and the smart one. One row per driver, in that order.
    static std::vector<CarSummary> RunDrivers(engine::World& world, int races, int level, std::uint64_t seed,
                                              std::string& error);
    // A fixed-width table with a header row, one row per model (or driver).
    static void Print(const std::vector<CarSummary>& rows, std::ostream& out, const char* heading = "car");
};

}  // namespace cargame
