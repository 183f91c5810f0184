#pragma once

#include "foundation/db/Enums.h"
#include "foundation/boot/AdsType.h"

namespace cargame {

// The developer switches of the first scene as plain values: the bootstrap copies them from GameDebug and hands
// them to the services that read a switch, so those services reach no scene object and tests build them with
// exactly the switches they need. Same names, order and defaults as GameDebug.
struct DebugSwitches {
    LanguageType LANGUAGE = LanguageType::English;
    NetType NET = NetType::Offline;
    AdsType ADType = AdsType::None;
    bool HIDE_SHOP = false;         // the main menu's shop button does nothing
    bool TEST_ACCOUNT = false;      // the login account id gets the test suffix
    bool CLEAR_STORAGE = false;     // the save files are not loaded at start
    bool POWER_INFINITE = false;    // spending power does nothing
    bool NO_SOUND = false;          // master volume 0 at start
    bool MORE_CURRENCIES = false;   // a new player starts with 100 times the coins and gems
    bool CHEST_INFINITE = false;    // every chest is ready; play opens the lottery
    bool UPGRADE_INFINITE = false;  // every upgrade is possible and free
    bool RANK_TEST = false;         // the current rank is testRank
    RankID testRank = RankID::NONE;
    bool UNLOCK_CARS = false;  // every car is owned and unlocked
    bool CAR_TEST = false;     // a new player's car, and the car raced, is testCar
    CarID testCar = CarID::XIEYANG;
    bool SCENE_TEST = false;  // races always load sceneID
    SceneID sceneID = SceneID::SCENE_1;
    bool FREE_TOP_BAR_UNITS = false;  // the top bar's "+" adds one unit for free instead of opening the shop

    bool IsOnline() const { return NET == NetType::Online; }
};

}  // namespace cargame
