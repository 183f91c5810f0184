#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "foundation/boot/MyGame.h"
#include "frontend/core/UIManager.h"
#include "frontend/game/PanelGame.h"
#include "frontend/game/RaceScreens.h"
#include "race/car/Car.h"
#include "race/control/CarController.h"
#include "race/manager/GameplayManager.h"
#include "race/session/RaceSession.h"
#include "support/ShippedGame.h"
#include "tests/race/support/CarTestAccess.h"

namespace cargame::testing {

using engine::GameObject;
using engine::KeyCode;

// The shipped start-up scene and a race scene on a fresh player, headless: the HUD as the game shows it.
class RaceHudTest : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60.0;

    void SetUp() override {
        engine::Input::SetScreenSize(1136, 640);
        world.ForcePresentation(true);  // the camera and the markers run as on a screen
        ASSERT_TRUE(cargame::testing::BootShippedGame(world, 3, kFrame));
        RaceOptions race;
        race.scene = "SCENE_1";
        std::string error;
        RaceScreens::PresentNextRace();
        ASSERT_TRUE(RaceSession::Prepare(world, race, error)) << error;
        RaceScreens::TakeOver(true);
        Step();
        gm = GameplayManager::Instance;
        ASSERT_NE(gm, nullptr);
        local = gm->GetLocalPlayer();
        ASSERT_NE(local, nullptr);
        car = local->m_playerCar.get();
        ASSERT_NE(car, nullptr);
        ASSERT_NE(MyGame::uiManager.get(), nullptr);
        panel = dynamic_cast<PanelGame*>(MyGame::uiManager->currentScreen());
        ASSERT_NE(panel, nullptr) << "the race brings up the HUD";
    }
    void TearDown() override { engine::Time::SetTimeScale(1); }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world.Frame(kFrame);
    }
    void StepSeconds(double seconds) { Step(static_cast<int>(seconds * 60.0 + 0.5)); }
    // An object of the HUD by its path.
    GameObject* Find(const std::string& path) const { return panel->gameObject()->FindChildPath(path); }
    static engine::Vector2 CentreOf(GameObject* go) {
        const engine::Rect r = static_cast<engine::RectTransform&>(go->transform()).screenRect();
        return {r.x + r.width / 2, r.y + r.height / 2};
    }
    // An object of the interface layer by its path under "Canvas".
    static GameObject* FindOnCanvas(const std::string& path) {
        GameObject* canvas = GameObject::FindInScenes("Canvas", true);
        return canvas ? canvas->FindChildPath(path) : nullptr;
    }
    static bool ShownOnCanvas(const std::string& path) {
        const GameObject* go = FindOnCanvas(path);
        return go && go->activeInHierarchy();
    }
    void Key(KeyCode key, bool down) {
        engine::Input::InjectKey(key, down);
        Step();
    }
    void Click(GameObject* go) {
        const engine::Vector2 p = CentreOf(go);
        engine::Input::InjectPointerDown(0, p);
        Step();
        engine::Input::InjectPointerUp(0, p);
        Step();
    }
    // Gives the car a stock and lets the HUD hear of it the way the car tells it.
    void SetStock(float value) {
        car->boostCurrentStock = value;
        CarTestAccess(*car).UpdateBoostStock(value);
    }
    bool SwitchPressed() const { return local->m_switchFinger >= 0; }
    bool BoostPressed() const { return local->m_boostFinger >= 0; }

    cargame::testing::ShippedContent content{"cargame-hud-"};
    engine::World world;
    GameplayManager* gm = nullptr;
    CarController* local = nullptr;
    Car* car = nullptr;
    PanelGame* panel = nullptr;
};

}  // namespace cargame::testing
