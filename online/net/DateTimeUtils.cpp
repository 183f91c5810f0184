/*
 * Keeps a running copy of the server's time and measures deadlines against it. Each answer's time
 * replaces the value, and Update adds the unscaled frame time in between.
 */
#include "online/net/DateTimeUtils.h"

#include <charconv>
#include <cmath>

#include "engine/assets/ComponentRegistry.h"
#include "online/net/MadeOnFirstUse.h"
#include "engine/core/Time.h"

namespace cargame {

ENGINE_REGISTER_COMPONENT(DateTimeUtils);

DateTimeUtils* DateTimeUtils::instance = nullptr;

DateTimeUtils& DateTimeUtils::Get() {
    return MadeOnFirstUse(instance, "DateTimeUtils");
}

void DateTimeUtils::Awake() {
    instance = this;
}

void DateTimeUtils::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void DateTimeUtils::Update() {
    // Zero means no answer has set the clock yet, so it must not start running from there.
    if (appTimeMs_ > 0) appTimeMs_ += static_cast<double>(engine::Time::unscaledDeltaTime()) * 1000.0;
}

void DateTimeUtils::initDefaultDateTime(int64_t milliseconds) {
    Get().appTimeMs_ = static_cast<double>(milliseconds / 1000 * 1000);
}

int64_t DateTimeUtils::getCurrentDateTimeLong() {
    return instance ? static_cast<int64_t>(std::floor(instance->appTimeMs_)) : 0;
}

int64_t DateTimeUtils::DistanceEndTime(const std::string& milliseconds) {
    int64_t end = 0;
    const auto [ptr, ec] = std::from_chars(milliseconds.data(), milliseconds.data() + milliseconds.size(), end);
    // The whole text has to be a number: "123x" gives 0, as does an overflow.
    if (ec != std::errc() || ptr != milliseconds.data() + milliseconds.size()) return 0;
    return (end - getCurrentDateTimeLong()) / 1000;
}

std::string DateTimeUtils::DistanceEndTime_To_String0(const std::string& milliseconds) {
    const int64_t seconds = DistanceEndTime(milliseconds);
    // 93600 seconds give 1 day, and the remaining 7200 give 2 hours; leftover minutes are dropped.
    return std::to_string(seconds / 86400) + "天" + std::to_string(seconds % 86400 / 3600) + "小时";
}

}  // namespace cargame
