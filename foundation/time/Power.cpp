#include "foundation/time/Power.h"

#include <algorithm>
#include <limits>

#include "engine/core/Log.h"
#include "foundation/state/GameData.h"

namespace cargame {

namespace {

constexpr std::int64_t kMsPerUnit = Power::UPDATE_MINUTES * 60'000LL;

// Marks are kept to the whole second, as the time record stores them, so a restart reads back exactly the
// mark the running game counted from.
engine::DateTime WholeSecond(engine::DateTime t) {
    // The remainder of a negative value is negative, so the extra step rounds down instead of
    // towards zero: -1500 becomes -1000 here, then -2000.
    std::int64_t ms = t.ms - t.ms % 1000;
    if (t.ms % 1000 < 0) ms -= 1000;
    return engine::DateTime{ms};
}

int ClampToInt(std::int64_t value) {
    return static_cast<int>(std::clamp<std::int64_t>(value, 0, std::numeric_limits<int>::max()));
}

}  // namespace

Power::Power(GameData& data, TimerManager& timer, const DBGameConst& consts, DebugSwitches debug)
    : data_(data), timer_(&timer), debug_(debug), powerMax_(consts.POWER_MAX) {
    // The mark must be loaded before Check runs, since Check measures elapsed time from it.
    powerTimeMark_ = WholeSecond(TimerManager::GetTime(data_, TimerManager::DataType::Power));
    subscription_ = timer.AddOnUpdate([this] { Check(); });
    Check();
}

Power::~Power() {
    // The subscribed callback captures this, so it has to be withdrawn before the object goes; a
    // timer that is already gone needs nothing.
    if (TimerManager* timer = timer_.get()) timer->RemoveOnUpdate(subscription_);
}

void Power::Check() {
    const engine::DateTime now = engine::Clock::Now();
    if (now < powerTimeMark_) {
        engine::Log::Info("Power: the clock reads earlier than the energy mark " + powerTimeMark_.ToString() +
                          "; regeneration restarts from now");
        MoveMark(WholeSecond(now));
        return;
    }
    const std::int64_t units = ElapsedMs(now) / kMsPerUnit;
    if (units < 1) return;
    const int balance = Balance();
    if (balance >= powerMax_) {
        // Nothing accumulates while full.
        MoveMark(WholeSecond(now));
        return;
    }
    const std::int64_t credit = std::min<std::int64_t>(units, std::int64_t{powerMax_} - balance);
    Store(ClampToInt(balance + credit));
    if (balance + credit >= powerMax_) {
        MoveMark(WholeSecond(now));
    } else {
        MoveMark(engine::DateTime{powerTimeMark_.ms + credit * kMsPerUnit});
    }
    data_.NotifyCurrencyChanged();
}

void Power::Add(bool limitMax, int count) {
    if (count <= 0) return;
    // Minutes already earned are settled first, against the cap as it stood while they ran.
    Check();
    const int balance = Balance();
    std::int64_t next = static_cast<std::int64_t>(balance) + count;
    // A balance already above the cap is kept, not cut down: with a cap of 60, adding 10 to 55
    // gives 60, while 70 stays 70.
    if (limitMax) next = balance >= powerMax_ ? balance : std::min<std::int64_t>(next, powerMax_);
    Store(ClampToInt(next));
    if (next >= powerMax_) MoveMark(WholeSecond(engine::Clock::Now()));
    data_.NotifyCurrencyChanged();
}

void Power::Minus(int count) {
    if (debug_.POWER_INFINITE || count <= 0) return;
    Check();
    const int balance = Balance();
    const int next = ClampToInt(std::int64_t{balance} - count);
    Store(next);
    // From full, the first unit is a whole minute away; below the cap the running minute carries on.
    if (balance >= powerMax_ && next < powerMax_) MoveMark(WholeSecond(engine::Clock::Now()));
    data_.NotifyCurrencyChanged();
}

bool Power::IsEnough() const {
    return Balance() >= LEVEL_USE;
}

bool Power::IsMax() const {
    return Balance() >= powerMax_;
}

double Power::GetTimeSpanForFull() const {
    const std::int64_t missing = static_cast<std::int64_t>(powerMax_) - Balance();
    // Above the cap the result is negative: 65 of 60 gives -300 seconds.
    if (missing <= 0) return static_cast<double>(missing * kMsPerUnit) / 1000.0;
    // The time already run counts towards the first missing unit: 58 of 60 with 20 seconds elapsed
    // leaves 120 - 20 = 100 seconds.
    const std::int64_t left = missing * kMsPerUnit - ElapsedMs(engine::Clock::Now());
    return static_cast<double>(std::max<std::int64_t>(left, 0)) / 1000.0;
}

double Power::GetTimeSpanForNext() const {
    if (IsMax()) return 0;
    const std::int64_t intoUnit = ElapsedMs(engine::Clock::Now()) % kMsPerUnit;
    return static_cast<double>(kMsPerUnit - intoUnit) / 1000.0;
}

std::string Power::Show() const {
    return std::to_string(Balance()) + "/" + std::to_string(powerMax_);
}

int Power::Balance() const {
    // Nothing the game does stores a negative balance, but a save file can hold one: it counts as empty.
    return std::max(0, data_.GetCurrency(CurrencyID::POWER));
}

void Power::Store(int balance) {
    data_.SetCurrency(CurrencyID::POWER, balance);
}

void Power::MoveMark(engine::DateTime mark) {
    powerTimeMark_ = mark;
    TimerManager::SaveTime(data_, TimerManager::DataType::Power, mark);
}

std::int64_t Power::ElapsedMs(engine::DateTime now) const {
    return std::max<std::int64_t>(now.ms - powerTimeMark_.ms, 0);
}

}  // namespace cargame
