/*
 * Converts civil date fields to one signed millisecond count and back, and supplies the current
 * time. FromCivil builds the count, with Parse checking its text before calling it, while the
 * getters split it into a day number and a time within that day. Now, Set, Advance, UseSystem and
 * IsSet share one state behind a mutex, where a frozen value takes precedence over the system time
 * plus offset.
 */
#include "engine/core/Clock.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <mutex>

namespace engine {
namespace {

using namespace std::chrono;

constexpr int64_t kMsPerDay = 86'400'000;

// Floor division keeps times before 1970 on the right day.
int64_t DayNumber(int64_t ms) {
    int64_t q = ms / kMsPerDay;
    // C++ division truncates toward zero, so a negative remainder means one more day back: -1 ms
    // gives quotient 0, corrected to day -1, and MsOfDay then returns 86,399,999, which reads as
    // 23:59:59.
    if (ms % kMsPerDay < 0) --q;
    return q;
}

int64_t MsOfDay(int64_t ms) {
    return ms - DayNumber(ms) * kMsPerDay;
}

year_month_day Civil(int64_t ms) {
    return year_month_day{sys_days{days{DayNumber(ms)}}};
}

// Rounds to the nearest millisecond, halves away from zero, so -0.0006 s becomes -1 ms where a
// plain cast would give 0.
int64_t ToMillis(double seconds) {
    return static_cast<int64_t>(std::llround(seconds * 1000.0));
}

struct ClockState {
    std::mutex mutex;
    std::optional<DateTime> frozen;
    int64_t offsetMs = 0;
};

ClockState& State() {
    static ClockState state;
    return state;
}

// Local fields go back through FromCivil, so the count follows the local calendar and jumps
// whenever the local clock does, as at a daylight saving change.
DateTime SystemLocalNow() {
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    const auto sinceEpoch = duration_cast<milliseconds>(now.time_since_epoch()).count();
    int64_t fraction = sinceEpoch % 1000;
    if (fraction < 0) fraction += 1000;
    DateTime result = DateTime::FromCivil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                                          local.tm_min, local.tm_sec);
    // std::tm stops at whole seconds, so the milliseconds are added separately.
    result.ms += fraction;
    return result;
}

// Reads exactly `count` decimal digits; false on anything else.
bool ReadDigits(std::string_view text, size_t at, size_t count, int& value) {
    value = 0;
    for (size_t i = at; i < at + count; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    return true;
}

}  // namespace

DateTime DateTime::FromCivil(int y, int mo, int d, int h, int mi, int s) {
    // Month overflow is folded into the year first; chrono then handles day overflow within that month.
    namespace chr = std::chrono;
    const chr::year_month ym = chr::year{y} / chr::January + chr::months{mo - 1};
    // Counting from the first of the month lets any day number carry: year 2024, month 14, day 0
    // becomes February 2025, then one day before its first, 31 January 2025.
    const chr::sys_days date = chr::sys_days{ym / 1} + chr::days{d - 1};
    const int64_t dayMs = static_cast<int64_t>(date.time_since_epoch().count()) * kMsPerDay;
    // Widening before the multiplication keeps large hour and minute values from overflowing int;
    // hour 25 simply lands at 01:00 on the next day.
    return DateTime{dayMs + (static_cast<int64_t>(h) * 3600 + static_cast<int64_t>(mi) * 60 + s) * 1000};
}

int DateTime::year() const {
    return static_cast<int>(Civil(ms).year());
}
int DateTime::month() const {
    return static_cast<int>(static_cast<unsigned>(Civil(ms).month()));
}
int DateTime::day() const {
    return static_cast<int>(static_cast<unsigned>(Civil(ms).day()));
}
int DateTime::hour() const {
    return static_cast<int>(MsOfDay(ms) / 3'600'000);
}
int DateTime::minute() const {
    return static_cast<int>(MsOfDay(ms) / 60'000 % 60);
}
int DateTime::second() const {
    return static_cast<int>(MsOfDay(ms) / 1000 % 60);
}

int DateTime::dayOfWeek() const {
    namespace chr = std::chrono;
    // Day 0 was a Thursday, so it yields 4.
    return static_cast<int>(chr::weekday{chr::sys_days{chr::days{DayNumber(ms)}}}.c_encoding());
}

std::string DateTime::ToString() const {
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d", year(), month(), day(), hour(), minute(),
                  second());
    return buffer;
}

std::optional<DateTime> DateTime::Parse(std::string_view text) {
    // "YYYY-MM-DD HH:MM:SS"
    if (text.size() != 19) return std::nullopt;
    // The length check above has to come first, since these fixed positions are read without
    // bounds checks.
    if (text[4] != '-' || text[7] != '-' || text[10] != ' ' || text[13] != ':' || text[16] != ':') return std::nullopt;
    int y, mo, d, h, mi, s;
    if (!ReadDigits(text, 0, 4, y) || !ReadDigits(text, 5, 2, mo) || !ReadDigits(text, 8, 2, d) ||
        !ReadDigits(text, 11, 2, h) || !ReadDigits(text, 14, 2, mi) || !ReadDigits(text, 17, 2, s)) {
        return std::nullopt;
    }
    namespace chr = std::chrono;
    const chr::year_month_day date{chr::year{y}, chr::month{static_cast<unsigned>(mo)},
                                   chr::day{static_cast<unsigned>(d)}};
    // FromCivil would carry a bad date instead of refusing it, turning 2023-02-29 into 1 March, so
    // impossible dates must be stopped here.
    if (!date.ok() || h > 23 || mi > 59 || s > 59) return std::nullopt;
    return FromCivil(y, mo, d, h, mi, s);
}

DateTime DateTime::AddSeconds(double seconds) const {
    return DateTime{ms + ToMillis(seconds)};
}

DateTime DateTime::Date() const {
    return DateTime{DayNumber(ms) * kMsPerDay};
}

double DateTime::SecondsSince(DateTime earlier) const {
    return static_cast<double>(ms - earlier.ms) / 1000.0;
}

DateTime Clock::Now() {
    ClockState& state = State();
    std::lock_guard lock(state.mutex);
    // The offset is not added to a frozen value.
    if (state.frozen) return *state.frozen;
    DateTime now = SystemLocalNow();
    now.ms += state.offsetMs;
    return now;
}

void Clock::Set(DateTime now) {
    std::lock_guard lock(State().mutex);
    State().frozen = now;
}

void Clock::Advance(double seconds) {
    ClockState& state = State();
    std::lock_guard lock(state.mutex);
    if (state.frozen) {
        state.frozen->ms += ToMillis(seconds);
    } else {
        // Offsets accumulate: two calls with 3600 put Now two hours ahead of the system.
        state.offsetMs += ToMillis(seconds);
    }
}

void Clock::UseSystem() {
    std::lock_guard lock(State().mutex);
    // Both fields are cleared, so an offset gathered before Set does not return when the clock is
    // unfrozen.
    State().frozen.reset();
    State().offsetMs = 0;
}

bool Clock::IsSet() {
    std::lock_guard lock(State().mutex);
    return State().frozen.has_value();
}

}  // namespace engine
