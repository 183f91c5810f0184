/*
 * Checks that a toggle group keeps one toggle on, and which listeners hear about it. The fixture
 * builds three toggles in one group, and their listeners append name and new state to a shared
 * list, so tests can compare the order of events as well as the final states. Most tests clear
 * that list right before the action they check, which keeps events from setup out of the
 * comparison.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/UiTestWorld.h"

namespace engine::testing {
namespace {

class ToggleTest : public UiTest {
protected:
    ToggleTest() {
        group = GameObject::CreateUI("Tabs", canvasObject)->AddComponent<ToggleGroup>();
        for (int i = 0; i < 3; ++i) {
            const std::string name = "Tab" + std::to_string(i);
            // Centres 200 px apart with a width of 150 leave gaps, so a click at one centre can't
            // hit a neighbour.
            Toggle* t = Box(name, {200.0f + 200.0f * static_cast<float>(i), 300}, {150, 60})->AddComponent<Toggle>();
            t->graphic = Box(name + "Check", {200.0f + 200.0f * static_cast<float>(i), 300}, {20, 20}, t->gameObject())
                             ->GetComponent<Image>();
            t->SetGroup(group);
            // The name is captured by value because the loop variable is gone by the time the
            // listener runs.
            t->onValueChanged.AddListener([this, name](bool on) { changes.emplace_back(name, on); });
            tabs.push_back(t);
        }
        Step();
    }
    Vector2 At(int i) const { return {200.0f + 200.0f * static_cast<float>(i), 300}; }
    std::vector<bool> States() const {
        std::vector<bool> out;
        for (const Toggle* t : tabs) out.push_back(t->isOn());
        return out;
    }

    ToggleGroup* group = nullptr;
    std::vector<Toggle*> tabs;
    std::vector<std::pair<std::string, bool>> changes;
};

TEST_F(ToggleTest, AGroupThatNeedsOneOnTurnsTheFirstOn) {
    EXPECT_EQ(States(), (std::vector<bool>{true, false, false}));
    // The check mark is shown and hidden through the alpha of its tint.
    EXPECT_EQ(tabs[0]->graphic->tint.a, 1.0f);
    EXPECT_EQ(tabs[1]->graphic->tint.a, 0.0f);
}

TEST_F(ToggleTest, ClickingAnotherToggleSwitchesTheGroupOverToIt) {
    changes.clear();
    Click(At(2));
    EXPECT_EQ(States(), (std::vector<bool>{false, false, true}));
    // The order matters: the old toggle reports off before the new one reports on.
    EXPECT_EQ(changes, (std::vector<std::pair<std::string, bool>>{{"Tab0", false}, {"Tab2", true}}));
    EXPECT_EQ(tabs[0]->graphic->tint.a, 0.0f);
    EXPECT_EQ(tabs[2]->graphic->tint.a, 1.0f);
    EXPECT_EQ(group->GetFirstActiveToggle(), tabs[2]);
}

TEST_F(ToggleTest, TheLastToggleOnStaysOnUnlessTheGroupAllowsNone) {
    changes.clear();
    // Tab0 is the one that is on, so this click would leave the group with none. It is ignored,
    // and no listener runs.
    Click(At(0));
    EXPECT_EQ(States(), (std::vector<bool>{true, false, false}));
    EXPECT_TRUE(changes.empty());

    group->allowSwitchOff = true;
    Click(At(0));
    EXPECT_EQ(States(), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(changes, (std::vector<std::pair<std::string, bool>>{{"Tab0", false}}));
    EXPECT_FALSE(group->AnyTogglesOn());
}

TEST_F(ToggleTest, AToggleWithoutAGroupFlipsOnEachClick) {
    // Tab1 is off when it leaves, so the group still has Tab0 on and needs no replacement.
    tabs[1]->SetGroup(nullptr);
    changes.clear();
    Click(At(1));
    Click(At(1));
    Click(At(1));
    EXPECT_TRUE(tabs[1]->isOn());
    EXPECT_TRUE(tabs[0]->isOn()) << "the group keeps its own toggle";
    EXPECT_EQ(changes, (std::vector<std::pair<std::string, bool>>{{"Tab1", true}, {"Tab1", false}, {"Tab1", true}}));
}

TEST_F(ToggleTest, SettingWithoutNotifyChangesTheGroupSilently) {
    changes.clear();
    tabs[1]->SetIsOnWithoutNotify(true);
    // Tab0 goes off as well, and its listener stays just as quiet as Tab1's.
    EXPECT_EQ(States(), (std::vector<bool>{false, true, false}));
    EXPECT_TRUE(changes.empty());
}

TEST_F(ToggleTest, AGroupShownAgainKeepsTheToggleThatWasOnAndTellsNoOne) {
    // Moves away from Tab0, the toggle a group picks by itself; otherwise a group that forgot its
    // choice would pass too.
    Click(At(2));
    canvasObject->SetActive(false);
    Step();
    // Cleared after hiding, so only events caused by showing the canvas again count.
    changes.clear();
    canvasObject->SetActive(true);
    Step(2);
    EXPECT_EQ(States(), (std::vector<bool>{false, false, true}));
    EXPECT_TRUE(changes.empty());
}

TEST_F(ToggleTest, AToggleAddedOnToAGroupTakesOverAndOneAddedOffToAnEmptyGroupIsTurnedOn) {
    GameObject* extra = Box("Tab3", {900, 300}, {150, 60});
    Toggle* added = extra->AddComponent<Toggle>();
    // Turned on before it joins, so the group gets a second toggle that is on and has to drop
    // Tab0. This is checked without a Step, so it must happen inside SetGroup.
    added->SetIsOnWithoutNotify(true);
    added->SetGroup(group);
    EXPECT_EQ(States(), (std::vector<bool>{false, false, false})) << "the newcomer that is on wins";
    EXPECT_TRUE(added->isOn());

    ToggleGroup* empty = GameObject::CreateUI("Other", canvasObject)->AddComponent<ToggleGroup>();
    // Lets the group live through a frame with no toggles before Lone, which is off, joins it.
    Step();
    Toggle* lone = Box("Lone", {900, 500}, {150, 60})->AddComponent<Toggle>();
    lone->SetGroup(empty);
    Step();
    EXPECT_TRUE(lone->isOn()) << "a group that needs one on gets one";
}

}  // namespace
}  // namespace engine::testing
