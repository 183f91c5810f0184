#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/state/GameData.h"
#include "frontend/core/UIConst.h"
#include "frontend/main/MainMenuFixture.h"
#include "platform/analytics/AnalyticsManager.h"

namespace cargame::testing {

// The booted game on a fresh player with the main menu up, for the screens where rewards are collected: the rank
// and mission panels and the sign-in popup. Paths are under the interface layer "Canvas".
class RewardScreensTest : public MainMenuTest {
protected:
    // Opens a page from the main menu's button, past its entry animation.
    void OpenFromMenu(const std::string& button) {
        ShowMenu();
        Tap(Menu(button));
        StepSeconds(1.5);
    }
    // Two clicks on the object within one frame, as a quick double click can deliver them.
    void DoubleClickInOneFrame(engine::GameObject* go) {
        ASSERT_NE(go, nullptr);
        ASSERT_TRUE(go->activeInHierarchy()) << go->GetPath() << " is not shown";
        const engine::Rect r = static_cast<engine::RectTransform&>(go->transform()).screenRect();
        const engine::Vector2 p{r.x + r.width / 2, r.y + r.height / 2};
        for (int i = 0; i < 2; ++i) {
            engine::Input::InjectPointerDown(0, p);
            engine::Input::InjectPointerUp(0, p);
        }
        Step();
        Step();
    }
    // The object's own switch: hidden pages keep their rows' state.
    bool On(const std::string& path) const {
        const engine::GameObject* go = Find(path);
        return go && go->activeSelf();
    }
    std::string TextAt(const std::string& path) const {
        engine::GameObject* go = Find(path);
        engine::Text* text = go ? go->GetComponent<engine::Text>() : nullptr;
        return text ? text->text() : std::string("<no text at " + path + ">");
    }
    // "" when the badge is hidden, else the count it shows.
    std::string BadgeAt(const std::string& badge) const { return Shown(badge) ? TextAt(badge + "/Text_Info") : ""; }
    // Closes the reward popup, as the player does.
    void AcceptRewards() {
        for (int i = 0; i < 10 && Shown(std::string(UIConst::POPUP_GET_ITEM)); ++i) {
            Click(Find(std::string(UIConst::POPUP_GET_ITEM) + "/Info/Button_Accept"));
        }
        EXPECT_FALSE(Shown(UIConst::POPUP_GET_ITEM));
    }
    // The running game past the next local midnight: the clock's next tick rolls the day over.
    void PassMidnight() {
        const engine::DateTime now = engine::Clock::Now();
        engine::Clock::Set(engine::DateTime::FromCivil(now.year(), now.month(), now.day() + 1, 0, 0, 1));
        StepSeconds(1.1);
    }
    // How many analytics events of this id and label were recorded.
    int AnalyticsEvents(const std::string& event, const std::string& label) const {
        std::ifstream in(AnalyticsManager::FilePath());
        int count = 0;
        for (std::string line; std::getline(in, line);) {
            if (line.find("\"event\":\"" + event + "\"") != std::string::npos &&
                line.find("\"label\":\"" + label + "\"") != std::string::npos)
                ++count;
        }
        return count;
    }
};

}  // namespace cargame::testing
