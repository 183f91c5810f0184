#pragma once

#include "race/ai/AIBase.h"

namespace cargame {

// Keeps its lane and fires a boost every second frame once the race runs.
class AIBoost : public AIBase {
public:
    using AIBase::AIBase;

    void Step(int& switchFinger, int& boostFinger) override;
};

}  // namespace cargame
