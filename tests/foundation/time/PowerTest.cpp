#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "foundation/save/StoreCurrencyData.h"
#include "foundation/save/StoreTimeData.h"
#include "foundation/time/Power.h"
#include "foundation/time/TimeTestSupport.h"

namespace cargame {
namespace {

using engine::Clock;
using engine::DateTime;

constexpr double kMinute = 60;

class PowerTest : public testing::TimeFixture {
protected:
    void SetUp() override {
        TimeFixture::SetUp();
        timer->Init();
    }
    void TearDown() override {
        power.reset();
        data.reset();
        TimeFixture::TearDown();
    }

    // Starts the game: the player state is read from the data folder, then the energy is created.
    void Open() {
        data = std::make_unique<GameData>(DataSettings());
        data->onCurrencyChanged.Add([this] { ++notifications; });
        power = std::make_unique<Power>(*data, *timer, Consts(), debug);
    }
    // Quits after the last frame's save.
    void Close() {
        ASSERT_TRUE(data->AutoSave());
        power.reset();
        data.reset();
    }
    // Quits with `balance` power and the mark at now, as after a race.
    void CloseWith(int balance) {
        data->SetCurrency(CurrencyID::POWER, balance);
        TimerManager::SaveTime(*data, TimerManager::DataType::Power, Clock::Now());
        Close();
    }
    int Balance() const { return data->GetCurrency(CurrencyID::POWER); }
    std::string StoredMark() const { return data->GetPowerUpdateTime(TimerManager::DataType::Power); }

    static DBGameConst Consts() {
        DBGameConst consts;
        consts.POWER_MAX = 60;
        return consts;
    }

    DebugSwitches debug;
    std::unique_ptr<GameData> data;
    std::unique_ptr<Power> power;
    int notifications = 0;
};

TEST_F(PowerTest, NewPlayerStartsFullWithTheMarkAtNow) {
    Open();
    EXPECT_EQ(power->POWER_MAX(), 60);
    EXPECT_EQ(Balance(), 60);
    EXPECT_EQ(power->powerTimeMark(), testing::TimeTestStart());
    EXPECT_TRUE(power->IsMax());
    EXPECT_EQ(power->Show(), "60/60");
}

TEST_F(PowerTest, CreditsWhatRegeneratedWhileTheGameWasClosed) {
    struct Case {
        int balance;
        double closedSeconds;
        int expected;
        double nextIn;  // seconds to the next unit after reopening; 0 when full
    };
    // clang-format off
    const std::vector<Case> cases = {
        {30, 25 * kMinute + 40, 55, 20},  // the 40 s already run count toward the next unit
        {20, 37 * kMinute, 57, 60},
        {30, 37 * kMinute, 60, 0},        // 67 capped
        {59, 2 * kMinute, 60, 0},
        {0, 59.5, 0, 0.5},
        {0, 0, 0, 60},
        {0, 26 * 3600, 60, 0},            // across days
        {60, 10 * kMinute, 60, 0},
        {75, 10 * kMinute, 75, 0},        // bought above the cap: nothing credited, nothing taken
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.balance) + " power, closed " + std::to_string(c.closedSeconds) + " s");
        Clock::Set(testing::TimeTestStart());
        Open();
        CloseWith(c.balance);
        Clock::Advance(c.closedSeconds);
        Open();
        EXPECT_EQ(Balance(), c.expected);
        EXPECT_DOUBLE_EQ(power->GetTimeSpanForNext(), c.nextIn);
        Close();
    }
}

TEST_F(PowerTest, NextUnitAfterReopeningComesWhenTheRunningMinuteEnds) {
    Open();
    CloseWith(30);
    Clock::Advance(25 * kMinute + 40);
    Open();
    ASSERT_EQ(Balance(), 55);
    // The mark moved on by whole minutes only, and the record holds it for the next start.
    EXPECT_EQ(power->powerTimeMark(), testing::TimeTestStart().AddSeconds(25 * kMinute));
    EXPECT_EQ(StoredMark(), "2024-03-15 10:55:00");
    RunFrames(19 * 60);
    EXPECT_EQ(Balance(), 55);
    RunFrames(60);
    EXPECT_EQ(Balance(), 56);
    RunFrames(3 * 60 * 60);
    EXPECT_EQ(Balance(), 59);
    RunFrames(10 * 60 * 60);
    EXPECT_EQ(Balance(), 60);
}

