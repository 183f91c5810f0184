/*
 * Splits a span of seconds into whole hours, minutes and seconds and writes the two largest useful
 * parts as countdown text; day numbers come from StoreTimeData.
 */
#include "foundation/time/TimeUtil.h"

#include <algorithm>
#include <cmath>

#include "foundation/save/StoreTimeData.h"

namespace cargame {

int TimeUtil::GetTimeSpanDays() {
    return DayNumber(engine::Clock::Now());
}

int TimeUtil::DayNumber(engine::DateTime time) {
    return StoreTimeData::DayNumber(time);
}

TimeUtil::SpanParts TimeUtil::Split(double seconds) {
    SpanParts parts;
    // NaN and negative spans read as nothing left.
    if (!(seconds > 0)) return parts;
    // Far beyond any real wait, and still inside the integer range.
    constexpr double longest = 1e15;
    // Fractions are dropped before the split, so 8100.9 becomes 8100 and yields 2 hours, 15
    // minutes, 0 seconds.
    const auto whole = static_cast<std::int64_t>(std::floor(std::min(seconds, longest)));
    parts.hours = whole / 3600;
    parts.minutes = static_cast<int>(whole / 60 % 60);
    parts.seconds = static_cast<int>(whole % 60);
    return parts;
}

std::string TimeUtil::FormatCountdown(double seconds, const CountdownUnits& units) {
    const SpanParts p = Split(seconds);
    // Seconds are left out once hours show, and a zero minute part is still written: 3600 gives 1
    // hour and 0 minutes.
    if (p.hours > 0) return std::to_string(p.hours) + units.hour + std::to_string(p.minutes) + units.minute;
    if (p.minutes > 0) return std::to_string(p.minutes) + units.minute + std::to_string(p.seconds) + units.second;
    return std::to_string(p.seconds) + units.second;
}

}  // namespace cargame
