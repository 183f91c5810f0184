#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "foundation/boot/MyGame.h"
#include "foundation/state/GameData.h"
#include "frontend/core/UIConst.h"
#include "frontend/core/UIManager.h"
#include "frontend/loading/BootedGameTest.h"
#include "frontend/main/PanelMain.h"

namespace cargame::testing {

// The booted shipped game (a fresh player, the clock set) with the main menu shown.
class MainMenuTest : public BootedGameTest {
protected:
    void SetUp() override {
        BootedGameTest::SetUp();
        if (HasFatalFailure()) return;
        data = MyGame::data;
        ShowMenu();
    }

    void ShowMenu() {
        ui->ShowPanel(UIConst::PANEL_MAIN);
        panel = dynamic_cast<PanelMain*>(ui->currentScreen());
        ASSERT_NE(panel, nullptr);
        // Past the entry animation, so every button sits where the player taps it.
        StepSeconds(0.7);
    }
    // Moves the wall clock on and lets the once-per-second refresh see it.
    void PassMinutes(double minutes) {
        engine::Clock::Set(engine::Clock::Now().AddSeconds(minutes * 60));
        StepSeconds(1.05);
    }

    // A part of a widget or page by its path under `root`.
    engine::GameObject* Part(engine::GameObject* root, const std::string& path) const {
        engine::GameObject* go = root ? root->FindChildPath(path) : nullptr;
        EXPECT_NE(go, nullptr) << path;
        return go;
    }
    engine::GameObject* Menu(const std::string& path) const { return Part(panel->gameObject(), path); }
    // The part's own switch: widgets of a hidden page keep their state.
    bool PartShown(engine::GameObject* root, const std::string& path) const {
        engine::GameObject* go = Part(root, path);
        return go && go->activeSelf();
    }
    std::string PartText(engine::GameObject* root, const std::string& path) const {
        engine::GameObject* go = Part(root, path);
        engine::Text* text = go ? go->GetComponent<engine::Text>() : nullptr;
        return text ? text->text() : std::string("<no text>");
    }
    // A click on a button the player can see.
    void Tap(engine::GameObject* go) {
        ASSERT_NE(go, nullptr);
        ASSERT_TRUE(go->activeInHierarchy()) << go->GetPath() << " is not shown";
        Click(go);
    }

    GameData* data = nullptr;
    PanelMain* panel = nullptr;
};

}  // namespace cargame::testing