TEST_F(PowerTest, TickCreditsOnePerWholeMinuteAndKeepsThePartial) {
    Open();
    CloseWith(50);
    Open();
    notifications = 0;
    RunFrames(59 * 60);
    EXPECT_EQ(Balance(), 50);
    EXPECT_EQ(notifications, 0);
    RunFrames(60);
    EXPECT_EQ(Balance(), 51);
    EXPECT_EQ(notifications, 1);
    RunFrames(90 * 60);
    EXPECT_EQ(Balance(), 52);
    EXPECT_DOUBLE_EQ(power->GetTimeSpanForNext(), 30);
}

TEST_F(PowerTest, NeverCreditsPastTheCap) {
    Open();
    CloseWith(59);
    Open();
    RunFrames(2 * 60 * 60);
    EXPECT_EQ(Balance(), 60);
    EXPECT_TRUE(power->IsMax());
    power->Check();
    Clock::Advance(3600);
    power->Check();
    EXPECT_EQ(Balance(), 60);
    EXPECT_DOUBLE_EQ(power->GetTimeSpanForNext(), 0);
}

TEST_F(PowerTest, AboveTheCapNothingIsCreditedUntilItFallsBelow) {
    Open();
    data->AddCurrency(CurrencyID::POWER, 15);  // bought in the shop
    ASSERT_EQ(Balance(), 75);
    Clock::Advance(5 * kMinute);
    power->Check();
    EXPECT_EQ(Balance(), 75);
    EXPECT_EQ(power->Show(), "75/60");
    power->Minus();
    EXPECT_EQ(Balance(), 65);
    Clock::Advance(5 * kMinute);
    power->Check();
    EXPECT_EQ(Balance(), 65);
    power->Minus();
    EXPECT_EQ(Balance(), 55);
    // Below the cap the first unit is a whole minute from the spend, not from an older mark.
    Clock::Advance(59);
    power->Check();
    EXPECT_EQ(Balance(), 55);
    Clock::Advance(1);
    power->Check();
    EXPECT_EQ(Balance(), 56);
}

TEST_F(PowerTest, SpendingBelowTheCapKeepsTheMinuteInProgress) {
    Open();
    CloseWith(40);
    Open();
    Clock::Advance(40);
    power->Check();
    power->Minus();
    EXPECT_EQ(Balance(), 30);
    EXPECT_DOUBLE_EQ(power->GetTimeSpanForNext(), 20);
    Clock::Advance(20);
    power->Check();
    EXPECT_EQ(Balance(), 31);
}

TEST_F(PowerTest, SpendingSettlesTheMinutesAlreadyEarnedAgainstTheCap) {
    Open();
    CloseWith(58);
    Open();
    // No tick ran (a frozen game), but the wall clock went on: the balance reached the cap two minutes in.
    Clock::Advance(5 * kMinute);
    power->Minus();
    EXPECT_EQ(Balance(), 50);
    Clock::Advance(59);
    power->Check();
    EXPECT_EQ(Balance(), 50);
}

TEST_F(PowerTest, SpendingARace) {
    struct Case {
        int balance;
        bool enough;
        int after;
    };
    const std::vector<Case> cases = {{10, true, 0}, {11, true, 1}, {60, true, 50}, {9, false, 0}, {0, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.balance);
        Open();
        data->SetCurrency(CurrencyID::POWER, c.balance);
        EXPECT_EQ(power->IsEnough(), c.enough);
        // The play button refuses a race without enough power; a spend that gets through anyway stops at 0.
        notifications = 0;
        power->Minus();
        EXPECT_EQ(Balance(), c.after);
        EXPECT_EQ(notifications, 1);
        Close();
    }
}

TEST_F(PowerTest, InfinitePowerSwitchMakesRacesFree) {
    debug.POWER_INFINITE = true;
    Open();
    CloseWith(30);
    Open();
    const DateTime mark = power->powerTimeMark();
    Clock::Advance(20);
    power->Minus();
    power->Minus(25);
    EXPECT_EQ(Balance(), 30);
    EXPECT_EQ(power->powerTimeMark(), mark);
    Clock::Advance(40);
    power->Check();
    EXPECT_EQ(Balance(), 31);  // regeneration goes on as usual
}

TEST_F(PowerTest, AddHonoursTheCapOnlyWhenAsked) {
    Open();
    CloseWith(50);
    Open();
    power->Add(true, 30);
    EXPECT_EQ(Balance(), 60);
    power->Add(true, 5);
    EXPECT_EQ(Balance(), 60);
    power->Add(false, 5);
    EXPECT_EQ(Balance(), 65);
    power->Add(false, 0);
    power->Add(false, -20);
    EXPECT_EQ(Balance(), 65);
}

