/*
 * Runs the shipped game in a real window and judges the chest screens by their pixels. SetUp opens
 * the window, fixes the clock and boots the game; the tests then advance it with Step and
 * StepSeconds and call Picture, which writes a PNG that Shot loads back. After booting, the world
 * moves only by these frames of 1/60 s, so the waits put each picture at a known point of an
 * animation; Picture itself uses up one frame. Colours are checked by thresholds and counts, not
 * by exact values.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "GameProcess.h"
#include "ScreenShot.h"
#include "engine/core/Clock.h"
#include "engine/core/World.h"
#include "engine/platform/RenderSystem.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "foundation/boot/MyGame.h"
#include "foundation/state/GameData.h"
#include "frontend/chest/CardController.h"
#include "frontend/chest/ChestShowManager.h"
#include "frontend/chest/PopupChestShow.h"
#include "frontend/chest/PopupQuickOpenChest.h"
#include "frontend/core/UIConst.h"
#include "frontend/core/UIManager.h"
#include "support/ShippedGame.h"

namespace cargame::testing {
namespace {

constexpr double kFrame = 1.0 / 60;

// With 8-bit channels this runs from 0 for black to 765 for white.
int Brightness(Rgb c) {
    return c.r + c.g + c.b;
}

// The shipped game in a window, a gold chest opened over the main menu; pictures of the way through.
class ChestShowWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (scripts/test starts Xvfb)";
        engine::WindowOptions options;
        options.width = 1136;
        options.height = 640;
        options.vsync = false;
        std::string error;
        // Reopening the X connection right after another test closed it now and then finds no display.
        for (int attempt = 0; attempt < 5 && !window_; ++attempt) {
            // At most four waits, 400 ms in all, before the window is given up.
            if (attempt > 0) SDL_Delay(100);
            window_ = engine::Window::Create(options, error);
        }
        ASSERT_NE(window_, nullptr) << error;
        engine::Clock::Set(engine::DateTime::FromCivil(2024, 5, 6, 9, 0, 0));
        content_ = std::make_unique<ShippedContent>("cargame-chest-window-");
        world_ = std::make_unique<engine::World>();
        render_ = &world_->GetSystem<engine::RenderSystem>();
        ASSERT_TRUE(BootShippedGame(*world_, 5, kFrame));
        dir_ = ScratchDir(std::string("chest-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    }
    void TearDown() override {
        world_.reset();
        content_.reset();
        // The time fixed in SetUp is global state; without this, later tests in the same process
        // would keep it.
        engine::Clock::UseSystem();
        // Pictures are kept after a failure, or on request through the environment variable. dir_
        // is still empty when SetUp stopped before setting it, and then there is nothing to
        // remove.
        if (!HasFailure() && !dir_.empty() && !std::getenv("CARGAME_KEEP_SHOTS")) std::filesystem::remove_all(dir_);
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            window_->PumpEvents();
            world_->Frame(kFrame);
            window_->Present();
        }
    }
    // Adding 0.5 rounds to the nearest frame: 0.5 s gives 30.5, cut to 30 frames.
    void StepSeconds(double seconds) { Step(static_cast<int>(seconds * 60 + 0.5)); }

    // The next frame, written to the scratch folder.
    std::filesystem::path Picture(const std::string& name) {
        const auto file = dir_ / name;
        window_->PumpEvents();
        world_->Frame(kFrame);
        // Read before Present, because a buffer swap can leave the back buffer's contents
        // undefined.
        const auto pixels = engine::RenderSystem::ReadPixels(window_->width(), window_->height());
        EXPECT_TRUE(engine::RenderSystem::WritePng(file, window_->width(), window_->height(), pixels));
        window_->Present();
        return file;
    }

    std::unique_ptr<engine::Window> window_;  // before the world, so the GL context outlives it
    std::unique_ptr<ShippedContent> content_;
    std::unique_ptr<engine::World> world_;
    engine::RenderSystem* render_ = nullptr;
    std::filesystem::path dir_;
};

TEST_F(ChestShowWindowTest, TheChestOpensOverTheDimmedMenuAndDealsItsCards) {
    StepSeconds(4.0);  // the splash gives way to the main menu
    const auto menuFile = Picture("menu.png");
    UIManager* ui = MyGame::uiManager.get();
    ASSERT_NE(ui, nullptr);
    ChestShowManager* stage = ChestShowManager::Instance;
    ASSERT_NE(stage, nullptr);

    // Lives to the end of the test, so the pointer given to ShowPopup stays valid through all the
    // steps below.
    const PopupChestShow::Data request(ChestID::GOLD);
    ui->ShowPopup(UIConst::POPUP_CHEST_SHOW, &request);
    StepSeconds(0.25);
    const auto falling = Picture("chest-falling.png");
    // 15 frames, a picture, 45 frames and another picture make the landed shot frame 62 after the
    // popup call, about 1.03 s.
    StepSeconds(0.75);
    const auto landed = Picture("chest-landed.png");
    StepSeconds(0.65);
    const auto opening = Picture("chest-opening.png");
    StepSeconds(1.3);
    const auto card = Picture("card.png");
    ASSERT_TRUE(stage->cardController);
    stage->Next();
    StepSeconds(1.2);
    const auto second = Picture("card-2.png");

    const Shot menu(menuFile);
    ASSERT_TRUE(menu.loaded());
    {
        // The menu is dimmed: its corner is much darker under the popup.
        const Shot shot(landed);
        ASSERT_TRUE(shot.loaded());
        // A menu corner of brightness 600 must drop below 310; the extra 10 leaves some room where
        // the menu is dark already.
        EXPECT_LT(Brightness(shot.At(30, 30)), Brightness(menu.At(30, 30)) / 2 + 10);
        // The chest stands in the lower middle of the screen, in many shades.
        EXPECT_GE(shot.ColoursIn(468, 120, 668, 300), 12);
    }
    {
        // The landed card: its cream face in the middle, a gold-chest card is drawn over the chest.
        const Shot shot(card);
        ASSERT_TRUE(shot.loaded());
        const Rgb face = shot.At(568, 300);
        // 550 out of 765 is a mean of about 183 per channel, so the point must be light.
        EXPECT_GT(Brightness(face), 550) << face.r << "," << face.g << "," << face.b;
        EXPECT_GE(shot.ColoursIn(488, 200, 648, 420), 6) << "the icon and the count on the card";
    }
    // For these three only a readable file is required; nothing about their content is checked.
    for (const auto& file : {falling, opening, second}) {
        const Shot shot(file);
        EXPECT_TRUE(shot.loaded()) << file;
    }
}

TEST_F(ChestShowWindowTest, TheQuickOpenOfferShowsThePriceTheCountdownAndCancel) {
    StepSeconds(4.0);
    GameData* data = MyGame::data;
    ASSERT_NE(data, nullptr);
    data->AddGeneralChest(ChestID::EPIC);
    // The opening has to be under way before the offer is shown, because the test expects a
    // countdown in it.
    ASSERT_TRUE(data->SetGeneralChestOpenning(0));
    const PopupQuickOpenChest::Data request(0, ChestID::EPIC, nullptr);
    MyGame::uiManager->ShowPopup(UIConst::POPUP_QUICK_OPEN_CHEST, &request);
    StepSeconds(0.5);
    const Shot shot(Picture("quick-open.png"));
    ASSERT_TRUE(shot.loaded());
    // Comes to (444, 256), which is 124 pixels left of the window's middle.
    const Rgb gem = shot.At(568 - 124, 320 - 10 - 190 + 96 + 40);  // the gem button's face, below its caption
    // Green here means above 150 and more than 40 over red; blue is not looked at.
    EXPECT_TRUE(gem.g > 150 && gem.g > gem.r + 40) << gem.r << "," << gem.g << "," << gem.b;
    EXPECT_GE(shot.ColoursIn(420, 200, 716, 300), 6) << "captions, price and the countdown";
}

TEST_F(ChestShowWindowTest, EveryKindOfChestHasALookOfItsOwn) {
    StepSeconds(4.0);
    ChestShowManager* stage = ChestShowManager::Instance;
    ASSERT_NE(stage, nullptr);
    const ChestID kinds[] = {ChestID::FREE, ChestID::DAILY,  ChestID::SILVER, ChestID::GOLD,
                             ChestID::EPIC, ChestID::LEGEND, ChestID::RAINBOW};
    std::vector<Rgb> looks;
    for (ChestID id : kinds) {
        SCOPED_TRACE(std::string(engine::EnumToName(id)));
        bool finished = false;
        // There is only one item, so the single Next below is expected to end the show and set
        // finished.
        stage->Show(id, {CommonItemData(CurrencyID::COIN, 100)}, [&finished] { finished = true; });
        StepSeconds(1.1);  // landed, not yet open
        const Shot shot(Picture("kind-" + std::string(engine::EnumToName(id)) + ".png"));
        ASSERT_TRUE(shot.loaded());
        // The average colour of the chest's front.
        Rgb sum;
        int n = 0;
        // 15 rows by 27 columns make 405 samples; n counts them for the mean.
        for (double y = 140; y < 230; y += 6)
            for (double x = 490; x < 650; x += 6, ++n) {
                const Rgb c = shot.At(x, y);
                sum.r += c.r;
                sum.g += c.g;
                sum.b += c.b;
            }
        looks.push_back({sum.r / n, sum.g / n, sum.b / n});
        StepSeconds(1.5);
        stage->Next();
        StepSeconds(1.2);
        EXPECT_TRUE(finished);
    }
    // Compares each of the 21 pairs once. The distance adds up the channel differences: (120, 90,
    // 40) and (100, 100, 60) are 20 + 10 + 20 = 50 apart, which is enough.
    for (size_t a = 0; a < looks.size(); ++a)
        for (size_t b = a + 1; b < looks.size(); ++b) {
            const int distance = std::abs(looks[a].r - looks[b].r) + std::abs(looks[a].g - looks[b].g) +
                                 std::abs(looks[a].b - looks[b].b);
            EXPECT_GT(distance, 40) << engine::EnumToName(kinds[a]) << " looks like " << engine::EnumToName(kinds[b]);
        }
}

}  // namespace
}  // namespace cargame::testing
