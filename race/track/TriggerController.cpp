/*
 * Turns physics contacts into effects on cars. Trigger and collision events both end in
 * CheckCollision, which filters out bodies that do not count, plays the enter reaction, applies
 * the effect of the trigger's kind and, for a reactivating trigger, starts the coroutine that
 * rearms it. The flag done links the two ends: CheckCollision sets it and a reactivating trigger
 * refuses touches while it is set, until Reactivate clears it after the wait. Both reactions go
 * through CheckParamPool, which skips empty references.
 */
#include "race/track/TriggerController.h"

#include <algorithm>
#include <vector>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "platform/sound/GameSound.h"
#include "race/car/Car.h"
#include "race/control/CarController.h"
#include "race/manager/RoomData.h"

namespace cargame {

ENGINE_REGISTER_COMPONENT(TriggerController);

void TriggerController::AnimsStates::Reflect(engine::Fields<AnimsStates>& f) {
    f("target", &AnimsStates::target)("state", &AnimsStates::state)("duration", &AnimsStates::duration);
}

void TriggerController::SoundParams::Reflect(engine::Fields<SoundParams>& f) {
    f("sound", &SoundParams::sound)("local", &SoundParams::local);
}

void TriggerController::Parameters::Reflect(engine::Fields<Parameters>& f) {
    f("activates", &Parameters::activates)("deactivates", &Parameters::deactivates)(
        "particles", &Parameters::particles)("animations", &Parameters::animations)(
        "animators", &Parameters::animators)("playIfLocalPlayer", &Parameters::playIfLocalPlayer)(
        "sounds", &Parameters::sounds);
}

// done is left out of the list: it is run-time state and starts as false.
void TriggerController::Reflect(engine::Fields<TriggerController>& f) {
    f("triggerType", &TriggerController::triggerType)("IgnoreTargets", &TriggerController::IgnoreTargets)(
        "onEnterParams", &TriggerController::onEnterParams)("reactivate", &TriggerController::reactivate)(
        "genericFloat", &TriggerController::genericFloat)("reactivateTime", &TriggerController::reactivateTime)(
        "onReactivationParams", &TriggerController::onReactivationParams);
}

void TriggerController::OnTriggerEnter(engine::Collider& other) {
    CheckCollision(other.attachedRigidbody(), engine::Vector3(0, 0, 0), engine::Vector3(0, 0, 0));
}

void TriggerController::OnCollisionEnter(const engine::Collision& collision) {
    // front() on an empty list is undefined behaviour, so a collision without contacts is dropped
    // here, before it can play a reaction or use up the trigger.
    if (collision.contacts.empty()) return;
    const engine::ContactPoint& contact = collision.contacts.front();
    CheckCollision(collision.rigidbody, contact.point, contact.normal);
}

void TriggerController::CheckCollision(engine::Rigidbody* body, const engine::Vector3& /*hitPoint*/,
                                       const engine::Vector3& /*hitNormal*/) {
    // Only a reactivating trigger is blocked by done; the others set it too but go on firing.
    if (reactivate && done) return;
    if (!body) return;
    for (const auto& ignored : IgnoreTargets) {
        if (ignored.get() == body) return;
    }
    Car* car = body->GetComponent<Car>();
    // Bodies without a Car return before done is set, so they cannot use up a one-shot trigger.
    if (!car) return;

    CheckParamPool(onEnterParams);
    // A car that is not alive still plays the reaction and uses up the trigger, but gets no
    // effect.
    if (car->alive) ApplyEffect(*car, *body);
    if (reactivate) StartCoroutine(Reactivate());
    done = true;
}

void TriggerController::ApplyEffect(Car& car, engine::Rigidbody& body) {
    // A car without a controller counts as not being the local player, so no sound is played for
    // it here.
    const bool isPlayer = car.controller && car.controller->isLocalPlayer;
    switch (triggerType) {
        case TriggerType::Nitro:
            car.AddBoost(1, Tricks::None, true);
            if (isPlayer) GameSound::Play(SoundType::PropNitro);
            break;
        case TriggerType::Boost:
            car.ActivateGroundBoost();
            if (isPlayer) GameSound::Play(SoundType::Nitro);
            break;
        case TriggerType::Block:
            if (RoomDataManager::Instance) {
                // The constant is a factor on the velocity, not an amount taken off: 0.6 would
                // turn a speed of 20 into 12.
                body.SetVelocity(body.velocity() * RoomDataManager::Main().CarToObstacleColSpeedLoss);
            }
            break;
        case TriggerType::ForgeryNitro:
            // The minus sign makes a positive genericFloat take boost away: 2 is passed as -2.
            car.AddBoost(-genericFloat, Tricks::None, true);
            break;
        case TriggerType::Bomb:
            car.Ram(BombRamPoint(), kBombRamMultiplicator);
            break;
        // These kinds leave the car as it is; a touch only plays the reaction.
        case TriggerType::None:
        case TriggerType::Gem:
        case TriggerType::Coin:
        case TriggerType::ForgeryCoin:
            break;
    }
}

// A trigger at z = 10 gives z = 7, with x and y unchanged.
engine::Vector3 TriggerController::BombRamPoint() const {
    // Along world z rather than the trigger's own axis: the blast always comes from behind on the road.
    return transform().position() - engine::Vector3(0, 0, kBombBackOffset);
}

engine::Coroutine TriggerController::Reactivate() {
    co_await engine::WaitForSeconds{reactivateTime};
    done = false;
    CheckParamPool(onReactivationParams);
}

void TriggerController::CheckParamPool(const Parameters& pool) {
    for (const auto& ref : pool.particles) {
        engine::ParticleSystem* particles = ref.get();
        if (!particles) continue;
        std::vector<engine::ParticleSystem*> all;
        particles->gameObject()->GetComponentsInChildren(all, true);
        for (engine::ParticleSystem* p : all) p->Play();
    }
    for (const auto& ref : pool.animations) {
        engine::Animator* animator = ref.get();
        if (!animator) continue;
        const auto& controller = animator->controller();
        if (controller.states.empty()) continue;
        // An empty defaultState falls back to the first state, which exists because controllers
        // without states were skipped above.
        const std::string& state =
            controller.defaultState.empty() ? controller.states.front().name : controller.defaultState;
        animator->Play(state, 0);
    }
    for (const AnimsStates& entry : pool.animators) {
        if (entry.target) entry.target->CrossFade(entry.state, entry.duration);
    }
    for (const auto& object : pool.activates) {
        if (object) object->SetActive(true);
    }
    // Runs after the activations, so an object in both lists ends up inactive.
    for (const auto& object : pool.deactivates) {
        if (object) object->SetActive(false);
    }
}

}  // namespace cargame
