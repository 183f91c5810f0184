/*
 * Follows the loading panel from its showing to the start of the race. Showing it picks a race
 * scene and starts an asynchronous load; the tests first wait in real time until the scene is
 * read, then run frames and compare the progress text, the bar, the scene switch and the race page
 * with the panel's own time constants. With the flag for the way back to the menu set, the same
 * panel only shows its guide pages, which the last two tests use.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "engine/core/SceneManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "foundation/boot/GameDebug.h"
#include "foundation/boot/MySceneManager.h"
#include "foundation/state/GameData.h"
#include "foundation/strings/StrData.h"
#include "frontend/core/UIConst.h"
#include "frontend/loading/BootedGameTest.h"
#include "frontend/loading/ItemLoading.h"
#include "frontend/showroom/ModelShowManager.h"
#include "race/manager/GameplayManager.h"

namespace cargame::testing {
namespace {

class PanelLoadingTest : public BootedGameTest {
protected:
    // The cast gives null when another kind of screen is current, so callers assert on the result
    // before they use it.
    PanelLoading* ShowLoading() {
        ui->ShowPanel(UIConst::PANEL_LOADING);
        return dynamic_cast<PanelLoading*>(ui->currentScreen());
    }
    // The worker has read the scene: from here on the load is as fast as it gets.
    static void WaitUntilRead(const engine::AsyncOperation& op) {
        // This waits on the real clock and runs no world frame, so the game's time stands still
        // while the worker reads. The 20 seconds only keep a stuck load from hanging the test.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (op.progress() < 0.9f && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        // A failure here ends this helper but not the test that called it.
        ASSERT_GE(op.progress(), 0.9f) << "the race scene was not read in time";
    }
};

TEST_F(PanelLoadingTest, AFastLoadStillShowsTwoSecondsOfProgressThenTheRaceStartsHalfASecondAfterTheSwitch) {
    // The debug scene has to be set before the panel is shown, because the scene is already chosen
    // when the showing returns.
    GameDebug::Instance->SCENE_TEST = true;
    GameDebug::Instance->sceneID = SceneID::SCENE_2;
    PanelLoading* panel = ShowLoading();
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(panel->loading, nullptr);
    EXPECT_EQ(MySceneManager::GetCurrentScene(), "SCENE_2");
    EXPECT_FLOAT_EQ(panel->slider->fillAmount, 0.1f);
    EXPECT_EQ(panel->textLoading->text(), StrData::GetStr(STR::LOADING));
    WaitUntilRead(*panel->loading);

    // Minus one means not seen yet. Each time is noted only at its first frame, and the loop gives
    // up after 240 frames, or four seconds.
    double loadedAt = -1;
    double hudAt = -1;
    double fullAt = -1;
    for (int frame = 1; frame <= 4 * 60 && hudAt < 0; ++frame) {
        Step();
        const double t = frame * kFrame;
        // Checked ahead of the page, so that a load finishing in the same frame the race page
        // appears is still noted.
        if (loadedAt < 0 && panel->loading->isDone()) loadedAt = t;
        if (CurrentPage() == UIConst::PANEL_GAME) {
            hudAt = t;
            break;
        }
        // What the player reads, never ahead of the time nor of the load.
        const int shown = std::stoi(panel->textProgress->text());
        // The number was read up to the percent sign. Building the text again from it, such as 57
        // into "57%", proves that nothing else is shown.
        EXPECT_EQ(panel->textProgress->text(), std::to_string(shown) + "%");
        EXPECT_LE(shown, panel->m_loadingProgressTimer) << t;
        EXPECT_LE(shown, panel->m_loadingProgress) << t;
        EXPECT_FLOAT_EQ(panel->slider->fillAmount, static_cast<float>(shown) * 0.01f);
        if (fullAt < 0 && shown == 100) fullAt = t;
    }
    ASSERT_GT(hudAt, 0) << "the race never started";
    // The small tolerance absorbs rounding in the time, which is a frame number multiplied by one
    // sixtieth.
    EXPECT_GE(fullAt, PanelLoading::kMinimumSeconds - 1e-6);
    // Events are seen only at whole frames, so the tolerances are counted in frames: 2.5 frames
    // are about 42 milliseconds and 1.5 frames are 25.
    EXPECT_NEAR(loadedAt, PanelLoading::kMinimumSeconds, 2.5 * kFrame) << "the switch waits for the bar";
    EXPECT_NEAR(hudAt - loadedAt, PanelLoading::kEnterDelay, 1.5 * kFrame);

    ASSERT_NE(GameplayManager::Instance, nullptr) << "the race scene is up";
    EXPECT_EQ(GameplayManager::Instance->gameObject()->scene()->name(), "SCENE_2");
    EXPECT_FALSE(ModelShowManager::Instance->gameObject()->activeSelf()) << "the showroom is off during a race";
    EXPECT_FALSE(Shown(UIConst::ITEM_TOP_BAR));
}

TEST_F(PanelLoadingTest, WithoutADebugSceneTheRaceSceneIsOneOfTheThreeAtRandom) {
    PanelLoading* panel = ShowLoading();
    ASSERT_NE(panel, nullptr);
    // The choice is read back and not predicted, so the test holds for any of the three scenes and
    // then checks that the same one was really loaded.
    const std::string scene = MySceneManager::GetCurrentScene();
    EXPECT_TRUE(scene == "SCENE_1" || scene == "SCENE_2" || scene == "SCENE_3") << scene;
    WaitUntilRead(*panel->loading);
    // The extra 0.2 seconds, 12 frames, leave room for the frames the switch itself takes.
    StepSeconds(PanelLoading::kMinimumSeconds + PanelLoading::kEnterDelay + 0.2);
    ASSERT_NE(GameplayManager::Instance, nullptr);
    EXPECT_EQ(GameplayManager::Instance->gameObject()->scene()->name(), scene);
}

TEST_F(PanelLoadingTest, ComingBackFromARaceLoadsNothing) {
    // Set before the showing, since that is when a load would start.
    PanelLoading::isGame2Menu = true;
    PanelLoading* panel = ShowLoading();
    ASSERT_NE(panel, nullptr);
    // Longer than the progress time and the enter delay together, so a race started by mistake
    // would be up by now.
    StepSeconds(3);
    EXPECT_EQ(panel->loading, nullptr);
    EXPECT_EQ(GameplayManager::Instance, nullptr);
    EXPECT_EQ(CurrentPage(), UIConst::PANEL_LOADING);
}

TEST_F(PanelLoadingTest, EachShowingTurnsToTheNextGuidePage) {
    PanelLoading::isGame2Menu = true;  // pages only, no race
    // The fourth entry repeats the first to show that the pages wrap around. The first showing
    // after the boot has to give Boost.
    const LoadingGuideID pages[] = {LoadingGuideID::Boost, LoadingGuideID::ChangeLane, LoadingGuideID::AirTricks,
                                    LoadingGuideID::Boost};
    for (const LoadingGuideID id : pages) {
        SCOPED_TRACE(std::string(engine::EnumToName(id)));
        PanelLoading* panel = ShowLoading();
        ASSERT_NE(panel, nullptr);
        const ItemLoading* item = panel->itemLoading;
        ASSERT_NE(item, nullptr);
        // The expected picture, texts and position come from the database row, so changed content
        // needs no change here; only the order of the pages is fixed.
        const DBLoadingGuide* row = MyGame::data->GetLoadingGuide(id);
        ASSERT_NE(row, nullptr);
        for (const engine::Text* text : {item->textInfo, item->textNitro, item->textLeft, item->textRight})
            ASSERT_NE(text, nullptr);
        ASSERT_NE(item->imageBG, nullptr);
        ASSERT_NE(item->imageBG->sprite, nullptr);
        EXPECT_EQ(item->imageBG->sprite->name, row->icon);
        EXPECT_EQ(item->textInfo->text(), StrData::GetStr(row->textInfo));
        const engine::Vector2 at = item->textInfo->rectTransform()->anchoredPosition();
        EXPECT_FLOAT_EQ(at.x, row->posX);
        EXPECT_FLOAT_EQ(at.y, row->posY);
        EXPECT_EQ(item->textNitro->text(), StrData::GetStr(STR::NITRO));
        EXPECT_EQ(item->textLeft->text(), StrData::GetStr(row->textLeft));
        EXPECT_EQ(item->textRight->text(), StrData::GetStr(row->textRight));
        Step();
    }
}

}  // namespace
}  // namespace cargame::testing
