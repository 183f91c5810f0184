/*
 * Drives the lottery popup from the offer to the stored chest. A test installs a wheel whose
 * result it knows, opens the popup, presses play and watches the cell highlights until the upgrade
 * panel shows, then upgrades, closes or reopens. The wheel has to be in place before the popup
 * opens, since a showing builds its cells from it. Results are read from the popup, the chest
 * queue, the statistics and the gem balance, and most waits are placed on either side of a delay
 * the popup has to keep.
 */
#include "frontend/lottery/PopupLottery.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/boot/GameDebug.h"
#include "foundation/boot/MyGame.h"
#include "foundation/db/GameDB.h"
#include "foundation/state/GameData.h"
#include "foundation/strings/StrData.h"
#include "frontend/core/UIConst.h"
#include "frontend/core/UIManager.h"
#include "frontend/loading/BootedGameTest.h"
#include "frontend/loading/PanelLoading.h"
#include "frontend/lottery/ItemLottery.h"
#include "frontend/popups/PopupMessage.h"
#include "platform/ads/AdsManager.h"
#include "platform/sound/GameSound.h"
#include "progression/chests/ChestData.h"
#include "progression/lottery/LotteryData.h"
#include "support/TestVideoProvider.h"

namespace cargame::testing {
namespace {

using engine::GameObject;

// The shipped game booted headless on a fresh player, with a wheel the test chooses in place of the shipped one.
class PopupLotteryTest : public BootedGameTest {
protected:
    // Puts the ad type back before the base teardown. The instance is checked because a boot that
    // failed may have left none.
    void TearDown() override {
        if (GameDebug::Instance) GameDebug::Instance->ADType = AdsType::None;
        BootedGameTest::TearDown();
    }

    // Videos from a provider the test drives.
    TestVideoProvider* InstallVideoProvider() { return InstallTestVideoProvider(); }

    // A wheel of `kinds.size()` cells whose draw always stops on `stop`.
    void UseWheel(const std::vector<ChestID>& kinds, int stop) {
        GameDB db;
        for (int i = 0; i < static_cast<int>(kinds.size()); ++i) {
            DBLottery row;
            row.index = i;
            row.chestID = kinds[static_cast<size_t>(i)];
            // The chosen cell takes the whole range of the roll, and the others run from 0 to -1,
            // a range that holds no number. With five cells and stop 2, whatever is rolled falls
            // to row 2.
            row.weightMin = i == stop ? GameDB::kLotteryRollMin : 0;
            row.weightMax = i == stop ? GameDB::kLotteryRollMax : -1;
            db.DBLotteryList.push_back(row);
        }
        UseLottery(std::make_unique<LotteryData>(db, random));
    }
    // The fixture owns the wheel and MyGame gets a plain pointer. The assignment frees the
    // previous wheel, so the pointer has to be redirected right after it, before any frame runs.
    void UseLottery(std::unique_ptr<LotteryData> lottery) {
        testLottery = std::move(lottery);
        MyGame::lottery = testLottery.get();
    }

    // Shows the popup first and then fetches it by name to get at its own type. A function that
    // returns a value cannot use a fatal assertion, so a null popup is reported here and still
    // returned.
    PopupLottery* Open() {
        MyGame::uiManager->ShowPopup(UIConst::POPUP_LOTTERY);
        auto* popup = dynamic_cast<PopupLottery*>(MyGame::uiManager->loadScreen(UIConst::POPUP_LOTTERY));
        EXPECT_NE(popup, nullptr);
        return popup;
    }
    GameObject* At(const PopupLottery* popup, const std::string& path) const {
        return popup->gameObject()->FindChildPath(path);
    }
    // A path that finds nothing counts as not visible, so a check that something is hidden proves
    // something only if the path is spelled right.
    bool Visible(const PopupLottery* popup, const std::string& path) const {
        GameObject* go = At(popup, path);
        return go && go->activeInHierarchy();
    }
    // A missing object or text gives a marker with the path in it, so the failed comparison tells
    // what was not found.
    std::string TextOf(const PopupLottery* popup, const std::string& path) const {
        GameObject* go = At(popup, path);
        auto* t = go ? go->GetComponent<engine::Text>() : nullptr;
        return t ? t->text() : std::string("<no text at " + path + ">");
    }
    std::string ShownChestName(const PopupLottery* popup) const {
        return TextOf(popup, "Upgrade/Info/Item_Chest/Text_Title");
    }

