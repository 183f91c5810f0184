#pragma once

#include "race/ai/AIBase.h"

namespace cargame {

// Swerves into a car alongside in the other half of the road and fires random boosts.
class AISwitch : public AIBase {
public:
    using AIBase::AIBase;

    void Step(int& switchFinger, int& boostFinger) override;

    float switchIn = 1.0f;
};

}  // namespace cargame
