/*
 * Checks DateTime, a count of milliseconds from the start of 1970 in local time, and Clock, the
 * static source of the current time. The DateTime tests convert between civil fields, text and
 * milliseconds, with emphasis on leap years, times before 1970 and carries between fields. The
 * Clock tests freeze, shift and release the clock, comparing the running one with the C library's
 * local time. The clock's state is shared by the whole process, so the fixture resets it after
 * each test.
 */
#include "engine/core/Clock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <string>

namespace engine {
namespace {

// Days of the week count from Sunday as 0, so Thursday, 1 January 1970, is 4.
struct CivilCase {
    int y, mo, d, h, mi, s;
    int dayOfWeek;
    const char* text;
};

TEST(DateTimeTest, CivilFieldsRoundTrip) {
    // Covers both sides of the epoch, the leap day of 2000, the first second that no longer fits
    // in a signed 32-bit count, and the day after February in 2100, which is not a leap year.
    const CivilCase cases[] = {
        {1970, 1, 1, 0, 0, 0, 4, "1970-01-01 00:00:00"},      {1969, 12, 31, 23, 59, 59, 3, "1969-12-31 23:59:59"},
        {2000, 2, 29, 12, 30, 45, 2, "2000-02-29 12:30:45"},  {2024, 3, 10, 0, 0, 1, 0, "2024-03-10 00:00:01"},
        {2024, 12, 31, 23, 59, 59, 2, "2024-12-31 23:59:59"}, {2038, 1, 19, 3, 14, 8, 2, "2038-01-19 03:14:08"},
        {2100, 3, 1, 6, 0, 0, 1, "2100-03-01 06:00:00"},
    };
    for (const CivilCase& c : cases) {
        SCOPED_TRACE(c.text);
        const DateTime t = DateTime::FromCivil(c.y, c.mo, c.d, c.h, c.mi, c.s);
        EXPECT_EQ(t.year(), c.y);
        EXPECT_EQ(t.month(), c.mo);
        EXPECT_EQ(t.day(), c.d);
        EXPECT_EQ(t.hour(), c.h);
        EXPECT_EQ(t.minute(), c.mi);
        EXPECT_EQ(t.second(), c.s);
        EXPECT_EQ(t.dayOfWeek(), c.dayOfWeek);
        EXPECT_EQ(t.ToString(), c.text);
        EXPECT_EQ(DateTime::Parse(c.text), t);
    }
}

TEST(DateTimeTest, MillisecondsCountFromLocalEpoch) {
    EXPECT_EQ(DateTime::FromCivil(1970, 1, 1).ms, 0);
    EXPECT_EQ(DateTime::FromCivil(1970, 1, 2, 0, 0, 1).ms, 86'401'000);
    // Times before the epoch are negative, so splitting them into fields has to round down, not
    // towards zero.
    EXPECT_EQ(DateTime::FromCivil(1969, 12, 31, 23, 59, 59).ms, -1000);
}

TEST(DateTimeTest, FromCivilCarriesOverflowingFields) {
    // Fields outside their range carry into the next larger one: month 13 is January of the next
    // year, day 0 is the last day of the month before, and second -1 reaches back into the
    // previous year.
    EXPECT_EQ(DateTime::FromCivil(2023, 13, 1), DateTime::FromCivil(2024, 1, 1));
    EXPECT_EQ(DateTime::FromCivil(2024, 3, 0), DateTime::FromCivil(2024, 2, 29));
    EXPECT_EQ(DateTime::FromCivil(2024, 1, 31, 24, 0, 0), DateTime::FromCivil(2024, 2, 1));
    EXPECT_EQ(DateTime::FromCivil(2024, 1, 1, 0, 0, -1), DateTime::FromCivil(2023, 12, 31, 23, 59, 59));
}

TEST(DateTimeTest, ParseRejectsMalformedOrOutOfRangeText) {
    // Parse is strict where FromCivil carries, so hour 24 or 29 February 2023 is rejected. Several
    // entries have the right length of 19 characters, so a length check alone is not enough. The
    // ones with a sign or the letter "a" need a check that each position holds a digit.
    const char* bad[] = {
        "",
        "garbage",
        "2024-01-01",
        "2024-01-01 00:00",
        "2024-01-01 00:00:00 ",
        " 2024-01-01 00:00:00",
        "2024-01-01T00:00:00",
        "2024/01/01 00:00:00",
        "2024-1-01 00:00:00x",
        "+024-01-01 00:00:00",
        "2024-0a-01 00:00:00",
        "2024-00-10 00:00:00",
        "2024-13-01 00:00:00",
        "2024-01-00 00:00:00",
        "2024-01-32 00:00:00",
        "2023-02-29 00:00:00",
        "2100-02-29 00:00:00",
        "2024-04-31 00:00:00",
        "2024-01-01 24:00:00",
        "2024-01-01 12:60:00",
        "2024-01-01 12:00:60",
        "2024-01-01 -1:00:00",
    };
    for (const char* text : bad) {
        EXPECT_FALSE(DateTime::Parse(text).has_value()) << '"' << text << '"';
    }
}

TEST(DateTimeTest, DateIsMidnightOfTheSameDay) {
    // The third case is the last millisecond of 6 May. The fourth has a negative count, where
    // rounding towards zero would give 1 January 1970 instead.
    const struct {
        DateTime time;
        DateTime midnight;
    } cases[] = {
        {DateTime::FromCivil(2024, 5, 6, 0, 0, 0), DateTime::FromCivil(2024, 5, 6)},
        {DateTime::FromCivil(2024, 5, 6, 23, 59, 59).AddSeconds(0.999), DateTime::FromCivil(2024, 5, 6)},
        {DateTime::FromCivil(2024, 5, 7).AddSeconds(-0.001), DateTime::FromCivil(2024, 5, 6)},
        {DateTime::FromCivil(1969, 12, 31, 12), DateTime::FromCivil(1969, 12, 31)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.time.ToString());
        EXPECT_EQ(c.time.Date(), c.midnight);
    }
}

TEST(DateTimeTest, AddSecondsCrossesDayMonthAndYear) {
    const DateTime newYearsEve = DateTime::FromCivil(2023, 12, 31, 23, 59, 30);
    const DateTime later = newYearsEve.AddSeconds(45.5);
    // The time is really 15.5 seconds past midnight; the text leaves out the fraction, while
    // SecondsSince keeps it.
    EXPECT_EQ(later.ToString(), "2024-01-01 00:00:15");
    EXPECT_DOUBLE_EQ(later.SecondsSince(newYearsEve), 45.5);
    EXPECT_DOUBLE_EQ(newYearsEve.SecondsSince(later), -45.5);
    EXPECT_LT(newYearsEve, later);
    EXPECT_NE(later.Date(), newYearsEve.Date());
    EXPECT_EQ(later.AddSeconds(-45.5), newYearsEve);
}

class ClockTest : public ::testing::Test {
protected:
    // Drops a frozen time or an offset left by the test, so the next one starts on the system
    // clock.
    void TearDown() override { Clock::UseSystem(); }
};

TEST_F(ClockTest, SetFreezesNowAndAdvanceMovesIt) {
    const DateTime start = DateTime::FromCivil(2024, 2, 28, 23, 0, 0);
    Clock::Set(start);
    EXPECT_TRUE(Clock::IsSet());
    EXPECT_EQ(Clock::Now(), start);
    // Asked twice, since a frozen clock must give the same answer again.
    EXPECT_EQ(Clock::Now(), start);

    // 2024 is a leap year, so one hour after 23:00 on 28 February comes the 29th. The quarter
    // second is kept, and moving back by it below lands exactly on midnight.
    Clock::Advance(3600.25);
    EXPECT_EQ(Clock::Now().ToString(), "2024-02-29 00:00:00");
    EXPECT_DOUBLE_EQ(Clock::Now().SecondsSince(start), 3600.25);

    Clock::Advance(-0.25);
    EXPECT_EQ(Clock::Now(), DateTime::FromCivil(2024, 2, 29));
}

// Works out the local time without using Clock, as an independent reference. The C library counts
// years from 1900 and months from 0, hence the two corrections.
DateTime LocalNowFromLibc() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return DateTime::FromCivil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                               local.tm_sec);
}

TEST_F(ClockTest, UseSystemReturnsToLocalTime) {
    Clock::Set(DateTime::FromCivil(2001, 1, 1));
    Clock::UseSystem();
    EXPECT_FALSE(Clock::IsSet());
    // The two readings are taken at different moments and the reference has whole seconds, so a
    // few seconds of difference are allowed.
    EXPECT_LT(std::abs(Clock::Now().SecondsSince(LocalNowFromLibc())), 5.0);
}

TEST_F(ClockTest, AdvanceOnSystemClockAddsOffset) {
    // Shifts the clock by two days without freezing it, so IsSet stays false. UseSystem below
    // removes the offset as well.
    Clock::Advance(2 * 86400);
    EXPECT_FALSE(Clock::IsSet());
    EXPECT_NEAR(Clock::Now().SecondsSince(LocalNowFromLibc()), 2 * 86400, 5.0);
    Clock::UseSystem();
    EXPECT_LT(std::abs(Clock::Now().SecondsSince(LocalNowFromLibc())), 5.0);
}

}  // namespace
}  // namespace engine