TEST_F(PowerTest, ClockSetBackCreditsNothingTakesNothingAndRegenerationResumes) {
    Open();
    CloseWith(30);
    Open();
    Clock::Advance(30);
    power->Check();
    // The player moves the clock back a day.
    Clock::Advance(-86400);
    power->Check();
    EXPECT_EQ(Balance(), 30);
    EXPECT_EQ(power->powerTimeMark(), Clock::Now());
    EXPECT_EQ(StoredMark(), Clock::Now().ToString());
    EXPECT_DOUBLE_EQ(power->GetTimeSpanForNext(), 60);
    EXPECT_DOUBLE_EQ(power->GetTimeSpanForFull(), 30 * kMinute);
    // From the new now on, one unit per minute as before: not stalled for a day, not refilled at once.
    RunFrames(5 * 60 * 60);
    EXPECT_EQ(Balance(), 35);
}

TEST_F(PowerTest, ReopeningWithTheClockBeforeTheStoredMark) {
    Open();
    CloseWith(20);
    Clock::Advance(-3 * 3600);
    Open();
    EXPECT_EQ(Balance(), 20);
    EXPECT_EQ(power->powerTimeMark(), Clock::Now());
    EXPECT_GE(power->GetTimeSpanForNext(), 0);
    EXPECT_LE(power->GetTimeSpanForNext(), 60);
    Clock::Advance(10 * kMinute);
    power->Check();
    EXPECT_EQ(Balance(), 30);
}

TEST_F(PowerTest, TimeToFull) {
    Open();
    CloseWith(40);
    Open();
    EXPECT_DOUBLE_EQ(power->GetTimeSpanForFull(), 20 * kMinute);
    Clock::Advance(25);
    EXPECT_DOUBLE_EQ(power->GetTimeSpanForFull(), 20 * kMinute - 25);
    data->SetCurrency(CurrencyID::POWER, 60);
    EXPECT_DOUBLE_EQ(power->GetTimeSpanForFull(), 0);
    data->SetCurrency(CurrencyID::POWER, 75);
    EXPECT_DOUBLE_EQ(power->GetTimeSpanForFull(), -15 * kMinute);
}

TEST_F(PowerTest, ShowWritesBalanceOverCap) {
    Open();
    for (const auto& [balance, text] :
         std::vector<std::pair<int, std::string>>{{45, "45/60"}, {75, "75/60"}, {0, "0/60"}}) {
        data->SetCurrency(CurrencyID::POWER, balance);
        EXPECT_EQ(power->Show(), text);
    }
}

TEST_F(PowerTest, LeavesTheClockWhenItGoes) {
    Open();
    const std::size_t subscribed = timer->subscriberCount();
    power.reset();
    EXPECT_EQ(timer->subscriberCount(), subscribed - 1);
    RunFrames(120);  // no call into the freed service
}

// The save format holds any int as the balance; the energy rules meet the extremes without overflow.
TEST_F(PowerTest, AStoredBalanceAtTheEndsOfTheRangeIsCountedWithoutOverflow) {
    struct Case {
        int stored;
        int afterFiveMinutes;  // credited while closed, up to the cap of 60
        int afterRace;         // then Minus(10)
        int afterBigGift;      // then Add(false, INT_MAX)
    };
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    for (const Case& c : {Case{kMin, 5, 0, kMax}, Case{-1, 5, 0, kMax}, Case{kMax, kMax, kMax - 10, kMax},
                          Case{kMax - 3, kMax - 3, kMax - 13, kMax}, Case{58, 60, 50, kMax}}) {
        SCOPED_TRACE(c.stored);
        StoreCurrencyData stored;
        stored.Init();
        stored.SetCurrencyValue(CurrencyID::POWER, c.stored);
        ASSERT_TRUE(stored.Save());
        StoreTimeData time;
        time.Init();
        time.SetPowerUpdateTime(TimerDataType::Power, Clock::Now().ToString());
        ASSERT_TRUE(time.Save());
        Clock::Advance(5 * kMinute);

        Open();
        EXPECT_EQ(Balance(), c.afterFiveMinutes);
        EXPECT_GE(power->GetTimeSpanForFull(), -static_cast<double>(kMax) * kMinute);
        power->Minus();
        EXPECT_EQ(Balance(), c.afterRace);
        power->Add(false, kMax);
        EXPECT_EQ(Balance(), c.afterBigGift);
        EXPECT_EQ(power->Show(), std::to_string(c.afterBigGift) + "/60");
        power.reset();
        data.reset();
    }
}

}  // namespace
}  // namespace cargame
