#pragma once

#include <functional>

#include "foundation/db/Enums.h"

namespace cargame {

// What the save records need from outside the store: the new player's starting amounts (the game constants
// row), the developer switches that change defaults and rules, and the mission lookup of the daily reset.
// The bootstrap fills it from the game database and the debug settings; tests fill it by hand.
struct StoreSettings {
    int initialCoin = 0;   // INITIAL_COIN
    int initialGem = 0;    // INITIAL_GEM
    int initialPower = 0;  // INITIAL_POWER

    bool moreCurrencies = false;  // MORE_CURRENCIES: a new player gets 100 times the coins and gems
    bool chestInfinite = false;   // CHEST_INFINITE: the racer chest opens whenever it was not taken today
    bool unlockCars = false;      // UNLOCK_CARS: every car is owned
    bool carTest = false;         // CAR_TEST: a new player's selected car is testCar
    CarID testCar = CarID::DIBIAOZUIQIANG;

    // True when the mission belongs to the daily group (its flag is cleared at the day roll-over). Missions
    // it does not know, and every mission when it is not set, keep their flag.
    std::function<bool(int missionId)> isDailyMission;
};

}  // namespace cargame
