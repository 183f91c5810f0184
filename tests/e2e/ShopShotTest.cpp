/*
 * Plays the game twice in one scratch directory, driven by scripts of clicks and waits, then
 * judges the screenshots the second run leaves there. The first run wins a chest and quits; the
 * second script goes shopping and then opens the chest in slot 0, so the runs cannot be swapped.
 * Exit status and log text are checked for the purchase and the reward, while colour samples taken
 * in reference units tell whether the pictures hold what they should. The directory is removed
 * only when nothing has failed.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "GameProcess.h"
#include "ScreenShot.h"

namespace cargame::testing {
namespace {

// First run, a tester's: a new player with more currencies, and the lottery (CHEST_INFINITE's route) wins a chest
// into the first slot.
constexpr const char* kWinAChest = R"(wait-until-visible Canvas/Panel_Main/Functions/Button_Play 30
click Canvas/Panel_Main/Functions/Button_Play
wait-until-visible Canvas/Popup_Lottery/Lottery/Button_Play 10
wait 0.5
click Canvas/Popup_Lottery/Lottery/Button_Play
wait-until-visible Canvas/Popup_Lottery/Upgrade/Info/Button_Close 15
wait 1
click Canvas/Popup_Lottery/Upgrade/Info/Button_Close
wait-until-visible Canvas/Panel_Main/ItemChests/0/Item_GeneralChest/Image_Icon 20
wait 0.5
quit
)";

// Second run, as a player: the shop from the top bar, a chest for gems, a gem pack through the store's dialog,
// then the won chest sped up by a sponsor clip watched to the end, and a second clip skipped.
constexpr const char* kShop = R"(wait-until-visible Canvas/Panel_Main/Functions/Button_Play 30
wait 1
click Canvas/Item_TopBar/Root/Currencies/Coin/Button_Add
wait-until-visible Canvas/Panel_Shop/Info/ScrollView/Viewport/2 10
wait 0.6
screenshot shop-coins.png
click Canvas/Panel_Shop/Info/Down/Toggle_3
wait 0.6
screenshot shop-energy.png
click Canvas/Panel_Shop/Info/Down/Toggle_0
wait 0.6
screenshot shop-chests.png
click Canvas/Panel_Shop/Info/ScrollView/Viewport/0/Item_Shop/Button_Buy
wait-until-visible Canvas/Popup_ChestShow/Button_Any 10
wait 2.5
screenshot shop-chest-show.png
click-until-hidden Canvas/Popup_ChestShow/Button_Any 60
click Canvas/Panel_Shop/Info/Down/Toggle_1
wait 0.6
screenshot shop-gems.png
click Canvas/Panel_Shop/Info/ScrollView/Viewport/1/Item_Shop/Button_Buy
wait-until-visible Canvas/Popup_Store/Dialog/Button_Buy 10
wait 0.5
screenshot shop-store-dialog.png
click Canvas/Popup_Store/Dialog/Button_Buy
wait-until-visible Canvas/Popup_Get_Item/Info/Button_Accept 10
wait 0.8
screenshot shop-gems-bought.png
click Canvas/Popup_Get_Item/Info/Button_Accept
wait-until-hidden Canvas/Popup_Get_Item 10
click Canvas/Panel_Shop/Button_Back
wait-until-visible Canvas/Panel_Main/ItemChests/0/Item_GeneralChest/Button_Active 20
wait 0.5
click Canvas/Panel_Main/ItemChests/0/Item_GeneralChest/Button_Active
wait-until-visible Canvas/Panel_Main/ItemChests/0/Item_GeneralChest/Button_Quick 10
click Canvas/Panel_Main/ItemChests/0/Item_GeneralChest/Button_Quick
wait-until-visible Canvas/Popup_QuickOpenChest/Button_Video 20
wait 0.5
screenshot quick-open-video.png
click Canvas/Popup_QuickOpenChest/Button_Video
wait-until-visible Canvas/Popup_Video/Button_Close 10
wait 2
screenshot video-playing.png
wait-until-hidden Canvas/Popup_Video 20
wait 1
screenshot quick-open-after-video.png
wait-until-visible Canvas/Popup_QuickOpenChest/Button_Video 20
click Canvas/Popup_QuickOpenChest/Button_Video
wait-until-visible Canvas/Popup_Video/Button_Close 10
wait 0.5
click Canvas/Popup_Video/Button_Close
wait-until-hidden Canvas/Popup_Video 10
wait 0.5
screenshot quick-open-after-skip.png
quit
)";

// Green has to lead both other channels, so a white or grey pixel fails however bright it is: (90,
// 190, 60) passes, while (255, 255, 255) fails because 255 is not above 285.
bool Greenish(Rgb c) {
    return c.g > 130 && c.g > c.r + 30 && c.g > c.b + 20;
}

TEST(ShopShotTest, APlayerBuysInTheShopAndSpeedsAChestUpWithASponsorClip) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (scripts/test starts Xvfb)";
    const auto dir = ScratchDir("shop");
    // The stream is a temporary that dies at the end of the statement, which flushes and closes
    // the script before RunGame starts the process that reads it.
    std::ofstream(dir / "win.txt") << kWinAChest;
    std::ofstream(dir / "shop.txt") << kShop;
    // Only this run gets the two debug switches. The second one starts without them and finds its
    // chest because this run won it.
    const GameRun first = RunGame(dir, {"--seed", "4", "--debug", "CHEST_INFINITE=true", "--debug",
                                        "MORE_CURRENCIES=true", "--script", (dir / "win.txt").string(),
                                        "--data-dir", "data"});
    // Fatal, because without the chest the second script would wait in vain for slot 0.
    ASSERT_EQ(first.status, 0) << first.output;
    const GameRun run =
        RunGame(dir, {"--seed", "5", "--script", (dir / "shop.txt").string(), "--data-dir", "data"});
    ASSERT_EQ(run.status, 0) << run.output;
    // Clicking through the dialog does not show by itself that the purchase was carried out, so
    // the log must name the product as well.
    EXPECT_NE(run.output.find("ProcessPurchase: SUCCESS. Product: 'MEDIUMGEMS'"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("HandleRewardBasedVideoRewarded"), std::string::npos);

    for (const char* name : {"shop-coins.png", "shop-energy.png", "shop-chests.png", "shop-gems.png"}) {
        const Shot shot(dir / name);
        // Shot::At reads the pixels without checking for null, so a picture that did not load has
        // to end the test here.
        ASSERT_TRUE(shot.loaded()) << name;
        // The first card's white face and its green buy button.
        EXPECT_GT(shot.At(45, 320).r, 200) << name << ": the card";
        // In a picture of 1136 x 640 this is column 143 and row 439 from the top, as At turns the
        // rows over.
        EXPECT_TRUE(Greenish(shot.At(143, 200))) << name << ": the buy button";
        // The box gives 50 by 90 samples. Slight shading falls into the same of the 16 levels, so
        // ten colours call for more than a flat card with a button.
        EXPECT_GE(shot.ColoursIn(40, 110, 240, 470), 10) << name << ": a drawn article";
    }
    {
        const Shot shot(dir / "shop-store-dialog.png");
        ASSERT_TRUE(shot.loaded());
        EXPECT_GT(shot.At(820, 300).r, 200) << "the dialog's face";
        EXPECT_TRUE(Greenish(shot.At(680, 180))) << "its Buy button";
    }
    {
        const Shot shot(dir / "video-playing.png");
        ASSERT_TRUE(shot.loaded());
        // Blue alone would also be high on a blank white screen, which is why the number of
        // colours is checked next.
        const Rgb sky = shot.At(200, 520);
        EXPECT_GT(sky.b, 180) << "the clip's sky";
        EXPECT_GE(shot.ColoursIn(100, 80, 1036, 560), 20) << "the clip's picture";
    }
    // For these moments it is enough that the screenshot was written and can be decoded.
    for (const char* name : {"shop-chest-show.png", "shop-gems-bought.png", "quick-open-video.png",
                             "quick-open-after-video.png", "quick-open-after-skip.png"})
        EXPECT_TRUE(Shot(dir / name).loaded()) << name;
    // After a failure the scripts and screenshots stay for inspection; a fatal assertion above
    // returns before this line and keeps them too.
    if (!::testing::Test::HasFailure()) std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace cargame::testing
