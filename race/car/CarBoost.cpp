// Boost stock and levels, the powers of the highest level, the slipstream and the ground boost of a car.
#include <algorithm>
#include <array>
#include <cmath>
#include <exception>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Animator.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Projector.h"
#include "platform/sound/GameSound.h"
#include "race/camera/CameraManager.h"
#include "race/car/BoostSelector.h"
#include "race/car/Car.h"
#include "race/car/Wheel.h"
#include "race/control/CarController.h"
#include "race/manager/GameplayManager.h"
#include "race/manager/RoomData.h"
#include "race/util/GameUtils.h"

namespace cargame {

namespace {

// The ground a wheelie measures its tilt against.
const engine::CachedLayerMask kWheelieGround{"Road", "RoadOnly", "Ground"};

// World +z is the direction of the race: CatchUpFactor divides a car's z by the end z, and the
// Jump power pushes along this axis whatever way the car faces.
constexpr engine::Vector3 kTrackForward{0, 0, 1};

// Upper bound first checked so that a content interval with min above max cannot make std::clamp undefined.
float ClampTo(float value, float lo, float hi) {
    // With lo above hi the result is hi: value 5, lo 3, hi 2 gives 2. A NaN passes through,
    // because comparisons with NaN are false, so callers that can meet one have to filter it
    // themselves.
    return std::min(std::max(value, lo), hi);
}

// Moves `value` toward `target` by the fraction `k`, kept within 0..1.
float LerpClamped(float value, float target, float k) {
    // Callers pass a rate times the step time, such as deltaTime * 20, which exceeds 1 for steps
    // longer than 0.05 s; without the clamp the value would overshoot its target.
    return engine::math::Lerp(value, target, engine::math::Clamp01(k));
}

void Trigger(engine::Animator* animator, const char* name) {
    if (animator) animator->SetTrigger(name);
}

// How much faster than normal this car earns boost: above 1 behind the pack, below 1 ahead of it, clamped to
// the race's range. Progress below the start line counts as the start line, so a car behind the start is
// never treated as leading, and a pack that is still at the start earns at the plain rate instead of 0 / 0.
float CatchUpFactor(const RoomData& room, float carZ, const GameplayManager& manager) {
    // The factor is the pack's average progress divided by this car's, weighted by side and
    // clamped. A missing or non-finite end z leaves the ratio at 1.
    const float lo = room.IncrementBoostMinMax.min;
    const float hi = room.IncrementBoostMinMax.max;
    const float endZ = manager.GetEndGameZ();
    float q = 1;
    if (endZ != 0 && std::isfinite(endZ)) {
        const float progress = std::max(carZ / endZ, 0.0f);
        float average = manager.GetAveragePlayerProgress();
        // Falling back to the car's own progress makes the ratio 1, so an unusable average neither
        // helps nor hinders the car.
        if (!std::isfinite(average)) average = progress;
        average = std::max(average, 0.0f);
        if (progress > 0) {
            // Example: an average of 0.5 against an own progress of 0.4 gives 1.25, and against
            // 0.625 gives 0.8.
            q = average / progress;
        } else if (average > 0) {
            // At the start line with the others ahead: infinitely far behind, which the range caps.
            return hi;
        }
    }
    // A ratio of exactly 1 takes neither multiplicator, but it is still clamped to the range
    // below.
    if (q > 1) q *= room.IncrementBoostBehindPackMultiplicator;
    if (q < 1) q *= room.IncrementBoostFrontOfPackMultiplicator;
    // This has to come before ClampTo, which would hand a NaN on to the caller.
    if (std::isnan(q)) q = 1;
    return ClampTo(q, lo, hi);
}

// Both layers the stealth power swaps between, -1 when the project does not name them.
struct StealthLayers {
    int car = engine::Layers::NameToLayer("Car");
    int roadOnly = engine::Layers::NameToLayer("RoadOnly");
};

// The pointers are raw and hold only while the colliders live. SwitchPower uses them at once, and
// Unghost turns them into weak references before its first wait.
std::vector<engine::Collider*> CollidersOf(const engine::GameObject& root) {
    std::vector<engine::Collider*> cols;
    root.GetComponentsInChildren(cols, true);
    return cols;
}

}  // namespace

// ---- stock ------------------------------------------------------------------------------------------------

void Car::AddBoost(float value, Tricks /*type*/, bool force) {
    // The stock is counted in presses: 1 unit buys one level, and the cap is the number of levels.
    // A forced gain skips the catch-up factor and the checks for a running boost and a started
    // race, but it still needs the room data, a race manager and room in the stock.
    if (!RoomDataManager::Instance) return;
    if (boostInUse && !force) return;
    try {
        const RoomData& room = RoomDataManager::Main();
        // Caught below, so a missing race manager ends as a log entry and the physics step that
        // called this goes on.
        if (!GameplayManager::Instance) throw std::runtime_error("no race manager");
        const float m = CatchUpFactor(room, transform().position().z, *GameplayManager::Instance);
        if (!isRunning && !force) return;
        const float maxBoost = static_cast<float>(GetMaxBoost());
        // Leaving here when the stock is full also keeps UpdateBoostStock from replaying the
        // full-stock effect on every physics step, since UpdateBoost calls this method each step.
        if (boostCurrentStock >= maxBoost) return;
        // Example: a value of 0.2 at a factor of 1.25 adds 0.25, while a forced 0.2 adds exactly
        // 0.2.
        const float gain = force ? value : m * value;
        // A NaN added to the stock would survive the clamp and spoil every later sum, so such a
        // gain is dropped.
        if (!std::isfinite(gain)) return;
        boostCurrentStock = ClampTo(boostCurrentStock + gain, 0, maxBoost);
        if (IsLocalPlayer()) UpdateBoostStock(boostCurrentStock);
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("AddBoost: ") + e.what());
    }
}

