/*
 * Drives a computer car's two finger inputs: at random moments Step toggles the boost finger, and
 * it sometimes presses the switch finger when another car runs nearly level on the other side of x
 * = 0. The countdown switchIn holds back both.
 */
#include "race/ai/AISwitch.h"

#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "race/manager/GameplayManager.h"

namespace cargame {

namespace {

float SignOf(float x) { return x >= 0 ? 1.0f : -1.0f; }

}  // namespace

void AISwitch::Step(int& switchFinger, int& boostFinger) {
    if (!car || !car->isRunning) return;
    engine::Random& random = engine::Random::Global();

    if (random.Value() > 0.7f && switchIn <= 0) Toggle(boostFinger);
    if (Pressed(switchFinger)) switchFinger = -1;

    switchIn -= engine::Time::deltaTime();
    GameplayManager* gm = GameplayManager::Instance;
    if (!gm || gm->GetPlayers().empty() || switchIn > 0) return;

    const engine::Vector3 own = car->transform().position();
    for (const auto& p : gm->GetPlayers()) {
        const CarController* c = p.get();
        const Car* other = c ? c->m_playerCar.get() : nullptr;
        if (!other || other == car.get()) continue;
        const engine::Vector3 pos = other->transform().position();
        if (SignOf(pos.x) != SignOf(own.x) && std::fabs(pos.z - own.z) < 2) {
            if (random.Value() > 0.7f) switchFinger = 0;
            // The pause starts even when the draw gave no press, so a car staying alongside is not
            // tried again every frame.
            switchIn = 1;
        }
    }
}

}  // namespace cargame
