/*
 * Turns the state of three keys into driver inputs, read anew on each step. While the keys are
 * None, as they start out, both inputs stay released.
 */
#include "race/ai/AIPad.h"

namespace cargame {

namespace {

engine::KeyCode Offset(engine::KeyCode code, int by) {
    // A missing key must stay missing; adding the offset could turn it into a real one.
    if (code == engine::KeyCode::None) return engine::KeyCode::None;
    const int value = static_cast<int>(code) + by;
    if (value <= 0 || value >= static_cast<int>(engine::KeyCode::Count)) return engine::KeyCode::None;
    return static_cast<engine::KeyCode>(value);
}

bool Held(engine::KeyCode key) { return key != engine::KeyCode::None && engine::Input::GetKey(key); }

}  // namespace

void AIPad::SetBaseKeycode(engine::KeyCode code) {
    switchKey = code;
    boostKey = Offset(code, 4);
    quitKey = Offset(code, 8);
}

void AIPad::Step(int& switchFinger, int& boostFinger) {
    switchFinger = Held(switchKey) ? 0 : -1;
    boostFinger = Held(boostKey) ? 0 : -1;
    // Comes after both inputs are written, because the hand-over ends this object's life.
    if (quitKey != engine::KeyCode::None && engine::Input::GetKeyDown(quitKey) && controller) {
        // Replaces (and frees) this driver: nothing of it may be touched afterwards.
        controller->SetAiType(AIType::Boost);
        return;
    }
}

}  // namespace cargame