// Called for the local player's car when its stock changes through earning or a press. A press
// leaves the stock below the cap, so the effect plays only when earning fills it.
void Car::UpdateBoostStock(float value) {
    if (value >= static_cast<float>(GetMaxBoost()) && nitroGetFX) nitroGetFX->Play();
    if (onUpdateBoostStock) onUpdateBoostStock(value);
}

// Levels count from 1 and 0 means no boost, so level 1 reads entry 0 of BoostData. The result can
// also be null when the entry itself is empty.
std::shared_ptr<BoostConvertedData> Car::GetCurrentBoost() const {
    if (boostLevel <= 0 || boostLevel > GetMaxBoost()) return nullptr;
    return carConvertedData.BoostData[static_cast<std::size_t>(boostLevel - 1)];
}

// ---- levels -----------------------------------------------------------------------------------------------

void Car::StartUsingBoost() {
    // A press needs a whole unit in stock: at 0.9 nothing happens and the 0.9 is kept.
    if (carState == CarState::Rolling || !isRunning || boostCurrentStock < 1) return;
    // With the highest level already running a press is ignored and costs nothing.
    if (boostLevel >= GetMaxBoost()) return;
    ++boostLevel;
    const std::shared_ptr<BoostConvertedData> d = GetCurrentBoost();
    if (!d || !alive) return;
    ++raceStats.boosts;
    BoostUpTarget = d->BoostUpEffect;
    // The selector counts from 0, with -1 for no boost, hence the shift by one.
    if (boostFXSelector) boostFXSelector->SetBoost(boostLevel - 1);
    // One press costs one unit whatever the level: 2.4 becomes 1.4.
    boostCurrentStock = std::max(0.0f, boostCurrentStock - 1);
    const bool local = IsLocalPlayer();
    if (local) UpdateBoostStock(boostCurrentStock);
    // A press during a run replaces it: the new level gets its full duration.
    boostInUse = std::make_unique<BoostInUse>(d);
    // This must follow the creation of boostInUse, because the Shoot power reads TimeLeft from it
    // to know how long to fire.
    if (boostLevel == GetMaxBoost()) SwitchPower(true);
    if (local) GameSound::Play(SoundType::Nitro);
    if (CameraManager* cam = CameraManager::Instance; local && cam) {
        cam->ShakeUI(8, cam->defaultPosAmplitude, cam->defaultPosDuration);
        if (boostLevel == GetMaxBoost()) {
            cam->ScreenShakeXYRotation(cam->defaultXYVibrations, cam->defaultXYAmplitude / 7.5f, cam->defaultXYDuration,
                                       cam->defaultXYDampen, cam->screenShake.get(), cam->defaultXYAxisMultiplicator);
        }
    }
}

