/*
 * Plays batches of races in one world and boils the player's car's results down to table rows.
 * `Run` makes one row per car model and `RunDrivers` one per driver; both seed the global
 * generator, draw the race options from it, play the race through `RaceLocal` and feed a
 * `RowTally`, whose `Finish` turns totals into means. The generator is shared with the race
 * itself, so seeding has to come before the first draw of each race. `Print` only formats finished
 * rows.
 */
#include "race/session/BalanceReport.h"

#include <cmath>
#include <cstdio>
#include <optional>
#include <utility>

#include "engine/core/Random.h"

namespace cargame {

namespace {

// Sums one row's races up as they come in.
class RowTally {
public:
    // Until `Finish` divides them, the per-race fields of `row_` hold plain totals.
    void Add(const RaceResult& local) {
        ++row_.races;
        if (local.place == 0) ++row_.wins;
        // `place` counts from 0 and the table from 1, so a win adds 1. Unfinished races add their
        // place too, though they give no time.
        placeSum_ += local.place + 1;
        if (local.finished)
            times_.push_back(local.raceTime);
        else
            row_.notFinished += 1;
        row_.wrecks += local.wrecks;
        row_.respawns += local.respawns;
        row_.boosts += local.boosts;
        row_.takedowns += local.takedowns;
    }

    // Works on a copy, so the tally keeps its totals. `wins` stays a count because `winRate()`
    // divides it itself; 6 wrecks in 4 races become 1.5.
    BalanceReport::CarSummary Finish(CarID car, std::string label) {
        BalanceReport::CarSummary row = row_;
        row.car = car;
        row.label = std::move(label);
        if (row.races > 0) {
            const double n = row.races;
            row.meanPlace = placeSum_ / n;
            row.wrecks /= n;
            row.respawns /= n;
            row.boosts /= n;
            row.takedowns /= n;
            row.notFinished /= n;
        }
        // With no finished race the mean and spread stay 0 instead of becoming 0 divided by 0.
        if (!times_.empty()) {
            double sum = 0;
            for (double t : times_) sum += t;
            row.meanTime = sum / static_cast<double>(times_.size());
            double sq = 0;
            // Spread around the mean of these same times, divided by their full count: 30 and 34
            // give a mean of 32 and a spread of 2, a single time gives 0.
            for (double t : times_) sq += (t - row.meanTime) * (t - row.meanTime);
            row.timeSpread = std::sqrt(sq / static_cast<double>(times_.size()));
        }
        return row;
    }

private:
    BalanceReport::CarSummary row_;
    double placeSum_ = 0;
    std::vector<double> times_;
};

// Each (seed, a, b) gets an unrelated generator seed.
void SeedRace(std::uint64_t seed, std::uint64_t a, std::uint64_t b) {
    // `a` fills the upper 32 bits and `b` the lower ones, so pairs stay distinct while both fit in
    // 32 bits: (2, 5) becomes 0x200000005 before mixing.
    engine::Random::Global().Seed(engine::Random::Mix(seed ^ engine::Random::Mix(a << 32 | b)));
}

// The player's car's line of one race; null with `error` set when the race could not start.
std::optional<RaceResult> RaceLocal(engine::World& world, const RaceOptions& options, std::string& error) {
    for (const RaceResult& r : RaceSession::Run(world, options, error))
        if (r.local) return r;
    // A message from `Run` is kept; this one covers a race that ran but returned no local line.
    if (error.empty()) error = "the race had no player's car";
    return std::nullopt;
}

}  // namespace

// A failed race ends the report: rows of completed models are returned, the model in progress is
// dropped.
std::vector<BalanceReport::CarSummary> BalanceReport::Run(engine::World& world, int racesPerCar, int level,
                                                          std::uint64_t seed, std::string& error) {
    std::vector<CarSummary> rows;
    for (int model = 0; model < static_cast<int>(CarID::Count); ++model) {
        const auto car = static_cast<CarID>(model);
        RowTally tally;
        for (int race = 0; race < racesPerCar; ++race) {
            // Must precede the driver draw below; the scene is drawn from the same generator, as
            // `options.scene` stays empty.
            SeedRace(seed, static_cast<std::uint64_t>(model), static_cast<std::uint64_t>(race));
            RaceOptions options;
            options.car = car;
            options.level = level;
            options.rivalsFromAllCars = true;
            // The player's car gets a driver the way a rival does, one in three the default one, and reads the road
            // as a rival does: the table measures the car, not its driver.
            options.autopilot = engine::Random::Global().Range(0, 3) == 0 ? AIType::Default : AIType::Smart;
            options.autopilotView = DriverView::Rival;
            const std::optional<RaceResult> local = RaceLocal(world, options, error);
            if (!local) return rows;
            tally.Add(*local);
        }
        rows.push_back(tally.Finish(car, std::string(engine::EnumToName(car))));
    }
    return rows;
}

// All drivers get the same seed for the same race number, and the car is the first draw after
// seeding, so race 3 uses the same model in each row and the rows differ by driver.
std::vector<BalanceReport::CarSummary> BalanceReport::RunDrivers(engine::World& world, int races, int level,
                                                                 std::uint64_t seed, std::string& error) {
    struct Driver {
        const char* label;
        std::optional<AIType> type;
    };
    const Driver drivers[] = {{"no input", std::nullopt}, {"Default", AIType::Default}, {"Smart", AIType::Smart}};
    // Apart from the model rows' seeds, so the two tables are independent samples.
    constexpr std::uint64_t kDriverRows = 0xd1;
    std::vector<CarSummary> rows;
    for (const Driver& driver : drivers) {
        RowTally tally;
        for (int race = 0; race < races; ++race) {
            // The constant takes the place of the model index; 0xd1 is 209, so the seeds stay
            // apart from model rows with indices below that.
            SeedRace(seed, kDriverRows, static_cast<std::uint64_t>(race));
            RaceOptions options;
            options.car = static_cast<CarID>(engine::Random::Global().Range(0, static_cast<int>(CarID::Count)));
            options.level = level;
            options.rivalsFromAllCars = true;
            options.autopilot = driver.type;
            const std::optional<RaceResult> local = RaceLocal(world, options, error);
            if (!local) return rows;
            tally.Add(*local);
        }
        // The model changes from race to race within this row, so the car ID is only a filler and
        // the label identifies the row.
        rows.push_back(tally.Finish(CarID::XIEYANG, driver.label));
    }
    return rows;
}

void BalanceReport::Print(const std::vector<CarSummary>& rows, std::ostream& out, const char* heading) {
    char line[200];
    std::snprintf(line, sizeof line, "%-16s %6s %8s %6s %10s %8s %7s %9s %7s %10s %6s\n", heading, "races", "win rate",
                  "place", "mean time", "spread", "wrecks", "respawns", "boosts", "takedowns", "DNF");
    out << line;
    for (const CarSummary& r : rows) {
        // Units take one character of the column: `%7.1f%%` fills the header's 8. Change widths in
        // both formats together. Text beyond the buffer is cut off, newline included.
        std::snprintf(line, sizeof line, "%-16s %6d %7.1f%% %6.2f %9.1fs %7.1fs %7.2f %9.2f %7.2f %10.2f %5.1f%%\n",
                      r.label.c_str(), r.races, r.winRate() * 100, r.meanPlace,
                      r.meanTime, r.timeSpread, r.wrecks, r.respawns, r.boosts, r.takedowns, r.notFinished * 100);
        out << line;
    }
}

}  // namespace cargame