    struct LightRun {
        std::vector<int> visited;     // the cells in the order the light reached them
        size_t stepsAtStopSound = 0;  // steps made when the stop sound began (0: never)
    };
    // Presses play and follows the light frame by frame until the upgrade panel shows: a cell whose highlight
    // brightens has been stepped on.
    LightRun PlayAndFollowTheLight(PopupLottery* popup, bool pressTwice = false) {
        // The click below already runs two frames before the first look. Starting from zero, and
        // not from the alpha of that moment, counts a cell that lit up meanwhile.
        std::vector<float> previous(popup->items.size(), 0.0f);
        LightRun run;
        Click(At(popup, "Lottery/Button_Play"));
        if (pressTwice) {
            // The direct call goes round the button, which is disabled during a run, and the click
            // after it goes through the button, so both ways are tried.
            popup->Draw();
            Click(At(popup, "Lottery/Button_Play"));
        }
        // The cap of 600 frames, ten seconds, ends the loop when the panel never shows.
        for (int frame = 0; frame < 600 && !Visible(popup, "Upgrade"); ++frame) {
            for (size_t i = 0; i < popup->items.size(); ++i) {
                const float alpha = popup->items[i]->imageHighlight->color.a;
                // Only a rise counts, so a fading highlight adds nothing, and the margin of 0.01
                // keeps rounding out. A cell lit again in the second round rises again and is
                // listed again. Cells are scanned by index, so the order is right as long as no
                // two brighten in the same frame.
                if (alpha > previous[i] + 0.01f) run.visited.push_back(static_cast<int>(i));
                previous[i] = alpha;
            }
            // Looked at after the cells, so that the step made in this same frame is included;
            // looked at earlier, the count would be one short.
            if (run.stepsAtStopSound == 0 && SoundPlaying(SoundType::LotteryStop))
                run.stepsAtStopSound = run.visited.size();
            Step();
        }
        return run;
    }
    // Runs a draw on the given wheel to the upgrade panel.
    PopupLottery* DrawOn(const std::vector<ChestID>& kinds, int stop) {
        UseWheel(kinds, stop);
        PopupLottery* popup = Open();
        PlayAndFollowTheLight(popup);
        EXPECT_TRUE(Visible(popup, "Upgrade"));
        StepSeconds(0.2);  // the card has grown in
        return popup;
    }
    // Counts entries and not mere presence, so a chest stored twice shows up as 2.
    int QueueCount(ChestID id) const {
        const auto& queue = MyGame::data->GetGeneralChestQueue();
        return static_cast<int>(std::count(queue.begin(), queue.end(), id));
    }
    int Gems() const { return MyGame::data->GetCurrency(CurrencyID::GEM); }
    std::string ChestName(ChestID id) const { return MyGame::chests->GetName(id); }