// Ends the run but leaves boostStrenghtValue and boostAccValue alone; UpdateBoost lets them fade
// over the following steps.
void Car::StopUsingBoost() {
    // The level tells whether a power is on, so this has to run before the level is reset. The
    // test above 0 covers a car without any levels, where 0 would equal GetMaxBoost().
    if (boostLevel > 0 && boostLevel == GetMaxBoost()) SwitchPower(false);
    boostInUse.reset();
    boostLevel = 0;
    if (boostFXSelector) boostFXSelector->SetBoost(-1);
}

// One physics step of the boost: expire the run, then either build up strength and wheelie or fade
// the strength, then earn the idle gain.
void Car::UpdateBoost() {
    const float dt = engine::Time::fixedDeltaTime();
    // The wheelie push decays in every step, boosting or not. With BoostUpSpeed at 1, a boosting
    // car on its wheels gains a net 0.5 per second.
    BoostUpValue = std::max(BoostUpValue - 0.5f * dt, 0.0f);
    if (boostInUse) {
        boostInUse->TimeLeft -= dt;
        // Expiry is handled before the branch below, so the step in which the time runs out
        // already belongs to the fade.
        if (boostInUse->TimeLeft <= 0) StopUsingBoost();
    }
    if (boostInUse && boostInUse->Data) {
        const BoostConvertedData& d = *boostInUse->Data;
        // Full strength after half the duration.
        if (d.BoostDuration > 0) {
            // Example: strength 30 over 3 s rises by 20 per second and is full after 1.5 s.
            // Climbing a level keeps what has been built up and goes on from there toward the new
            // level's strength.
            boostStrenghtValue =
                ClampTo(boostStrenghtValue + dt * d.BoostStrength / d.BoostDuration * 2, 0, d.BoostStrength);
            boostAccValue = ClampTo(boostAccValue + dt * d.BoostAccelerationUpgrade / d.BoostDuration * 2, 0,
                                    d.BoostAccelerationUpgrade);
        } else {
            boostStrenghtValue = std::max(d.BoostStrength, 0.0f);
            boostAccValue = std::max(d.BoostAccelerationUpgrade, 0.0f);
        }

        // Nose-up push: a wheelie while the car tilts less than the level allows against the ground below.
        const engine::Transform& t = transform();
        const engine::Vector3 up = t.up();
        // World up stands in for the ground when the ray finds none, so in that case the tilt is
        // measured against the horizontal.
        engine::Vector3 groundNormal = engine::math::Up();
        std::array<engine::RaycastHit, 8> hits{};
        const int n = engine::Physics::RaycastAll(t.position(), -engine::math::Up(), hits, INFINITY,
                                                  kWheelieGround.Get());
        for (int i = 0; i < n; ++i) {
            const engine::RaycastHit& hit = hits[static_cast<std::size_t>(i)];
            // A stealth car's own colliders sit on "RoadOnly"; they are not the ground.
            if (hit.rigidbody && hit.rigidbody == mainRigidbody.get()) continue;
            groundNormal = hit.normal;
            break;
        }
        // Rounding can push the dot product of two unit vectors slightly past 1, where acos
        // returns NaN; the clamp prevents that.
        const float cosine = ClampTo(glm::dot(glm::normalize(up), glm::normalize(groundNormal)), -1, 1);
        const float angle = std::acos(cosine) * engine::math::kRad2Deg;
        // BoostUpTarget is a limit in degrees, set by each press. With a limit of 15, a tilt of 16
        // drops it to 0, after which nearly any tilt blocks the push until the next press sets it
        // again.
        if (angle > BoostUpTarget) {
            BoostUpTarget = 0;
        } else {
            // The push grows only while wheels touch the ground; in the air just the decay above
            // is at work.
            if (hasWheelsOnGround) BoostUpValue += dt * BoostUpSpeed;
            BoostUpValue = ClampTo(BoostUpValue, 0, 1);
            engine::Vector3 c{0, 0, 0};
            int count = 0;
            for (const auto& wheel : drivingWheels) {
                if (!wheel) continue;
                c += wheel->transform().position();
                ++count;
            }
            // The count guards the division below, as the car may have no living driving wheel.
            if (count > 0 && hasWheelsOnGround && mainRigidbody) {
                c /= static_cast<float>(count);
                const engine::Vector3 forward = t.forward();
                // Two equal and opposite pushes, up ahead of the driving wheels and down behind
                // them, cancel as a force and leave only a turn that lifts the nose. The long
                // lever, BoostUpForceDistance to each side, makes a push of at most 1 effective.
                mainRigidbody->AddForceAtPosition(up * BoostUpValue, c + forward * BoostUpForceDistance,
                                                  engine::ForceMode::Acceleration);
                mainRigidbody->AddForceAtPosition(-up * BoostUpValue, c - forward * BoostUpForceDistance,
                                                  engine::ForceMode::Acceleration);
            }
        }
    } else {
        // Falls off over half of level 1's duration.
        if (!carConvertedData.BoostData.empty() && carConvertedData.BoostData[0] &&
            carConvertedData.BoostData[0]->BoostDuration > 0) {
            // The fade uses level 1's data whichever level ran, so its clamp also caps the
            // strength at level 1's value from the first step on.
            const BoostConvertedData& d = *carConvertedData.BoostData[0];
            boostStrenghtValue =
                ClampTo(boostStrenghtValue - dt * d.BoostStrength / d.BoostDuration * 2, 0, d.BoostStrength);
            boostAccValue = ClampTo(boostAccValue - dt * d.BoostAccelerationUpgrade / d.BoostDuration * 2, 0,
                                    d.BoostAccelerationUpgrade);
        } else {
            boostStrenghtValue = 0;
            boostAccValue = 0;
        }
        if (boostFXSelector) boostFXSelector->SetBoost(-1);
    }
    // The idle gain is an amount per physics step, not per second. AddBoost refuses it while a
    // boost runs, so the stock does not refill during a run.
    if (RoomDataManager::Instance) AddBoost(RoomDataManager::Main().IncrementBoostWhenIDLE, Tricks::None);
}

