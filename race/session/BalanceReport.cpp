/*
 * Measures how the car models compare by simulating seeded races and averaging what the local car
 * did in them. Run goes through the models in enum order, reseeds the global random generator
 * before each race, lets RaceSession play that race in the shared world and folds the local car's
 * result into one row. Print then lays such rows out as text and needs nothing else from Run.
 */
#include "race/session/BalanceReport.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Random.h"

namespace cargame {

std::vector<BalanceReport::CarSummary> BalanceReport::Run(engine::World& world, int racesPerCar, int level,
                                                          std::uint64_t seed, std::string& error) {
    std::vector<CarSummary> rows;
    for (int model = 0; model < static_cast<int>(CarID::Count); ++model) {
        CarSummary row;
        row.car = static_cast<CarID>(model);
        std::vector<double> times;
        double placeSum = 0;
        for (int race = 0; race < racesPerCar; ++race) {
            // Each (seed, model, race) gets an unrelated generator seed.
            engine::Random::Global().Seed(engine::Random::Mix(
                seed ^ engine::Random::Mix(static_cast<std::uint64_t>(model) << 32 | static_cast<std::uint64_t>(race))));
            // The seed has to be set by now: the driver draw below and the random scene pick
            // inside RaceSession::Run both take from the global generator.
            RaceOptions options;
            options.car = row.car;
            options.level = level;
            options.rivalsFromAllCars = true;
            // The player's car gets a driver the way a rival does: one in three the default one.
            options.autopilot = engine::Random::Global().Range(0, 3) == 0 ? AIType::Default : AIType::Smart;
            const std::vector<RaceResult> results = RaceSession::Run(world, options, error);
            // Rows of the models already completed are returned; the current model's partial row
            // is dropped, since its sums are not yet averages.
            if (results.empty()) return rows;
            for (const RaceResult& r : results) {
                if (!r.local) continue;
                ++row.races;
                if (r.place == 0) ++row.wins;
                // Places are zero-based, so places 0, 2 and 1 add 1 + 3 + 2 = 6 and give a mean
                // place of 2. Unfinished races count here too, but not in the times.
                placeSum += r.place + 1;
                if (r.finished)
                    times.push_back(r.raceTime);
                else
                    row.notFinished += 1;
                row.wrecks += r.wrecks;
                row.respawns += r.respawns;
                row.boosts += r.boosts;
                row.takedowns += r.takedowns;
            }
        }
        // Up to here the per-race fields hold plain totals. With no races they stay 0 instead of
        // being divided by zero.
        if (row.races > 0) {
            const double n = row.races;
            row.meanPlace = placeSum / n;
            row.wrecks /= n;
            row.respawns /= n;
            row.boosts /= n;
            row.takedowns /= n;
            row.notFinished /= n;
        }
        if (!times.empty()) {
            double sum = 0;
            for (double t : times) sum += t;
            row.meanTime = sum / static_cast<double>(times.size());
            // The spread divides by the number of times, not by one less, so a single finish gives
            // 0. Times of 30, 32 and 34 s have mean 32 and squares summing to 8, hence sqrt(8 /
            // 3), about 1.63 s.
            double sq = 0;
            for (double t : times) sq += (t - row.meanTime) * (t - row.meanTime);
            row.timeSpread = std::sqrt(sq / static_cast<double>(times.size()));
        }
        rows.push_back(row);
    }
    return rows;
}

void BalanceReport::Print(const std::vector<CarSummary>& rows, std::ostream& out) {
    char line[200];
    std::snprintf(line, sizeof line, "%-16s %6s %8s %6s %10s %8s %7s %9s %7s %10s %6s\n", "car", "races", "win rate",
                  "place", "mean time", "spread", "wrecks", "respawns", "boosts", "takedowns", "DNF");
    out << line;
    for (const CarSummary& r : rows) {
        // Where a value carries a unit, its number is one character narrower than the heading, so
        // "%7.1f%%" fills the 8 columns of "win rate". Change both format strings together.
        std::snprintf(line, sizeof line, "%-16s %6d %7.1f%% %6.2f %9.1fs %7.1fs %7.2f %9.2f %7.2f %10.2f %5.1f%%\n",
                      std::string(engine::EnumToName(r.car)).c_str(), r.races, r.winRate() * 100, r.meanPlace,
                      r.meanTime, r.timeSpread, r.wrecks, r.respawns, r.boosts, r.takedowns, r.notFinished * 100);
        out << line;
    }
}

}  // namespace cargame
