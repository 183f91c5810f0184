/*
 * Drives the mission page through the real menu: rows and their order, collecting rewards, badges,
 * the change of day and switching tabs. The tests feed the statistics that missions are measured
 * by, open the page with Open, then read or tap rows through paths built by Page and Row.
 * Statistics are set before opening so that the page is built from them. Daily missions form
 * chains, so collecting one can put its successor on the page, and many expected lists depend on
 * that.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "foundation/boot/MyGame.h"
#include "foundation/state/GameData.h"
#include "frontend/core/UIConst.h"
#include "frontend/mission/PanelMission.h"
#include "frontend/mission/RewardScreensFixture.h"
#include "progression/missions/MissionData.h"

namespace cargame::testing {
namespace {

using engine::GameObject;

// The shipped missions: daily 1 (finish 3 races, 300 coins) → 2 (finish 8) → 3 (finish 15), 4 (win 2, 500 coins),
// 5 (60 cups), 6 (upgrade once), 7 (2 chests, 5 gems); career 101 (finish 3 races) → 102 → ...
class PanelMissionTest : public RewardScreensTest {
protected:
    // Goes through the menu button, so the menu must be showing. It also fills `mission`, which is
    // null until then.
    void Open() {
        OpenFromMenu("Buttons/Button_Mission");
        mission = dynamic_cast<PanelMission*>(ui->currentScreen());
        ASSERT_NE(mission, nullptr);
    }
    static std::string Page(int page) {
        return "Panel_Mission/Info/Items/Scroll_View/Viewport/" + std::to_string(page);
    }
    // Row(7) gives the daily page's path followed by "/Item_Mission_7/Root". Career rows need
    // their page named, as in Row(101, INDEX_GROW).
    static std::string Row(int id, int page = PanelMission::INDEX_DAILY) {
        return Page(page) + "/Item_Mission_" + std::to_string(id) + "/Root";
    }
    // The mission ids of the page's rows, top to bottom.
    std::vector<int> Rows(int page) const {
        std::vector<int> ids;
        GameObject* content = Find(Page(page));
        for (int i = 0; content && i < content->childCount(); ++i) {
            const GameObject* row = content->GetChild(i);
            // Hidden rows and rows about to be destroyed may still be children after a redraw, so
            // they don't count. The id is read from the name: "Item_Mission_101" gives 101.
            if (row->activeSelf() && !row->IsDestroying())
                ids.push_back(std::stoi(row->name().substr(std::string("Item_Mission_").size())));
        }
        return ids;
    }
    std::string DailyBadge() const { return BadgeAt("Panel_Mission/Info/Toggles/Toggle_0/Item_Remind"); }
    std::string GrowBadge() const { return BadgeAt("Panel_Mission/Info/Toggles/Toggle_1/Item_Remind"); }

    PanelMission* mission = nullptr;
};

TEST_F(PanelMissionTest, RowsShowProgressAndRewardAndOfferCollectOnlyWhenComplete) {
    // Daily missions read the daily statistics and career missions the totals, so three finished
    // races are entered in both.
    data->UpdateStatistics(StatisticsID::DailyFinishCount, 3);     // 1 complete
    data->UpdateStatistics(StatisticsID::DailyRankFirstCount, 1);  // 4 at 1 of 2
    data->UpdateStatistics(StatisticsID::TotalFinishCount, 3);     // 101 complete
    Open();
    // 2 and 3 are missing because they follow 1 in its chain and appear only once the step before
    // has been collected.
    EXPECT_EQ(Rows(PanelMission::INDEX_DAILY), (std::vector<int>{1, 4, 5, 6, 7})) << "the completed one first";
    EXPECT_EQ(TextAt(Row(1) + "/Text_Name"), "Finish 3 races today");
    EXPECT_EQ(TextAt(Row(4) + "/Text_Value"), "Progress  <color=#ddd966>1</color>/<color=#4ca8e0>2</color>");
    EXPECT_EQ(TextAt(Row(1) + "/Item_Base_Gem/Text_Info"), "300");
    EXPECT_EQ(TextAt(Row(1) + "/Text_Reward"), "Reward:");
    EXPECT_TRUE(On(Row(1) + "/Button_Finish"));
    EXPECT_FALSE(On(Row(1) + "/Image_Got"));
    EXPECT_FALSE(On(Row(4) + "/Button_Finish"));
    EXPECT_FALSE(On(Row(4) + "/Image_Got"));
    EXPECT_EQ(DailyBadge(), "1");
    EXPECT_EQ(GrowBadge(), "1");
    EXPECT_TRUE(On(Row(101, PanelMission::INDEX_GROW) + "/Button_Finish"));
    EXPECT_EQ(Rows(PanelMission::INDEX_GROW).front(), 101);
}

TEST_F(PanelMissionTest, CollectingPaysOnceAndTheBadgesFollow) {
    data->UpdateStatistics(StatisticsID::DailyFinishCount, 3);
    data->UpdateStatistics(StatisticsID::DailyChestCount, 2);  // 7 complete
    ShowMenu();
    // Missions 1 and 7 are complete. No total was raised, so the career missions add nothing.
    EXPECT_EQ(BadgeAt("Panel_Main/Buttons/Button_Mission/Item_Remind"), "2");
    Open();
    const int coins = data->GetCurrency(CurrencyID::COIN);
    const int gems = data->GetCurrency(CurrencyID::GEM);

    Tap(Find(Row(1) + "/Button_Finish"));
    EXPECT_EQ(data->GetCurrency(CurrencyID::COIN), coins + 300);
    EXPECT_TRUE(data->IsMissionGotReward(1));
    EXPECT_TRUE(Shown(UIConst::POPUP_GET_ITEM));
    EXPECT_EQ(DailyBadge(), "1");
    // Mission 2 takes over from 1 but stands at 3 of 8 races, so it sorts below the completed 7.
    EXPECT_EQ(Rows(PanelMission::INDEX_DAILY), (std::vector<int>{7, 2, 4, 5, 6})) << "the next step takes its place";
    AcceptRewards();

    Tap(Find(Row(7) + "/Button_Finish"));
    EXPECT_EQ(data->GetCurrency(CurrencyID::GEM), gems + 5);
    AcceptRewards();
    // Unlike 1, mission 7 has no successor, so its row stays and changes its button for the
    // collected mark.
    EXPECT_EQ(Rows(PanelMission::INDEX_DAILY), (std::vector<int>{7, 2, 4, 5, 6})) << "stays among the completed";
    EXPECT_TRUE(On(Row(7) + "/Image_Got"));
    EXPECT_FALSE(On(Row(7) + "/Button_Finish"));
    EXPECT_EQ(DailyBadge(), "");
    Tap(Find("Panel_Mission/Info/Top/Button_Back"));
    EXPECT_EQ(BadgeAt("Panel_Main/Buttons/Button_Mission/Item_Remind"), "") << "nothing left to collect";
}

TEST_F(PanelMissionTest, ADoubleClickPaysOnce) {
    data->UpdateStatistics(StatisticsID::DailyFinishCount, 3);
    Open();
    const int coins = data->GetCurrency(CurrencyID::COIN);
    // Both clicks fall into one frame, before the page has had a later frame in which to take the
    // button away.
    DoubleClickInOneFrame(Find(Row(1) + "/Button_Finish"));
    EXPECT_EQ(data->GetCurrency(CurrencyID::COIN), coins + 300);
    // Calls the handler directly, so the refusal must come from the handler and not from a hidden
    // button.
    mission->OnGotReward(1);
    EXPECT_EQ(data->GetCurrency(CurrencyID::COIN), coins + 300) << "a late call of the handler pays nothing either";
}

TEST_F(PanelMissionTest, TheDayRollingOverWhileOpenBringsTheDailyMissionsBack) {
    data->UpdateStatistics(StatisticsID::DailyFinishCount, 3);
    data->UpdateStatistics(StatisticsID::TotalFinishCount, 3);
    Open();
    Tap(Find(Row(1) + "/Button_Finish"));
    AcceptRewards();
    // Confirms that the chain has moved on to 2, otherwise finding 1 again after midnight would
    // prove nothing.
    ASSERT_EQ(Rows(PanelMission::INDEX_DAILY).front(), 2);

    PassMidnight();
    // The new day clears both the count and the collected mark, so the chain starts over at 1 with
    // 0 of 3 races.
    EXPECT_EQ(Rows(PanelMission::INDEX_DAILY), (std::vector<int>{1, 4, 5, 6, 7}));
    EXPECT_EQ(TextAt(Row(1) + "/Text_Value"), "Progress  <color=#ddd966>0</color>/<color=#4ca8e0>3</color>");
    EXPECT_FALSE(On(Row(1) + "/Button_Finish"));
    EXPECT_EQ(DailyBadge(), "");
    // Mission 101 was complete and not collected, and its total isn't a daily count, so its badge
    // survives midnight.
    EXPECT_EQ(GrowBadge(), "1") << "career missions keep their progress";
}

TEST_F(PanelMissionTest, TabSwitchesBetweenTheDailyAndTheCareerMissions) {
    Open();
    EXPECT_TRUE(Shown(Page(PanelMission::INDEX_DAILY)));
    // The page opens on the daily tab, so the first press leads to the career missions and the
    // second wraps around.
    for (const int expected : {PanelMission::INDEX_GROW, PanelMission::INDEX_DAILY}) {
        // Press and release each get a frame of their own, so the next round counts as a new press
        // and not as a key held down.
        engine::Input::InjectKey(engine::KeyCode::Tab, true);
        Step();
        engine::Input::InjectKey(engine::KeyCode::Tab, false);
        Step();
        EXPECT_TRUE(Shown(Page(expected)));
        // Works because the two page indexes are 0 and 1, so subtracting from 1 names the other
        // page.
        EXPECT_FALSE(Shown(Page(1 - expected)));
        EXPECT_TRUE(Shown("Panel_Mission/Info/Titles/" + std::to_string(expected)));
    }
}

}  // namespace
}  // namespace cargame::testing