// ---- powers -----------------------------------------------------------------------------------------------

void Car::SwitchPower(bool activation) {
    // Called with true when the highest level starts and with false when it stops. Powers that
    // change lasting state, such as materials, layers or colliders, must undo it in the false
    // branch.
    engine::Animator* animator = powerAnimator.get();
    const StealthLayers layers;
    switch (carData.BoostType) {
        case BoostType::Rush:
            Trigger(animator, activation ? "boostStart" : "boostEnd");
            break;
        case BoostType::Stealth: {
            const std::vector<engine::Collider*> cols = CollidersOf(*gameObject());
            if (activation) {
                Trigger(animator, "boostStart");
                for (auto& entry : meshAndMat) {
                    // Only the renderer changes; entry.material keeps the normal look for the
                    // switch back.
                    if (entry.meshRenderer && ghostMaterial) entry.meshRenderer->SetMaterial(ghostMaterial);
                }
                // Other cars pass through a ghost, the road still carries it.
                for (engine::Collider* col : cols) {
                    // Only colliders on the "Car" layer move, and only when both layers exist, so
                    // parts on other layers keep theirs.
                    if (layers.car >= 0 && layers.roadOnly >= 0 && col->gameObject()->layer() == layers.car) {
                        col->gameObject()->SetLayer(layers.roadOnly);
                    }
                }
                if (projector) projector->SetEnabled(false);
            } else {
                Trigger(animator, "boostEnd");
                for (auto& entry : meshAndMat) {
                    if (entry.meshRenderer && entry.material) entry.meshRenderer->SetMaterial(entry.material);
                }
                // An earlier routine is stopped first, so that two of them never work on the same
                // colliders and share one handle.
                if (unghostRoutine) StopCoroutine(unghostRoutine);
                unghostRoutine = {};
                // The search covers a car whose projector reference is empty.
                engine::Projector* shadow =
                    projector ? projector.get() : gameObject()->GetComponentInChildren<engine::Projector>(true);
                if (shadow) shadow->SetEnabled(true);
                // The body turns solid again only once no car of its lane overlaps it.
                unghostRoutine = StartCoroutine(Unghost(layers.car, layers.roadOnly, cols));
            }
            break;
        }
        case BoostType::Jump:
            if (activation && mainRigidbody) {
                // A one-time kick with nothing to undo later. ForceMode::Force depends on mass and
                // acts for a single physics step, so a heavier car jumps less. The first push acts
                // one unit ahead of the car's position, so it can also pitch the nose.
                const engine::Transform& t = transform();
                mainRigidbody->AddForceAtPosition(t.up() * 300.0f, t.position() + t.forward(),
                                                  engine::ForceMode::Force);
                mainRigidbody->AddForce(t.up() * 1000.0f, engine::ForceMode::Force);
                mainRigidbody->AddForce(kTrackForward * 1500.0f, engine::ForceMode::Force);
            }
            break;
        case BoostType::TakeOn: {
            // Without an animator this power does nothing at all, its colliders included.
            if (!animator) break;
            const int carOnly = engine::Layers::NameToLayer("CarOnly");
            for (engine::Collider* col : CollidersOf(*gameObject())) {
                if (col->gameObject()->layer() != carOnly) continue;
                if (activation && !col->enabled()) col->SetEnabled(true);
                if (!activation && col->enabled()) col->SetEnabled(false);
            }
            Trigger(animator, activation ? "boostStart" : "boostEnd");
            break;
        }
        case BoostType::MusicPower:
        case BoostType::Entry:
            break;
        case BoostType::Shoot:
            if (activation) {
                // The routine gets a copy of the time left and counts it down itself, so it does
                // not depend on boostInUse, which StopUsingBoost deletes.
                if (boostInUse) StartCoroutine(MachineGun(boostInUse->TimeLeft, 0.1f));
                Trigger(animator, "boostStart");
            } else {
                Trigger(animator, "boostEnd");
            }
            break;
        case BoostType::Cannon:
            if (activation) Trigger(animator, "boostStart");
            break;
    }
}

