/*
 * Shared fixture for tests that drive the game through its interface. SetUp fixes the screen size
 * and the clock, boots the game and keeps its UI manager. A test then runs the world by frames or
 * seconds, finds objects by path and clicks them through injected pointer input. Game time passes
 * only when a frame is run, so the moment of each check is exact to a frame.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "foundation/boot/MyGame.h"
#include "frontend/core/IScreen.h"
#include "frontend/core/UIManager.h"
#include "frontend/loading/PanelLoading.h"
#include "platform/sound/GameSound.h"
#include "support/ShippedGame.h"

namespace cargame::testing {

// The shipped game booted headless on a fresh player, on a set clock (a Friday morning), with the splash up:
// the screens as the player meets them. Interface units are screen pixels.
class BootedGameTest : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60.0;

    // Screen size, clock and loading flag are set before the boot, so the first screens already
    // see them. A failed assertion here keeps the test body from running.
    void SetUp() override {
        engine::Input::SetScreenSize(1136, 640);
        engine::Clock::Set(engine::DateTime::FromCivil(2024, 3, 15, 10, 30, 0));
        PanelLoading::isGame2Menu = false;
        ASSERT_TRUE(BootShippedGame(world, seed(), kFrame));
        ui = MyGame::uiManager.get();
        ASSERT_NE(ui, nullptr);
        ASSERT_NE(MyGame::data, nullptr);
    }
    // The time scale, the clock and the loading flag are global and would otherwise carry over
    // into the next test.
    void TearDown() override {
        engine::Time::SetTimeScale(1);
        engine::Clock::UseSystem();
        PanelLoading::isGame2Menu = false;
    }
    virtual std::uint64_t seed() const { return 7; }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world.Frame(kFrame);
    }
    // Rounds to the nearest whole frame: 0.85 seconds gives 51.5, cut to 51 frames.
    void StepSeconds(double seconds) { Step(static_cast<int>(seconds * 60.0 + 0.5)); }

    // An object of the interface layer by its path under "Canvas".
    engine::GameObject* Find(const std::string& path) const {
        engine::GameObject* canvas = engine::GameObject::FindInScenes("Canvas", true);
        return canvas ? canvas->FindChildPath(path) : nullptr;
    }
    bool Shown(const std::string& path) const {
        const engine::GameObject* go = Find(path);
        return go && go->activeInHierarchy();
    }
    std::string CurrentPage() const {
        const IScreen* current = ui->currentScreen();
        return current ? current->gameObject()->name() : std::string();
    }
    static bool SoundPlaying(SoundType type) {
        if (!GameSound::instance) return false;
        // The enum name doubles as the resource name, so a sound is found only while the two are
        // spelled alike.
        const std::string path = "Sounds/" + std::string(engine::EnumToName(type));
        for (const auto& source : GameSound::instance->audioSource)
            if (source && source->clip && source->clip->resourcePath() == path && source->isPlaying()) return true;
        return false;
    }
    // Presses the centre of the object's rectangle. Down and up each get a frame of their own, so
    // a click also moves the game on by two frames. On null only this helper returns, and the test
    // goes on.
    void Click(engine::GameObject* go) {
        ASSERT_NE(go, nullptr);
        const engine::Rect r = static_cast<engine::RectTransform&>(go->transform()).screenRect();
        const engine::Vector2 p{r.x + r.width / 2, r.y + r.height / 2};
        engine::Input::InjectPointerDown(0, p);
        Step();
        engine::Input::InjectPointerUp(0, p);
        Step();
    }

    // Declared before the world, so it is built first and destroyed last.
    ShippedContent content{"cargame-flow-"};
    engine::World world;
    UIManager* ui = nullptr;
};

}  // namespace cargame::testing
