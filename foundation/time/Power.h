#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Clock.h"
#include "engine/core/Object.h"
#include "foundation/db/Rows.h"
#include "foundation/state/DebugSwitches.h"
#include "foundation/time/TimerManager.h"

namespace cargame {

class GameData;

// The energy a race costs. The balance is the POWER currency of the player state; it regenerates one unit per
// whole minute up to POWER_MAX, also while the game is closed, counted from a time mark kept in the time
// record. Spans are in seconds.
//
// Regeneration is exact: a credit moves the mark on by the minutes it paid, so the part of a minute that has
// run (before a start, a spend or a credit) is never lost. While the balance is at or above the cap nothing
// accumulates: the mark stays at now, and regeneration starts from the moment the balance falls below the cap.
// A clock set back before the mark credits nothing and takes nothing: the mark moves back to the new now and
// regeneration goes on from there at the usual pace.
class Power {
public:
    static constexpr int LEVEL_USE = 10;
    static constexpr int UPDATE_MINUTES = 1;

    // Reads the stored mark, subscribes Check to the clock's tick, and credits what regenerated while the game
    // was closed. `consts` is the constants row (its POWER_MAX is copied).
    Power(GameData& data, TimerManager& timer, const DBGameConst& consts, DebugSwitches debug);
    ~Power();
    Power(const Power&) = delete;
    Power& operator=(const Power&) = delete;

    // The regeneration, once per tick.
    void Check();
    // Adds `count` (0 or less adds nothing); with `limitMax` never past POWER_MAX, and nothing at all once the
    // balance is at the cap.
    void Add(bool limitMax, int count);
    // Spends `count`, stopping at 0; does nothing with POWER_INFINITE.
    void Minus(int count);
    void Minus() { Minus(LEVEL_USE); }

    // Enough for a race.
    bool IsEnough() const;
    bool IsMax() const;
    // Until the balance reaches the cap; negative (one minute per unit) when it is above the cap.
    double GetTimeSpanForFull() const;
    // Until the next unit arrives; 0 at or above the cap, where none is coming.
    double GetTimeSpanForNext() const;
    // "45/60".
    std::string Show() const;

    int POWER_MAX() const { return powerMax_; }
    engine::DateTime powerTimeMark() const { return powerTimeMark_; }

private:
    int Balance() const;
    void Store(int balance);
    void MoveMark(engine::DateTime mark);
    // Milliseconds from the mark to now, 0 when the clock reads earlier than the mark.
    std::int64_t ElapsedMs(engine::DateTime now) const;

    GameData& data_;
    engine::Ref<TimerManager> timer_;
    TimerManager::SubscriptionId subscription_ = 0;
    DebugSwitches debug_;
    int powerMax_ = 0;
    engine::DateTime powerTimeMark_;
};

}  // namespace cargame