// Runs once per frame until the duration is used up. Each shot here is an animation trigger,
// starting with the left side and alternating, plus a camera shake for the local player.
engine::Coroutine Car::MachineGun(float duration, float fireRate) {
    float timer = 0;
    float side = 1;
    while (duration > 0) {
        const float frame = engine::Time::deltaTime();
        if (timer <= 0) {
            if (powerAnimator) powerAnimator->SetTrigger(side > 0 ? "fire_L" : "fire_R");
            side = -side;
            if (CameraManager* cam = CameraManager::Instance; cam && IsLocalPlayer()) {
                cam->ScreenShakeXYRotation(static_cast<int>(static_cast<float>(cam->defaultXYVibrations) / 1.5f),
                                           cam->defaultXYAmplitude / 12, fireRate, cam->defaultXYDampen,
                                           cam->screenShake.get(), cam->defaultXYAxisMultiplicator);
            }
            // The frame that fires does not count toward the pause. At 0.03 s per frame and a
            // fireRate of 0.1, the timer runs 0.1, 0.07, 0.04, 0.01, -0.02 and the next shot comes
            // 0.15 s after the last.
            timer = fireRate;
        } else {
            timer -= frame;
        }
        duration -= frame;
        co_await engine::NextFrame{};
    }
}

// Wrecks the living cars in this car's lane that are within reach, one per physics step, and then
// puts the colliders back on the car layer.
engine::Coroutine Car::Unghost(int carLayer, int roadOnlyLayer, std::vector<engine::Collider*> cols) {
    // Weak handles: a collider may go while the routine waits.
    std::vector<engine::Ref<engine::Collider>> colliders(cols.begin(), cols.end());
    // The loop below tests unghostRoutine, which the caller assigns from StartCoroutine; waiting a
    // frame makes sure the handle is there.
    co_await engine::NextFrame{};
    // The layer test also protects the shift below, which is undefined for -1.
    while (unghostRoutine && carLayer >= 0) {
        const std::vector<engine::Collider*> near =
            engine::Physics::OverlapSphere(transform().position(), 4, engine::LayerMask(1u << carLayer));
        Car* victim = nullptr;
        for (engine::Collider* col : near) {
            Car* other = col->gameObject()->GetComponentInParent<Car>();
            if (other && other != this && other->alive && other->currentLane == currentLane) {
                victim = other;
                break;
            }
        }
        if (!victim) break;
        const engine::Transform& vt = victim->transform();
        const float mass = victim->mainRigidbody ? victim->mainRigidbody->mass() : 1.0f;
        // Scaling by mass gives light and heavy cars the same push per unit of mass: 17000 for a
        // mass of 1000. The impact point lies one full body length behind the victim's position.
        victim->Explode(engine::math::Up() * (mass * 17.0f), vt.position() - vt.forward() * (2.0f * victim->extents.z));
        // The victim was found by an overlap query and not by a collision, so the contact is
        // recorded by hand.
        lastContact = Contact{victim, engine::Time::timeSinceLevelLoad()};
        MakeTakedown();
        // The search repeats after a physics step, so further overlapping cars are dealt with one
        // by one.
        co_await engine::NextFixedStep{};
    }
    for (const auto& col : colliders) {
        // A collider that has gone, or has left the road-only layer in the meantime, is left
        // alone.
        if (col && col->gameObject()->layer() == roadOnlyLayer) col->gameObject()->SetLayer(carLayer);
    }
    unghostRoutine = {};
}

