/*
 * Drives the daily sign-in gift through the running game: taps on the main menu and the popup,
 * followed by checks of the saved state in `data` and of widgets looked up by path. A test first
 * brings the account to a chosen sign-in day with CollectedOnEarlierDays, then calls Open, then
 * collects or looks around. Tile numbers and `curDay` count from 0, while the "Day n" labels count
 * from 1. A second, parameterised suite boots the game and checks when the popup comes up by
 * itself.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "foundation/boot/MyGame.h"
#include "foundation/state/GameData.h"
#include "frontend/chest/ChestShowManager.h"
#include "frontend/core/UIConst.h"
#include "frontend/mission/ItemSignReward.h"
#include "frontend/mission/PopupSignReward.h"
#include "frontend/mission/RewardScreensFixture.h"
#include "progression/sign/SignRewardData.h"

namespace cargame::testing {
namespace {

using engine::GameObject;

// The shipped week: a silver chest, 10 gems, 5 fragments, 30 energy, 2,000 coins, a gold chest, an epic chest.
class PopupSignRewardTest : public RewardScreensTest {
protected:
    // Leaves `popup` set for tests that look inside the screen. A fatal assertion in here ends
    // this helper alone, not the test that called it.
    void Open() {
        OpenFromMenu("Buttons/Button_SignReward");
        popup = dynamic_cast<PopupSignReward*>(ui->loadScreen(UIConst::POPUP_SIGN_REWARD));
        ASSERT_NE(popup, nullptr);
        ASSERT_TRUE(Shown(UIConst::POPUP_SIGN_REWARD));
    }
    // A player who collected the gift on `days` earlier days.
    void CollectedOnEarlierDays(int days) {
        // Each round signs first and moves the clock afterwards, so the signature belongs to the
        // day that is ending. When the loop is done, today's own gift is still waiting, and its
        // tile is days % 7.
        for (int d = 0; d < days; ++d) {
            data->SetSigned();
            engine::Clock::Set(engine::Clock::Now().AddSeconds(24 * 3600));
            ASSERT_TRUE(data->CheckNewDay());
        }
        ASSERT_EQ(data->GetSignedCount(), days);
    }
    static std::string Tile(int day) {
        return "Popup_SignReward/Info/Items/" + std::to_string(day) + "/Item_SignReward";
    }
    // Counts highlight effects under a tile's Image_Selected, so a second effect left by reopening
    // the popup is noticed. One that is already being destroyed does not count, and a tile without
    // that object gives 0.
    int SelectionEffects(int day) const {
        GameObject* selected = Find(Tile(day) + "/Image_Selected");
        int count = 0;
        for (int i = 0; selected && i < selected->childCount(); ++i) {
            const GameObject* child = selected->GetChild(i);
            if (child->name() == UIConst::EFFECT_SIGN_REWARD && !child->IsDestroying()) ++count;
        }
        return count;
    }

    PopupSignReward* popup = nullptr;
};

TEST_F(PopupSignRewardTest, TheWeekShowsCollectedDaysTodaysGiftAndTheRest) {
    CollectedOnEarlierDays(9);  // today is the third day of the second week
    Open();
    Tap(Find("Popup_SignReward/Info/Button_Close"));
    Open();  // twice: one highlight all the same
    // Nine gifts are one full week and two days, 9 % 7 = 2. Tiles 0 and 1 are therefore masked,
    // tile 2 is highlighted, and no tile says "Tomorrow" while today's gift is uncollected.
    EXPECT_EQ(popup->curDay, 2);
    for (int d = 0; d < 7; ++d) {
        SCOPED_TRACE("day " + std::to_string(d));
        EXPECT_EQ(On(Tile(d) + "/Image_Mask"), d < 2);
        EXPECT_EQ(On(Tile(d) + "/Image_Selected"), d == 2);
        EXPECT_EQ(SelectionEffects(d), d == 2 ? 1 : 0);
        EXPECT_FALSE(On(Tile(d) + "/Image_Next"));
        EXPECT_EQ(TextAt(Tile(d) + "/Text_Day"), "Day " + std::to_string(d + 1));
    }
    EXPECT_EQ(TextAt(Tile(1) + "/Text_Count"), "X10");
    EXPECT_FALSE(On(Tile(5) + "/Text_Count")) << "one chest: no count";
    EXPECT_TRUE(On(Tile(6) + "/Effect_BG/Effect_ui_Sign_Glow"));
    EXPECT_TRUE(On(Tile(6) + "/Effect_FG/Effect_ui_Sign_Sparkle"));
    EXPECT_TRUE(On("Popup_SignReward/Info/Button_Get"));
    EXPECT_FALSE(On("Popup_SignReward/Info/Button_OK"));
}

TEST_F(PopupSignRewardTest, TheLastDaysHighlightFitsItsLargeTile) {
    CollectedOnEarlierDays(6);
    Open();
    GameObject* effect = Find(Tile(6) + "/Image_Selected/" + UIConst::EFFECT_SIGN_REWARD);
    ASSERT_NE(effect, nullptr);
    // The effect is stretched unevenly, 1.51 wide against 1.69 high, so each axis is checked by
    // itself.
    EXPECT_NEAR(effect->transform().localScale().x, 1.51f, 1e-4f);
    EXPECT_NEAR(effect->transform().localScale().y, 1.69f, 1e-4f);
}

TEST_F(PopupSignRewardTest, CollectingPaysOnceStampsTheDayAndShowsTomorrowsGift) {
    CollectedOnEarlierDays(1);  // day 2: 10 gems
    ShowMenu();
    EXPECT_EQ(BadgeAt("Panel_Main/Buttons/Button_SignReward/Item_Remind"), "1");
    Open();
    // Read before the tap: the test compares the difference, so it does not depend on what a new
    // player starts with.
    const int gems = data->GetCurrency(CurrencyID::GEM);
    Tap(Find("Popup_SignReward/Info/Button_Get"));
    EXPECT_EQ(data->GetCurrency(CurrencyID::GEM), gems + 10);
    EXPECT_TRUE(data->IsSigned());
    EXPECT_TRUE(Shown(UIConst::POPUP_GET_ITEM));
    EXPECT_EQ(TextAt("Popup_Get_Item/Info/Item_Base/Text_Info"), "X10");
    EXPECT_EQ(BadgeAt("Panel_Main/Buttons/Button_SignReward/Item_Remind"), "") << "the badge clears at once";
    AcceptRewards();

    EXPECT_TRUE(Shown("Popup_SignReward/Info/Button_OK"));
    EXPECT_FALSE(On("Popup_SignReward/Info/Button_Get"));
    EXPECT_TRUE(On(Tile(1) + "/Image_Mask"));
    EXPECT_FALSE(On(Tile(1) + "/Image_Selected"));
    // Today was tile 1, so the "Tomorrow" mark belongs on tile 2.
    EXPECT_TRUE(On(Tile(2) + "/Image_Next"));
    EXPECT_EQ(TextAt(Tile(2) + "/Image_Next/Text"), "Tomorrow");
    Tap(Find("Popup_SignReward/Info/Button_OK"));
    EXPECT_FALSE(Shown(UIConst::POPUP_SIGN_REWARD));

    // Opened again the same day: collected, nothing more to take.
    Open();
    EXPECT_FALSE(On("Popup_SignReward/Info/Button_Get"));
    EXPECT_TRUE(On(Tile(1) + "/Image_Mask"));
    // The button is off by now, so the handler is called directly. This shows that the refusal
    // sits in GetDailyReward itself and not just in the hidden button.
    popup->GetDailyReward();
    EXPECT_EQ(data->GetCurrency(CurrencyID::GEM), gems + 10);
}

TEST_F(PopupSignRewardTest, ADoubleClickPaysOnce) {
    CollectedOnEarlierDays(1);
    Open();
    const int gems = data->GetCurrency(CurrencyID::GEM);
    DoubleClickInOneFrame(Find("Popup_SignReward/Info/Button_Get"));
    EXPECT_EQ(data->GetCurrency(CurrencyID::GEM), gems + 10);
    // The count still stands at the one earlier day. Today's gift is paid but enters the count
    // when the day rolls over, as in CollectedOnEarlierDays.
    EXPECT_EQ(data->GetSignedCount(), 1);
}

TEST_F(PopupSignRewardTest, AChestGiftOpensInTheChestShowAndIsDealtOnce) {
    CollectedOnEarlierDays(5);  // day 6: a gold chest
    Open();
    const auto queue = data->GetGeneralChestQueue();
    const int coins = data->GetCurrency(CurrencyID::COIN);
    Tap(Find("Popup_SignReward/Info/Button_Get"));
    EXPECT_TRUE(Shown(UIConst::POPUP_CHEST_SHOW));
    EXPECT_FALSE(Shown(UIConst::POPUP_GET_ITEM));
    EXPECT_EQ(data->GetGeneralChestQueue(), queue) << "the chest opens at once, it is not stored";
    ChestShowManager* stage = ChestShowManager::Instance;
    ASSERT_NE(stage, nullptr);
    ASSERT_FALSE(stage->rewards.empty());
    // The chest may deal coins in more than one entry, so they are summed. The check for more than
    // 0 keeps the balance comparison below from passing with nothing dealt.
    int dealtCoins = 0;
    for (const CommonItemData& item : stage->rewards)
        if (item.itemType == ItemType::Currency && item.currencyID == CurrencyID::COIN) dealtCoins += item.count;
    EXPECT_GT(dealtCoins, 0);
    EXPECT_EQ(data->GetCurrency(CurrencyID::COIN), coins + dealtCoins) << "the contents shown are what was paid";
    EXPECT_TRUE(data->IsSigned());
}

TEST_F(PopupSignRewardTest, AfterTheSeventhDayTheWeekStartsAgainWhenTheDayRollsOverWhileOpen) {
    CollectedOnEarlierDays(6);
    Open();
    EXPECT_EQ(popup->curDay, 6);
    Tap(Find("Popup_SignReward/Info/Button_Get"));
    EXPECT_TRUE(data->IsSigned());
    // One click moves the chest show on by a step. The limit of 20 keeps a show that never closes
    // from hanging the test.
    for (int i = 0; i < 20 && Shown(UIConst::POPUP_CHEST_SHOW); ++i) Click(Find("Popup_ChestShow/Button_Any"));
    StepSeconds(1);
    EXPECT_TRUE(On(Tile(0) + "/Image_Next")) << "tomorrow the week starts again";

    // With the popup still open the count becomes 7, and 7 % 7 = 0: tile 0 is today's gift again
    // and the seven masks are gone.
    PassMidnight();
    EXPECT_EQ(popup->curDay, 0);
    EXPECT_TRUE(On("Popup_SignReward/Info/Button_Get"));
    for (int d = 0; d < 7; ++d) EXPECT_FALSE(On(Tile(d) + "/Image_Mask")) << "day " << d;
    EXPECT_TRUE(On(Tile(0) + "/Image_Selected"));
    EXPECT_EQ(BadgeAt("Panel_Main/Buttons/Button_SignReward/Item_Remind"), "1");
}

// The first start of a day greets a player who has raced before with the gift, once the splash has handed over.
struct FirstStartCase {
    const char* what;
    bool racedBefore;
    bool collected;
    bool greets;
};

void PrintTo(const FirstStartCase& c, std::ostream* out) {
    *out << c.what;
}

class SignInOnFirstStartTest : public BootedGameTest, public ::testing::WithParamInterface<FirstStartCase> {};

TEST_P(SignInOnFirstStartTest, TheSignInOpensOverTheMainMenuWhenTheGiftWaits) {
    const FirstStartCase& c = GetParam();
    // The player's history is arranged before time moves on from the boot, because the greeting is
    // decided during the 3.5 seconds stepped below.
    ASSERT_TRUE(MyGame::data->StartedNewDay());
    if (c.racedBefore) MyGame::data->FirstPlay();
    if (c.collected) MyGame::data->SetSigned();
    StepSeconds(3.5);
    EXPECT_EQ(CurrentPage(), UIConst::PANEL_MAIN);
    EXPECT_EQ(Shown(UIConst::POPUP_SIGN_REWARD), c.greets);
}

INSTANTIATE_TEST_SUITE_P(Cases, SignInOnFirstStartTest,
                         ::testing::Values(FirstStartCase{"a returning player, gift waiting", true, false, true},
                                           FirstStartCase{"a newcomer meets the race first", false, false, false},
                                           FirstStartCase{"the gift was collected already", true, true, false}));

}  // namespace
}  // namespace cargame::testing
