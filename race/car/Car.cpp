/*
 * Sets up a race car and runs its physics step. Awake finds the controller above the car and gives
 * the car its own paint, Start fetches the rigidbody, and FixedUpdate then does the driving. Each
 * step first settles the facts the later calls can read (bounds, lane, wheels on the ground,
 * heading), then applies springs, boosts, steering and drive, and caps the speed last. Separately,
 * constructor and destructor keep a list of all cars, which lets other code tell whether an object
 * belongs to one.
 */
#include "race/car/Car.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Animator.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Projector.h"
#include "race/car/BoostSelector.h"
#include "race/car/Wheel.h"
#include "race/control/CarController.h"
#include "race/manager/GameplayManager.h"
#include "race/track/LevelManager.h"

namespace cargame {

namespace {
// Every Car in existence; a race has a handful.
std::vector<const Car*>& AllCars() {
    // Built on the first call, so the list exists before the first constructor adds to it. It
    // holds plain pointers and owns no car.
    static std::vector<const Car*> cars;
    return cars;
}
}  // namespace

Car::Car() {
    AllCars().push_back(this);
}

Car::~Car() {
    auto& cars = AllCars();
    // Without this the list would keep a dangling pointer that IsPartOfACar dereferences.
    cars.erase(std::remove(cars.begin(), cars.end(), this), cars.end());
}

bool Car::IsPartOfACar(const engine::GameObject& object) {
    const auto& cars = AllCars();
    // Climbs from the object to the root, so a wheel deep below a car counts as well as the car's
    // own object.
    for (const engine::GameObject* g = &object; g; g = g->parent()) {
        for (const Car* car : cars) {
            if (car->gameObject() == g) return true;
        }
    }
    return false;
}

void Car::Reflect(engine::Fields<Car>& f) {
    f("carID", &Car::carID)("Center", &Car::Center)("carData", &Car::carData)(
        "collisionSparksNumber", &Car::collisionSparksNumber)("collisionSparksRate", &Car::collisionSparksRate)(
        "impactRate", &Car::impactRate)("collisionSparksSpeedScaling", &Car::collisionSparksSpeedScaling)(
        "ForcedDirectionTrigger", &Car::ForcedDirectionTrigger)("suspentionHeight", &Car::suspentionHeight)(
        "wheels", &Car::wheels)("drivingWheels", &Car::drivingWheels)("guidingWheels", &Car::guidingWheels)(
        "meshAndMat", &Car::meshAndMat)("center", &Car::center)("extents", &Car::extents)(
        "mainRigidbody", &Car::mainRigidbody)("roadMask", &Car::roadMask)("carMask", &Car::carMask)(
        "deathBounds", &Car::deathBounds)("progressiveSwitchDistance", &Car::progressiveSwitchDistance)(
        "boostFXSelector", &Car::boostFXSelector)("BoostUpForceDistance", &Car::BoostUpForceDistance)(
        "BoostUpSpeed", &Car::BoostUpSpeed)("powerAnimator", &Car::powerAnimator)(
        "flyingStability", &Car::flyingStability)("flyingTolerance", &Car::flyingTolerance)(
        "springLayer", &Car::springLayer)("wheelsHolderAndCenterOfMass", &Car::wheelsHolderAndCenterOfMass)(
        "springDamper", &Car::springDamper)("ghost", &Car::ghost)("ghostMaterial", &Car::ghostMaterial)(
        "LagSpeedCompensation", &Car::LagSpeedCompensation)("carMat", &Car::carMat);
}

ENGINE_REGISTER_COMPONENT(Car);

void Car::Awake() {
    controller = gameObject()->GetComponentInParent<CarController>();
    tricksValues.clear();
    for (const auto& entry : engine::EnumNames<Tricks>::entries) tricksValues[entry.first] = 0;
    lastContact = Contact{};
    InitSound();
    if (engine::GameObject* shadow = gameObject()->FindChild("Shadow")) {
        projector = shadow->GetComponent<engine::Projector>();
    }
    TakeOwnBodyMaterial();
}

// Every car of one model shares the model's paint; a wreck darkens only its own car, so the car paints its body
// with a copy of its own.
void Car::TakeOwnBodyMaterial() {
    // A material that is already an instance is kept, so a second call makes no further copy.
    if (!carMat || carMat->isInstance()) return;
    // Keeps the old pointer, since carMat is overwritten next and the loops below must still
    // recognise the shared paint.
    const std::shared_ptr<engine::Material> shared = carMat;
    carMat = shared->Instance();
    std::vector<engine::MeshRenderer*> renderers;
    gameObject()->GetComponentsInChildren(renderers, true);
    for (engine::MeshRenderer* renderer : renderers)
        for (auto& slot : renderer->sharedMaterials)
            if (slot == shared) slot = carMat;
    // These entries hold their own pointers to the paint and would otherwise go on naming the
    // shared material.
    for (MeshRendererAndMaterial& entry : meshAndMat)
        if (entry.material == shared) entry.material = carMat;
}

void Car::Start() {
    if (!mainRigidbody) {
        // A car shown on its own (a showroom model under a controller that no race manager owns) stays as the
        // content made it.
        const bool showroomCar = controller && !controller->gameObject()->GetComponentInParent<GameplayManager>();
        // A showroom car may keep a null mainRigidbody, which is why the physics step tests it
        // before use. A body already assigned by the content skips this block, angular limit
        // included.
        if (!showroomCar) {
            mainRigidbody = GetComponent<engine::Rigidbody>();
            if (mainRigidbody) mainRigidbody->SetMaxAngularVelocity(999);
        }
    }
    // -1 means that no lane is forced.
    ForcedLane = -1;
    if (IsLocalPlayer()) PlaySoundIdle();
}

bool Car::IsLocalPlayer() const { return controller && controller->isLocalPlayer; }

RaceEvents* Car::Events() const {
    // Null without a controller or a race manager, so callers must test the result.
    return controller && GameplayManager::Instance ? &GameplayManager::Instance->events : nullptr;
}

bool Car::RaceIsOver() const { return controller && controller->raceIsOver; }

void Car::FixedUpdate() {
    if (!controller || controller->raceIsOver) return;
    const float dt = engine::Time::fixedDeltaTime();
    engine::Transform& tr = transform();

    if (projector && projector->material) {
        // Falls with height: 0.5 at y = 0, 0.25 at y = 2, 0 at y = 4 and negative above that.
        projector->material->SetFloat("_shadowfactor", -0.125f * tr.position().y + 0.5f);
    }

    if (alive) {
        if (isRunning && LevelManager::Instance) {
            const LevelManager& level = *LevelManager::Instance;
            const engine::Vector3 p = tr.position();
            // Leaving the track sideways or dropping below sea level starts a respawn. The early
            // return skips the rest of the step, so wheel counts and velocity history keep their
            // previous values.
            if (p.y < level.SeaLevel || p.x < level.LeftBounds || p.x > level.RightBounds) {
                StartRespawn(level.RespawnDelayTime);
                return;
            }
        }

        UpdateForcedDirection();
        UpdateCurrentLane();

        // Saved before the recount overwrites it, so that UpdateGroundState can compare the last
        // step with this one.
        const bool hadWheelsOnGround = hasWheelsOnGround;
        nbrOfWheelsOnGround = 0;
        for (const auto& wheel : wheels) {
            if (wheel && wheel->isGrounded) ++nbrOfWheelsOnGround;
        }
        hasWheelsOnGround = nbrOfWheelsOnGround > 0;

        // Negative once the nose points more than 90 degrees away from the world's forward axis;
        // exactly sideways still counts as forward.
        isBackward = glm::dot(tr.forward(), engine::math::Forward()) < 0;
        if (isBackward) {
            ManeuverForward = true;
        } else {
            ManeuverForward = false;
            tricksValues[Tricks::Reverse] = 0;
        }

        // A false result ends the whole step, including the velocity tracking at the bottom.
        if (!UpdateGroundState(hadWheelsOnGround)) return;

        // Drains 2 per second: a value of 1 is used up in half a second.
        tricksValues[Tricks::Landing] -= 2 * dt;
        if (!hasWheelsOnGround) ForcedLane = -1;

        UpdateSpring();

        if (mainRigidbody && wheelsHolderAndCenterOfMass) {
            // The holder's local position does not include the car's global scale, so it is
            // multiplied in: 0.5 at scale 2 gives 1.
            const engine::Vector3 com = wheelsHolderAndCenterOfMass->localPosition() * carData.GlobalScale;
            if (mainRigidbody->centerOfMass() != com) mainRigidbody->SetCenterOfMass(com);
        }

        if (isRunning) {
            UpdateAspiration(dt);
            UpdateGroundBoost(dt);
            UpdateBoost();
            UpdateBalanceForce();
            UpdateSteering();
            UpdateAerialTrick();
            UpdateDrift();
            UpdateAccelerate();
            if (mainRigidbody) {
                // Only the horizontal speed is capped: falls and jumps keep their vertical speed.
                const engine::Vector3 v = mainRigidbody->velocity();
                // x and z are clamped as one vector, which keeps the heading: with a cap of 50, x
                // = 60 and z = 80 become 30 and 40.
                const engine::Vector3 flat =
                    engine::math::ClampMagnitude(engine::Vector3(v.x, 0, v.z), GetInstantMaxSpeed());
                mainRigidbody->SetVelocity({flat.x, v.y, flat.z});
            }
        } else {
            // Start sequence: settle on the springs without leaving the start point.
            if (mainRigidbody) {
                engine::Vector3 v = mainRigidbody->velocity();
                v.z = 0;
                mainRigidbody->SetVelocity(v);
            }
            // Zero speed alone would not undo a shift that has already happened, so the car is
            // also put back to z = 0 relative to its parent.
            engine::Vector3 local = tr.localPosition();
            if (local.z != 0) {
                local.z = 0;
                tr.SetLocalPosition(local);
            }
        }
    } else {
        CheckWaterLevel();
    }

    const engine::Vector3 velocity = mainRigidbody ? mainRigidbody->velocity() : engine::Vector3(0, 0, 0);
    // Smoothed change of speed, one fifth new and four fifths old: from 0, a drop from 30 to 20
    // gives 2, and a steady step after it 1.6. Turning at constant speed adds nothing. It must run
    // before velocityCurrentValue is replaced.
    velocityDelta = 0.2f * std::abs(glm::length(velocity) - glm::length(velocityCurrentValue)) + 0.8f * velocityDelta;
    velocityCurrentValue = velocity;

    // These run for a dead car too, and before the start, unless one of the early returns was
    // taken.
    CheckIfBlocked();
    UpdateTricks();
    UpdateWheelResistance();
}

}  // namespace cargame
