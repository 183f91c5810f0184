#pragma once

#include <cstdint>

#include "race/ai/AIBase.h"

namespace cargame {

// Fires a boost each time the stock reaches a freshly drawn level, changes lane on a random timer and,
// with even odds decided at each landing, tricks through the next flight long enough for it, letting go once the
// car will land straight.
class AIDefault : public AIBase {
public:
    using AIBase::AIBase;

    void Step(int& switchFinger, int& boostFinger) override;

    float switchIn = 0;
    std::int32_t useLevelBoost = 0;
    bool hadWheelsOnGround = false;
    bool shouldTrickNext = false;

private:
    Spin spin_;
};

}  // namespace cargame
