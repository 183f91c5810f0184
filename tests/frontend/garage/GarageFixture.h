#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Image.h"
#include "foundation/boot/MyGame.h"
#include "foundation/state/GameData.h"
#include "frontend/garage/PanelGarage.h"
#include "frontend/garage/TabGroupItem.h"
#include "frontend/main/MainMenuFixture.h"
#include "frontend/showroom/ModelShowManager.h"
#include "progression/cars/CarData.h"

namespace cargame::testing {

// The booted shipped game on a fresh player, its main menu shown; EnterGarage opens the garage the player's way.
class GarageTest : public MainMenuTest {
protected:
    void EnterGarage() {
        Tap(Menu("Functions/Button_Garage"));
        garage = dynamic_cast<PanelGarage*>(ui->currentScreen());
        ASSERT_NE(garage, nullptr) << "the garage is the current page";
        // Past the entry animation and the strip's first glide.
        StepSeconds(0.9);
    }

    engine::GameObject* Garage(const std::string& path) const { return Part(garage->gameObject(), path); }
    bool GarageShows(const std::string& path) const {
        engine::GameObject* go = Garage(path);
        return go && go->activeInHierarchy();
    }
    std::string GarageText(const std::string& path) const { return PartText(garage->gameObject(), path); }
    static std::string Buttons(const std::string& name) { return "Root/InfoRoot/Upgrade/Buttons/" + name; }

    TabIconItem* Tab(int index) const {
        TabIconItem* tab = garage->tabGroupItem ? garage->tabGroupItem->GetTab(index) : nullptr;
        EXPECT_NE(tab, nullptr) << "tab " << index;
        return tab;
    }
    static int IndexOf(CarID id) { return MyGame::cars->GetCarIndexByID(id); }

    // A key pressed in one frame and let go in the next, as a player taps it.
    void Key(engine::KeyCode key) {
        engine::Input::InjectKey(key, true);
        Step();
        engine::Input::InjectKey(key, false);
        Step();
    }

    static ModelShowManager& Showroom() { return *ModelShowManager::Instance; }

    PanelGarage* garage = nullptr;
};

}  // namespace cargame::testing
