#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "GameProcess.h"
#include "ScreenShot.h"
#include "engine/assets/Resources.h"
#include "engine/core/Clock.h"
#include "engine/os/DataDir.h"
#include "foundation/db/GameDB.h"
#include "foundation/state/GameData.h"

namespace cargame::testing {
namespace {

// The save the scripted player starts from: Bronze II reached with Bronze I's gems taken, three races finished
// today (the first daily mission complete), the first day's sign-in gift taken yesterday and today's waiting.
void PrepareSave(const std::filesystem::path& folder) {
    const auto previousRoot = engine::Resources::Root();
    engine::Resources::SetRoot(CARGAME_SOURCE_ASSETS);
    engine::DataDir::SetOverride(folder);
    {
        GameDataSettings settings;
        settings.db = GameDB::LoadAsset(GameDB::kResourcePath);
        ASSERT_NE(settings.db, nullptr);
        // Yesterday the player started and took the first day's gift: today's is the second day's, 10 gems.
        const engine::DateTime today = engine::Clock::Now();
        engine::Clock::Set(today.AddSeconds(-24 * 3600));
        GameData data(settings);
        data.FirstPlay();
        data.SetSigned();
        engine::Clock::Set(today);
        ASSERT_TRUE(data.CheckNewDay());
        engine::Clock::UseSystem();
        data.GetRankReward(RankID::BRONZEi);
        data.SetCurrency(CurrencyID::CUP, 40);
        data.UpdateStatistics(StatisticsID::DailyFinishCount, 3);
        ASSERT_TRUE(data.AutoSave());
    }
    engine::DataDir::SetOverride({});
    engine::Resources::ClearCache();
    engine::Resources::SetRoot(previousRoot);
}

TEST(RewardScreensTest, APlayerCollectsTheSignInARankRewardAndADailyMissionOnce) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (scripts/test starts Xvfb)";
    const auto dir = ScratchDir("rewards");
    PrepareSave(dir / "data");
    if (::testing::Test::HasFatalFailure()) return;
    const nlohmann::json before = DumpState(dir);
    ASSERT_TRUE(before.is_object());

    const auto script = std::filesystem::path(CARGAME_TEST_FIXTURES).parent_path() / "e2e" / "scripts" / "rewards.txt";
    const GameRun run = RunGame(dir, {"--seed", "3", "--script", script.string(), "--data-dir", "data"});
    ASSERT_EQ(run.status, 0) << run.output;

    const nlohmann::json after = DumpState(dir);
    ASSERT_TRUE(after.is_object());
    const int coins = before["currencies"]["COIN"].get<int>();
    const int gems = before["currencies"]["GEM"].get<int>();
    EXPECT_EQ(after["currencies"]["COIN"].get<int>(), coins + 300) << "mission 1, once";
    EXPECT_EQ(after["currencies"]["GEM"].get<int>(), gems + 10 + 10) << "the day's gift and Bronze II's gems, once each";
    EXPECT_EQ(after["rank"]["collected"], nlohmann::json::array({"BRONZEi", "BRONZEii"}));
    EXPECT_EQ(after["missions"]["1"], true);
    EXPECT_EQ(after["sign"]["signed"], true);
    EXPECT_EQ(after["sign"]["signedCount"], 1);

    for (const char* name :
         {"rewards-menu.png", "rewards-sign.png", "rewards-sign-done.png", "rewards-rank.png", "rewards-world.png",
          "rewards-mission.png", "rewards-career.png", "rewards-menu-end.png"}) {
        SCOPED_TRACE(name);
        const Shot shot(dir / name);
        ASSERT_TRUE(shot.loaded());
        EXPECT_EQ(shot.width, 1136);
        EXPECT_GE(shot.ColoursIn(200, 100, 936, 540), 12) << "a drawn page, not a flat fill";
    }
    // The badges' red shows in the first picture of the menu and not in the last: beside the count on the rank,
    // mission and sign-in buttons.
    const Shot first(dir / "rewards-menu.png");
    const Shot last(dir / "rewards-menu-end.png");
    for (const auto& [x, y] : {std::pair{1107, 370}, std::pair{99, 268}, std::pair{99, 166}}) {
        SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
        const Rgb was = first.At(x, y);
        const Rgb is = last.At(x, y);
        EXPECT_TRUE(was.r > 200 && was.g < 110 && was.b < 110) << "a badge: " << was.r << "," << was.g << "," << was.b;
        EXPECT_FALSE(is.r > 200 && is.g < 110 && is.b < 110) << "cleared: " << is.r << "," << is.g << "," << is.b;
    }
    if (!::testing::Test::HasFailure()) std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace cargame::testing
