#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Component.h"

namespace cargame {

// The server's clock: set from the time of every successful answer, then run on by the frames' real durations
// (a behaviour on the persistent object "DateTimeUtils", made on first use). Activity deadlines are measured
// against it, so a player's wrong system clock does not move them.
class DateTimeUtils : public engine::Behaviour {
public:
    static DateTimeUtils* instance;

    // Whole seconds of `milliseconds` since 1970 (UTC); the milliseconds part is dropped.
    static void initDefaultDateTime(int64_t milliseconds);
    // The server clock in milliseconds since 1970 (UTC); 0 before any answer.
    static int64_t getCurrentDateTimeLong();
    // Whole seconds from the server clock to the instant (milliseconds since 1970, as text); 0 for a bad text.
    static int64_t DistanceEndTime(const std::string& milliseconds);
    // That span as days + "天" + hours + "小时".
    static std::string DistanceEndTime_To_String0(const std::string& milliseconds);

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    static DateTimeUtils& Get();
    double appTimeMs_ = 0;
};

}  // namespace cargame
