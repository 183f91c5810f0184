#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "foundation/boot/MyGame.h"
#include "foundation/state/GameData.h"
#include "frontend/core/IScreen.h"
#include "frontend/core/UIConst.h"
#include "frontend/core/UIManager.h"
#include "frontend/game/RaceScreens.h"
#include "frontend/showroom/ModelShowManager.h"
#include "race/control/CarController.h"
#include "race/manager/GameplayManager.h"
#include "race/session/LocalDriver.h"
#include "race/session/RaceSession.h"
#include "support/ShippedGame.h"

using namespace cargame;

namespace {

// What a race started from the command line does to the screens and to the player's save.
class RaceScreensTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(cargame::testing::BootShippedGame(world, 9, RaceSession::kFrameTime)); }

    std::string CurrentPage() const {
        const IScreen* current = MyGame::uiManager ? MyGame::uiManager->currentScreen() : nullptr;
        return current && current->gameObject()->activeSelf() ? current->gameObject()->name() : std::string();
    }
    static bool Shown(const std::string& path) {
        const engine::GameObject* canvas = engine::GameObject::FindInScenes("Canvas", true);
        const engine::GameObject* go = canvas ? canvas->FindChildPath(path) : nullptr;
        return go && go->activeInHierarchy();
    }
    // The save's race-dependent values, as one text to compare.
    static std::string Payouts() {
        const GameData& d = *MyGame::data;
        return std::to_string(d.GetCurrency(CurrencyID::COIN)) + " " + std::to_string(d.GetCurrency(CurrencyID::CUP)) +
               " " + std::to_string(d.GetDailyRacingCount()) + " " +
               std::to_string(d.GetStatisticsValue(StatisticsID::DailyFinishCount));
    }

    cargame::testing::ShippedContent content{"cargame-race-screens-"};
    engine::World world;
};

TEST_F(RaceScreensTest, AWatchedRaceHasItsHudFromTheStartAndPaysItsResultAtTheFinish) {
    const int coins = MyGame::data->GetCurrency(CurrencyID::COIN);
    RaceOptions options;
    options.scene = "SCENE_1";
    std::string error;
    RaceScreens::PresentNextRace();
    ASSERT_TRUE(RaceSession::Prepare(world, options, error)) << error;
    RaceScreens::TakeOver(true);
    EXPECT_EQ(CurrentPage(), UIConst::PANEL_GAME);
    EXPECT_FALSE(ModelShowManager::Instance->gameObject()->activeSelf());
    world.Frame(RaceSession::kFrameTime);
    ASSERT_TRUE(GiveLocalCarDriver(AIType::Smart));
    CarController* local = GameplayManager::Instance->GetLocalPlayer();
    ASSERT_NE(local, nullptr);
    for (int frame = 0; frame < 120 * 60 && !local->GetRaceIsOver(); ++frame) {
        world.Frame(RaceSession::kFrameTime);
        // Long past the splash's three seconds: the menu never comes over the race.
        ASSERT_EQ(CurrentPage(), UIConst::PANEL_GAME) << frame;
    }
    ASSERT_TRUE(local->GetRaceIsOver());
    EXPECT_TRUE(Shown(UIConst::POPUP_FINISH));
    const DBGameReward* reward = MyGame::data->GetGameReward(local->GetPlayerPosition());
    ASSERT_NE(reward, nullptr);
    EXPECT_EQ(MyGame::data->GetCurrency(CurrencyID::COIN), coins + reward->coin);
    EXPECT_EQ(MyGame::data->GetDailyRacingCount(), 1);
    EXPECT_EQ(MyGame::data->GetStatisticsValue(StatisticsID::DailyFinishCount), 1);
}

TEST_F(RaceScreensTest, ARaceNobodyWatchesBringsUpNoScreenAndLeavesTheSaveAlone) {
    const std::string before = Payouts();
    RaceOptions options;
    options.scene = "SCENE_2";
    options.autopilot = AIType::Smart;
    std::string error;
    RaceScreens::TakeOver(false);
    const auto results = RaceSession::Run(world, options, error);
    ASSERT_TRUE(RaceSession::AllFinished(results)) << error;
    EXPECT_EQ(CurrentPage(), "");
    EXPECT_FALSE(Shown(UIConst::POPUP_FINISH));
    EXPECT_FALSE(Shown(UIConst::PANEL_MAIN));
    EXPECT_EQ(Payouts(), before);
}

}  // namespace