    // Declared before the wheel that is built on it, so it is destroyed after it.
    engine::Random random{42};
    std::unique_ptr<LotteryData> testLottery;
};

// Tests pick cells by position: 0 and 2 are silver, 3 is epic, 5 is gold, and the rainbow test
// replaces 6. A change of order has to be carried over to them.
const std::vector<ChestID> kEightKinds = {ChestID::SILVER, ChestID::GOLD, ChestID::SILVER, ChestID::EPIC,
                                          ChestID::SILVER, ChestID::GOLD, ChestID::EPIC,   ChestID::LEGEND};

// The expected path of the light, starting at cell 0. Ring(5, 13) gives 0 to 4 twice and then 0,
// 1, 2.
std::vector<int> Ring(int cells, int steps) {
    std::vector<int> order;
    for (int k = 0; k < steps; ++k) order.push_back(k % cells);
    return order;
}

// The light passes twice through the ring and stops on the drawn cell; only there the stop sound and the win
// effect come. Each showing starts a new offer, so the cases run one after another.
TEST_F(PopupLotteryTest, TheLightCirclesTwiceAndStopsOnTheDrawnCell) {
    struct Case {
        int cells;  // 0: the shipped wheel, drawn from `seed`
        int stop;   // the drawn cell of a test wheel
        uint64_t seed;
    };
    // The test wheels stop in the middle, on the first and on the last cell, and once on a ring of
    // another size. The last three cases draw from the shipped wheel with different seeds.
    for (const Case c :
         {Case{8, 3, 0}, Case{8, 0, 0}, Case{8, 7, 0}, Case{5, 2, 0}, Case{0, 0, 1}, Case{0, 0, 5}, Case{0, 0, 23}}) {
        SCOPED_TRACE("cells " + std::to_string(c.cells) + " stop " + std::to_string(c.stop) + " seed " +
                     std::to_string(c.seed));
        int cells = c.cells;
        int stop = c.stop;
        if (cells == 0) {
            // Two wheels on equally seeded generators draw alike: the twin tells where the shipped wheel stops.
            engine::Random twinRandom(c.seed);
            stop = LotteryData(*MyGame::GameDB, twinRandom).GetRandomLottery().index;
            // Nothing else may draw from this generator between here and the press of play, or the
            // twin's answer no longer fits.
            random.Seed(c.seed);
            UseLottery(std::make_unique<LotteryData>(*MyGame::GameDB, random));
            // The number of cells on the shipped wheel, to be changed along with its content.
            cells = 9;
        } else {
            std::vector<ChestID> kinds(kEightKinds.begin(), kEightKinds.begin() + std::min(cells, 8));
            UseWheel(kinds, stop);
        }
        PopupLottery* popup = Open();
        ASSERT_EQ(static_cast<int>(popup->items.size()), cells);
        Step();  // the cells of the previous case are gone
        EXPECT_FALSE(SoundPlaying(SoundType::LotteryStop));

        // Two full rounds and then on to the drawn cell, which is itself a step. Eight cells and
        // stop 3 make 16 + 3 + 1 = 20 steps, and the last, number 19 from zero, lands on 19 % 8 =
        // 3.
        const int steps = 2 * cells + stop + 1;
        const LightRun run = PlayAndFollowTheLight(popup);
        EXPECT_EQ(run.visited, Ring(cells, steps));
        EXPECT_EQ(run.stepsAtStopSound, static_cast<size_t>(steps)) << "the stop sound comes with the last step";
        for (int i = 0; i < cells; ++i) {
            EXPECT_EQ(popup->items[static_cast<size_t>(i)]->gameObject()->FindChild(UIConst::EFFECT_LOTTERY) != nullptr,
                      i == stop)
                << "cell " << i;
        }
        ASSERT_NE(popup->lottery(), nullptr);
        EXPECT_EQ(popup->lottery()->index, stop);
        StepSeconds(1.0);  // the stop sound has faded
    }
}

TEST_F(PopupLotteryTest, TheWonChestIsShownOneSecondAfterTheLightStops) {
    UseWheel(kEightKinds, 3);
    PopupLottery* popup = Open();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(TextOf(popup, "Lottery/Button_Play/Text"), StrData::GetStr(STR::GET_CHEST));
    EXPECT_FALSE(Visible(popup, "Upgrade"));
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(popup->items[static_cast<size_t>(i)]->chestID(), kEightKinds[static_cast<size_t>(i)]);
        EXPECT_FLOAT_EQ(popup->items[static_cast<size_t>(i)]->imageHighlight->color.a, 0.0f) << "dark at rest";
    }

