#include "foundation/boot/MyGame.h"

namespace cargame {

// The registry's fields; the start-up (app/MyGameStartup.cpp) fills them and clears them when the run ends.
GameDB* MyGame::GameDB = nullptr;
GameData* MyGame::data = nullptr;
GameConstData* MyGame::consts = nullptr;
CurrencyData* MyGame::currencys = nullptr;
ChestData* MyGame::chests = nullptr;
CarData* MyGame::cars = nullptr;
CarUpgradeData* MyGame::upgrades = nullptr;
RankData* MyGame::ranks = nullptr;
engine::Ref<UIManager> MyGame::uiManager;
SoundManager* MyGame::soundManager = nullptr;
Power* MyGame::power = nullptr;
ShopData* MyGame::shop = nullptr;
LotteryData* MyGame::lottery = nullptr;
PlayerNameData* MyGame::playerNames = nullptr;
MissionData* MyGame::missions = nullptr;
SignRewardData* MyGame::signReward = nullptr;
RoadChunkData* MyGame::roadChunks = nullptr;
GameSettings* MyGame::settings = nullptr;

}  // namespace cargame
