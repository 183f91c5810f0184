#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/Reflect.h"
#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class Animator;
class Collider;
class GameObject;
class ParticleSystem;
class Rigidbody;
struct Collision;
}  // namespace engine

namespace cargame {

class Car;

// An interactive object of a road chunk (nitro bottle, boost pad, block, bomb, coin, gem, decoy): when a car
// touches its trigger volume or its solid collider, it plays its own reaction and applies its kind's effect to
// the car. With `reactivate` it is one-shot until it comes back after `reactivateTime`; without, it fires for
// every touch.
class TriggerController : public engine::Behaviour {
public:
#define CARGAME_TRIGGER_TYPES(X) \
    X(None, 0)                   \
    X(Nitro, 1)                  \
    X(Gem, 2)                    \
    X(Boost, 3)                  \
    X(Block, 4)                  \
    X(Coin, 5)                   \
    X(ForgeryCoin, 6)            \
    X(ForgeryNitro, 7)           \
    X(Bomb, 8)
    enum class TriggerType : std::int32_t { CARGAME_TRIGGER_TYPES(ENGINE_ENUMERATOR) };

    // An animator to cross-fade into one of its states.
    struct AnimsStates {
        engine::Ref<engine::Animator> target;
        std::string state;
        float duration = 0;  // seconds
        static void Reflect(engine::Fields<AnimsStates>& f);
    };

    // Kept with the reactions so content can name sounds; no reaction plays them.
    struct SoundParams {
        std::string sound;
        bool local = false;
        static void Reflect(engine::Fields<SoundParams>& f);
    };

    // One reaction: effects started, animations played, objects shown and hidden.
    struct Parameters {
        std::vector<engine::Ref<engine::GameObject>> activates;
        std::vector<engine::Ref<engine::GameObject>> deactivates;
        std::vector<engine::Ref<engine::ParticleSystem>> particles;  // each started with its children
        std::vector<engine::Ref<engine::Animator>> animations;      // each restarted in its default state
        std::vector<AnimsStates> animators;
        bool playIfLocalPlayer = false;
        std::vector<SoundParams> sounds;
        static void Reflect(engine::Fields<Parameters>& f);
    };

    static void Reflect(engine::Fields<TriggerController>& f);

    // How far behind the trigger (towards world -z) a bomb's blast comes from, and its strength.
    static constexpr float kBombBackOffset = 3.0f;
    static constexpr float kBombRamMultiplicator = 5.0f;

    TriggerType triggerType = TriggerType::None;              // content
    std::vector<engine::Ref<engine::Rigidbody>> IgnoreTargets;  // content
    Parameters onEnterParams;                                  // content
    bool reactivate = false;                                   // content
    float genericFloat = 0;                                    // content: boost levels a ForgeryNitro takes
    float reactivateTime = 0;                                  // content, seconds
    Parameters onReactivationParams;                           // content
    bool done = false;

    // Reacts to a touch by `body`; the hit point and normal are not used.
    void CheckCollision(engine::Rigidbody* body, const engine::Vector3& hitPoint, const engine::Vector3& hitNormal);
    // Plays a reaction.
    void CheckParamPool(const Parameters& pool);
    // Where a bomb's blast pushes from: behind the trigger along world z, whatever the trigger's rotation.
    engine::Vector3 BombRamPoint() const;

    void OnTriggerEnter(engine::Collider& other) override;
    void OnCollisionEnter(const engine::Collision& collision) override;

private:
    void ApplyEffect(Car& car, engine::Rigidbody& body);
    engine::Coroutine Reactivate();
};

}  // namespace cargame

ENGINE_ENUM_NAMES_OF(cargame::TriggerController::TriggerType, CARGAME_TRIGGER_TYPES);