    Click(At(popup, "Lottery/Button_Play"));
    EXPECT_EQ(popup->state(), PopupLottery::State::Running);
    EXPECT_FALSE(popup->buttonPlay->interactable());
    // Stop 3 on eight cells takes 2 * 8 + 3 + 1 = 20 steps. The two checks that follow come about
    // 0.9 and 1.1 seconds after the last one, on either side of the one-second rest.
    StepSeconds(20 * PopupLottery::kStepInterval + 0.05);  // the last step is made
    StepSeconds(0.85);
    EXPECT_FALSE(Visible(popup, "Upgrade")) << "the wheel rests on the won cell for a second";
    StepSeconds(0.2);
    ASSERT_TRUE(Visible(popup, "Upgrade"));
    EXPECT_EQ(popup->state(), PopupLottery::State::Won);
    EXPECT_TRUE(popup->buttonPlay->interactable());
    EXPECT_EQ(TextOf(popup, "Upgrade/Info/Text_Title"), StrData::GetStr(STR::CONGRATULATIONS));
    EXPECT_EQ(ShownChestName(popup), ChestName(ChestID::EPIC));
    EXPECT_EQ(popup->lotteryChestID(), ChestID::EPIC);
    // The chest's own decorations, behind and in front of it.
    const DBChest& row = MyGame::chests->GetChestByID(ChestID::EPIC);
    EXPECT_NE(At(popup, "Upgrade/Info/Effect_BG_Root/" + row.effectBG), nullptr);
    EXPECT_NE(At(popup, "Upgrade/Info/Effect_FG_Root/" + row.effectFG), nullptr);
    // Without a video the gem price is offered.
    EXPECT_TRUE(Visible(popup, "Upgrade/Info/Button_Upgrade/Item_Gem"));
    EXPECT_FALSE(Visible(popup, "Upgrade/Info/Button_Upgrade/Item_Video"));
    EXPECT_EQ(TextOf(popup, "Upgrade/Info/Button_Upgrade/Item_Gem/Text_Title"),
              std::to_string(MyGame::chests->GetUpgradePrice(ChestID::EPIC)));
    EXPECT_FALSE(Visible(popup, "Upgrade/Info/Button_OK"));
    StepSeconds(0.2);
    EXPECT_FLOAT_EQ(popup->info->transform().localScale().x, 1.0f) << "the card has grown in";
}

TEST_F(PopupLotteryTest, ClosingWithoutUpgradeStoresTheDrawnChestAndLeavesForTheMainMenu) {
    // Balances before the draw, so that the checks below compare differences and do not depend on
    // what a fresh player starts with.
    const int gems = Gems();
    const int golds = MyGame::data->GetStatisticsValue(StatisticsID::TotalGoldChestCount);
    const int daily = MyGame::data->GetStatisticsValue(StatisticsID::DailyChestCount);
    PopupLottery* popup = DrawOn(kEightKinds, 5);
    ASSERT_EQ(popup->lotteryChestID(), ChestID::GOLD);
    Click(At(popup, "Upgrade/Info/Button_Close"));
    EXPECT_EQ(QueueCount(ChestID::GOLD), 1);
    EXPECT_EQ(MyGame::data->GetStatisticsValue(StatisticsID::TotalGoldChestCount), golds + 1);
    EXPECT_EQ(MyGame::data->GetStatisticsValue(StatisticsID::DailyChestCount), daily + 1);
    EXPECT_EQ(Gems(), gems);
    EXPECT_FALSE(popup->gameObject()->activeSelf()) << "the popup closed";
    EXPECT_EQ(popup->state(), PopupLottery::State::Taken);
    // The flag is static and stays set after the close; the base fixture clears it around each
    // test.
    EXPECT_TRUE(PanelLoading::isGame2Menu) << "on the way back to the main menu";
    StepSeconds(0.5);  // the menus' scene comes back
    EXPECT_EQ(QueueCount(ChestID::GOLD), 1) << "taken once";
}

TEST_F(PopupLotteryTest, GemsUpgradeSilverToGoldOnce) {
    MyGame::data->SetCurrency(CurrencyID::GEM, 100);
    const int price = MyGame::chests->GetUpgradePrice(ChestID::SILVER);
    // With a price of zero the gem checks below could not tell one upgrade from none or two.
    ASSERT_GT(price, 0);
    PopupLottery* popup = DrawOn(kEightKinds, 0);
    ASSERT_EQ(popup->lotteryChestID(), ChestID::SILVER);

    Click(At(popup, "Upgrade/Info/Button_Upgrade"));
    EXPECT_EQ(Gems(), 100 - price);
    EXPECT_FALSE(Visible(popup, "Upgrade/Info/Button_Upgrade")) << "an upgrade is made once per draw";
    EXPECT_TRUE(Visible(popup, "Upgrade/Info/Button_OK"));
    EXPECT_EQ(popup->lotteryChestID(), ChestID::GOLD);
    // The chest itself changes with the click, but the card keeps the old name for a while. The
    // checks at about 0.5 and 0.8 seconds enclose the moment it changes.
    StepSeconds(0.5);
    EXPECT_EQ(ShownChestName(popup), ChestName(ChestID::SILVER)) << "the better chest shows after the effect";
    StepSeconds(0.3);
    EXPECT_EQ(ShownChestName(popup), ChestName(ChestID::GOLD));
    const DBChest& gold = MyGame::chests->GetChestByID(ChestID::GOLD);
    EXPECT_NE(At(popup, "Upgrade/Info/Effect_BG_Root/" + gold.effectBG), nullptr);
    EXPECT_EQ(At(popup, "Upgrade/Info/Effect_BG_Root")->childCount(), 1) << "the silver glow went";

    // Called directly because the button is hidden by now, so the refusal has to come from the
    // popup itself.
    popup->Upgrade();  // a second upgrade is not offered
    EXPECT_EQ(Gems(), 100 - price);
    Click(At(popup, "Upgrade/Info/Button_OK"));
    EXPECT_EQ(QueueCount(ChestID::GOLD), 1);
    EXPECT_EQ(QueueCount(ChestID::SILVER), 0);
    EXPECT_FALSE(popup->gameObject()->activeSelf());
}

TEST_F(PopupLotteryTest, TooFewGemsShowTheToastSpendNothingAndTheChestCanStillBeTaken) {
    // Works only while the silver upgrade costs more than 5 gems.
    MyGame::data->SetCurrency(CurrencyID::GEM, 5);
    PopupLottery* popup = DrawOn(kEightKinds, 0);
    Click(At(popup, "Upgrade/Info/Button_Upgrade"));
    EXPECT_EQ(Gems(), 5);
    PopupMessage* message = MyGame::uiManager->popupMessage();
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->SlotText(0), StrData::GetStr(STR::INSUFFICIENT_GEM));
    EXPECT_TRUE(Visible(popup, "Upgrade/Info/Button_Upgrade"));
    // Longer than the card needs to change after a real upgrade, so a wrong one would show by now.
    StepSeconds(1.0);
    EXPECT_EQ(ShownChestName(popup), ChestName(ChestID::SILVER));
    Click(At(popup, "Upgrade/Info/Button_Close"));
    EXPECT_EQ(QueueCount(ChestID::SILVER), 1);
    EXPECT_EQ(Gems(), 5);
}

