#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "GameProcess.h"
#include "ScreenShot.h"

namespace cargame::testing {
namespace {

int Statistic(const nlohmann::json& state, const char* name) {
    const auto& stats = state["statistics"];
    return stats.contains(name) ? stats[name].get<int>() : 0;
}

// A scripted player goes round the whole loop from a fresh start with no flags but the seed and a purse big
// enough for the quick open: splash, menu, three races with their results, the lottery, the won chest unlocked
// and opened at once, every card, back to the menu. The script fails the run (status 4) at the first screen that
// does not come up or a button that cannot be clicked.
TEST(GameLoopTest, APlayerGoesRoundTheLoopThroughTheLotteryAndOpensTheChest) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (scripts/test starts Xvfb)";
    const auto dir = ScratchDir("game-loop");
    const auto script =
        std::filesystem::path(CARGAME_TEST_FIXTURES).parent_path() / "e2e" / "scripts" / "game_loop.txt";
    const GameRun run = RunGame(dir, {"--seed", "5", "--debug", "MORE_CURRENCIES=true", "--script", script.string(),
                                      "--data-dir", "data"});
    ASSERT_EQ(run.status, 0) << run.output;

    const nlohmann::json state = DumpState(dir);
    ASSERT_TRUE(state.is_object());
    EXPECT_EQ(Statistic(state, "DailyRacingCount"), 3);
    EXPECT_EQ(Statistic(state, "DailyFinishCount"), 3);
    EXPECT_EQ(Statistic(state, "DailyChestCount"), 1) << "the lottery's chest entered the queue once";
    EXPECT_EQ(state["chests"]["racerCount"], 3);
    EXPECT_EQ(state["chests"]["openingIndex"], -1);
    for (const auto& slot : state["chests"]["queue"]) EXPECT_EQ(slot, "NONE") << "the won chest was opened";
    EXPECT_TRUE(state["guide"]["isPlayOnce"].get<bool>());
    EXPECT_TRUE(state["guide"]["isControlFinished"].get<bool>());
    EXPECT_TRUE(state["guide"]["isChestQuickOpenOnce"].get<bool>());

    for (const char* name : {"loop-splash.png", "loop-menu.png", "loop-search.png", "loop-loading.png",
                             "loop-race.png", "loop-finish-1.png", "loop-finish-3.png", "loop-lottery.png",
                             "loop-lottery-won.png", "loop-quick-open.png", "loop-chest-show.png",
                             "loop-menu-end.png"}) {
        SCOPED_TRACE(name);
        const Shot shot(dir / name);
        ASSERT_TRUE(shot.loaded());
        EXPECT_EQ(shot.width, 1136);
        // Every screen is a drawn picture, not a flat fill: many colours over the middle of the screen.
        EXPECT_GE(shot.ColoursIn(200, 100, 936, 540), 12);
    }
}

}  // namespace
}  // namespace cargame::testing
