#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include "engine/core/Clock.h"

namespace cargame {

// The wait of one chest: `waitMinutes` counted from a mark kept in the chest record. Every answer compares
// with the moment it is given, so callers pass engine::Clock::Now() and tests pass any moment they like.
class ChestTimer {
public:
    using Span = std::chrono::milliseconds;

    // Minutes of remaining wait per gem of the quick-open price (59 min 50 s left cost 11 gems).
    static constexpr int MINUTES_PER_GEM = 5;

    ChestTimer(engine::DateTime mark, int waitMinutes);

    // (mark + wait) - now: positive while the chest must wait, zero or negative once it can be opened.
    Span GetTimeSpan(engine::DateTime now) const;
    // The whole wait has passed (the span is zero or negative).
    bool IsTimeout(engine::DateTime now) const;
    // The span's total minutes, truncated toward zero (negative once the chest is ready).
    int GetRemainingMinutes(engine::DateTime now) const;

    // Total minutes of a span, truncated toward zero.
    static int MinutesOf(Span span);
    // Gems to open a chest at once with `remainingMinutes` left: one per whole five minutes, never below zero
    // (a chest that is already ready costs nothing rather than paying gems back).
    static int QuickOpenPrice(int remainingMinutes);
    // The countdown text: "<H><hour><M><minute>" from one hour on, "<M><minute><S><second>" from one minute
    // on, else "<S><second>". Numbers in decimal without leading zeros. Whole days count as 24 hours each, so
    // a chest 24 hours away does not read as ready; a span at or below zero reads as zero seconds.
    static std::string FormatRemaining(Span span, std::string_view hourUnit, std::string_view minuteUnit,
                                       std::string_view secondUnit);

    engine::DateTime mark() const { return mark_; }
    int waitMinutes() const { return waitMinutes_; }

private:
    engine::DateTime mark_;
    int waitMinutes_;
};

}  // namespace cargame
