#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Clock.h"

namespace cargame {

// Day arithmetic for the daily roll-over, and the text of on-screen countdowns. Spans are in seconds.
class TimeUtil {
public:
    // The parts of a span in whole units, each truncated; hours holds the whole days as well (a 26-hour wait
    // reads 26 h, not 2 h).
    struct SpanParts {
        std::int64_t hours = 0;
        int minutes = 0;  // 0..59
        int seconds = 0;  // 0..59
    };

    // The unit texts a countdown is written with (the string table's TIME_HOUR, TIME_MINUTE, TIME_SECOND).
    struct CountdownUnits {
        std::string hour;
        std::string minute;
        std::string second;
    };

    // Today's day number on the game's clock.
    static int GetTimeSpanDays();
    // Whole days from 1970-01-01 00:00 to `time`, both local wall-clock times; the same count the time record
    // keeps as its last day, so the roll-over compares like with like.
    static int DayNumber(engine::DateTime time);

    // A span that is negative (already elapsed) counts as zero.
    static SpanParts Split(double seconds);
    // "2h15m" while hours are left, "4m30s" while minutes are left, "45s" otherwise; numbers in decimal without
    // leading zeros, the units as given.
    static std::string FormatCountdown(double seconds, const CountdownUnits& units);
};

}  // namespace cargame
