/*
 * Checks how chests are held, waited for and opened: the free chest, the daily racer chest and the
 * four general slots. A won chest enters the queue through data, SetGeneralChestOpenning starts
 * its wait, and it leaves by a normal open, a quick open paid in gems, or a rewarded video. Only
 * one general chest can count down at a time, and the opening mark and start time live in the
 * player's record, so they outlast a restart. Tests move the clock with Wait, in minutes, and call
 * Start again to play a restart.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/Reflect.h"
#include "progression/chests/ChestTestSupport.h"

namespace cargame {
namespace {

using testing::ChestFolderTest;
using State = ChestSlotState;

class ChestHoldingsTest : public ChestFolderTest {
protected:
    void SetUp() override {
        ChestFolderTest::SetUp();
        Start();
    }

    // Takes the state of each slot in order, so a test can compare the whole queue at once and
    // notice a change in a slot it did not touch.
    std::vector<State> States() const {
        std::vector<State> states;
        for (int slot = 0; slot < StoreChestData::CHEST_MAX; ++slot) states.push_back(chests->GetSlotState(slot));
        return states;
    }

    void SetGems(int gems) { data->SetCurrency(CurrencyID::GEM, gems); }

    // Puts `id` into the queue and starts opening it in `slot`, then waits until `minutesLeft` remain.
    void OpeningWithMinutesLeft(ChestID id, int slot, double minutesLeft) {
        // The chest lands in the first empty slot, so slot must name that one, and no other chest
        // may be opening or the start is refused.
        data->AddGeneralChest(id);
        ASSERT_TRUE(chests->SetGeneralChestOpenning(slot));
        // A negative minutesLeft waits past the end: SILVER with -45 waits 180 + 45 = 225 minutes.
        Wait(chests->GetChestByID(id).time - minutesLeft);
    }
};

// ---- free chest

TEST_F(ChestHoldingsTest, FreeChestOpensOnlyWhenReadyAndRestartsItsWait) {
    // One minute short of the 180 the chest refuses, and the refusal must not restart the wait: 1
    // minute is still left afterwards.
    Wait(179);
    EXPECT_FALSE(chests->OpenFreeChest());
    EXPECT_EQ(chests->GetRemainingMinutes(ChestID::FREE), 1);

    Wait(1);
    ASSERT_TRUE(chests->IsTimeout(ChestID::FREE));
    // The opening time is kept because the new wait must start at the moment of opening, not at
    // the moment the chest became ready.
    const engine::DateTime openedAt = engine::Clock::Now();
    EXPECT_TRUE(chests->OpenFreeChest());
    EXPECT_EQ(data->GetChestCountdown(ChestID::FREE), openedAt);
    EXPECT_FALSE(chests->IsTimeout(ChestID::FREE));
    EXPECT_EQ(chests->GetRemainingTime(ChestID::FREE), "3h0m");
    // A second open straight away fails, since the first has already restarted the countdown.
    EXPECT_FALSE(chests->OpenFreeChest());
}

// What is stored is a point in time, not a running counter, so time spent outside the game counts
// too. 100 minutes before the restart and 80 after it make up the full 180.
TEST_F(ChestHoldingsTest, FreeChestWaitRunsWhileTheGameIsClosed) {
    Wait(100);
    Start();
    EXPECT_EQ(chests->GetRemainingMinutes(ChestID::FREE), 80);
    Wait(80);
    Start();
    EXPECT_TRUE(chests->OpenFreeChest());
}

// ---- daily racer chest

TEST_F(ChestHoldingsTest, RacerChestNeedsTenRacesAndIsTakenOnceADay) {
    for (int race = 1; race <= 9; ++race) data->AddRacerChest();
    EXPECT_EQ(data->GetRacerChestCount(), 9);
    EXPECT_FALSE(chests->OpenRacerChest());

    // The count stops at 10, so the eleventh race adds nothing.
    data->AddRacerChest();
    data->AddRacerChest();
    EXPECT_EQ(data->GetRacerChestCount(), 10);
    EXPECT_TRUE(chests->OpenRacerChest());
    // Opening sets the taken flag and leaves the race count at 10. The flag, not the count, is
    // what blocks the second open.
    EXPECT_TRUE(data->IsGotRacer());
    EXPECT_FALSE(chests->OpenRacerChest());

    // Later the same day, after a restart: still taken.
    Wait(600);
    Start();
    EXPECT_FALSE(chests->OpenRacerChest());
    EXPECT_EQ(data->GetRacerChestCount(), 10);

    // The next day starts over.
    engine::Clock::Set(testing::TestNow().Date().AddSeconds(86400 + 8 * 3600));
    // The start on a new day clears both the race count and the taken flag, so ten new races are
    // needed.
    Start();
    EXPECT_EQ(data->GetRacerChestCount(), 0);
    EXPECT_FALSE(data->IsGotRacer());
    EXPECT_FALSE(chests->OpenRacerChest());
    for (int race = 0; race < 10; ++race) data->AddRacerChest();
    EXPECT_TRUE(chests->OpenRacerChest());
}

// The switch lifts the race requirement but not the daily limit, as these are two separate
// conditions.
TEST_F(ChestHoldingsTest, RacerChestWithChestInfiniteNeedsNoRacesButStillOnceADay) {
    DebugSwitches debug;
    debug.CHEST_INFINITE = true;
    Start(debug);
    EXPECT_TRUE(chests->OpenRacerChest());
    EXPECT_FALSE(chests->OpenRacerChest());
}

// ---- general chest slots

TEST_F(ChestHoldingsTest, SlotsGoFromEmptyToWaitingToOpeningToReady) {
    EXPECT_EQ(States(), (std::vector<State>{State::Empty, State::Empty, State::Empty, State::Empty}));
    data->AddGeneralChest(ChestID::SILVER);
    data->AddGeneralChest(ChestID::GOLD);
    EXPECT_EQ(States(), (std::vector<State>{State::Waiting, State::Waiting, State::Empty, State::Empty}));

    // Slot 1 is started while slot 0 still waits, so the order in the queue does not decide which
    // chest may open first.
    ASSERT_TRUE(chests->SetGeneralChestOpenning(1));
    EXPECT_TRUE(chests->IsOpening(1));
    EXPECT_FALSE(chests->IsOpening(0));
    EXPECT_EQ(States(), (std::vector<State>{State::Waiting, State::Opening, State::Empty, State::Empty}));
    EXPECT_EQ(chests->GetRemainingTime(ChestID::GOLD), "8h0m");

    Wait(479);
    EXPECT_EQ(chests->GetSlotState(1), State::Opening);
    EXPECT_EQ(chests->GetRemainingTime(ChestID::GOLD), "1m0s");
    // Opening turns into Ready through the clock alone, without a call that changes the record.
    Wait(1);
    EXPECT_EQ(States(), (std::vector<State>{State::Waiting, State::Ready, State::Empty, State::Empty}));

    // Still ready after a restart: the mark is in the record.
    Start();
    EXPECT_EQ(chests->GetSlotState(1), State::Ready);
}

TEST_F(ChestHoldingsTest, OneChestOpensAtATime) {
    data->AddGeneralChest(ChestID::SILVER);
    data->AddGeneralChest(ChestID::EPIC);
    data->AddGeneralChest(ChestID::GOLD);
    // Slot 2 holds GOLD, with a wait of 480 minutes. After the 30 minutes below, 450 are left, and
    // the refused starts must not alter that.
    ASSERT_TRUE(chests->SetGeneralChestOpenning(2));
    Wait(30);
    // Another slot cannot start, and the opening one does not restart its wait.
    EXPECT_FALSE(chests->SetGeneralChestOpenning(0));
    EXPECT_FALSE(chests->SetGeneralChestOpenning(2));
    EXPECT_EQ(data->GetGeneralChestOpeningIndex(), 2);
    EXPECT_EQ(chests->GetRemainingMinutes(ChestID::GOLD), 450);
    // Empty slots and slots outside the queue never start.
    EXPECT_FALSE(chests->SetGeneralChestOpenning(3));
    EXPECT_FALSE(chests->SetGeneralChestOpenning(-1));
    EXPECT_FALSE(chests->SetGeneralChestOpenning(4));

    Wait(450);
    EXPECT_EQ(chests->OpenGeneralChest(2), ChestID::GOLD);
    // Opening empties only its own slot. The others keep their positions instead of moving up, so
    // slot numbers stay valid.
    EXPECT_EQ(States(), (std::vector<State>{State::Waiting, State::Waiting, State::Empty, State::Empty}));
    EXPECT_FALSE(data->HasGeneralChestOpening());

    // The next one starts its own full wait from now.
    ASSERT_TRUE(chests->SetGeneralChestOpenning(0));
    EXPECT_EQ(chests->GetRemainingMinutes(ChestID::SILVER), 180);
    EXPECT_EQ(chests->GetSlotState(0), State::Opening);
}

// OpenGeneralChest returns NONE for a refusal and the chest's id on success. A refusal must leave
// the queue as it was, so it can be tried again later.
TEST_F(ChestHoldingsTest, OpeningIsRefusedUntilReadyAndForOtherSlots) {
    data->AddGeneralChest(ChestID::SILVER);
    data->AddGeneralChest(ChestID::GOLD);
    EXPECT_EQ(chests->OpenGeneralChest(0), ChestID::NONE);  // waiting, not opening
    ASSERT_TRUE(chests->SetGeneralChestOpenning(0));
    Wait(179.9);
    EXPECT_EQ(chests->OpenGeneralChest(0), ChestID::NONE);  // still counting down
    // Slot 0 is now ready, so the refusals below come from the slot number and not from the time.
    Wait(0.1);
    EXPECT_EQ(chests->OpenGeneralChest(1), ChestID::NONE);  // not the opening slot
    EXPECT_EQ(chests->OpenGeneralChest(-1), ChestID::NONE);
    EXPECT_EQ(data->GetGeneralChestQueue()[0], ChestID::SILVER);
    EXPECT_EQ(data->GetGeneralChestQueue()[1], ChestID::GOLD);
    EXPECT_EQ(chests->OpenGeneralChest(0), ChestID::SILVER);
    EXPECT_EQ(chests->GetSlotState(0), State::Empty);
    EXPECT_EQ(chests->OpenGeneralChest(0), ChestID::NONE);  // once only
}

// The range runs one past each end on purpose. With nothing opening, no number may be mistaken for
// the opening slot, and slots outside the queue read as Empty instead of failing.
TEST_F(ChestHoldingsTest, NoSlotIsOpeningWhenNothingIs) {
    data->AddGeneralChest(ChestID::SILVER);
    for (int slot = -1; slot <= StoreChestData::CHEST_MAX; ++slot) EXPECT_FALSE(chests->IsOpening(slot)) << slot;
    EXPECT_EQ(chests->GetSlotState(-1), State::Empty);
    EXPECT_EQ(chests->GetSlotState(StoreChestData::CHEST_MAX), State::Empty);
}

TEST_F(ChestHoldingsTest, AWonChestFillsTheFirstEmptySlotAndAFullQueueKeepsItOut) {
    for (const ChestID id : {ChestID::SILVER, ChestID::GOLD, ChestID::EPIC, ChestID::LEGEND})
        EXPECT_EQ(data->AddGeneralChest(id), id);
    ASSERT_TRUE(chests->SetGeneralChestOpenning(1));
    Wait(480);
    ASSERT_EQ(chests->OpenGeneralChest(1), ChestID::GOLD);
    // Slot 1 is the only gap, so the new chest goes there and waits. It does not inherit the
    // opening mark of the chest that left.
    data->AddGeneralChest(ChestID::RAINBOW);
    EXPECT_EQ(data->GetGeneralChestQueue()[1], ChestID::RAINBOW);
    EXPECT_EQ(chests->GetSlotState(1), State::Waiting);

    const int daily = data->GetStatisticsValue(StatisticsID::DailyChestCount);
    // The queue is full again. The call still returns the id it was given, so the return value
    // does not tell whether the chest was stored. The unchanged daily count and the untouched last
    // slot do.
    EXPECT_EQ(data->AddGeneralChest(ChestID::GOLD), ChestID::GOLD);
    EXPECT_EQ(data->GetStatisticsValue(StatisticsID::DailyChestCount), daily);
    EXPECT_EQ(data->GetGeneralChestQueue()[3], ChestID::LEGEND);
}

// ---- quick open

TEST_F(ChestHoldingsTest, QuickOpenPriceFollowsTheTimeLeft) {
    struct Case {
        ChestID id;
        double minutesLeft;
        int gems;
    };
    const std::vector<Case> cases = {
        {ChestID::SILVER, 180, 36},
        {ChestID::SILVER, 59 + 50 / 60.0, 11},
        {ChestID::SILVER, 60, 12},
        {ChestID::SILVER, 5, 1},
        {ChestID::SILVER, 4 + 59 / 60.0, 0},
        {ChestID::SILVER, 0.5, 0},
        {ChestID::SILVER, 0, 0},
        {ChestID::SILVER, -30, 0},
        {ChestID::RAINBOW, 1440, 288},
        {ChestID::LEGEND, 1080 - 0.5, 215},
        {ChestID::GOLD, 1, 0},
    };
    for (const Case& c : cases) {
        Start();
        // Each case needs a queue with nothing opening, or the start below would be refused. The
        // reset at the end of the loop body provides that.
        ASSERT_EQ(data->GetGeneralChestOpeningIndex(), StoreChestData::NO_OPENING);
        data->AddGeneralChest(c.id);
        ASSERT_TRUE(chests->SetGeneralChestOpenning(0));
        Wait(chests->GetChestByID(c.id).time - c.minutesLeft);
        EXPECT_EQ(chests->GetNeedGemForQuickOpen(c.id), c.gems)
            << engine::EnumToName(c.id) << " with " << c.minutesLeft << " min left";
        data->ResetGeneralChest(0);
    }
}

// 100 minutes cost 20 gems, and 19 is one short. The outcome still carries the price, so the
// caller can show what is needed. The first-use flag is set by the attempt itself, not by a
// successful open.
TEST_F(ChestHoldingsTest, QuickOpenWithTooFewGemsChangesNothingButTheFirstUseFlag) {
    OpeningWithMinutesLeft(ChestID::GOLD, 0, 100);
    ASSERT_EQ(chests->GetNeedGemForQuickOpen(ChestID::GOLD), 20);
    SetGems(19);
    EXPECT_FALSE(data->IsChestQuickOpenOnce());

    const auto outcome = chests->QuickOpenGeneralChest(0);
    EXPECT_EQ(outcome.result, ChestData::QuickOpenResult::NotEnoughGems);
    EXPECT_EQ(outcome.price, 20);
    EXPECT_EQ(data->GetCurrency(CurrencyID::GEM), 19);
    EXPECT_EQ(chests->GetSlotState(0), State::Opening);
    EXPECT_TRUE(data->IsChestQuickOpenOnce());
}

// A balance equal to the price is enough and may go down to 0.
TEST_F(ChestHoldingsTest, QuickOpenWithExactlyEnoughGemsOpensAndPays) {
    OpeningWithMinutesLeft(ChestID::GOLD, 0, 100);
    SetGems(20);
    const auto outcome = chests->QuickOpenGeneralChest(0);
    EXPECT_EQ(outcome.result, ChestData::QuickOpenResult::Opened);
    EXPECT_EQ(outcome.id, ChestID::GOLD);
    EXPECT_EQ(outcome.price, 20);
    EXPECT_EQ(data->GetCurrency(CurrencyID::GEM), 0);
    EXPECT_EQ(chests->GetSlotState(0), State::Empty);
    EXPECT_FALSE(data->HasGeneralChestOpening());
}

// The chest has been ready for 45 minutes. Quick open accepts it like any opening chest, at price
// 0.
TEST_F(ChestHoldingsTest, QuickOpenOfAReadyChestIsFree) {
    OpeningWithMinutesLeft(ChestID::SILVER, 0, -45);
    SetGems(7);
    const auto outcome = chests->QuickOpenGeneralChest(0);
    EXPECT_EQ(outcome.result, ChestData::QuickOpenResult::Opened);
    EXPECT_EQ(outcome.price, 0);
    EXPECT_EQ(data->GetCurrency(CurrencyID::GEM), 7);
}

TEST_F(ChestHoldingsTest, QuickOpenRunsItsOpenerBeforeThePriceAndChargesNothingWhenTheOpenerRefuses) {
    OpeningWithMinutesLeft(ChestID::GOLD, 0, 100);
    SetGems(50);
    int gemsWhileOpening = -1;
    // The opener has to take the chest out of its slot itself. Quick open then looks at whether
    // the chest is gone before it charges: 50 - 20 = 30 gems remain.
    const auto opened = chests->QuickOpenGeneralChest(0, [&](ChestID id) {
        EXPECT_EQ(id, ChestID::GOLD);
        gemsWhileOpening = data->GetCurrency(CurrencyID::GEM);
        data->ResetGeneralChest(0);
    });
    EXPECT_EQ(opened.result, ChestData::QuickOpenResult::Opened);
    EXPECT_EQ(gemsWhileOpening, 50) << "the chest opens, then the price is taken";
    EXPECT_EQ(data->GetCurrency(CurrencyID::GEM), 30);

    // An opener that leaves the chest where it is (an offer for a slot that changed) costs nothing.
    OpeningWithMinutesLeft(ChestID::GOLD, 0, 100);
    // This opener does nothing, so the chest stays in its slot. The 30 gems would cover the price
    // of 20, so it is not a lack of gems that stops the payment.
    const auto refused = chests->QuickOpenGeneralChest(0, [](ChestID) {});
    EXPECT_EQ(refused.result, ChestData::QuickOpenResult::NotOpening);
    EXPECT_EQ(data->GetCurrency(CurrencyID::GEM), 30);
    EXPECT_EQ(chests->GetSlotState(0), State::Opening);
}

TEST_F(ChestHoldingsTest, QuickOpenOnlyForTheOpeningSlot) {
    // SILVER is added first to fill slot 0, which makes GOLD land in slot 1 as the next call
    // expects.
    data->AddGeneralChest(ChestID::SILVER);
    OpeningWithMinutesLeft(ChestID::GOLD, 1, 100);
    // Far more gems than any price here, so each refusal can only come from the slot.
    SetGems(500);
    for (const int slot : {0, 2, -1, 4}) {
        EXPECT_EQ(chests->QuickOpenGeneralChest(slot).result, ChestData::QuickOpenResult::NotOpening) << slot;
    }
    EXPECT_EQ(data->GetCurrency(CurrencyID::GEM), 500);
    EXPECT_EQ(chests->GetSlotState(0), State::Waiting);
    EXPECT_EQ(chests->GetSlotState(1), State::Opening);
}

// ---- rewarded video

class ChestVideoTest : public ChestHoldingsTest {
protected:
    void SetUp() override {
        // Calls the base of the base on purpose. ChestHoldingsTest::SetUp would start the game at
        // once, but the constant has to be changed before Start.
        ChestFolderTest::SetUp();
        db->DBGameConsts.front().WATCH_VIDEO_MINUS_MINUTES = 60;
        Start();
    }
};

// With 61 minutes left and 60 per video, one minute remains and the chest keeps counting. The
// button key follows the same comparison, so its text tells the player what the next video will
// do.
TEST_F(ChestVideoTest, AVideoShortensTheWaitWhileMoreThanItsMinutesRemain) {
    OpeningWithMinutesLeft(ChestID::GOLD, 0, 61);
    EXPECT_EQ(chests->GetVideoButtonKey(ChestID::GOLD), STR::SKIP1H);
    const auto outcome = chests->WatchedVideoForGeneralChest(0);
    EXPECT_EQ(outcome.result, ChestData::VideoResult::Shortened);
    EXPECT_EQ(chests->GetRemainingMinutes(ChestID::GOLD), 1);
    EXPECT_EQ(chests->GetSlotState(0), State::Opening);
    EXPECT_EQ(chests->GetVideoButtonKey(ChestID::GOLD), STR::OPEN_NOW);
}

// Exactly 60 minutes left already counts as opening, so the player is not left with a wait of
// zero. No gems are taken.
TEST_F(ChestVideoTest, AVideoOpensTheChestWhenAtMostItsMinutesRemain) {
    OpeningWithMinutesLeft(ChestID::GOLD, 0, 60);
    EXPECT_EQ(chests->GetVideoButtonKey(ChestID::GOLD), STR::OPEN_NOW);
    const int gems = data->GetCurrency(CurrencyID::GEM);
    const auto outcome = chests->WatchedVideoForGeneralChest(0);
    EXPECT_EQ(outcome.result, ChestData::VideoResult::Opened);
    EXPECT_EQ(outcome.id, ChestID::GOLD);
    EXPECT_EQ(chests->GetSlotState(0), State::Empty);
    EXPECT_EQ(data->GetCurrency(CurrencyID::GEM), gems);
}

TEST_F(ChestVideoTest, VideosTakeALongWaitDownStepByStep) {
    OpeningWithMinutesLeft(ChestID::RAINBOW, 0, 1440);
    int videos = 0;
    // The loop ends with the first result other than Shortened. That last call is the one that
    // opens the chest, so it is not included in videos.
    while (chests->WatchedVideoForGeneralChest(0).result == ChestData::VideoResult::Shortened) {
        ++videos;
        EXPECT_EQ(chests->GetRemainingMinutes(ChestID::RAINBOW), 1440 - 60 * videos);
    }
    // 23 videos leave 60 minutes; the 24th opens the chest.
    EXPECT_EQ(videos, 23);
    EXPECT_EQ(chests->GetSlotState(0), State::Empty);
}

// Slot 0 holds a waiting chest. The video neither starts it nor shortens the wait of the chest
// opening in slot 1.
TEST_F(ChestVideoTest, AVideoForAnotherSlotDoesNothing) {
    data->AddGeneralChest(ChestID::SILVER);
    OpeningWithMinutesLeft(ChestID::GOLD, 1, 200);
    EXPECT_EQ(chests->WatchedVideoForGeneralChest(0).result, ChestData::VideoResult::NotOpening);
    EXPECT_EQ(chests->GetRemainingMinutes(ChestID::GOLD), 200);
}

// Uses the plain fixture, where the constant is not overridden, so the value of 30 comes from the
// database itself: 100 - 30 = 70.
TEST_F(ChestHoldingsTest, TheGameTakesHalfAnHourPerVideo) {
    EXPECT_EQ(chests->WatchVideoMinusMinutes(), 30);
    OpeningWithMinutesLeft(ChestID::SILVER, 0, 100);
    EXPECT_EQ(chests->WatchedVideoForGeneralChest(0).result, ChestData::VideoResult::Shortened);
    EXPECT_EQ(chests->GetRemainingMinutes(ChestID::SILVER), 70);
}

// ---- statistics

TEST_F(ChestHoldingsTest, ChestsEnteringTheQueueAreCounted) {
    struct Case {
        ChestID id;
        StatisticsID career;  // None for a kind without a career counter
    };
    const std::vector<Case> cases = {
        {ChestID::SILVER, StatisticsID::None},
        {ChestID::GOLD, StatisticsID::TotalGoldChestCount},
        {ChestID::EPIC, StatisticsID::TotalEpicChestCount},
        {ChestID::LEGEND, StatisticsID::TotalLegendChestCount},
        {ChestID::RAINBOW, StatisticsID::TotalRainbowChestCount},
    };
    const std::vector<StatisticsID> careers = {StatisticsID::TotalGoldChestCount, StatisticsID::TotalEpicChestCount,
                                               StatisticsID::TotalLegendChestCount,
                                               StatisticsID::TotalRainbowChestCount};
    // Counting happens when a chest enters the queue, not when it is opened. Each kind adds one to
    // the daily count and at most one to a single career counter.
    for (const Case& c : cases) {
        const std::string name(engine::EnumToName(c.id));
        std::vector<int> before;
        // All career counters are recorded, not only the expected one, so a chest counted under
        // the wrong kind is noticed.
        for (const StatisticsID s : careers) before.push_back(data->GetStatisticsValue(s));
        const int daily = data->GetStatisticsValue(StatisticsID::DailyChestCount);

        data->AddGeneralChest(c.id);
        EXPECT_EQ(data->GetStatisticsValue(StatisticsID::DailyChestCount), daily + 1) << name;
        for (size_t i = 0; i < careers.size(); ++i) {
            const int expected = before[i] + (careers[i] == c.career ? 1 : 0);
            EXPECT_EQ(data->GetStatisticsValue(careers[i]), expected) << name << " " << engine::EnumToName(careers[i]);
        }
        // Frees slot 0 for the next case. Without it the fifth chest would meet a full queue and
        // not be counted.
        data->ResetGeneralChest(0);
    }
}

// These two chests do not pass through the general queue, so neither opening them nor dealing
// their rewards may touch the daily count.
TEST_F(ChestHoldingsTest, FreeAndRacerChestsAreNotCounted) {
    Wait(180);
    ASSERT_TRUE(chests->OpenFreeChest());
    chests->DealRewards(ChestID::FREE);
    for (int race = 0; race < 10; ++race) data->AddRacerChest();
    ASSERT_TRUE(chests->OpenRacerChest());
    chests->DealRewards(ChestID::DAILY);
    EXPECT_EQ(data->GetStatisticsValue(StatisticsID::DailyChestCount), 0);
}

}  // namespace
}  // namespace cargame
