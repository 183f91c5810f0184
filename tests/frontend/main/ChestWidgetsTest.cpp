/*
 * Drives the chest widgets of the main menu, through real taps and a moved wall clock, and reads
 * back which of their parts are switched on. The free chest, the general slots and the racer chest
 * are each checked against the player's GameData, which the widgets draw from and which taps
 * change. A test usually changes the data or the time, lets the once-per-second refresh or a fresh
 * ShowMenu redraw the page, and then compares switches and texts. Widgets are reached through the
 * panel the fixture shows, so they stay readable while that page is hidden.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/render/Animator.h"
#include "engine/ui/Button.h"
#include "foundation/state/GameData.h"
#include "frontend/chest/PopupQuickOpenChest.h"
#include "frontend/main/ItemFreeChest.h"
#include "frontend/main/ItemGeneralChest.h"
#include "frontend/main/ItemRacerChest.h"
#include "frontend/main/ItemRacerStar.h"
#include "frontend/main/MainMenuFixture.h"

namespace cargame::testing {
namespace {

using engine::GameObject;

class ChestWidgetsTest : public MainMenuTest {
protected:
    // The chest helpers go through the panel's own references, so they need a widget that still
    // exists.
    GameObject* FreeChest() const { return panel->itemFreeChests->gameObject(); }
    GameObject* RacerChest() const { return panel->itemDailyChests->gameObject(); }
    GameObject* Slot(int i) const { return panel->itemGeneralChests.at(i)->gameObject(); }
    ItemGeneralChest& SlotWidget(int i) const { return *panel->itemGeneralChests.at(i).get(); }

    // Which of a slot's parts show, in the order icon, countdown, quick, open, activate, glow.
    std::string SlotParts(int i) const {
        // One digit per part, so 100011 means icon, activate button and glow are on. Each digit is
        // the part's own switch, not its visibility: the glow hangs under the icon and could read
        // 1 while the icon is off.
        std::string parts;
        for (const char* path :
             {"Image_Icon", "Countdown", "Button_Quick", "Button_Open", "Button_Active", "Image_Icon/Effect_baoxiang"})
            parts += PartShown(Slot(i), path) ? '1' : '0';
        return parts;
    }
    // The state an animator settles in from its pending trigger, past the short cross-fade. Played here
    // directly: the animators of hidden parts do not run, yet their trigger decides how they come back.
    static std::string StateOf(engine::Animator* animator) {
        if (!animator) return "<no animator>";
        animator->Advance(0.05f);
        animator->Advance(0.2f);
        return animator->GetCurrentStateName();
    }
};

TEST_F(ChestWidgetsTest, TheFreeChestCountsDownFromItsLastOpeningAndTurnsReadyAtItsTime) {
    EXPECT_EQ(PartText(FreeChest(), "Countdown/Text_Title"), "Free Chest");
    EXPECT_EQ(PartText(FreeChest(), "Countdown/Text_Hint"), "Next in");
    EXPECT_EQ(PartText(FreeChest(), "Button_Open/Open/Text"), "Open now");
    struct Case {
        double minutes;  // since the first start
        bool ready;
        const char* time;
    };
    // The wait is 180 minutes. After 59.5 of them 120.5 are left, drawn as 2h0m with the half
    // minute dropped; after 179.5 only half a minute is left, drawn as 30s.
    const Case cases[] = {{0, false, "3h0m"}, {59.5, false, "2h0m"}, {179.5, false, "30s"}, {180, true, ""}};
    double passed = 0;
    for (const Case& c : cases) {
        // The cases hold minutes since the start while PassMinutes moves on from now, so only the
        // difference to the previous case is passed.
        PassMinutes(c.minutes - passed);
        passed = c.minutes;
        EXPECT_EQ(PartShown(FreeChest(), "Countdown"), !c.ready) << c.minutes;
        EXPECT_EQ(PartShown(FreeChest(), "Button_Open"), c.ready) << c.minutes;
        if (!c.ready) {
            EXPECT_EQ(PartText(FreeChest(), "Countdown/Text_Time"), c.time) << c.minutes;
        }
    }
}

TEST_F(ChestWidgetsTest, AFreeChestThatTurnsReadyBehindAnotherPageShowsItsOpenButtonOnReturn) {
    // Removing the screen switches the page off but keeps its object, so the widgets can still be
    // read through panel.
    ui->removeScreen(panel);
    PassMinutes(181);
    EXPECT_FALSE(panel->gameObject()->activeSelf());
    EXPECT_TRUE(PartShown(FreeChest(), "Button_Open")) << "redrawn every second while hidden";
    EXPECT_FALSE(PartShown(FreeChest(), "Countdown"));

    // Tap insists on a button that is active in the whole hierarchy, so the menu has to be back
    // before the open button can be pressed.
    ShowMenu();
    Tap(Part(FreeChest(), "Button_Open"));
    EXPECT_TRUE(Shown(UIConst::POPUP_CHEST_SHOW));
    EXPECT_TRUE(PartShown(FreeChest(), "Countdown")) << "opening restarts the wait";
    EXPECT_EQ(PartText(FreeChest(), "Countdown/Text_Time"), "3h0m");
}

TEST_F(ChestWidgetsTest, GeneralSlotsShowEmptyWaitingUnlockingAndReadyAndUnlockOneAtATime) {
    // Slot i of the panel stands for entry i of the queue, and the checks below rely on the two
    // having equal length.
    ASSERT_EQ(panel->itemGeneralChests.size(), data->GetGeneralChestQueue().size());
    data->AddGeneralChest(ChestID::SILVER);
    data->AddGeneralChest(ChestID::GOLD);
    // No time passes on the wall clock here; the call is made for the second of frames it runs, in
    // which the refresh picks up the two new chests.
    PassMinutes(0);
    StepSeconds(0.3);
    // icon, countdown, quick, open, activate, glow
    EXPECT_EQ(SlotParts(0), "100011");
    EXPECT_EQ(SlotParts(1), "100011");
    EXPECT_EQ(SlotParts(2), "000000") << "an empty slot hides its icon and every button";
    EXPECT_EQ(StateOf(SlotWidget(0).animActive), ItemGeneralChest::kPlay);
    EXPECT_EQ(StateOf(SlotWidget(0).animShake), ItemGeneralChest::kStop);

    // Starts the three-hour wait of slot 0. Its activate button and glow give way to the countdown
    // and quick button, and slot 1 loses its own activate button.
    Tap(Part(Slot(0), "Button_Active"));
    StepSeconds(0.3);
    EXPECT_EQ(data->GetGeneralChestOpeningIndex(), 0);
    EXPECT_EQ(SlotParts(0), "111000");
    EXPECT_EQ(PartText(Slot(0), "Countdown/Text_Time"), "3h0m");
    EXPECT_EQ(PartText(Slot(0), "Button_Quick/Text"), "Quick open");
    EXPECT_EQ(SlotParts(1), "100000") << "while one slot unlocks the others cannot start";
    EXPECT_EQ(StateOf(SlotWidget(1).animActive), ItemGeneralChest::kStop);
    EXPECT_EQ(StateOf(SlotWidget(0).animShake), ItemGeneralChest::kStop);

    // The activate button of slot 1 is hidden now and Tap would refuse it, so the panel's handler
    // is called directly.
    panel->OnActiveGeneralChest(1);
    EXPECT_EQ(data->GetGeneralChestOpeningIndex(), 0) << "a second unlock is ignored";

    PassMinutes(180);
    StepSeconds(0.3);
    EXPECT_EQ(SlotParts(0), "100100") << "a ready chest shows only its open button";
    EXPECT_EQ(StateOf(SlotWidget(0).animShake), ItemGeneralChest::kPlay) << "and shakes";

    Tap(Part(Slot(0), "Button_Open"));
    StepSeconds(0.3);
    // The slot is emptied in place and the queue does not close up: the gold chest stays in slot 1
    // and gets its activate button back.
    EXPECT_EQ(data->GetGeneralChestQueue()[0], ChestID::NONE);
    EXPECT_EQ(data->GetGeneralChestOpeningIndex(), -1);
    EXPECT_TRUE(Shown(UIConst::POPUP_CHEST_SHOW));
    EXPECT_EQ(SlotParts(0), "000000");
    EXPECT_EQ(SlotParts(1), "100011") << "the next chest can be unlocked";
    EXPECT_EQ(StateOf(SlotWidget(1).animActive), ItemGeneralChest::kPlay);
    EXPECT_EQ(StateOf(SlotWidget(0).animShake), ItemGeneralChest::kStop);
}

TEST_F(ChestWidgetsTest, QuickOpenPaidInTheOfferEmptiesTheSlotAndShowsTheChest) {
    data->AddGeneralChest(ChestID::SILVER);
    ASSERT_TRUE(data->SetGeneralChestOpenning(0));
    PassMinutes(170);  // 10 minutes left: 2 gems
    // Read before the offer opens, so the later check sees exactly what the quick open cost.
    const int gems = data->GetCurrency(CurrencyID::GEM);

    Tap(Part(Slot(0), "Button_Quick"));
    ASSERT_TRUE(Shown(UIConst::POPUP_QUICK_OPEN_CHEST));
    // Gives back the popup that is already on screen, so the gem button tapped below is the
    // visible one.
    auto* offer = dynamic_cast<PopupQuickOpenChest*>(ui->loadScreen(UIConst::POPUP_QUICK_OPEN_CHEST));
    ASSERT_TRUE(offer && offer->buttonGem);
    Tap(offer->buttonGem->gameObject());

    EXPECT_EQ(data->GetGeneralChestQueue()[0], ChestID::NONE);
    EXPECT_EQ(data->GetGeneralChestOpeningIndex(), -1);
    EXPECT_EQ(data->GetCurrency(CurrencyID::GEM), gems - 2);
    EXPECT_TRUE(Shown(UIConst::POPUP_CHEST_SHOW));
    EXPECT_EQ(SlotParts(0), "000000");
}

TEST_F(ChestWidgetsTest, AStaleQuickOpenForASlotThatChangedOpensNothing) {
    data->AddGeneralChest(ChestID::SILVER);
    // Slot 0 holds a silver chest, so a request naming gold no longer matches it. Slot 7 was never
    // given a chest, so the second request finds no silver one there either.
    panel->QuickOpenGeneralChest(0, ChestID::GOLD);
    panel->QuickOpenGeneralChest(7, ChestID::SILVER);
    EXPECT_EQ(data->GetGeneralChestQueue()[0], ChestID::SILVER);
    EXPECT_FALSE(Shown(UIConst::POPUP_CHEST_SHOW));
}

TEST_F(ChestWidgetsTest, TheRacerChestLightsOneStarPerRaceAndOpensOnceADayAtTen) {
    ASSERT_EQ(panel->itemDailyChests->itemStars.size(), 10u);
    EXPECT_EQ(PartText(RacerChest(), "Count/Text_Title"), "Racer Chest");
    EXPECT_EQ(PartText(RacerChest(), "Tomorrow/Text_Got"), "Collected");
    struct Case {
        int races;
        bool canOpen;
    };
    // Races add up over the cases: three are added for the second, six more for the third and one
    // for the last.
    int counted = 0;
    for (const Case c : {Case{0, false}, Case{3, false}, Case{9, false}, Case{10, true}}) {
        for (; counted < c.races; ++counted) data->AddRacerChest();
        // Races are added to the data alone; showing the menu again is what brings the widget up
        // to date before the stars are counted.
        ShowMenu();
        int lit = 0;
        for (const auto& star : panel->itemDailyChests->itemStars) lit += star->show ? 1 : 0;
        EXPECT_EQ(lit, c.races);
        // The path leads to the first star, lit from the first race on. Its own switch stays on at
        // ten races too, although the Count part around it is hidden by then.
        EXPECT_EQ(PartShown(RacerChest(), "Count/Stars/Item_Start0/Item_RacerChestStar/Image_Icon"), c.races > 0);
        EXPECT_EQ(PartShown(RacerChest(), "Count"), !c.canOpen) << c.races;
        EXPECT_EQ(PartShown(RacerChest(), "Button_Open"), c.canOpen) << c.races;
        EXPECT_FALSE(PartShown(RacerChest(), "Tomorrow"));
    }

    Tap(Part(RacerChest(), "Button_Open"));
    EXPECT_TRUE(data->IsGotRacer());
    EXPECT_TRUE(Shown(UIConst::POPUP_CHEST_SHOW));
    EXPECT_TRUE(PartShown(RacerChest(), "Tomorrow"));
    EXPECT_FALSE(PartShown(RacerChest(), "Button_Open"));

    // The popup from the first opening is closed, so that a popup seen after the next call could
    // only come from a second opening.
    ui->removeScreen(ui->loadScreen(UIConst::POPUP_CHEST_SHOW));
    // Called directly because the open button is hidden once the chest is taken.
    panel->OnOpenDailyChest(ChestID::DAILY);
    EXPECT_FALSE(Shown(UIConst::POPUP_CHEST_SHOW)) << "taken today: nothing more opens";
}

TEST_F(ChestWidgetsTest, TheRefreshSkipsAChestWidgetThatIsGone) {
    engine::Destroy(FreeChest());
    engine::Destroy(Slot(1));
    // The frame lets the destruction finish; after it the panel's references to both widgets read
    // as null.
    Step();
    EXPECT_EQ(panel->itemFreeChests.get(), nullptr);
    EXPECT_EQ(panel->itemGeneralChests.at(1).get(), nullptr);
    data->AddGeneralChest(ChestID::SILVER);
    // Longer than the free chest's 180 minutes, so the refresh passes the moment at which the
    // destroyed widget would have changed. The silver chest in slot 0 was never activated, so its
    // wait has not begun and it still offers to start.
    PassMinutes(200);
    ShowMenu();
    EXPECT_EQ(SlotParts(0), "100011") << "the widgets still there go on being refreshed";
}

}  // namespace
}  // namespace cargame::testing
