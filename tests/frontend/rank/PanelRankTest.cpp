/*
 * Tests the rank panel as a player uses it: the ladder of rank rewards on page 1 and the world
 * ranking on page 0. Most tests set the cups, open the panel from the main menu, and compare the
 * switches of a row's widgets with the state in `data`. Ranks are reached by cups, but a collected
 * reward is remembered apart from them, so losing cups does not bring its button back. The world
 * ranking is fed by hand through CreatePlayerItems, so no connection is needed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Sprite.h"
#include "foundation/boot/MyGame.h"
#include "foundation/state/GameData.h"
#include "frontend/core/UIConst.h"
#include "frontend/mission/RewardScreensFixture.h"
#include "frontend/rank/PanelRank.h"
#include "progression/ranks/RankData.h"

namespace cargame::testing {
namespace {

using engine::GameObject;

// The shipped ladder: BRONZEi 0 cups (5 gems), BRONZEii 40 (10), BRONZEiii 100 (10), SILVERi 180 (15) ...
class PanelRankTest : public RewardScreensTest {
protected:
    // Tests that need certain cups set them before this call, so the panel opens on the right
    // state.
    void Open() {
        OpenFromMenu("Functions/Button_Rank");
        rank = dynamic_cast<PanelRank*>(ui->currentScreen());
        ASSERT_NE(rank, nullptr);
    }
    // The whole row, whose own switch tells whether the rank is listed. Row() below goes one level
    // deeper, to the widgets that show the reward's state.
    static std::string RowObject(RankID id) {
        return "Panel_Rank/Info/Items/Scroll_View/Viewport/1/Item_Ranking_Reward_" +
               std::string(engine::EnumToName(id));
    }
    static std::string Row(RankID id) { return RowObject(id) + "/Root"; }
    GameObject* Ladder() const { return Find("Panel_Rank/Info/Items/Scroll_View/Viewport/1"); }
    std::string Badge() const { return BadgeAt("Panel_Rank/Info/Toggles/Toggle_1/Item_Remind"); }
    void SetCups(int cups) { data->SetCurrency(CurrencyID::CUP, cups); }

    PanelRank* rank = nullptr;
};

// What a rank's row offers, from the cups and the collected rewards.
TEST_F(PanelRankTest, EachRankShowsWhatItsRewardWaitsFor) {
    // The five flags mirror the switches of one row's widgets. `nextText` is compared only when
    // `next` is true.
    struct Expect {
        RankID id;
        bool button, got, next, lock, current;
        std::string nextText;
    };
    struct Case {
        const char* what;
        int cups;
        std::vector<RankID> collected;
        std::vector<Expect> rows;
    };
    // Each case adds to the rewards collected before it.
    const Case cases[] = {
        {"one cup short of Bronze II",
         39,
         {},
         {{RankID::BRONZEi, true, false, false, false, true, ""},
          {RankID::BRONZEii, false, false, true, false, false, "1 cups to the next rank"},
          {RankID::BRONZEiii, false, false, false, true, false, ""}}},
        {"exactly the cups of Bronze II",
         40,
         {RankID::BRONZEi},
         {{RankID::BRONZEi, false, true, false, false, false, ""},
          {RankID::BRONZEii, true, false, false, false, true, ""},
          {RankID::BRONZEiii, false, false, true, false, false, "60 cups to the next rank"},
          {RankID::SILVERi, false, false, false, true, false, ""}}},
        {"reached Bronze III, collected it, then lost cups",
         30,
         {RankID::BRONZEii, RankID::BRONZEiii},
         {{RankID::BRONZEi, false, true, false, false, true, ""},
          {RankID::BRONZEii, false, true, false, false, false, ""},
          {RankID::BRONZEiii, false, true, false, false, false, ""},
          {RankID::SILVERi, false, false, false, true, false, ""}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cups are raised to 1000 first, so the ranks in `collected` are reached when their
        // rewards are taken. The case's own cups are set afterwards, which is how the last case
        // comes to hold rewards above its current rank.
        SetCups(1000);
        for (RankID id : c.collected) data->GetRankReward(id);
        SetCups(c.cups);
        Open();
        // The texts follow from the ladder: at 39 cups Bronze II is 40 - 39 = 1 away, at 40 cups
        // Bronze III is 100 - 40 = 60 away. In the last case Bronze II is again the next rank, but
        // its reward was collected, so the row shows Image_Got and no distance.
        for (const Expect& e : c.rows) {
            SCOPED_TRACE(std::string(engine::EnumToName(e.id)));
            EXPECT_EQ(On(Row(e.id) + "/Button_Get"), e.button);
            EXPECT_EQ(On(Row(e.id) + "/Image_Got"), e.got);
            EXPECT_EQ(On(Row(e.id) + "/Text_Next"), e.next);
            if (e.next) {
                EXPECT_EQ(TextAt(Row(e.id) + "/Text_Next"), e.nextText);
            }
            EXPECT_EQ(On(Row(e.id) + "/Image_Lock"), e.lock);
            EXPECT_EQ(On(Row(e.id) + "/Image_Current"), e.current);
        }
        // BadgeAt gives "" for a hidden badge, so a count of 0 is expected as an empty text and
        // not as "0".
        EXPECT_EQ(Badge(), MyGame::ranks->RewardUnreceivedCount() > 0
                               ? std::to_string(MyGame::ranks->RewardUnreceivedCount())
                               : "");
        // Back to the menu, so the next case opens the panel anew with its own cups.
        Tap(Find("Panel_Rank/Info/Top/Button_Back"));
        StepSeconds(0.5);
    }
}

TEST_F(PanelRankTest, TheLadderListsTheHighestRankOnTopLeavesOutNoneAndOpensOnTheOwnRank) {
    // Exactly the cups of Bronze III, the lowest number that makes it the own rank.
    SetCups(100);
    Open();
    GameObject* ladder = Ladder();
    ASSERT_NE(ladder, nullptr);
    std::vector<std::string> shown;
    // Children that are switched off are not part of the visible ladder, so they are left out of
    // the list.
    for (int i = 0; i < ladder->childCount(); ++i)
        if (ladder->GetChild(i)->activeSelf()) shown.push_back(ladder->GetChild(i)->name());
    ASSERT_EQ(shown.size(), MyGame::ranks->GetRanks().size() - 1) << "every rank but NONE";
    EXPECT_EQ(shown.front(), "Item_Ranking_Reward_LEGENDARYv");
    EXPECT_EQ(shown.back(), "Item_Ranking_Reward_BRONZEi");
    EXPECT_FALSE(On(RowObject(RankID::NONE)));

    // The own rank (Bronze III) lies inside the view.
    const auto* view = rank->gameObject()->FindChildPath("Info/Items/Scroll_View/Viewport");
    ASSERT_NE(view, nullptr);
    const engine::Rect viewRect = static_cast<const engine::RectTransform&>(view->transform()).screenRect();
    const engine::Rect own =
        static_cast<engine::RectTransform&>(Find(Row(RankID::BRONZEiii))->transform()).screenRect();
    // Both edges are compared in screen coordinates: a row that is cut off at the top or the
    // bottom fails.
    EXPECT_GE(own.y, viewRect.y);
    EXPECT_LE(own.y + own.height, viewRect.y + viewRect.height);
    EXPECT_TRUE(On(Row(RankID::BRONZEiii) + "/Image_Current"));
}

TEST_F(PanelRankTest, CollectingPaysOnceShowsTheRewardAndClearsTheBadges) {
    SetCups(100);
    Open();
    // With 100 cups the ranks at 0, 40 and 100 are reached, so three rewards wait.
    EXPECT_EQ(Badge(), "3");
    const int gems = data->GetCurrency(CurrencyID::GEM);
    // The middle reward is taken first, which shows that rewards need not be collected from the
    // bottom up.
    Tap(Find(Row(RankID::BRONZEii) + "/Button_Get"));
    EXPECT_EQ(data->GetCurrency(CurrencyID::GEM), gems + 10);
    EXPECT_TRUE(data->IsGotRank(RankID::BRONZEii));
    EXPECT_TRUE(Shown(UIConst::POPUP_GET_ITEM));
    EXPECT_EQ(TextAt("Popup_Get_Item/Info/Item_Base/Text_Info"), "X10");
    EXPECT_FALSE(On(Row(RankID::BRONZEii) + "/Button_Get"));
    EXPECT_TRUE(On(Row(RankID::BRONZEii) + "/Image_Got"));
    EXPECT_EQ(Badge(), "2");
    EXPECT_EQ(AnalyticsEvents("RankReward", "BRONZEii"), 1);
    AcceptRewards();

    Tap(Find(Row(RankID::BRONZEi) + "/Button_Get"));
    AcceptRewards();
    Tap(Find(Row(RankID::BRONZEiii) + "/Button_Get"));
    AcceptRewards();
    EXPECT_EQ(data->GetCurrency(CurrencyID::GEM), gems + 10 + 5 + 10);
    EXPECT_EQ(Badge(), "");
    Tap(Find("Panel_Rank/Info/Top/Button_Back"));
    EXPECT_EQ(BadgeAt("Panel_Main/Functions/Button_Rank/Item_Remind"), "") << "nothing left to collect";
}

TEST_F(PanelRankTest, ADoubleClickPaysOnceAndTheRewardStaysCollectedAfterARestart) {
    Open();
    const int gems = data->GetCurrency(CurrencyID::GEM);
    DoubleClickInOneFrame(Find(Row(RankID::BRONZEi) + "/Button_Get"));
    EXPECT_EQ(data->GetCurrency(CurrencyID::GEM), gems + 5);
    EXPECT_EQ(AnalyticsEvents("RankReward", "BRONZEi"), 1);
    // Calls the handler past its hidden button, so the refusal has to come from the record of
    // collected ranks.
    rank->OnGetReward(RankID::BRONZEi);
    EXPECT_EQ(data->GetCurrency(CurrencyID::GEM), gems + 5) << "a late call of the handler pays nothing either";

    // The records were written at the end of the frame: a new start reads the reward as collected.
    GameDataSettings settings;
    // The empty deleter lends the running game's database to this shared_ptr. With the default one
    // the database would be deleted while the game still uses it.
    settings.db = std::shared_ptr<const GameDB>(MyGame::GameDB, [](const GameDB*) {});
    GameData restarted(settings);
    EXPECT_TRUE(restarted.IsGotRank(RankID::BRONZEi));
    EXPECT_EQ(restarted.GetCurrency(CurrencyID::GEM), gems + 5);
    EXPECT_FALSE(RankData(*MyGame::GameDB, restarted).CanReceiveReward(RankID::BRONZEi));
}

TEST_F(PanelRankTest, OfflineTheWorldTabSaysSoAndTabGoesBackToTheLadder) {
    Open();
    EXPECT_TRUE(On("Panel_Rank/Info/Toggles/Toggle_0")) << "the world tab is there offline too";
    EXPECT_EQ(rank->pageIndex, PanelRank::INDEX_RANK) << "offline the ladder comes first";
    EXPECT_FALSE(rank->ShowsOfflineNotice());

    Tap(Find("Panel_Rank/Info/Toggles/Toggle_0"));
    EXPECT_EQ(rank->pageIndex, PanelRank::INDEX_PLAYER);
    EXPECT_TRUE(Shown("Panel_Rank/Info/Items/Offline"));
    EXPECT_EQ(TextAt("Panel_Rank/Info/Items/Offline/Text_Title"), "The world ranking needs an online connection.");
    EXPECT_EQ(Find("Panel_Rank/Info/Items/Scroll_View/Viewport/0")->childCount(), 0) << "no rows";
    EXPECT_TRUE(Shown("Panel_Rank/Info/Titles/0"));
    EXPECT_FALSE(Shown("Panel_Rank/Info/Titles/1"));
    // Shown and not On: a row on the hidden page may keep its own switch on.
    EXPECT_FALSE(Shown(Row(RankID::BRONZEi)));

    // The key goes down and up in separate frames, and this one press must change the page once,
    // back to the ladder.
    engine::Input::InjectKey(engine::KeyCode::Tab, true);
    Step();
    engine::Input::InjectKey(engine::KeyCode::Tab, false);
    Step();
    EXPECT_EQ(rank->pageIndex, PanelRank::INDEX_RANK);
    EXPECT_FALSE(Shown("Panel_Rank/Info/Items/Offline"));
    EXPECT_TRUE(Shown(Row(RankID::BRONZEi)));
    EXPECT_TRUE(Shown("Panel_Rank/Info/Toggles/Toggle_1/On/Lit"));
    EXPECT_FALSE(Shown("Panel_Rank/Info/Toggles/Toggle_0/On/Lit"));
}

TEST_F(PanelRankTest, TabIsLeftToThePopupOverThePanel) {
    Open();
    Tap(Find(Row(RankID::BRONZEi) + "/Button_Get"));
    ASSERT_TRUE(Shown(UIConst::POPUP_GET_ITEM));
    // The reward popup is in front, so the key must not reach the tabs behind it.
    engine::Input::InjectKey(engine::KeyCode::Tab, true);
    Step();
    EXPECT_EQ(rank->pageIndex, PanelRank::INDEX_RANK);
}

TEST_F(PanelRankTest, AWorldRankingAnswerListsTheTopThenTheOwnNeighbourhood) {
    Open();
    Tap(Find("Panel_Rank/Info/Toggles/Toggle_0"));
    // The first group is the top of the ranking, the second the places around the player. The own
    // entry carries an outdated name on purpose.
    const PanelRank::WorldRankList list{{{1, "u1", "Ace", 900}, {2, "me", "Old name", 850}, {3, "u3", "Cid", 800}},
                                        {{56, "u56", "Dee", 120}, {57, "u57", "Eve", 118}}};
    // "me" and "Racer" are the player's uid and present name. The row is matched by uid, and its
    // text must be the name given here, not the "Old name" of the answer.
    rank->CreatePlayerItems(list, "me", "Racer");
    Step();
    EXPECT_FALSE(rank->ShowsOfflineNotice());
    GameObject* page = Find("Panel_Rank/Info/Items/Scroll_View/Viewport/0");
    std::vector<GameObject*> rows;
    for (int i = 0; i < page->childCount(); ++i)
        if (page->GetChild(i)->activeSelf()) rows.push_back(page->GetChild(i));
    // Row 3 is the separator between the groups, so places 56 and 57 stand in rows 4 and 5.
    ASSERT_EQ(rows.size(), 6u) << "three, a separator, two";
    auto shows = [](GameObject* row, const char* path) {
        const GameObject* go = row->FindChildPath(path);
        return go && go->activeSelf();
    };
    // Gives an empty name for an image without a sprite, so a missing icon fails the comparison
    // below and does not crash the test.
    auto sprite = [](GameObject* row) {
        auto* image = row->FindChildPath("Root/Info/Item_Base_Rank/Image_Icon")->GetComponent<engine::Image>();
        return image->sprite ? image->sprite->name : std::string();
    };
    EXPECT_EQ(sprite(rows[0]), "rank1");
    EXPECT_EQ(sprite(rows[1]), "rank2");
    EXPECT_EQ(sprite(rows[2]), "rank3");
    // Place 57 has no medal icon of its own: it gets "rank4", and its number is written as text.
    EXPECT_EQ(sprite(rows[5]), "rank4");
    EXPECT_TRUE(shows(rows[1], "Root/Info/Image_BG_Mine")) << "found by uid";
    EXPECT_FALSE(shows(rows[0], "Root/Info/Image_BG_Mine"));
    EXPECT_EQ(rows[1]->FindChildPath("Root/Info/Text_Name")->GetComponent<engine::Text>()->text(), "Racer");
    EXPECT_TRUE(shows(rows[3], "Root/Line"));
    EXPECT_FALSE(shows(rows[3], "Root/Info"));
    EXPECT_EQ(rows[5]->FindChildPath("Root/Info/Item_Base_Rank/Text_Info")->GetComponent<engine::Text>()->text(), "57");

    // A second, shorter answer replaces the first. The six old rows must not stay visible, and an
    // empty neighbourhood brings no separator.
    rank->CreatePlayerItems({{{1, "u1", "Ace", 900}}, {}}, "me", "Racer");
    Step();
    int left = 0;
    for (int i = 0; i < page->childCount(); ++i)
        if (page->GetChild(i)->activeSelf()) ++left;
    EXPECT_EQ(left, 1) << "no neighbourhood, no separator";
}

TEST_F(PanelRankTest, TheMouseWheelScrollsTheLadder) {
    Open();
    auto* scroll = rank->gameObject()->FindChildPath("Info/Items/Scroll_View")->GetComponent<engine::ScrollRect>();
    ASSERT_NE(scroll, nullptr);
    const float before = scroll->verticalNormalizedPosition();
    // The position runs from 0 at the bottom to 1 at the top. Starting at the bottom leaves room
    // for the upward scroll that is tested.
    ASSERT_LT(before, 0.05f) << "a new player's rank is at the bottom";
    const engine::Rect view =
        static_cast<engine::RectTransform&>(rank->gameObject()->FindChildPath("Info/Items/Scroll_View")->transform())
            .screenRect();
    // The pointer is placed in the middle of the view first, because the wheel acts on what lies
    // under it.
    engine::Input::InjectPointerMove(0, {view.x + view.width / 2, view.y + view.height / 2});
    engine::Input::InjectScroll({0, 3});
    Step();
    EXPECT_GT(scroll->verticalNormalizedPosition(), before + 0.05f) << "three notches up";
}

}  // namespace
}  // namespace cargame::testing
