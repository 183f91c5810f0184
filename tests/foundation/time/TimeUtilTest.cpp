/*
 * Checks calendar and countdown arithmetic with fixed inputs, then the same day numbers at work in
 * the saved time record. Tables of cases cover the pure functions, while the clock-based tests set
 * engine::Clock to a chosen moment, so their results do not depend on when they run. The clock is
 * shared state, and the clock test outside the fixture hands it back to the system at its end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "foundation/save/StoreTimeData.h"
#include "foundation/time/TimeTestSupport.h"
#include "foundation/time/TimeUtil.h"

namespace cargame {
namespace {

using engine::DateTime;

TEST(TimeUtilTest, DayNumberCountsLocalMidnightsSince1970) {
    struct Case {
        DateTime time;
        int day;
    };
    // 2024-01-01 is day 19723 (54 years of 365 days plus 13 leap days), so 29 February is 19723 +
    // 31 + 28 = 19782. The last second of a day keeps its number and midnight starts the next.
    const std::vector<Case> cases = {
        {DateTime::FromCivil(1970, 1, 1, 0, 0, 0), 0},      {DateTime::FromCivil(1970, 1, 1, 23, 59, 59), 0},
        {DateTime::FromCivil(1970, 1, 2, 0, 0, 0), 1},      {DateTime::FromCivil(2024, 2, 29, 12, 0, 0), 19782},
        {DateTime::FromCivil(2024, 3, 1, 0, 0, 0), 19783},  {DateTime::FromCivil(2024, 3, 15, 23, 59, 59), 19797},
        {DateTime::FromCivil(2024, 3, 16, 0, 0, 0), 19798},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time.ToString());
        EXPECT_EQ(TimeUtil::DayNumber(c.time), c.day);
    }
}

TEST(TimeUtilTest, TodayFollowsTheGameClockAndTurnsAtMidnight) {
    engine::Clock::Set(DateTime::FromCivil(2024, 3, 15, 23, 59, 59));
    EXPECT_EQ(TimeUtil::GetTimeSpanDays(), 19797);
    // 23:59:59.999 still belongs to day 19797; a clock rounded to the nearest second would turn
    // too early here.
    engine::Clock::Advance(0.999);
    EXPECT_EQ(TimeUtil::GetTimeSpanDays(), 19797);
    engine::Clock::Advance(0.001);
    EXPECT_EQ(TimeUtil::GetTimeSpanDays(), 19798);
    engine::Clock::UseSystem();
}

TEST(TimeUtilTest, CountdownText) {
    struct Case {
        double seconds;
        std::string text;
    };
    const TimeUtil::CountdownUnits units{"h", "m", "s"};
    // clang-format off
    const std::vector<Case> cases = {
        {-30, "0s"},                  // already over
        {0, "0s"}, {0.999, "0s"},     // parts are truncated, never rounded up
        {1, "1s"}, {30, "30s"}, {59.9, "59s"},
        {60, "1m0s"}, {61, "1m1s"}, {270, "4m30s"}, {3599, "59m59s"},
        {3600, "1h0m"}, {3661, "1h1m"},  // seconds drop once hours show
        {8100, "2h15m"}, {86399, "23h59m"},
        {86400, "24h0m"}, {93784, "26h3m"},  // a wait of a full day and more keeps its hours
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(TimeUtil::FormatCountdown(c.seconds, units), c.text);
    }
    EXPECT_EQ(TimeUtil::FormatCountdown(8100, {"小时", "分", "秒"}), "2小时15分");
    EXPECT_EQ(TimeUtil::FormatCountdown(45, {"小时", "分", "秒"}), "45秒");
}

TEST(TimeUtilTest, SplitTakesWholeUnits) {
    // The span is 183845.75 s. There is no day part, so two days and three hours come out as 51
    // hours, and the 0.75 s is dropped.
    const TimeUtil::SpanParts parts = TimeUtil::Split(2 * 86400 + 3 * 3600 + 4 * 60 + 5.75);
    EXPECT_EQ(parts.hours, 51);
    EXPECT_EQ(parts.minutes, 4);
    EXPECT_EQ(parts.seconds, 5);
    const TimeUtil::SpanParts none = TimeUtil::Split(-1e300);
    EXPECT_EQ(none.hours, 0);
    EXPECT_EQ(none.minutes, 0);
    EXPECT_EQ(none.seconds, 0);
    // Converting so large a quotient to an integer unchecked is undefined in C++, so Split has to
    // limit it first.
    EXPECT_GT(TimeUtil::Split(1e300).hours, 0);
}

// The roll-over is detected once on the first start of a day, whatever the hour, and again only after the
// next local midnight.
class DayRollOverTest : public testing::TimeFixture {};

TEST_F(DayRollOverTest, DetectedOncePerDay) {
    engine::Clock::Set(DateTime::FromCivil(2024, 3, 15, 0, 0, 1));
    {
        GameData data(DataSettings());  // first start: the day is stored
        EXPECT_FALSE(data.IsNewDay());
        EXPECT_TRUE(data.AutoSave());
    }
    for (const DateTime later :
         {DateTime::FromCivil(2024, 3, 15, 12, 0, 0), DateTime::FromCivil(2024, 3, 15, 23, 59, 59)}) {
        engine::Clock::Set(later);
        // A new record sees what AutoSave wrote, as a restart would, not values still held in
        // memory.
        StoreTimeData record;
        record.Init();
        record.Load();
        EXPECT_FALSE(record.IsNewDay()) << later.ToString();
    }
    engine::Clock::Set(DateTime::FromCivil(2024, 3, 16, 0, 0, 0));
    StoreTimeData record;
    record.Init();
    record.Load();
    EXPECT_TRUE(record.IsNewDay());
    // Loading leaves the stored day at 19797 while today is 19798; UpdateLastDay then brings the
    // two level.
    EXPECT_EQ(record.GetLastDay() + 1, TimeUtil::GetTimeSpanDays());
    record.UpdateLastDay();
    EXPECT_FALSE(record.IsNewDay());
}

}  // namespace
}  // namespace cargame