// ---- ground boost -----------------------------------------------------------------------------------------

void Car::ActivateGroundBoost() {
    if (CameraManager* cam = CameraManager::Instance; cam && IsLocalPlayer()) {
        cam->ShakeUI(8, cam->defaultPosAmplitude, cam->defaultPosDuration);
    }
    if (groundBoostFX) groundBoostFX->Play();
    // The value jumps to full, and a second activation restarts the duration instead of adding to
    // it.
    groundBoostCurrentValue = 1;
    if (RoomDataManager::Instance) groundBoostDuration = RoomDataManager::Main().GroundBoostDuration;
}

// Holds the value while the duration lasts, then fades it. At a step of 0.02 s it loses 40 percent
// per step: 1, 0.6, 0.36.
void Car::UpdateGroundBoost(float deltaTime) {
    if (groundBoostDuration > 0) {
        groundBoostDuration -= deltaTime;
    } else {
        groundBoostCurrentValue = LerpClamped(groundBoostCurrentValue, 0, deltaTime * 20);
    }
}

// ---- slipstream -------------------------------------------------------------------------------------------

void Car::UpdateAspiration(float deltaTime) {
    GameplayManager* manager = GameplayManager::Instance;
    if (!manager || manager->GetPlayers().empty()) return;
    // Being behind a car has to be proven again in every step; in the air or driving backward the
    // search is skipped and this stays false.
    isBehindCar = false;
    if (aspirationFX && (!aspirationGO_0 || !aspirationGO_1)) {
        if (aspirationFX->childCount() > 0) aspirationGO_0 = aspirationFX->GetChild(0);
        if (aspirationFX->childCount() > 1) aspirationGO_1 = aspirationFX->GetChild(1);
    }

    // The list of rivals is filled once and then reused; while it is empty, each step tries again.
    if (aspirationCars.empty()) {
        for (const auto& player : manager->GetPlayers()) {
            if (!player || !player->m_playerCar || player->m_playerCar.get() == this) continue;
            aspirationCars.push_back(player->m_playerCar);
        }
        if (aspirationCars.empty()) return;
    }

    if (!compareCarDistance) {
        // Nearest first across the road (x-y plane); cars that are gone sort last, so the order stays strict.
        compareCarDistance = [this](const engine::Ref<Car>& a, const engine::Ref<Car>& b) {
            // Exactly one living car sorts before a gone one, and two gone cars count as equal, as
            // std::sort requires.
            if (!a || !b) return a && !b;
            const engine::Vector3 p = transform().position();
            const engine::Vector3 pa = a->transform().position();
            const engine::Vector3 pb = b->transform().position();
            const engine::Vector2 da{pa.x - p.x, pa.y - p.y};
            const engine::Vector2 db{pb.x - p.x, pb.y - p.y};
            return glm::dot(da, da) < glm::dot(db, db);
        };
    }
    std::sort(aspirationCars.begin(), aspirationCars.end(), compareCarDistance);

    const RoomData* room = RoomDataManager::Instance ? &RoomDataManager::Main() : nullptr;
    if (!isBackward && hasWheelsOnGround && room) {
        const engine::Transform& t = transform();
        const engine::Vector3 p = t.position();
        const engine::Vector3 f = t.forward();
        for (const auto& ref : aspirationCars) {
            Car* o = ref.get();
            // Gone cars sort last, so the first one ends the search.
            if (!o) break;
            const engine::Transform& ot = o->transform();
            const engine::Vector3 op = ot.position();
            const engine::Vector3 toOther = op - p;
            const float len = glm::length(toOther);
            const engine::Vector3 dir = len > 1e-5f ? toOther / len : engine::Vector3{0, 0, 0};
            // A product of two cosines: with both angles at 10 degrees it is about 0.97 and
            // passes, at 15 degrees about 0.93 and fails. Cars at the same spot have a zero
            // direction and are skipped.
            if (glm::dot(f, ot.forward()) * glm::dot(f, dir) <= 0.95f) continue;
            if (o->currentLane != currentLane) continue;
            // The distance along the track from this car's nose to the other's tail. With both
            // centres at 0 and half lengths of 2, cars at z 100 and 110 give |102 - 108| = 6.
            const float gap = std::abs((p.z - center.z + extents.z) - (op.z - o->center.z - o->extents.z));
            if (!GameUtils::Includes(aspirationDistanceMinMax, gap)) continue;
            if (!room->CarAspirationUpperLowerBound.Includes(op.y - p.y)) continue;
            // The first match wins. This method does not clear carInFrontSpeed when the slipstream
            // is lost, so the value lasts through the conservation time.
            isBehindCar = true;
            // A car in a chain passes its own slipstream on.
            carInFrontSpeed = o->carConvertedData.MaxSpeed + o->carInFrontSpeed * o->aspirationCurrentValue;
            break;
        }
    }

    auto show = [](const engine::Ref<engine::GameObject>& go, bool value) {
        if (go) go->SetActive(value);
    };
    // The first effect shows as soon as build-up starts, the second only once the bonus is active.
    if (aspirationBuildUpTime > 0) {
        show(aspirationGO_0, true);
    } else {
        show(aspirationGO_0, false);
        show(aspirationGO_1, false);
    }

    const float k = deltaTime * 10;
    if (isBehindCar) {
        if (aspirationBuildUpTime < carData.AspirationBuildUpTime) {
            aspirationBuildUpTime += deltaTime;
            // Raised only in the step that crosses the threshold, as later steps take the other
            // branch. Events() is null without a controller, which makes the dereference valid.
            if (RaceEvents* events = Events(); events && aspirationBuildUpTime >= carData.AspirationBuildUpTime)
                events->onSlipstreamCharged.Raise(*controller);
            aspirationCurrentValue = LerpClamped(aspirationCurrentValue, 0, k);
        } else {
            // Resetting this while still behind a car gives the bonus its full conservation time
            // once the car leaves.
            aspirationWearOffTime = 0;
            aspirationCurrentValue = LerpClamped(aspirationCurrentValue, carData.AspirationMax, k);
            show(aspirationGO_1, true);
        }
        AddTricksValue(Tricks::Aspiration, deltaTime);
        return;
    }

    tricksValues[Tricks::Aspiration] = 0;
    if (aspirationBuildUpTime >= carData.AspirationBuildUpTime &&
        aspirationWearOffTime < carData.AspirationVelConservationTime) {
        // The bonus lasts a while after leaving the slipstream.
        aspirationWearOffTime += deltaTime;
        aspirationCurrentValue = LerpClamped(aspirationCurrentValue, carData.AspirationMax, k);
        show(aspirationGO_1, true);
        return;
    }
    aspirationCurrentValue = LerpClamped(aspirationCurrentValue, 0, k);
    // Once the conservation time is over the charge is lost entirely, and the next slipstream has
    // to build up from zero.
    if (aspirationWearOffTime >= carData.AspirationVelConservationTime) {
        aspirationWearOffTime = 0;
        aspirationBuildUpTime = 0;
        show(aspirationGO_0, false);
        show(aspirationGO_1, false);
    }
    if (aspirationBuildUpTime > 0) {
        // An unfinished charge drains twice as fast as it built: 0.6 s of build-up is gone after
        // 0.3 s, so a short gap costs only part of it. The last subtraction may end below 0, which
        // the other branch then corrects.
        aspirationBuildUpTime -= 2 * deltaTime;
    } else {
        aspirationBuildUpTime = 0;
    }
}

}  // namespace cargame
