/*
 * Exercises the main menu page: captions, badges, the race button with its energy cost, the racing
 * counter, and the buttons that lead to other screens. The usual pattern is to change the player
 * data, enter the menu again with ShowMenu so the page redraws, then read its widgets by path.
 * Button tests tap a widget and look at which screen or popup is up and whether the balances
 * moved. Several tests flip flags in shared objects, so they set the testers' switches back
 * themselves.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "foundation/boot/GameDebug.h"
#include "foundation/strings/StrData.h"
#include "foundation/time/Power.h"
#include "foundation/time/TimerManager.h"
#include "frontend/loading/PanelLoading.h"
#include "frontend/main/MainMenuFixture.h"
#include "frontend/popups/PopupMessage.h"
#include "progression/cars/CarUpgradeData.h"
#include "progression/missions/MissionData.h"
#include "progression/ranks/RankData.h"

namespace cargame::testing {
namespace {

using engine::GameObject;

class PanelMainTest : public MainMenuTest {
protected:
    // The log sink goes in after the base setup, so messages logged while the game boots and first
    // shows the menu aren't collected.
    void SetUp() override {
        MainMenuTest::SetUp();
        // The sink captures this fixture, so it must not outlive it. Each line arrives as a view
        // and is copied into a string of its own.
        engine::Log::SetSink([this](engine::LogLevel level, std::string_view line) {
            if (level >= engine::LogLevel::Warning) alarms.emplace_back(line);
        });
    }
    void TearDown() override {
        // Removed before the base class takes the game down, so nothing logged during teardown
        // reaches a fixture that is going away.
        engine::Log::SetSink(nullptr);
        MainMenuTest::TearDown();
    }

    // Looks for the exact text in each message slot. Without a message popup the loop doesn't run
    // and the answer is false.
    bool Toasted(const std::string& text) const {
        const PopupMessage* message = ui->popupMessage();
        for (int i = 0; message && i < PopupMessage::kSlotCount; ++i)
            if (message->SlotText(i) == text) return true;
        return false;
    }
    // Counts the glow effects under the play button. A child marked for destruction can still be
    // in the list until the frame has dealt with it, so it is left out.
    int HintGlows() const {
        int count = 0;
        GameObject* play = Menu("Functions/Button_Play");
        for (int i = 0; play && i < play->childCount(); ++i) {
            const GameObject* child = play->GetChild(i);
            if (child->name() == "Effect_ui_Hint" && !child->IsDestroying()) ++count;
        }
        return count;
    }
    // "" when the badge is hidden, else the count it shows.
    std::string Badge(const std::string& button) const {
        return PartShown(panel->gameObject(), button + "/Item_Remind")
                   ? PartText(panel->gameObject(), button + "/Item_Remind/Text_Info")
                   : "";
    }

    // Lines of warning level or above since SetUp. Collecting them fails nothing by itself; a test
    // that cares has to check the list.
    std::vector<std::string> alarms;
};

TEST_F(PanelMainTest, ButtonsCarryTheirCaptionsAndTheNameFieldStaysHiddenOffline) {
    EXPECT_EQ(PartText(panel->gameObject(), "Functions/Button_Play/Text"), "Race");
    EXPECT_EQ(PartText(panel->gameObject(), "Buttons/Button_Shop/Text"), "Shop");
    EXPECT_EQ(PartText(panel->gameObject(), "Buttons/Button_Team/Text"), "Team");
    EXPECT_EQ(PartText(panel->gameObject(), "Buttons/Button_Mission/Text"), "Missions");
    EXPECT_EQ(PartText(panel->gameObject(), "Buttons/Button_SignReward/Text"), "Sign in");
    EXPECT_EQ(PartText(panel->gameObject(), "Functions/Button_Garage/Text"), "Garage");
    EXPECT_EQ(PartText(panel->gameObject(), "Functions/Button_Rank/Text"), "Ranks");
    EXPECT_FALSE(PartShown(panel->gameObject(), "PlayerInfo/InputField"));
    EXPECT_TRUE(ui->topBar()->gameObject()->activeInHierarchy()) << "the menu brings up the top bar";
}

TEST_F(PanelMainTest, BadgesAreHiddenWithNothingToCollectAndShowTheirCounts) {
    // Nothing to collect: the first rank's reward taken, no coins for upgrades, today's sign-in done.
    data->GetRankReward(RankID::BRONZEi);
    // Consumes exactly the current balance, which leaves zero whatever the player started with.
    data->ConsumeCurrency(CurrencyID::COIN, data->GetCurrency(CurrencyID::COIN));
    data->SetSigned();
    // Redraws the badges in place, without entering the menu again as the second half does.
    ui->UpdateMainPanelRemindEvent();
    EXPECT_EQ(Badge("Functions/Button_Rank"), "");
    EXPECT_EQ(Badge("Functions/Button_Garage"), "");
    EXPECT_EQ(Badge("Buttons/Button_Mission"), "");
    EXPECT_EQ(Badge("Buttons/Button_SignReward"), "");

    // Two ranks reached, one car with a fragment and the coins for its upgrade, the first race mission done.
    data->AddCurrency(CurrencyID::CUP, 100);
    data->AddCurrency(CurrencyID::COIN, 5000);
    data->AddCarFragment(data->GetUsedCarID(), 1);
    data->SetStatisticsValue(StatisticsID::DailyFinishCount, 3);
    // The data is asserted before the page is read, so a wrong badge below points at the menu and
    // not at the setup.
    ASSERT_EQ(MyGame::ranks->RewardUnreceivedCount(), 2);
    ASSERT_EQ(MyGame::upgrades->CanUpdateCarCount(), 1);
    // The button has one badge for both groups, so the expected number is the sum of finished
    // daily and career missions.
    const int missions = MyGame::missions->GetMissionFinishCount(MissionGroup::Daily) +
                         MyGame::missions->GetMissionFinishCount(MissionGroup::Grow);
    ASSERT_GT(missions, 0);
    ShowMenu();
    EXPECT_EQ(Badge("Functions/Button_Rank"), "2");
    EXPECT_EQ(Badge("Functions/Button_Garage"), "1");
    EXPECT_EQ(Badge("Buttons/Button_Mission"), std::to_string(missions));
    // Today's sign-in was done in the first half, so this badge must stay hidden while the others
    // appear.
    EXPECT_EQ(Badge("Buttons/Button_SignReward"), "");
}

TEST_F(PanelMainTest, TheSignInBadgeShowsOneUntilTodaysRewardIsTaken) {
    ASSERT_FALSE(data->IsSigned());
    ShowMenu();
    EXPECT_EQ(Badge("Buttons/Button_SignReward"), "1");
}

TEST_F(PanelMainTest, PlayWithTooLittleEnergyToastsAndNeitherSearchesNorSpends) {
    // 9 is too little for one race. The checks below want it unchanged, so a refused press must
    // not take what is there.
    data->SetCurrency(CurrencyID::POWER, 9);
    Tap(Menu("Functions/Button_Play"));
    StepSeconds(0.2);
    EXPECT_TRUE(Toasted("Not enough energy"));
    EXPECT_FALSE(Shown(UIConst::POPUP_SEARCH));
    EXPECT_EQ(data->GetCurrency(CurrencyID::POWER), 9);
    // A refused press must not count as the player's first race either.
    EXPECT_FALSE(data->IsPlayOnce());
    EXPECT_EQ(ui->currentScreen(), panel);
}

TEST_F(PanelMainTest, PlaySearchesAndSpendsTheEnergyOnlyWhenTheSearchReportsRivals) {
    const int power = data->GetCurrency(CurrencyID::POWER);
    ASSERT_GE(power, Power::LEVEL_USE);
    // Set beforehand so that finding it false at the end proves that starting the race cleared it.
    PanelLoading::isGame2Menu = true;
    Tap(Menu("Functions/Button_Play"));
    EXPECT_TRUE(Shown(UIConst::POPUP_SEARCH));
    EXPECT_TRUE(data->IsPlayOnce()) << "the first race is under way";
    // Shorter than the shortest search, which takes two seconds, so the popup is still looking for
    // rivals here.
    StepSeconds(1.5);
    EXPECT_EQ(data->GetCurrency(CurrencyID::POWER), power) << "nothing spent while searching";

    // Steps until the popup closes, but for 480 frames at most, so a search that never ends fails
    // the next check and doesn't hang the test.
    for (int frame = 0; frame < 8 * 60 && Shown(UIConst::POPUP_SEARCH); ++frame) Step();
    EXPECT_FALSE(Shown(UIConst::POPUP_SEARCH));
    // Exactly one race's cost, which also rules out paying once at the tap and again at the
    // callback.
    EXPECT_EQ(data->GetCurrency(CurrencyID::POWER), power - Power::LEVEL_USE);
    ASSERT_NE(ui->currentScreen(), nullptr);
    EXPECT_EQ(ui->currentScreen()->gameObject()->name(), UIConst::PANEL_LOADING);
    EXPECT_FALSE(PanelLoading::isGame2Menu);
}

TEST_F(PanelMainTest, WithEveryChestReadyForTestersPlayOpensTheLotteryInstead) {
    ASSERT_NE(GameDebug::Instance, nullptr);
    GameDebug::Instance->CHEST_INFINITE = true;
    const int power = data->GetCurrency(CurrencyID::POWER);
    Tap(Menu("Functions/Button_Play"));
    // The tap alone needs the switch, so it is turned off before the results are checked.
    GameDebug::Instance->CHEST_INFINITE = false;
    EXPECT_TRUE(Shown(UIConst::POPUP_LOTTERY));
    EXPECT_FALSE(Shown(UIConst::POPUP_SEARCH));
    EXPECT_EQ(data->GetCurrency(CurrencyID::POWER), power);
}

TEST_F(PanelMainTest, TheHintGlowShowsOnceBeforeTheFirstRaceAndGoesAfter) {
    // This glow comes from the ShowMenu call in the fixture's setup.
    EXPECT_EQ(HintGlows(), 1);
    ShowMenu();
    ShowMenu();
    EXPECT_EQ(HintGlows(), 1) << "entering again adds no second glow";

    data->FirstPlay();
    ShowMenu();
    EXPECT_EQ(HintGlows(), 0);
    // The page has to let go of its own reference too. HintGlows alone wouldn't show one left
    // behind.
    EXPECT_EQ(panel->effectHint.get(), nullptr);
}

TEST_F(PanelMainTest, TheRacingCounterShowsTheRaceOfTheLotteryCycle) {
    // The expected texts below are written for a cycle of three, so another length has to stop the
    // test here.
    ASSERT_EQ(data->GetWorldCupMax(), 3);
    struct Case {
        int racesToday;
        const char* shown;
    };
    // The number shown is the races of today modulo 3, plus one. After 3 races 3 % 3 + 1 gives
    // "1/3", and after 7 races 7 % 3 + 1 gives "2/3".
    for (const Case c : {Case{0, "1/3"}, Case{1, "2/3"}, Case{2, "3/3"}, Case{3, "1/3"}, Case{7, "2/3"}}) {
        data->SetStatisticsValue(StatisticsID::DailyRacingCount, c.racesToday);
        ShowMenu();
        EXPECT_EQ(PartText(panel->gameObject(), "Functions/Item_Racing_Count/Text_Info"), c.shown) << c.racesToday;
    }
}

TEST_F(PanelMainTest, PlayerInfoShowsTheCupsAndTheRankTheyReach) {
    data->AddCurrency(CurrencyID::CUP, 100);
    ShowMenu();
    EXPECT_EQ(PartText(panel->gameObject(), "PlayerInfo/Cup/Text_Number"), "100");
    const DBRank* rank = MyGame::ranks->GetCurrentRank();
    ASSERT_NE(rank, nullptr);
    EXPECT_EQ(rank->id, RankID::BRONZEiii);
    // The name is looked up through the same string table as the page's, so only the choice of
    // rank is tested, not its wording.
    EXPECT_EQ(PartText(panel->gameObject(), "PlayerInfo/Item_RankIcon/Text_Name"),
              StrData::GetStr(MyGame::ranks->GetName(rank->id)));
}

TEST_F(PanelMainTest, TheShopButtonOpensTheShopUnlessTheShopIsHidden) {
    GameDebug::Instance->HIDE_SHOP = true;
    // With the switch on, the button is still visible and can be tapped, but the tap leads
    // nowhere.
    Tap(Menu("Buttons/Button_Shop"));
    EXPECT_EQ(ui->currentScreen(), panel) << "HIDE_SHOP";
    GameDebug::Instance->HIDE_SHOP = false;
    Tap(Menu("Buttons/Button_Shop"));
    ASSERT_NE(ui->currentScreen(), nullptr);
    EXPECT_EQ(ui->currentScreen()->gameObject()->name(), UIConst::PANEL_SHOP);
    // The shop is a full page, so it hides the menu, unlike the popups tested below, which leave
    // it as the current screen.
    EXPECT_FALSE(panel->gameObject()->activeInHierarchy());
}

TEST_F(PanelMainTest, TheRankMissionAndSignInButtonsOpenTheirScreens) {
    Tap(Menu("Functions/Button_Rank"));
    EXPECT_EQ(CurrentPage(), UIConst::PANEL_RANK);
    Tap(Find("Panel_Rank/Info/Top/Button_Back"));
    EXPECT_EQ(CurrentPage(), UIConst::PANEL_MAIN);
    // Coming back plays the entry animation again. Waiting it out puts the next button where the
    // tap expects it.
    StepSeconds(0.7);

    Tap(Menu("Buttons/Button_Mission"));
    EXPECT_EQ(CurrentPage(), UIConst::PANEL_MISSION);
    Tap(Find("Panel_Mission/Info/Top/Button_Back"));
    EXPECT_EQ(CurrentPage(), UIConst::PANEL_MAIN);
    StepSeconds(0.7);

    Tap(Menu("Buttons/Button_SignReward"));
    EXPECT_TRUE(Shown(UIConst::POPUP_SIGN_REWARD));
    EXPECT_EQ(ui->currentScreen(), panel) << "a popup over the menu";
    // The message is evaluated only when the check fails, so front() isn't called on an empty
    // list.
    EXPECT_TRUE(alarms.empty()) << alarms.front();
}

TEST_F(PanelMainTest, TheTeamButtonShowsTheTeamPopupOverTheMenu) {
    Tap(Menu("Buttons/Button_Team"));
    EXPECT_TRUE(Shown(UIConst::POPUP_TEAM));
    EXPECT_EQ(ui->currentScreen(), panel);
}

TEST_F(PanelMainTest, TheLockedFeatureShakesItsLockAndPutsItBack) {
    auto& lock = static_cast<engine::RectTransform&>(Menu("Functions/Button_Lock/Image")->transform());
    const engine::Vector2 rest = lock.anchoredPosition();
    // Two taps in a row: the second must not take an already displaced position as the place to
    // return to.
    Tap(Menu("Functions/Button_Lock"));
    Tap(Menu("Functions/Button_Lock"));
    Step(3);
    const engine::Vector2 during = lock.anchoredPosition();
    // Movement on either axis is enough; only a lock still at rest on both fails.
    EXPECT_FALSE(during.x == rest.x && during.y == rest.y) << "shaking";
    StepSeconds(0.5);
    EXPECT_FLOAT_EQ(lock.anchoredPosition().x, rest.x);
    EXPECT_FLOAT_EQ(lock.anchoredPosition().y, rest.y);
}

TEST_F(PanelMainTest, TheClockRefreshesStopWhenThePageIsGone) {
    TimerManager* timer = TimerManager::Instance;
    ASSERT_NE(timer, nullptr);
    // Taken as a baseline because other parts of the game may subscribe to the timer as well.
    const std::size_t withPage = timer->subscriberCount();
    engine::Destroy(panel->gameObject());
    // Destruction takes effect with the frame, so the count is read only after this step.
    Step();
    // The page holds two timer subscriptions, and both must go with it.
    EXPECT_EQ(timer->subscriberCount(), withPage - 2);
    // Lets further once-per-second ticks pass with the page gone; a callback left behind would run
    // into a destroyed object here.
    StepSeconds(2);
}

}  // namespace
}  // namespace cargame::testing