TEST_F(PopupLotteryTest, AWatchedVideoUpgradesForFreeAndASkippedOneDoesNothing) {
    // Installed before the draw, so that there is a video to offer when the upgrade panel shows.
    TestVideoProvider* provider = InstallVideoProvider();
    ASSERT_NE(provider, nullptr);
    const int gems = Gems();

    // Skipped: no reward, nothing changes, the offer stays.
    PopupLottery* popup = DrawOn(kEightKinds, 2);
    EXPECT_TRUE(Visible(popup, "Upgrade/Info/Button_Upgrade/Item_Video"));
    EXPECT_FALSE(Visible(popup, "Upgrade/Info/Button_Upgrade/Item_Gem"));
    EXPECT_EQ(TextOf(popup, "Upgrade/Info/Button_Upgrade/Item_Video/Text_Info"), StrData::GetStr(STR::UPGRADE));
    Click(At(popup, "Upgrade/Info/Button_Upgrade"));
    EXPECT_EQ(provider->shown, 1);
    // With the callback dropped, no reward can reach the popup from this showing. The later press
    // offers a new video, which the count of 2 confirms.
    provider->onWatchFinished = nullptr;  // closed before the reward
    StepSeconds(1.5);
    EXPECT_EQ(popup->lotteryChestID(), ChestID::SILVER);
    EXPECT_TRUE(Visible(popup, "Upgrade/Info/Button_Upgrade"));

    // Watched: the reward arrives half a second later and upgrades without gems.
    Click(At(popup, "Upgrade/Info/Button_Upgrade"));
    EXPECT_EQ(provider->shown, 2);
    provider->Reward();
    // The checks at 0.3 and 0.6 seconds lie on either side of the half second the reward takes.
    StepSeconds(0.3);
    EXPECT_EQ(popup->lotteryChestID(), ChestID::SILVER);
    StepSeconds(0.3);
    EXPECT_EQ(popup->lotteryChestID(), ChestID::GOLD);
    EXPECT_TRUE(Visible(popup, "Upgrade/Info/Button_OK"));
    // Together with the time since the reward this also covers the delay before the card shows the
    // better chest.
    StepSeconds(0.8);
    EXPECT_EQ(ShownChestName(popup), ChestName(ChestID::GOLD));
    EXPECT_EQ(Gems(), gems);
    Click(At(popup, "Upgrade/Info/Button_OK"));
    EXPECT_EQ(QueueCount(ChestID::GOLD), 1);
}

