#pragma once

#include "engine/input/Input.h"
#include "race/ai/AIBase.h"

namespace cargame {

// Drives from the keyboard or a game pad: the switch and boost inputs follow two keys while they are held;
// a third key hands the car over to AIBoost.
class AIPad : public AIBase {
public:
    using AIBase::AIBase;

    void Step(int& switchFinger, int& boostFinger) override;

    // switchKey = code, boostKey = the key 4 after it, quitKey = the key 8 after it, in the engine's key
    // order (for the first pad button: Start is the boost and DPadUp the quit button). A key past the last
    // one is no key.
    void SetBaseKeycode(engine::KeyCode code);
    engine::KeyCode GetMainKey() const { return switchKey; }

    engine::KeyCode switchKey = engine::KeyCode::None;
    engine::KeyCode boostKey = engine::KeyCode::None;
    engine::KeyCode quitKey = engine::KeyCode::None;
};

}  // namespace cargame
