#pragma once

#include "engine/core/Clock.h"
#include "foundation/save/StoreSettings.h"

// What the save tests and the save fuzz target play with, without the test framework.
namespace cargame::testing {

// The day most tests play on: a Friday morning.
inline engine::DateTime TestNow() {
    return engine::DateTime::FromCivil(2024, 3, 15, 10, 30, 0);
}

inline StoreSettings TestSettings() {
    StoreSettings settings;
    settings.initialCoin = 500;
    settings.initialGem = 20;
    settings.initialPower = 60;
    // Missions below 100 are the daily ones in these tests.
    settings.isDailyMission = [](int id) { return id < 100; };
    return settings;
}

}  // namespace cargame::testing