TEST_F(PopupLotteryTest, AVideoRewardAfterTheChestWasTakenChangesNothing) {
    TestVideoProvider* provider = InstallVideoProvider();
    ASSERT_NE(provider, nullptr);
    PopupLottery* popup = DrawOn(kEightKinds, 0);
    Click(At(popup, "Upgrade/Info/Button_Upgrade"));
    // Closing stores the silver chest while the video is still pending, so the reward below comes
    // for a draw that is already settled.
    Click(At(popup, "Upgrade/Info/Button_Close"));
    provider->Reward();
    // Twice the half second a reward takes, so a late upgrade would have happened by now.
    StepSeconds(1.0);
    EXPECT_EQ(QueueCount(ChestID::SILVER), 1);
    EXPECT_EQ(QueueCount(ChestID::GOLD), 0);

    // Nor does it reach the next draw.
    popup = DrawOn(kEightKinds, 0);
    // The new draw is silver again on purpose: a reward left over from the last one would have
    // turned it into gold and hidden the button.
    EXPECT_EQ(popup->lotteryChestID(), ChestID::SILVER);
    EXPECT_TRUE(Visible(popup, "Upgrade/Info/Button_Upgrade"));
}

TEST_F(PopupLotteryTest, ARainbowChestOffersNoUpgrade) {
    // Plenty of gems, so a missing upgrade cannot be put down to the price.
    MyGame::data->SetCurrency(CurrencyID::GEM, 1000);
    std::vector<ChestID> kinds = kEightKinds;
    kinds[6] = ChestID::RAINBOW;
    PopupLottery* popup = DrawOn(kinds, 6);
    EXPECT_EQ(ShownChestName(popup), ChestName(ChestID::RAINBOW));
    EXPECT_FALSE(Visible(popup, "Upgrade/Info/Button_Upgrade"));
    EXPECT_TRUE(Visible(popup, "Upgrade/Info/Button_OK"));
    // The direct call passes by the hidden button; the unchanged balance shows that the popup
    // refuses too.
    popup->Upgrade();
    EXPECT_EQ(Gems(), 1000);
    Click(At(popup, "Upgrade/Info/Button_OK"));
    EXPECT_EQ(QueueCount(ChestID::RAINBOW), 1);
}

