/*
 * Plays one garage visit through the real game program and judges it from outside. A save is
 * prepared in this process, then the game runs as a child with a script that clicks, presses keys
 * and takes screenshots. Next the game is started again to print the state it saved, and last the
 * pictures are sampled at fixed points and areas. The order matters: the save must exist before
 * the first run, and that run must end before its state and pictures are read.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "GameProcess.h"
#include "GameState.h"
#include "ScreenShot.h"
#include "engine/os/DataDir.h"
#include "foundation/db/Enums.h"
#include "foundation/db/RealGameData.h"
#include "foundation/state/GameData.h"

namespace cargame::testing {
namespace {

// A player some races in: Bronze III (Sunset is unlocked), three fragments of Sunset won, the starting car
// Earth King already at its top level.
void PrepareSave(const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder);
    engine::DataDir::SetOverride(folder);
    {
        // This inner scope destroys the player while the override still points at the scratch
        // folder.
        GameDataSettings settings;
        settings.db = LoadRealGameDB();
        GameData player(settings);
        player.AddCurrency(CurrencyID::CUP, 120);
        player.AddCarFragment(CarID::XIEYANG, 3);
        // Levels count from 0, so the top one is OPEN_LEVEL - 1; a value of 5 would mean four
        // calls below.
        const int top = settings.db->DBGameConsts.front().OPEN_LEVEL - 1;
        for (int i = 0; i < top; ++i) player.AddCarLevel(CarID::DIBIAOZUIQIANG);
        ASSERT_TRUE(player.AutoSave());
    }
    engine::DataDir::SetOverride({});
}

// The garage from the menu: the car in use at its top level, a locked car, Sunset chosen with Use and upgraded,
// back to the menu with the keys, then a race with it.
constexpr const char* kScript = R"(wait-until-visible Canvas/Panel_Main/Functions/Button_Garage 30
wait 1
click Canvas/Panel_Main/Functions/Button_Garage
wait-until-visible Canvas/Panel_Garage/Root/Top/Button_Back 10
wait 1.5
screenshot garage-max.png
press right
wait 1
screenshot garage-locked.png
press left
wait 0.3
press left
wait 0.8
expect-visible Canvas/Panel_Garage/Root/InfoRoot/Upgrade/Buttons/Button_Use
click Canvas/Panel_Garage/Root/InfoRoot/Upgrade/Buttons/Button_Use
wait 0.6
screenshot garage-upgradable.png
click Canvas/Panel_Garage/Root/InfoRoot/Upgrade/Buttons/Button_Upgrade
wait 0.3
screenshot garage-level-up.png
wait 1
press esc
wait-until-visible Canvas/Panel_Main/Functions/Button_Play 10
wait 2
screenshot garage-menu.png
click Canvas/Panel_Main/Functions/Button_Play
wait-until-visible Canvas/Panel_Game/Guide/Button_Any 60
press Space
wait-until-hidden Canvas/Panel_Game/Guide 20
autopilot on
wait 6
screenshot garage-race.png
wait-until-finished 240
wait-until-visible Canvas/Popup_Finish/Root/Button_OK 30
wait 1
click Canvas/Popup_Finish/Root/Button_OK
wait-until-visible Canvas/Panel_Main/Functions/Button_Play 45
quit
)";

// A point on the face of the card's button, beside its caption, on the 1136 x 640 layout (origin bottom left).
constexpr double kButtonX = 974, kButtonY = 205;

// Green must lie between the two limits: (240, 150, 40) passes here but fails Goldish, which needs
// green above 150.
bool Orangeish(Rgb c) {
    return c.r > 200 && c.g > 90 && c.g < 190 && c.b < 110;
}
bool Goldish(Rgb c) {
    return c.r > 200 && c.g > 150 && c.b < 100;
}
bool NearWhite(Rgb c) {
    return c.r > 225 && c.g > 225 && c.b > 225;
}
// Sunset's red body, not Earth King's blue.
int RedPixels(const Shot& shot, double x0, double y0, double x1, double y1) {
    // Counts samples 3 units apart, not every pixel: the area 80..560 by 200..460 gives 160 x 87 =
    // 13,920 samples, so a threshold of 200 asks for about 1.4% red.
    int red = 0;
    for (double y = y0; y < y1; y += 3)
        for (double x = x0; x < x1; x += 3) {
            const Rgb c = shot.At(x, y);
            red += c.r > 170 && c.g < 110 && c.b < 110;
        }
    return red;
}

TEST(GarageShotTest, APlayerChoosesAnotherCarUpgradesItAndRacesWithIt) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (scripts/test starts Xvfb)";
    const auto dir = ScratchDir("garage");
    PrepareSave(dir / "data");
    // The temporary stream closes at the end of this statement, so the script is fully on disk
    // before the game starts.
    std::ofstream(dir / "garage.txt") << kScript;
    // RunGame changes into dir first, so the relative "data" is the folder prepared above and the
    // screenshots land beside it.
    const GameRun run = RunGame(dir, {"--seed", "6", "--script", (dir / "garage.txt").string(), "--data-dir", "data"});
    ASSERT_EQ(run.status, 0) << run.output;

    const nlohmann::json state = DumpState(dir);
    // Rejects both the null of a dump that printed no state and the discarded value of one that
    // failed to parse; indexing either by key would throw.
    ASSERT_TRUE(state.is_object());
    EXPECT_EQ(state["cars"]["used"], "XIEYANG") << "Sunset is the car in use";
    EXPECT_EQ(state["cars"]["owned"]["XIEYANG"]["level"], 1) << "one level up (shown as level 2)";
    EXPECT_EQ(Statistic(state, "DailyUpgradeCount"), 1);
    EXPECT_EQ(Statistic(state, "DailyFinishCount"), 1) << "and the race was run";
    // 1,000 - 100 = 900 is a lower bound, which leaves room for coins won in the race.
    EXPECT_GE(state["currencies"]["COIN"].get<int>(), 900) << "the upgrade cost 100 coins of 1,000";

    for (const char* name : {"garage-max.png", "garage-locked.png", "garage-upgradable.png", "garage-level-up.png",
                             "garage-menu.png", "garage-race.png"}) {
        SCOPED_TRACE(name);
        const Shot shot(dir / name);
        // The blocks below open some of these pictures again without this check, so a missing one
        // must end the test here.
        ASSERT_TRUE(shot.loaded());
        EXPECT_GE(shot.ColoursIn(100, 100, 1036, 540), 12) << "a drawn picture";
    }
    {
        const Shot shot(dir / "garage-max.png");
        // The same point is read in three pictures: gold at top level, near white when locked,
        // orange when an upgrade is offered.
        const Rgb label = shot.At(kButtonX, kButtonY);
        EXPECT_TRUE(Goldish(label)) << "the gold Max label: " << label.r << "," << label.g << "," << label.b;
        EXPECT_GE(shot.ColoursIn(640, 330, 1110, 540), 8) << "the card's name, level and bars";
    }
    {
        const Shot shot(dir / "garage-locked.png");
        EXPECT_TRUE(NearWhite(shot.At(kButtonX, kButtonY))) << "no button for a locked car";
    }
    {
        const Shot shot(dir / "garage-upgradable.png");
        const Rgb button = shot.At(kButtonX, kButtonY);
        EXPECT_TRUE(Orangeish(button)) << "the upgrade button: " << button.r << "," << button.g << "," << button.b;
        EXPECT_GE(RedPixels(shot, 80, 200, 560, 460), 200) << "Sunset in the showroom";
    }
    {
        const Shot shot(dir / "garage-menu.png");
        EXPECT_GE(RedPixels(shot, 330, 200, 800, 440), 200) << "the menu shows the car in use";
    }
    // A failed ASSERT has already returned and a failed EXPECT is caught here, so the folder stays
    // for a look after either.
    if (!::testing::Test::HasFailure()) std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace cargame::testing
