/*
 * Checks the card shown at the end of a race: what each place pays, the way to the lottery and to
 * the next rank, and where OK leads. Showing the popup is itself what books the race, so balances
 * and statistics are read before Finish and compared after it. The random reward is foreseen by
 * drawing from a copy of the global generator. Several tests show the card repeatedly in one
 * booted game, so each round closes its popup and the balances carry over.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Random.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "foundation/boot/MySceneManager.h"
#include "foundation/state/GameData.h"
#include "foundation/strings/StrData.h"
#include "frontend/core/ItemBase.h"
#include "frontend/core/ItemProgressSlider.h"
#include "frontend/core/UIConst.h"
#include "frontend/loading/BootedGameTest.h"
#include "frontend/match/PopupFinish.h"
#include "frontend/rank/ItemRankIcon.h"
#include "frontend/showroom/ModelShowManager.h"
#include "progression/cars/CarData.h"
#include "progression/ranks/RankData.h"

namespace cargame::testing {
namespace {

// The random reward draws from the car ids 0 to 14, and AllFragments sums over the same range.
constexpr int kCars = 15;

class PopupFinishTest : public BootedGameTest {
protected:
    // Places count from zero, so 0 is the winner. The popup receives its data as a pointer to a
    // local, which is valid only until this method returns. The result is null if the screen is
    // not a PopupFinish.
    PopupFinish* Finish(int place) {
        const PopupFinish::Data data(place);
        ui->ShowPopup(UIConst::POPUP_FINISH, &data);
        return dynamic_cast<PopupFinish*>(ui->loadScreen(UIConst::POPUP_FINISH));
    }
    GameData& Player() const { return *MyGame::data; }
    int Stat(StatisticsID id) const { return Player().GetStatisticsValue(id); }
    // Summed over every car, so a reward is noticed whichever car it goes to.
    int AllFragments() const {
        int sum = 0;
        for (int c = 0; c < kCars; ++c) sum += Player().GetCarFragmentCount(static_cast<CarID>(c));
        return sum;
    }
    // A missing item or text reads as a question mark, which fails the comparison without a crash.
    static std::string Info(const ItemBase* item) { return item && item->textInfo ? item->textInfo->text() : "?"; }
    static bool Visible(const engine::Component* c) { return c && c->gameObject()->activeSelf(); }
};

TEST_F(PopupFinishTest, EachPlacePaysItsCupsCoinsAndAFewFragmentsOfSomeCar) {
    struct Case {
        int place;
        int cups, coins;
        const char* ranking;
        const char* cupText;
    };
    const Case cases[] = {
        {0, 30, 300, "You finished 1st", "+30"},
        {1, 18, 200, "You finished 2nd", "+18"},
        {2, 8, 120, "You finished 3rd", "+8"},
        {3, -10, 60, "You finished 4th", "-10"},
    };
    // With the wins in between, the cups run 50, 80, 98, 106 and 96, so the loss of 10 is taken in
    // full and the limit at zero plays no part here.
    Player().AddCurrency(CurrencyID::CUP, 50);  // so that a loss has cups to take
    for (const Case& c : cases) {
        SCOPED_TRACE(c.place);
        // The table row is checked first, so a changed reward table is told apart from a popup
        // that pays wrongly.
        const DBGameReward* row = Player().GetGameReward(c.place);
        ASSERT_NE(row, nullptr);
        ASSERT_EQ(row->cup, c.cups) << "the shipped reward table";
        ASSERT_EQ(row->coin, c.coins);
        const int cups = Player().GetCurrency(CurrencyID::CUP);
        const int coins = Player().GetCurrency(CurrencyID::COIN);
        const int fragments = AllFragments();
        const int dailyCups = Stat(StatisticsID::DailyCupCount);
        const int races = Stat(StatisticsID::DailyRacingCount);
        const int dailyFirsts = Stat(StatisticsID::DailyRankFirstCount);
        const int totalFirsts = Stat(StatisticsID::TotalRankFirstCount);

        // Drawing from a copy leaves the global generator where it was, so the popup then draws
        // the same numbers. This holds only while the draws match the popup's in order and ranges,
        // car first and count second, with no other draw between the copy and Finish.
        engine::Random preview = engine::Random::Global();
        const CarID car = static_cast<CarID>(preview.Range(0, kCars));
        // The upper bound is excluded, so the count is 1 or 2.
        const int count = preview.Range(1, 3);
        PopupFinish* popup = Finish(c.place);
        ASSERT_NE(popup, nullptr);

        EXPECT_EQ(Player().GetCurrency(CurrencyID::CUP), cups + c.cups);
        EXPECT_EQ(Player().GetCurrency(CurrencyID::COIN), coins + c.coins);
        EXPECT_EQ(popup->rewardCar, car);
        EXPECT_EQ(popup->rewardFragments, count);
        EXPECT_GE(count, 1);
        EXPECT_LE(count, 2);
        EXPECT_EQ(AllFragments(), fragments + count);
        EXPECT_TRUE(Player().IsCarOwned(car)) << "fragments of a car make it owned";
        // The day's cup counter keeps what was won; a lost race leaves it as it was.
        EXPECT_EQ(Stat(StatisticsID::DailyCupCount), dailyCups + (c.cups > 0 ? c.cups : 0));
        EXPECT_EQ(Stat(StatisticsID::DailyRacingCount), races + 1);
        // Only place 0 counts as a first, both for the day and in total.
        EXPECT_EQ(Stat(StatisticsID::DailyRankFirstCount), dailyFirsts + (c.place == 0 ? 1 : 0));
        EXPECT_EQ(Stat(StatisticsID::TotalRankFirstCount), totalFirsts + (c.place == 0 ? 1 : 0));

        EXPECT_EQ(Info(popup->itemRanking), c.ranking);
        EXPECT_EQ(Info(popup->itemCup), c.cupText);
        EXPECT_EQ(Info(popup->itemCoin), "+" + std::to_string(c.coins));
        EXPECT_EQ(Info(popup->itemCar), "+" + std::to_string(count));
        ASSERT_NE(popup->itemCar->imageIcon->sprite, nullptr);
        EXPECT_EQ(popup->itemCar->imageIcon->sprite->name, MyGame::cars->GetIcon(car));
        EXPECT_EQ(Info(popup->itemCupAll), std::to_string(Player().GetCurrency(CurrencyID::CUP)));
        EXPECT_EQ(popup->itemCupAll->textTitle->text(), StrData::GetStr(STR::CUP));
        // Closed before the next case, so that each place gets a newly shown card.
        popup->Remove();
    }
}

TEST_F(PopupFinishTest, ALostRaceNeverTakesTheBalanceBelowZero) {
    ASSERT_EQ(Player().GetCurrency(CurrencyID::CUP), 0);
    // Fourth place costs 10 cups; with none to take the balance stays at 0 and does not become
    // -10.
    Finish(3);
    EXPECT_EQ(Player().GetCurrency(CurrencyID::CUP), 0);
}

// WORLD_CUP_COUNT is 3: the races of a day run in cycles of three, and the third of each earns the lottery.
TEST_F(PopupFinishTest, TheCardCountsDownTheRacesToTheLotteryOrAnnouncesIt) {
    struct Case {
        int racesBefore;
        int left;  // 0: the chest text instead
    };
    // The race just finished is counted in, so the number left is 2 minus the remainder of
    // racesBefore by 3. With 3 before, this is the first race of a new cycle and 2 are left; with
    // 5 before, it completes the second cycle and the chest text shows.
    for (const Case c : {Case{0, 2}, Case{1, 1}, Case{2, 0}, Case{3, 2}, Case{5, 0}}) {
        SCOPED_TRACE(c.racesBefore);
        Player().SetStatisticsValue(StatisticsID::DailyRacingCount, c.racesBefore);
        PopupFinish* popup = Finish(1);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(Visible(popup->itemRaceCount), c.left > 0);
        EXPECT_EQ(Visible(popup->textChest), c.left == 0);
        if (c.left > 0) {
            EXPECT_EQ(Info(popup->itemRaceCount), std::to_string(c.left));
        }
        popup->Remove();
    }
}

TEST_F(PopupFinishTest, TheRankBarShowsTheWayToTheNextRankAndHidesAtTheTop) {
    const RankData& ranks = *MyGame::ranks;
    // Winning adds 30 cups to these 70, which gives the 100 used in the sums below.
    Player().AddCurrency(CurrencyID::CUP, 70);  // 100 after a win: BRONZEiii, SILVERi next
    PopupFinish* popup = Finish(0);
    ASSERT_NE(popup, nullptr);
    const DBRank* now = ranks.GetCurrentRank();
    const DBRank* next = ranks.GetNextRank();
    ASSERT_NE(now, nullptr);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(popup->itemRankNow->imageIcon->sprite->name, ranks.GetIcon(now->id));
    EXPECT_TRUE(Visible(popup->itemRankNext));
    EXPECT_EQ(popup->itemRankNext->imageIcon->sprite->name, ranks.GetIcon(next->id));
    EXPECT_TRUE(Visible(popup->textNextRank));
    EXPECT_EQ(popup->textNextRank->text(), StrData::GetStr(STR::NEXT_RANK, next->cupCount - 100));
    const float barWidth = static_cast<float>(popup->slider->defaultWidth);
    // The bar works in whole percents of the next rank's cups, counted from zero and not from the
    // current rank. The division drops the fraction, so a threshold of 150, for example, would
    // give 66.
    const int percent = 100 * 100 / next->cupCount;
    EXPECT_FLOAT_EQ(popup->slider->fg->rectTransform()->rect().width, barWidth * static_cast<float>(percent) / 100);
    popup->Remove();

    // At the top there is no next rank: its badge and text go, the bar stays as it was.
    Player().AddCurrency(CurrencyID::CUP, ranks.GetRankByID(RankID::LEGENDARYv)->cupCount);
    const float before = popup->slider->fg->rectTransform()->rect().width;
    popup = Finish(0);
    EXPECT_EQ(ranks.GetCurrentRank()->id, RankID::LEGENDARYv);
    EXPECT_EQ(popup->itemRankNow->imageIcon->sprite->name, ranks.GetIcon(RankID::LEGENDARYv));
    EXPECT_FALSE(Visible(popup->itemRankNext));
    EXPECT_FALSE(Visible(popup->textNextRank));
    // With no next rank there is nothing to measure against, so the bar must keep its earlier
    // width.
    EXPECT_FLOAT_EQ(popup->slider->fg->rectTransform()->rect().width, before);
}

TEST_F(PopupFinishTest, TheCardGrowsIn) {
    PopupFinish* popup = Finish(2);
    ASSERT_NE(popup, nullptr);
    // The scale is zero as soon as the card is shown, so it does not flash at full size before the
    // first frame.
    EXPECT_FLOAT_EQ(popup->root->transform().localScale().x, 0);
    StepSeconds(0.1);
    EXPECT_GT(popup->root->transform().localScale().x, 0.2f);
    EXPECT_LT(popup->root->transform().localScale().x, 1);
    // By 0.3 seconds in all the card has reached its full size exactly.
    StepSeconds(0.2);
    EXPECT_FLOAT_EQ(popup->root->transform().localScale().x, 1);
    EXPECT_EQ(popup->textOK->text(), StrData::GetStr(STR::OK));
}

// OK: a star for the racer chest, then the lottery after a completed cycle (while a slot is free to take the
// chest it wins), else the main menu.
TEST_F(PopupFinishTest, OkLeadsToTheLotteryAfterACompletedCycleElseBackToTheMenu) {
    struct Case {
        int racesBefore;
        bool slotsFull;
        bool lottery;
    };
    // Two races before make this the third, which earns the lottery; the same count with full
    // slots leads to the menu, as do the first and second race of a cycle.
    for (const Case c : {Case{2, false, true}, Case{2, true, false}, Case{0, false, false}, Case{1, false, false}}) {
        SCOPED_TRACE(std::to_string(c.racesBefore) + (c.slotsFull ? " full" : " free"));
        // Cleared in each round, so a true seen below was set by this tap on OK.
        PanelLoading::isGame2Menu = false;
        Player().SetStatisticsValue(StatisticsID::DailyRacingCount, c.racesBefore);
        while (c.slotsFull && !Player().IsGeneralChestFull()) Player().AddGeneralChest(ChestID::SILVER);
        const int stars = Player().GetRacerChestCount();
        PopupFinish* popup = Finish(1);
        ASSERT_NE(popup, nullptr);
        // Lets the card grow to full size first, so the button is where the click lands.
        StepSeconds(0.3);
        Click(Find("Popup_Finish/Root/Button_OK"));
        EXPECT_FALSE(Shown(UIConst::POPUP_FINISH)) << "closed";
        // The star is given in every case, whether the lottery or the menu follows.
        EXPECT_EQ(Player().GetRacerChestCount(), stars + 1);
        EXPECT_EQ(Shown(UIConst::POPUP_LOTTERY), c.lottery);
        // Back to the menu: the menus' scene, the showroom and the main menu.
        EXPECT_EQ(PanelLoading::isGame2Menu, !c.lottery);
        if (!c.lottery) {
            EXPECT_EQ(MySceneManager::GetCurrentScene(), "Empty");
            EXPECT_TRUE(ModelShowManager::Instance->gameObject()->activeSelf());
            EXPECT_EQ(CurrentPage(), UIConst::PANEL_MAIN);
        }
        // All cases share one game, so the lottery is closed and every slot emptied; otherwise the
        // full slots of the second case would still be there in the later ones.
        ui->removeScreen(ui->loadScreen(UIConst::POPUP_LOTTERY));
        for (int slot = 0; slot < static_cast<int>(Player().GetGeneralChestQueue().size()); ++slot)
            Player().ResetGeneralChest(slot);
    }
}

}  // namespace
}  // namespace cargame::testing
