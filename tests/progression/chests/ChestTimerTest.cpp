/*
 * Checks the waiting time of chests: when one is ready, how long is left, what opening it early
 * costs and how the countdown reads. A timer is made from a start mark and a wait in minutes, and
 * the current time is passed into its queries, so no clock needs to be set up. The static helpers
 * form a chain: the remaining span goes to MinutesOf, whose whole minutes go to QuickOpenPrice,
 * while FormatRemaining works on the span itself.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "progression/chests/ChestTimer.h"

namespace cargame {
namespace {

using std::chrono::hours;
using std::chrono::milliseconds;
using std::chrono::minutes;
using std::chrono::seconds;

const engine::DateTime kMark = engine::DateTime::FromCivil(2024, 3, 15, 10, 0, 0);

// Half a minute before the end the remaining minutes are already 0 while the chest still waits, so
// readiness has to come from IsTimeout and not from the minutes. Past the end the span turns
// negative: 300 minutes after the mark, a wait of 240 leaves -60.
TEST(ChestTimerTest, FreeChestOfFourHoursIsReadyExactlyAtItsWait) {
    const ChestTimer timer(kMark, 240);
    const engine::DateTime almost = kMark.AddSeconds(239 * 60 + 30);
    EXPECT_FALSE(timer.IsTimeout(almost));
    EXPECT_EQ(timer.GetTimeSpan(almost), seconds(30));
    EXPECT_EQ(timer.GetRemainingMinutes(almost), 0);
    EXPECT_EQ(ChestTimer::FormatRemaining(timer.GetTimeSpan(almost), "h", "m", "s"), "30s");

    const engine::DateTime due = kMark.AddSeconds(240 * 60);
    EXPECT_TRUE(timer.IsTimeout(due));
    EXPECT_EQ(timer.GetTimeSpan(due), milliseconds(0));

    const engine::DateTime later = kMark.AddSeconds(300 * 60);
    EXPECT_TRUE(timer.IsTimeout(later));
    EXPECT_EQ(timer.GetTimeSpan(later), -hours(1));
    EXPECT_EQ(timer.GetRemainingMinutes(later), -60);
}

// The comparison must work in milliseconds; cut to whole seconds or minutes it could not be relied
// on to tell 59.999 from 60.
TEST(ChestTimerTest, OneMillisecondBeforeTheEndIsStillWaiting) {
    const ChestTimer timer(kMark, 1);
    EXPECT_FALSE(timer.IsTimeout(kMark.AddSeconds(59.999)));
    EXPECT_TRUE(timer.IsTimeout(kMark.AddSeconds(60)));
}

TEST(ChestTimerTest, ZeroWaitIsReadyAtTheMark) {
    const ChestTimer timer(kMark, 0);
    EXPECT_TRUE(timer.IsTimeout(kMark));
}

// Truncation works the same on both sides of zero: 59 seconds over is still 0 minutes, and 61
// seconds over is -1, not -2.
TEST(ChestTimerTest, RemainingMinutesTruncateTowardZero) {
    struct Case {
        milliseconds span;
        int minutes;
    };
    const std::vector<Case> cases = {
        {milliseconds(0), 0}, {seconds(59), 0},   {seconds(60), 1},  {minutes(59) + seconds(50), 59},
        {-seconds(59), 0},    {-seconds(61), -1}, {hours(24), 1440}, {hours(24) + seconds(1), 1440},
    };
    for (const Case& c : cases) EXPECT_EQ(ChestTimer::MinutesOf(c.span), c.minutes) << c.span.count() << " ms";
}

// Two roundings follow each other: 59 minutes 50 seconds becomes 59 minutes, and 59 / 5 gives 11
// gems. Negative minutes must be held at zero, or 12 minutes past the end would give -2.
TEST(ChestTimerTest, QuickOpenPriceIsOneGemPerWholeFiveMinutesLeft) {
    struct Case {
        milliseconds left;
        int gems;
    };
    const std::vector<Case> cases = {
        {minutes(4) + seconds(59), 0},  // less than five minutes is free
        {minutes(5), 1},
        {minutes(9) + seconds(59), 1},
        {minutes(10), 2},
        {minutes(59) + seconds(50), 11},
        {minutes(60), 12},
        {hours(3), 36},    // a silver chest just set opening
        {hours(24), 288},  // a rainbow chest just set opening
        {milliseconds(0), 0},
        {-minutes(12), 0},  // long ready: no gems are paid back
        {-hours(30), 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ChestTimer::QuickOpenPrice(ChestTimer::MinutesOf(c.left)), c.gems) << c.left.count() << " ms";
    }
}

// Smaller units are dropped, not rounded: 2h 5m 40s reads "2h5m", and 59m 59.999s does not jump to
// an hour. The second unit is shown even when it is zero.
TEST(ChestTimerTest, CountdownTextShowsTheTwoLargestUnits) {
    struct Case {
        milliseconds span;
        std::string text;
    };
    const std::vector<Case> cases = {
        {milliseconds(0), "0s"},
        {milliseconds(999), "0s"},
        {seconds(30), "30s"},
        {seconds(59), "59s"},
        {seconds(60), "1m0s"},
        {minutes(4) + seconds(59), "4m59s"},
        {minutes(59) + seconds(59) + milliseconds(999), "59m59s"},
        {hours(1), "1h0m"},
        {hours(2) + minutes(5) + seconds(40), "2h5m"},
        {hours(23) + minutes(59) + seconds(59), "23h59m"},
        // A full day reads as 24 hours, not as zero seconds.
        {hours(24), "24h0m"},
        {hours(25) + minutes(30), "25h30m"},
        // Ready chests never show a negative countdown.
        {-seconds(30), "0s"},
        {-hours(2), "0s"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ChestTimer::FormatRemaining(c.span, "h", "m", "s"), c.text) << c.span.count() << " ms";
    }
}

// Unit texts are inserted as given, so any spacing has to be part of them: " min " supplies the
// blanks on both sides.
TEST(ChestTimerTest, CountdownTextUsesTheGivenUnits) {
    EXPECT_EQ(ChestTimer::FormatRemaining(hours(3) + minutes(7), "小时", "分", "秒"), "3小时7分");
    EXPECT_EQ(ChestTimer::FormatRemaining(minutes(2) + seconds(3), " h ", " min ", " s"), "2 min 3 s");
}

}  // namespace
}  // namespace cargame
