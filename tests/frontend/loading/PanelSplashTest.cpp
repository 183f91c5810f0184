/*
 * Checks the timeline of the splash: the title holds, fades, and gives way to the main menu after
 * about three seconds. The tests run the booted game to moments on either side of each change and
 * read the alpha of the title group and the current page. A second test lets another page take
 * over midway and makes sure the splash's pending handover does not replace it.
 */
#include <gtest/gtest.h>

#include "engine/ui/CanvasGroup.h"
#include "foundation/state/GameData.h"
#include "frontend/core/UIConst.h"
#include "frontend/loading/BootedGameTest.h"
#include "frontend/loading/PanelSplash.h"
#include "frontend/showroom/ModelShowManager.h"
#include "progression/cars/CarData.h"

namespace cargame::testing {
namespace {

class PanelSplashTest : public BootedGameTest {
protected:
    // Looks the group up afresh and does not check the result, so it may be called only while the
    // splash exists under the canvas.
    engine::CanvasGroup* Group() const { return Find("Panel_Splash/Group")->GetComponent<engine::CanvasGroup>(); }
};

TEST_F(PanelSplashTest, TheTitleHoldsFadesAndHandsOverToTheMainMenuAfterThreeSeconds) {
    ASSERT_EQ(CurrentPage(), UIConst::PANEL_SPLASH);
    const ModelShowManager* showroom = ModelShowManager::Instance;
    ASSERT_NE(showroom, nullptr);
    ASSERT_NE(showroom->currentCar.get(), nullptr) << "the player's car waits in the showroom";
    EXPECT_EQ(showroom->currentCar->name(), MyGame::cars->GetTemplateName(MyGame::data->GetUsedCarID()));

    // The steps add up: the checks fall at 1.9, 2.5, 2.9 and 3.1 seconds, just before and after
    // the fade begins and the menu opens.
    StepSeconds(1.9);
    EXPECT_FLOAT_EQ(Group()->alpha, 1) << "held";
    StepSeconds(0.6);
    EXPECT_LT(Group()->alpha, 1) << "fading";
    EXPECT_GT(Group()->alpha, PanelSplash::kFadedAlpha);
    StepSeconds(0.4);
    EXPECT_EQ(CurrentPage(), UIConst::PANEL_SPLASH) << "the fade is not over";
    StepSeconds(0.2);
    EXPECT_EQ(CurrentPage(), UIConst::PANEL_MAIN);
    EXPECT_FALSE(Shown(UIConst::PANEL_SPLASH));
    EXPECT_TRUE(Shown(UIConst::PANEL_MAIN));
}

// A race started from the command line takes the screens over while the splash still shows.
TEST_F(PanelSplashTest, APageThatTookOverIsNeverCoveredByTheMainMenu) {
    // Half a second falls in the hold and 2.5 seconds in the fade. The four seconds that follow
    // run past the moment the menu would have opened.
    for (const double takeOver : {0.5, 2.5}) {
        SCOPED_TRACE(takeOver);
        // The second pass finds the race page of the first still up, so the splash is shown again
        // to restart its timeline.
        ui->ShowPanel(UIConst::PANEL_SPLASH);
        StepSeconds(takeOver);
        ui->ShowPanel(UIConst::PANEL_GAME);
        StepSeconds(4);
        EXPECT_EQ(CurrentPage(), UIConst::PANEL_GAME);
        EXPECT_FALSE(Shown(UIConst::PANEL_MAIN));
    }
}

}  // namespace
}  // namespace cargame::testing
