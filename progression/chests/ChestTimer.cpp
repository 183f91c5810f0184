/*
 * Turns a stored mark and a wait into a countdown, a ready test, a gem price and a display text.
 * GetTimeSpan does the time arithmetic that IsTimeout and GetRemainingMinutes build on, and
 * QuickOpenPrice takes whole minutes such as the latter returns. No clock is read here: the moment
 * always comes from the caller.
 */
#include "progression/chests/ChestTimer.h"

#include <algorithm>
#include <cstdint>

namespace cargame {

ChestTimer::ChestTimer(engine::DateTime mark, int waitMinutes) : mark_(mark), waitMinutes_(waitMinutes) {}

ChestTimer::Span ChestTimer::GetTimeSpan(engine::DateTime now) const {
    // Widened before multiplying, because a 32-bit product would overflow from 35,792 minutes on,
    // about 25 days.
    const int64_t readyAt = mark_.ms + static_cast<int64_t>(waitMinutes_) * 60'000;
    return Span(readyAt - now.ms);
}

bool ChestTimer::IsTimeout(engine::DateTime now) const {
    return GetTimeSpan(now).count() <= 0;
}

int ChestTimer::GetRemainingMinutes(engine::DateTime now) const {
    return MinutesOf(GetTimeSpan(now));
}

int ChestTimer::MinutesOf(Span span) {
    // duration_cast truncates toward zero, as the countdown and the price expect.
    return static_cast<int>(std::chrono::duration_cast<std::chrono::minutes>(span).count());
}

int ChestTimer::QuickOpenPrice(int remainingMinutes) {
    // The clamp matters once the wait is over: -7 minutes gives -1 by division and 0 here.
    return std::max(0, remainingMinutes / MINUTES_PER_GEM);
}

std::string ChestTimer::FormatRemaining(Span span, std::string_view hourUnit, std::string_view minuteUnit,
                                        std::string_view secondUnit) {
    const int64_t totalSeconds = std::max<int64_t>(0, span.count() / 1000);
    const int64_t hours = totalSeconds / 3600;
    // For 3,725 seconds this is 62 % 60 = 2, beside 1 hour and 5 seconds.
    const int64_t minutes = totalSeconds / 60 % 60;
    const int64_t seconds = totalSeconds % 60;

    std::string text;
    const auto put = [&text](int64_t number, std::string_view unit) {
        text += std::to_string(number);
        text += unit;
    };
    if (hours > 0) {
        put(hours, hourUnit);
        put(minutes, minuteUnit);
    } else if (minutes > 0) {
        put(minutes, minuteUnit);
        put(seconds, secondUnit);
    } else {
        put(seconds, secondUnit);
    }
    return text;
}

}  // namespace cargame
