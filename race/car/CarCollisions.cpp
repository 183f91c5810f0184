// What a car does when it touches something: sparks, side and tail hits, powered rams, wrecks and the takedown
// credit they give; the detection of a stuck car; and the respawn that puts a car back on the road.
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Animator.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "platform/sound/GameSound.h"
#include "race/camera/CameraManager.h"
#include "race/car/Car.h"
#include "race/car/Wheel.h"
#include "race/control/CarController.h"
#include "race/effects/FXManager.h"
#include "race/manager/GameplayManager.h"
#include "race/manager/RoomData.h"
#include "race/track/LevelManager.h"
#include "race/util/GameUtils.h"

namespace cargame {

namespace {

// Where a car may be put back on its wheels.
const engine::CachedLayerMask kRespawnGround{"Road", "RoadOnly", "Ground"};

// The burnt look of a wreck, each value set only where the body material has the property.
constexpr std::array<std::pair<const char*, float>, 4> kBurntLook{
    {{"_EmissionAdd", -0.15f}, {"_SpecularPower", 1.0f}, {"_Glossiness", 0.0f}, {"_internal_FresnelValue", 0.0f}}};

constexpr float kTakedownWindowWreck = 2;
constexpr float kTakedownWindowRespawn = 4;
constexpr float kWheelTearRadius = 3;
constexpr float kTornWheelMass = 0.01f;
constexpr float kProbeHeight = 100;
constexpr float kProbeLimit = 300;
constexpr float kRespawnSpeed = 15;
// The stuck rule: tilted more than 25 degrees on the road, slower than half the top speed, and how close ahead
// a car in the way must be for the slow one to count as traffic.
constexpr float kStuckTiltCosine = 0.906f;
constexpr float kStuckSpeedShare = 0.5f;
constexpr float kStuckTrafficGap = 8;

const RoomData* Room() {
    return RoomDataManager::Instance ? &RoomDataManager::Main() : nullptr;
}

int LayerOf(const engine::Collider* collider) {
    return collider ? collider->gameObject()->layer() : -1;
}

// The car whose body the other side of a collision belongs to.
Car* CarOf(const engine::Collision& col) {
    // A collider without a body, such as a fixed one, belongs to no car.
    if (!col.rigidbody) return nullptr;
    return col.rigidbody->gameObject()->GetComponentInChildren<Car>();
}

float LaneX(int lane) {
    const GameplayManager* gm = GameplayManager::Instance;
    // The empty list is handled first, since std::clamp with an upper bound of -1 would be
    // undefined. Otherwise a lane out of range takes the nearest existing one: lane 5 of two reads
    // index 1.
    if (!gm || gm->lanesXPos.empty()) return 0;
    const int i = std::clamp(lane, 0, static_cast<int>(gm->lanesXPos.size()) - 1);
    return gm->GetLaneXPos(i);
}

// The respawn point of the road chunk under a hit, nearest to the hit; null when the chunk has none.
engine::Transform* RespawnPointAt(const engine::RaycastHit& hit) {
    if (!hit.collider) return nullptr;
    const LevelChunk* chunk = hit.collider->gameObject()->GetComponentInParent<LevelChunk>();
    if (!chunk || chunk->respawnPoints.empty()) return nullptr;
    return GameUtils::FindClosest(chunk->respawnPoints, hit.point);
}

// Closest hit straight down on the given layers that is not part of a car: a wreck or a ghost on "RoadOnly" is
// no place to respawn on.
bool RoadBelow(const engine::Vector3& origin, engine::LayerMask mask, engine::RaycastHit& out) {
    std::array<engine::RaycastHit, 16> hits{};
    const int n = engine::Physics::RaycastAll(origin, -engine::math::Up(), hits, INFINITY, mask,
                                              engine::QueryTriggerInteraction::Ignore);
    for (int i = 0; i < n; ++i) {
        const engine::RaycastHit& hit = hits[static_cast<std::size_t>(i)];
        if (hit.collider && Car::IsPartOfACar(*hit.collider->gameObject())) continue;
        out = hit;
        return true;
    }
    return false;
}

std::vector<engine::Collider*> CollidersOf(const engine::GameObject& root) {
    std::vector<engine::Collider*> cols;
    root.GetComponentsInChildren(cols, true);
    return cols;
}

// Moves just the colliders found on `from`, so parts on special layers keep theirs. A layer that
// does not exist turns the call into nothing. Explode and Respawn use it in opposite directions.
void MoveColliders(const engine::GameObject& root, int from, int to) {
    if (from < 0 || to < 0) return;
    for (engine::Collider* col : CollidersOf(root)) {
        if (col->gameObject()->layer() == from) col->gameObject()->SetLayer(to);
    }
}

}  // namespace

// ---- collision events -------------------------------------------------------------------------------------

void Car::OnCollisionEnter(const engine::Collision& col) {
    if (!controller || RaceIsOver() || !isRunning) return;
    CancelLaneChangeOnObstacle(col);
    EmitSparksAtPosition(col.contacts, collisionSparksNumber);

    const int layer = LayerOf(col.collider);
    const bool onRoad = roadMask.Contains(layer);
    const bool onCar = carMask.Contains(layer);
    if (onRoad) isCollidingWithGround = true;

    engine::Vector3 meanPoint{0, 0, 0};
    for (const engine::ContactPoint& c : col.contacts) meanPoint += c.point;
    if (!col.contacts.empty()) meanPoint /= static_cast<float>(col.contacts.size());

    if (CameraManager* cam = CameraManager::Instance; cam && IsLocalPlayer()) {
        // A standing car's hit would divide by zero: any push then gives the strongest roll.
        const float speed = glm::length(velocityCurrentValue);
        const float push = glm::length(col.impulse);
        const float angle =
            speed > 0 ? std::clamp(std::abs(push / speed) * 3.0f, 0.0f, 3.0f) : (push > 0 ? 3.0f : 0.0f);
        cam->ScreenShakeZRotation(20, angle, 0.5f, cam->defaultZDampen, cam->screenShake.get());
    }

    if (!alive || velocityCurrentValue == engine::Vector3(0, 0, 0)) return;
    const RoomData* room = Room();
    if (!room) return;

    const engine::Transform& t = transform();
    const float impulse = glm::length(col.impulse);
    bool kill = false;
    Car* other = nullptr;
    for (const engine::ContactPoint& contact : col.contacts) {
        if (onRoad && glm::dot(t.up(), engine::math::Up()) < room->CarToRoadCollisionKillAngle &&
            deathBounds.Contains(t.InverseTransformPoint(contact.point))) {
            kill = true;
        }

        other = CarOf(col);

        // Landing on a living car with the jump power at its top level wrecks it; the jumper is credited at once.
        if (onCar && other && other->alive &&
            (other->deathBounds.Contains(other->transform().InverseTransformPoint(contact.point)) ||
             contact.point.y > other->transform().position().y) &&
            impulse > room->CarToCarCollisionKillSpeed && IsMaxBoostRunning() && carData.BoostType == BoostType::Jump &&
            nbrOfWheelsOnGround <= 1) {
            MakeTakedown();
            // This credit is the wreck's only one: the victim's own last contact gets none.
            other->wasTakenDown = true;
            other->Explode({0, 0, 0}, meanPoint);
            StopUsingBoost();
            continue;
        }

        if (!onCar || !hasWheelsOnGround || !other || !other->alive) continue;

        const engine::Vector3 otherForward = col.collider->transform().forward();
        const bool tailHit =
            std::abs(glm::dot(t.forward(), otherForward)) > 0.9f && glm::dot(contact.normal, otherForward) < -0.9f;
        if (tailHit) {
            if (IsMaxBoostRunning()) {
                if (carData.BoostType == BoostType::Rush && powerAnimator) powerAnimator->SetTrigger("boostHit");
            } else if (mainRigidbody) {
                mainRigidbody->SetVelocity(mainRigidbody->velocity() * room->CarToCarColHeadToTailSpeedLoss);
            }
        } else {
            // The side push moves the lighter car, in proportion to the weight difference.
            const engine::Vector3 dir = engine::math::Up() * 0.25f + t.forward();
            const engine::Vector3 g = dir * impulse * std::abs(velocityCurrentValue.x);
            const float dW = carConvertedData.Weight - other->carConvertedData.Weight;
            if (boostInUse) {
                if (col.rigidbody) {
                    col.rigidbody->AddForceAtPosition(g * room->CarToCarColWhenBoostRatio, contact.point,
                                                      engine::ForceMode::Force);
                }
            } else if (dW < 0) {
                if (mainRigidbody) {
                    mainRigidbody->AddForceAtPosition(
                        engine::Vector3(-g.x, g.y, g.z) * room->CarToCarColInferiorWeightRatio * std::abs(dW),
                        contact.point, engine::ForceMode::Force);
                }
            } else if (col.rigidbody) {
                col.rigidbody->AddForceAtPosition(g * room->CarToCarColSuperiorWeightRatio * std::abs(dW),
                                                  contact.point, engine::ForceMode::Force);
            }
        }
        break;
    }

    if (onCar && IsLocalPlayer()) GameSound::Play(SoundType::Collision);
    if (other && nbrOfWheelsOnGround >= 2) lastContact = Contact{other, engine::Time::timeSinceLevelLoad()};

    if (kill && mainRigidbody) {
        const engine::Vector3 rv = col.relativeVelocity;
        const float mass = mainRigidbody->mass();
        Explode(rv * mass / 4.0f + engine::math::Up() * glm::length(rv) * mass / 2.0f, meanPoint);
    }
}

void Car::OnCollisionStay(const engine::Collision& col) {
    if (!controller || RaceIsOver() || !isRunning) return;
    EmitSparksAtPosition(col.contacts, 10);
    sparkleLastTime = engine::Time::timeSinceLevelLoad();

    const int layer = LayerOf(col.collider);
    const bool moving = velocityCurrentValue != engine::Vector3(0, 0, 0);
    const engine::Transform& t = transform();

    if (alive && carMask.Contains(layer) && moving && carData.BoostType == BoostType::Rush) {
        Car* other = CarOf(col);
        for (const engine::ContactPoint& contact : col.contacts) {
            if (!hasWheelsOnGround || !other || !other->alive || !other->hasWheelsOnGround) continue;
            const engine::Vector3 otherForward = col.collider->transform().forward();
            if (std::abs(glm::dot(t.forward(), otherForward)) > 0.9f &&
                glm::dot(contact.normal, otherForward) < -0.9f && IsMaxBoostRunning()) {
                other->Ram(contact.point, 1);
            }
            break;
        }
    }

    if (roadMask.Contains(layer)) {
        isCollidingWithGround = true;
        UpdateStuckCounters();
        const RoomData* room = Room();
        if (alive && moving && room && mainRigidbody && !col.contacts.empty()) {
            const bool upsideDown = glm::dot(t.up(), engine::math::Up()) < room->CarToRoadCollisionKillAngle;
            for (const engine::ContactPoint& contact : col.contacts) {
                if (!upsideDown || !deathBounds.Contains(t.InverseTransformPoint(contact.point))) continue;
                const engine::Vector3 rv = col.relativeVelocity;
                const float mass = mainRigidbody->mass();
                Explode(rv * mass / 4.0f + engine::math::Up() * glm::length(rv) * mass / 2.0f,
                        col.contacts.front().point);
                break;
            }
        }
    }
}

void Car::OnCollisionExit(const engine::Collision& col) {
    if (!controller || RaceIsOver() || !isRunning) return;
    // If the car still touches another road collider, the next OnCollisionStay sets the flag
    // again.
    if (roadMask.Contains(LayerOf(col.collider))) isCollidingWithGround = false;
}

bool Car::EmitSparksAtPosition(std::span<const engine::ContactPoint> points, int number) {
    const float now = engine::Time::timeSinceLevelLoad();
    if (!(now - sparkleLastTime > collisionSparksRate)) return false;
    const engine::Vector3 up = transform().up();
    bool emitted = false;
    for (const engine::ContactPoint& p : points) {
        // Floor contacts make no sparks, except under a wreck sliding on its body.
        if (alive && glm::dot(p.normal, up) >= 0.1f) continue;
        if (FXManager::Instance)
            FXManager::Instance->PlaySparkles(p.point, velocityCurrentValue + p.normal,
                                              glm::length(velocityCurrentValue) * collisionSparksSpeedScaling, number);
        emitted = true;
    }
    sparkleLastTime = now;
    return emitted;
}

// ---- rams and takedowns -----------------------------------------------------------------------------------

void Car::Ram(const engine::Vector3& point, float multiplicator) {
    // Pushes the rammed car forward and out of line. `t` is -1 in lane 0 and 1 in lane 1, which
    // mirrors the side forces. Of these the two of 300 cancel and just twist the car, so the net
    // sideways force is 100.
    if (mainRigidbody) {
        const engine::Transform& tr = transform();
        const float t = 2.0f * static_cast<float>(currentLane) - 1.0f;
        const float m = multiplicator;
        const engine::Vector3 forward = tr.forward();
        const engine::Vector3 right = tr.right();
        const engine::Vector3 position = tr.position();
        const auto force = engine::ForceMode::Force;
        mainRigidbody->AddForceAtPosition(forward * 1200.0f * m, point, force);
        mainRigidbody->AddForceAtPosition(-right * t * 300.0f * m, point - right * t, force);
        mainRigidbody->AddForceAtPosition(right * t * 100.0f * m, position, force);
        mainRigidbody->AddForceAtPosition(right * t * 300.0f * m, position + forward * extents.z + right * t, force);
    }
    StartDrifting(5, 0);
    // Runs on the car that was hit, so it is that player's camera that shakes.
    if (CameraManager* cam = CameraManager::Instance; cam && IsLocalPlayer()) {
        cam->ScreenShakeXYRotation(static_cast<int>(static_cast<float>(cam->defaultXYVibrations) / 1.5f),
                                   cam->defaultXYAmplitude * 0.25f, cam->defaultXYDuration, cam->defaultXYDampen,
                                   cam->screenShake.get(), cam->defaultXYAxisMultiplicator);
    }
}

void Car::MakeTakedown() {
    if (lastContact.car.get() == this) return;
    AddTricksValue(Tricks::Takedown, 1);
    ++raceStats.takedowns;
    if (RaceEvents* events = Events()) events->onTakedown.Raise(*controller);
    if (const RoomData* room = Room()) AddBoost(room->IncrementBoostWhenTAKEDOWN, Tricks::Takedown);
}

void Car::CreditTakedown(float window) {
    if (RaceIsOver() || wasTakenDown) return;
    Car* attacker = lastContact.car.get();
    if (!attacker || engine::Time::timeSinceLevelLoad() - lastContact.time > window) return;
    if (attacker != this) attacker->MakeTakedown();
    wasTakenDown = true;
}

// ---- wrecks -----------------------------------------------------------------------------------------------

void Car::Explode(const engine::Vector3& opposingForce, const engine::Vector3& impactPoint) {
    const bool wasAlive = alive;
    MarkPosition();

    if (carMat) {
        const bool keepLook = unburntLook_.empty();
        for (const auto& [name, value] : kBurntLook) {
            if (!carMat->HasProperty(name)) continue;
            if (keepLook) unburntLook_.emplace_back(name, carMat->GetFloat(name));
            carMat->SetFloat(name, value);
        }
    }

    alive = false;
    wrecked_ = true;
    StopUsingBoost();
    // Ending a stealth run starts its unghosting, which would put the wreck back among the cars and let it wreck
    // others: a wreck stays on "RoadOnly" until it respawns.
    if (unghostRoutine) StopCoroutine(unghostRoutine);
    unghostRoutine = {};
    UpdateBoost();
    if (CameraManager::Instance) CameraManager::Instance->ExplosionShake(transform().position());

    if (mainRigidbody) {
        mainRigidbody->SetAngularDrag(0);
        mainRigidbody->SetDrag(0);
        mainRigidbody->AddForceAtPosition(opposingForce, impactPoint, engine::ForceMode::Impulse);
        mainRigidbody->SetAngularVelocity(mainRigidbody->angularVelocity() * 3.0f);
    }

    MoveColliders(*gameObject(), engine::Layers::NameToLayer("Car"), engine::Layers::NameToLayer("RoadOnly"));
    SeparateWheels(impactPoint);
    CreditTakedown(kTakedownWindowWreck);
    if (wasAlive) {
        ++raceStats.wrecks;
        if (RaceEvents* events = Events()) events->onWrecked.Raise(*controller);
    }

    // A wreck lies for a while, then goes through the respawn like a car that left the track.
    if (!RaceIsOver()) {
        const RoomData* room = Room();
        BeginRespawnSequence(room ? room->CarExplosionRespawnDelay : 0);
    }
}

void Car::SeparateWheels(const engine::Vector3& impactPoint) {
    for (const auto& wheel : wheels) {
        if (!wheel || !wheel->wheelVisuals) continue;
        engine::Transform* visual = wheel->wheelVisuals.get();
        // Already torn off by an earlier hit.
        if (visual->parent() != &wheel->transform()) continue;
        if (glm::length(wheel->transform().position() - impactPoint) > kWheelTearRadius) continue;

        wheel->PlaceVisual();
        tornWheels_.push_back(TornWheel{visual, visual->localPosition(), visual->localRotation()});
        engine::GameObject* go = visual->gameObject();
        go->SetParent(nullptr, true);
        auto* body = go->AddComponent<engine::Rigidbody>();
        body->SetMass(kTornWheelMass);
        body->SetVelocity(velocityCurrentValue);
        body->SetAngularVelocity(engine::math::Right() * wheel->currentRPS);
        if (auto* collider = go->GetComponentInChildren<engine::Collider>(true)) collider->SetEnabled(true);
    }
}

// Undoes what Explode did to wheels and material. It also runs for a car that just left the track,
// where nothing was torn off and no look was saved.
void Car::RegenerateStructure() {
    for (const auto& wheel : wheels) {
        if (!wheel || !wheel->wheelVisuals) continue;
        engine::Transform* visual = wheel->wheelVisuals.get();
        engine::GameObject* go = visual->gameObject();
        // The body is removed at once, so that it is gone before the wheel hangs under the car
        // again.
        if (auto* body = go->GetComponent<engine::Rigidbody>()) engine::DestroyImmediate(body);
        if (auto* collider = go->GetComponentInChildren<engine::Collider>(true)) collider->SetEnabled(false);
        if (visual->parent() != &wheel->transform()) {
            go->SetParent(wheel->gameObject(), false);
            // The wheel is put back under its parent first, as the stored pose is relative to it.
            for (const TornWheel& torn : tornWheels_) {
                if (torn.visual.get() != visual) continue;
                visual->SetLocalPosition(torn.localPosition);
                visual->SetLocalRotation(torn.localRotation);
            }
        }
    }
    tornWheels_.clear();

    if (carMat) {
        for (const auto& [name, value] : unburntLook_) carMat->SetFloat(name, value);
    }
    // Emptying the list makes the next explosion save the look anew.
    unburntLook_.clear();
    wrecked_ = false;

    alive = true;
    // A car that left the track may still have a boost running, as StartRespawn does not end it.
    StopUsingBoost();
}

void Car::CheckWaterLevel() {
    const LevelManager* level = LevelManager::Instance;
    if (!level || !mainRigidbody) return;
    const engine::Transform& t = transform();
    const engine::Vector3 position = t.position();
    if (position.y >= level->SeaLevel) return;

    mainRigidbody->SetAngularDrag(2);
    mainRigidbody->SetDrag(5);
    const RoomData* room = Room();
    const float floating = room ? room->CarFloatingForce : 0;
    const engine::Vector3 right = t.right() * 2.0f;
    const engine::Vector3 forward = t.forward() * 3.0f;
    for (const engine::Vector3& p : {position + right + forward, position + right - forward, position - right + forward,
                                     position - right - forward}) {
        mainRigidbody->AddForceAtPosition(engine::math::Up() * std::abs(p.y + level->SeaLevel) * floating, p,
                                          engine::ForceMode::Acceleration);
    }

    // A wreck that sank waits no longer than the sea's delay.
    if (wrecked_ && respawnWaiting_ && room) {
        respawnAt_ = std::min(respawnAt_, engine::Time::timeSinceLevelLoad() + room->CarWaterRespawnDelay);
    }
}

void Car::CheckIfBlocked() {
    if (!isRunning || !alive) return;
    const float dt = engine::Time::fixedDeltaTime();
    const RoomData* room = Room();
    const float respawnDelay = LevelManager::Instance ? LevelManager::Instance->RespawnDelayTime : 0;
    // A car that lands facing backward against a barrier can scrape along it in reverse for the rest of the
    // race, never slow or still enough to count as blocked: after a while the wrong way it is put back.
    wrongWayTime_ = isBackward && hasWheelsOnGround ? wrongWayTime_ + dt : 0;
    if (room && room->CarWrongWayRespawnDelay > 0 && wrongWayTime_ >= room->CarWrongWayRespawnDelay) {
        wrongWayTime_ = 0;
        blockedTime = 0;
        stuckTime_ = 0;
        RespawnWhereItIs(respawnDelay);
        return;
    }
    // Riding a barrier, tilted, or crawling with the road ahead free: moving too much to count as blocked, yet
    // out of the race. The time counts on the road only; a flight neither adds to it nor clears it.
    if (hasWheelsOnGround || isCollidingWithGround) stuckTime_ = InStuckState() ? stuckTime_ + dt : 0;
    if (room && room->CarStuckRespawnDelay > 0 && stuckTime_ >= room->CarStuckRespawnDelay) {
        stuckTime_ = 0;
        blockedTime = 0;
        RespawnWhereItIs(respawnDelay);
        return;
    }
    if (glm::length(velocityCurrentValue) < carConvertedData.MaxSpeed * 0.2f && velocityDelta < 0.5f) {
        blockedTime += dt;
        if (room && blockedTime >= room->CarIdleKillDelay) {
            RespawnWhereItIs(respawnDelay);
            blockedTime = 0;
            stuckTime_ = 0;
        }
        return;
    }
    blockedTime = 0;
    const float upright = glm::dot(transform().up(), engine::math::Up());
    if (!hasWheelsOnGround && isCollidingWithGround && upright > -0.2f && upright < 0.2f) {
        isBlocked = true;
        engine::Log::Debug("UNBLOCK ME!");
    } else {
        isBlocked = false;
    }
}

bool Car::InStuckState() const {
    const GameplayManager* gm = GameplayManager::Instance;
    if (!gm || gm->lanesXPos.size() < 2) return false;
    const engine::Transform& t = transform();
    const engine::Vector3 p = t.position();
    const float lo = std::min(gm->GetLaneXPos(0), gm->GetLaneXPos(1));
    const float hi = std::max(gm->GetLaneXPos(0), gm->GetLaneXPos(1));
    const float outside = std::max({lo - p.x, p.x - hi, 0.0f});
    if (outside > extents.x) return true;
    if (glm::dot(t.up(), engine::math::Up()) < kStuckTiltCosine) return true;
    if (glm::length(velocityCurrentValue) >= carConvertedData.MaxSpeed * kStuckSpeedShare) return false;
    // Slow behind another car is traffic, not a fault.
    for (const auto& player : gm->GetPlayers()) {
        const Car* other = player ? player->m_playerCar.get() : nullptr;
        if (!other || other == this || !other->alive) continue;
        const engine::Vector3 o = other->transform().position();
        const float dz = o.z - p.z;
        if (dz > 0 && dz < kStuckTrafficGap && std::abs(o.x - p.x) < 2 * extents.x) return false;
    }
    return true;
}

void Car::RespawnWhereItIs(float delay) {
    // The spot recorded at the last take-off may lie far behind a car that got stuck on the ground.
    if (alive && !respawning_) MarkPosition();
    StartRespawn(delay);
}

// ---- respawn ----------------------------------------------------------------------------------------------

void Car::MarkPosition() {
    const RoomData* room = Room();
    const int increment = room ? room->CarRespawnDistanceIncrement : 0;
    const engine::LayerMask mask = kRespawnGround.Get();
    engine::Vector3 o{LaneX(currentLane), kProbeHeight, transform().position().z + static_cast<float>(increment)};
    int s = 0;
    engine::RaycastHit hit;
    bool found = false;
    // Probes at the start z twice, then ever wider steps ahead: start + 1, 3, 6, 10 ... increments.
    while (true) {
        o.x = LaneX(currentLane);
        found = RoadBelow(o, mask, hit);
        if (!found && currentLane != 0) {
            o.x = LaneX(0);
            found = RoadBelow(o, mask, hit);
        }
        o.z += static_cast<float>(s);
        s += increment;
        if (found || static_cast<float>(s) >= kProbeLimit || increment <= 0) break;
    }
    // No road anywhere ahead: the spot recorded before (or the respawn's own fallback) stays.
    if (!found) return;

    lastRecordedPosition = hit.point + engine::math::Up();
    hasRecordedPosition_ = true;
    engine::GameObject* marker = ghost.get();
    // The marker stays where it was put, not where the car goes.
    if (marker && marker->IsChildOf(gameObject())) marker->SetParent(nullptr, true);
    if (marker) marker->transform().SetPosition(hit.point);

    if (engine::Transform* point = RespawnPointAt(hit)) activeRespawnPoint = point;
    if (marker) {
        if (activeRespawnPoint) marker->transform().SetPosition(activeRespawnPoint->position());
        marker->SetActive(false);
    }
}

engine::Vector3 Car::RespawnSpot() const {
    // A respawn point of the track takes precedence over the recorded place, which may lie
    // anywhere on the road.
    if (activeRespawnPoint) return activeRespawnPoint->position();
    if (hasRecordedPosition_) return lastRecordedPosition;
    // Nothing was ever found: the car's lane where it is, 1 m above the road's level.
    return {LaneX(currentLane), 1, transform().position().z};
}

// The way back for a car that is still whole. A wreck enters BeginRespawnSequence from Explode
// instead, because `alive` is already false there.
void Car::StartRespawn(float _delay) {
    if (!alive || respawning_) return;
    CreditTakedown(kTakedownWindowRespawn);
    // A car that leaves the track before any take-off or wreck has no spot yet: it takes one where it left.
    if (!activeRespawnPoint) MarkPosition();
    alive = false;
    BeginRespawnSequence(_delay);
}

void Car::BeginRespawnSequence(float delay) {
    // A second request is dropped while a sequence runs, so two routines do not move the same car.
    if (respawning_) return;
    respawning_ = true;
    // If the routine cannot be started the flag is taken back, or the car could not be respawned
    // again.
    if (!StartCoroutine(IWaitAndRespawn(delay))) respawning_ = false;
}

engine::Coroutine Car::IWaitAndRespawn(float _time) {
    const bool local = IsLocalPlayer();
    if (CameraManager* cam = CameraManager::Instance; cam && local) {
        cam->FOVKick(2, 0.5f, engine::Ease::OutElastic);
        cam->useDepthBySpeed = false;
    }
    respawnAt_ = engine::Time::timeSinceLevelLoad() + _time;
    respawnWaiting_ = true;
    while (engine::Time::timeSinceLevelLoad() < respawnAt_) co_await engine::NextFrame{};
    respawnWaiting_ = false;

    if (ghost) ghost->SetActive(true);
    const RoomData* room = Room();
    float teleportTime = room ? room->CarRespawnTeleportTime : 0;
    // The camera glides from the wreck to the respawn point on its own, without following the car.
    const engine::Vector3 cameraStart = transform().position();
    const engine::AnimationCurve glide = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    if (CameraManager* cam = CameraManager::Instance; cam && local) {
        cam->target = nullptr;
        cam->useSpeedShake = false;
        cam->useDepthBySpeed = false;
    }
    while (teleportTime > 0) {
        teleportTime -= engine::Time::unscaledDeltaTime();

        // The last car is put back 10 m behind the third one, so that it is not left far behind the pack.
        const GameplayManager* gm = GameplayManager::Instance;
        if (gm && controller && gm->GetPlayers().size() > 1 &&
            controller->GetPlayerPosition() >= static_cast<int>(gm->GetPlayers().size()) - 1 &&
            gm->playerPositions.size() > 2 && gm->playerPositions[2] && gm->playerPositions[2]->m_playerCar) {
            const Car* third = gm->playerPositions[2]->m_playerCar.get();
            if (third != this) {
                const float z = third->alive ? third->transform().position().z : third->lastRecordedPosition.z;
                engine::RaycastHit hit;
                if (engine::Physics::Raycast({LaneX(currentLane), kProbeHeight, z - 10}, -engine::math::Up(), hit,
                                             INFINITY, roadMask) &&
                    glm::dot(hit.normal, engine::math::Up()) > 0.99f) {
                    if (engine::Transform* point = RespawnPointAt(hit)) activeRespawnPoint = point;
                    lastRecordedPosition = hit.point + engine::math::Up();
                    hasRecordedPosition_ = true;
                    if (ghost && activeRespawnPoint) ghost->transform().SetPosition(activeRespawnPoint->position());
                }
            }
        }
        if (CameraManager* cam = CameraManager::Instance; cam && local) {
            const float total = room ? room->CarRespawnTeleportTime : 0;
            const float e = glide.Evaluate(total > 0 ? 1 - teleportTime / total : 1);
            cam->targetPos = glm::mix(cameraStart, RespawnSpot() + engine::math::Up(), e);
        }
        co_await engine::NextFrame{};
    }

    if (CameraManager* cam = CameraManager::Instance; cam && local) {
        cam->targetPos = RespawnSpot() + engine::math::Up();
    }
    co_await engine::WaitForSeconds{0.1f};

    // Wait for a free spot: no living car within the safe distance.
    const int carLayer = engine::Layers::NameToLayer("Car");
    while (carLayer >= 0) {
        const float safe = room ? room->CarRespawnSafeDistance : 0;
        const std::vector<engine::Collider*> near = engine::Physics::OverlapSphere(
            RespawnSpot(), safe, engine::LayerMask(1u << carLayer), engine::QueryTriggerInteraction::Ignore);
        const bool occupied = std::any_of(near.begin(), near.end(), [this](const engine::Collider* c) {
            const Car* car = c->gameObject()->GetComponentInParent<Car>();
            return car && car != this && car->alive;
        });
        if (!occupied) break;
        co_await engine::NextFixedStep{};
    }

    RegenerateStructure();
    Respawn();
    if (CameraManager* cam = CameraManager::Instance; cam && local) {
        cam->useSpeedShake = true;
        cam->useDepthBySpeed = true;
        cam->target = &transform();
    }
    respawning_ = false;
}

void Car::Respawn() {
    const bool underController = controller && gameObject()->IsChildOf(controller->gameObject());
    if (!underController || !controller->gameObject()->GetComponentInParent<GameplayManager>()) {
        if (controller) {
            engine::Destroy(controller.get());
        } else {
            engine::Destroy(gameObject());
        }
        return;
    }

    wasTakenDown = false;
    lastContact = Contact{this, -std::numeric_limits<float>::max()};
    if (IsLocalPlayer()) GameSound::Play(SoundType::Respawn);
    if (ghost) ghost->SetActive(false);
    if (respawnParticles) respawnParticles->Play();

    engine::Transform& t = transform();
    t.SetPosition(RespawnSpot() + engine::math::Up() * (extents.y + 0.1f));
    t.SetLocalRotation({1, 0, 0, 0});

    velocityCurrentValue = {0, 0, 0};
    aspirationCurrentValue = 0;
    groundBoostCurrentValue = 0;
    if (mainRigidbody) {
        mainRigidbody->SetVelocity(t.forward() * kRespawnSpeed);
        mainRigidbody->SetAngularVelocity({0, 0, 0});
    }
    MoveColliders(*gameObject(), engine::Layers::NameToLayer("RoadOnly"), engine::Layers::NameToLayer("Car"));
    if (CameraManager* cam = CameraManager::Instance; cam && IsLocalPlayer()) {
        cam->depthAddEvent = 2;
        cam->FOVKick(0, 0.5f, engine::Ease::OutSine);
        cam->ScreenShakeZRotation(20, 2, 0.5f, cam->defaultZDampen, cam->screenShake.get());
        cam->useDepthBySpeed = true;
    }
    engine::Physics::SyncTransforms();
    ++raceStats.respawns;
    if (RaceEvents* events = Events()) events->onRespawned.Raise(*controller);
}

void Car::OnDestroy() {
    // Torn-off wheels and the respawn marker no longer hang under the car: they go with it all the same.
    for (const auto& wheel : wheels) {
        // Parts still under the car are destroyed with it, so the test picks out the loose ones.
        if (!wheel || !wheel->wheelVisuals) continue;
        engine::GameObject* visual = wheel->wheelVisuals->gameObject();
        if (!visual->IsChildOf(gameObject())) engine::Destroy(visual);
    }
    // The list also reaches a torn-off visual whose wheel no longer exists.
    for (const TornWheel& torn : tornWheels_) {
        if (torn.visual && !torn.visual->gameObject()->IsChildOf(gameObject())) {
            engine::Destroy(torn.visual->gameObject());
        }
    }
    if (ghost && !ghost->IsChildOf(gameObject())) engine::Destroy(ghost.get());
}

}  // namespace cargame
