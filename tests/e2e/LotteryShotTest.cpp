#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "GameProcess.h"
#include "ScreenShot.h"

namespace cargame::testing {
namespace {

// Where the wheel's cells sit on the 1136 x 640 layout: a ring round the screen's centre, the first at the top.
constexpr double kCentreX = 568, kCentreY = 320, kCellRadius = 200;
constexpr int kCells = 9;

// Testers open the lottery from the main menu's play button with CHEST_INFINITE on.
constexpr const char* kScript = R"(wait-until-visible Canvas/Panel_Main/Functions/Button_Play 30
click Canvas/Panel_Main/Functions/Button_Play
wait-until-visible Canvas/Popup_Lottery/Lottery/Button_Play 10
wait 0.5
click Canvas/Popup_Lottery/Lottery/Button_Play
wait 0.3
screenshot lottery-run.png
wait-until-visible Canvas/Popup_Lottery/Upgrade/Info/Button_Close 10
wait 0.8
screenshot lottery-upgrade.png
click Canvas/Popup_Lottery/Upgrade/Info/Button_Close
wait-until-hidden Canvas/Popup_Lottery 10
quit
)";

// A lit cell turns yellow round its chest; at rest it is cream.
bool LitYellow(Rgb c) {
    return c.r > 200 && c.g > 170 && c.b < 150;
}
bool Orangeish(Rgb c) {
    return c.r > 200 && c.g > 90 && c.g < 190 && c.b < 110;
}
bool NearWhite(Rgb c) {
    return c.r > 225 && c.g > 225 && c.b > 225;
}

TEST(LotteryShotTest, TheWheelRunsAndTheWonChestIsOfferedForAnUpgrade) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (scripts/test starts Xvfb)";
    const auto dir = ScratchDir("lottery");
    std::ofstream(dir / "lottery.txt") << kScript;
    const GameRun run = RunGame(dir, {"--seed", "4", "--debug", "CHEST_INFINITE=true", "--script",
                                      (dir / "lottery.txt").string(), "--data-dir", "data"});
    ASSERT_EQ(run.status, 0) << run.output;
    {
        const Shot shot(dir / "lottery-run.png");
        ASSERT_TRUE(shot.loaded());
        int lit = 0;
        for (int i = 0; i < kCells; ++i) {
            const double angle = 2 * M_PI * i / kCells;
            // Just below the chest icon, inside the cell.
            lit += LitYellow(
                shot.At(kCentreX + kCellRadius * std::sin(angle), kCentreY + kCellRadius * std::cos(angle) - 44));
        }
        // Each cell's light fades within 0.2 s of real time, so on a loaded machine a slow frame can miss it:
        // the light's path is checked step by step in the headless tests; here only that it never floods the
        // ring.
        EXPECT_LE(lit, 3) << "the running light is only on the last few cells it passed";
        EXPECT_GE(shot.ColoursIn(kCentreX - 300, kCentreY - 300, kCentreX + 300, kCentreY + 300), 12);
    }
    {
        const Shot shot(dir / "lottery-upgrade.png");
        ASSERT_TRUE(shot.loaded());
        EXPECT_TRUE(NearWhite(shot.At(kCentreX - 205, kCentreY - 60))) << "the card";
        const Rgb button = shot.At(kCentreX - 120, kCentreY - 240 + 28 + 39);
        EXPECT_TRUE(Orangeish(button)) << "the upgrade button: " << button.r << "," << button.g << "," << button.b;
        EXPECT_GE(shot.ColoursIn(kCentreX - 100, kCentreY - 60, kCentreX + 100, kCentreY + 140), 10)
            << "the chest with its glow";
    }
    if (!::testing::Test::HasFailure()) std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace cargame::testing
