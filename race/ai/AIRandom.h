#pragma once

#include "race/ai/AIBase.h"

namespace cargame {

// Holds the boost and flips the switch input every 2 to 10 s, from the first frame on (also during the
// countdown).
class AIRandom : public AIBase {
public:
    using AIBase::AIBase;

    void Step(int& switchFinger, int& boostFinger) override;

    float switchIn = 0;
};

}  // namespace cargame