TEST_F(PopupLotteryTest, PressingPlayAgainDuringTheRunStartsNoSecondRun) {
    UseWheel(kEightKinds, 3);
    PopupLottery* popup = Open();
    // A second run would add steps or start over from cell 0, so the path has to match a single
    // run of 20 steps exactly.
    EXPECT_EQ(PlayAndFollowTheLight(popup, true).visited, Ring(8, 20));
}

TEST_F(PopupLotteryTest, ShowingAgainStartsAFreshOfferAndStopsTheRun) {
    UseWheel(kEightKinds, 3);
    PopupLottery* popup = Open();
    // The reference turns false once its cell is destroyed, which is how the test sees that the
    // old cells are gone. It has to be taken before the popup is shown again.
    const engine::Ref<ItemLottery> firstCell = popup->items[0].get();
    Click(At(popup, "Lottery/Button_Play"));
    StepSeconds(0.2);
    ASSERT_EQ(popup->state(), PopupLottery::State::Running);

    // Closed mid-run: nothing of the run goes on.
    popup->Remove();
    StepSeconds(2.0);
    EXPECT_FALSE(Visible(popup, "Upgrade"));

    popup = Open();
    EXPECT_EQ(popup->state(), PopupLottery::State::Waiting);
    // Showing clears the last draw, and the popup holds no result until play is pressed.
    EXPECT_EQ(popup->lottery(), nullptr);
    EXPECT_TRUE(popup->buttonPlay->interactable());
    EXPECT_FALSE(Visible(popup, "Upgrade"));
    // The old cells go only when a frame has run, so the reference is checked after this step.
    Step();
    EXPECT_FALSE(firstCell) << "the cells are built anew";
    ASSERT_EQ(popup->items.size(), 8u);
    for (const auto& cell : popup->items) {
        EXPECT_FLOAT_EQ(cell->imageHighlight->color.a, 0.0f);
        EXPECT_EQ(cell->gameObject()->FindChild(UIConst::EFFECT_LOTTERY), nullptr);
    }
    StepSeconds(2.0);
    EXPECT_FALSE(Visible(popup, "Upgrade")) << "the old run does not come back";

    // Shown again while the light runs: the run ends there.
    Click(At(popup, "Lottery/Button_Play"));
    StepSeconds(0.2);
    ASSERT_EQ(popup->state(), PopupLottery::State::Running);
    // Opened without closing first, so the showing itself has to end the run; the wait then gives
    // any leftover of it time to appear.
    popup = Open();
    StepSeconds(2.0);
    EXPECT_EQ(popup->state(), PopupLottery::State::Waiting);
    EXPECT_FALSE(Visible(popup, "Upgrade"));
    for (const auto& cell : popup->items) EXPECT_FLOAT_EQ(cell->imageHighlight->color.a, 0.0f);

    // Shown again over a won draw: a new draw, and the old panel goes.
    PlayAndFollowTheLight(popup);
    ASSERT_TRUE(Visible(popup, "Upgrade"));
    // The won chest is neither taken nor upgraded here. The same wheel is still installed, so the
    // new run again takes 20 steps.
    popup = Open();
    EXPECT_FALSE(Visible(popup, "Upgrade"));
    EXPECT_EQ(PlayAndFollowTheLight(popup).visited, Ring(8, 20));
    EXPECT_TRUE(Visible(popup, "Upgrade"));
}

}  // namespace
}  // namespace cargame::testing
