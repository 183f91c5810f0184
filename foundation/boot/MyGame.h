#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace cargame {

class GameDB;
class GameData;
class GameConstData;
class CurrencyData;
class ChestData;
class CarData;
class CarUpgradeData;
class RankData;
class Power;
class ShopData;
class LotteryData;
class PlayerNameData;
class MissionData;
class SignRewardData;
class RoadChunkData;
class GameSettings;
class SoundManager;
class UIManager;

// The registry of the data services, and the start-up behaviour on the persistent start-up object of the first
// scene that fills it. When it wakes it loads the game database, creates every data service once and publishes it
// here, starts the strings and the one-second clock and moves on to the menus. For the rest of the run it saves
// the player's changed records at the end of every frame, schedules the desktop notifications when the game
// goes to the background (minimised, or the window loses focus) and cancels them when the player is back.
//
// Every layer reads the registry through this header, which names the services only by declaration; the start-up
// itself (Create, Awake, OnDestroy) is the composition root at the top of the house, app/MyGameStartup.cpp, the
// one place that knows every layer.
class MyGame : public engine::Behaviour {
public:
    // The registry: one instance of each data service for the whole run (null before start-up).
    static cargame::GameDB* GameDB;
    static GameData* data;
    static GameConstData* consts;
    static CurrencyData* currencys;
    static ChestData* chests;
    static CarData* cars;
    static CarUpgradeData* upgrades;
    static RankData* ranks;
    // The screen manager's own single instance (a behaviour), referenced here; null once its object is gone.
    static engine::Ref<UIManager> uiManager;
    static SoundManager* soundManager;
    static Power* power;
    static ShopData* shop;
    static LotteryData* lottery;
    static PlayerNameData* playerNames;
    static MissionData* missions;
    static SignRewardData* signReward;
    static RoadChunkData* roadChunks;
    // The player's settings (volumes, window, language, frame rate, keys).
    static GameSettings* settings;

    // Creates the registry; false (with a log line) when the game database cannot be read.
    static bool Create();

    void Awake() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;
    void OnDestroy() override;

private:
    engine::Coroutine SaveAtEndOfFrames();
    static void Release();
};

}  // namespace cargame
