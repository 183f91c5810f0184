#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// A local civil date-time with millisecond resolution, kept as a naive timestamp: milliseconds since
// 1970-01-01 00:00:00 on the local calendar, with no time zone attached. Timer rules (energy refills, chest
// unlocks, day roll-over) compare these values, so a saved "when" always means the same wall-clock reading.
struct DateTime {
    int64_t ms = 0;

    // Fields outside their usual range carry over (month 13 is January of the next year, day 0 is the last
    // day of the previous month), which makes calendar arithmetic easy. Use Parse to validate input.
    static DateTime FromCivil(int y, int mo, int d, int h = 0, int mi = 0, int s = 0);

    int year() const;
    int month() const;      // 1..12
    int day() const;        // 1..31
    int hour() const;       // 0..23
    int minute() const;     // 0..59
    int second() const;     // 0..59
    int dayOfWeek() const;  // 0 = Sunday .. 6 = Saturday

    // "YYYY-MM-DD HH:MM:SS"; milliseconds are not written.
    std::string ToString() const;
    // Accepts exactly the ToString form with every field in range (real calendar dates only).
    static std::optional<DateTime> Parse(std::string_view text);

    DateTime AddSeconds(double seconds) const;
    DateTime Date() const;  // midnight at the start of the same day
    double SecondsSince(DateTime earlier) const;

    friend auto operator<=>(const DateTime&, const DateTime&) = default;
};

// The game's single source of "now". Every timer rule reads this rather than the system clock so tests can
// freeze and advance time.
class Clock {
public:
    // The system's local time, or the frozen value after Set.
    static DateTime Now();
    // Freezes "now" at the given value.
    static void Set(DateTime now);
    // Moves a frozen clock forward (or back, for negative values); on the system clock it adds a lasting
    // offset, so a tester can skip ahead while time keeps running.
    static void Advance(double seconds);
    // Back to the real clock, dropping any frozen value and offset.
    static void UseSystem();
    static bool IsSet();
};

}  // namespace engine
