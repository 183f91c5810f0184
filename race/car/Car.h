#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <vector>

#include "engine/assets/Reflect.h"
#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/Physics.h"
#include "foundation/db/Enums.h"
#include "race/car/CarTypes.h"

namespace engine {
class Animator;
class AudioSource;
class Collider;
class ConstantForce;
class Material;
class ParticleSystem;
class Projector;
class Rigidbody;
class Transform;
struct Collision;
struct ContactPoint;
}  // namespace engine

namespace cargame {

class BoostSelector;
class CarController;
struct RaceEvents;
class Wheel;

// The simulated vehicle of one racer: a rigid body on one ray-cast spring per wheel, pushed along its heading
// up to a speed cap, held against sliding by per-wheel grip, steered toward its lane and righted in the air.
// One class; its definition is split by topic: CarDynamics (the physics step), CarLanes (lanes and steering),
// CarTuning (tuning from the upgrade level), CarBoost (boost, slipstream, ground boost, powers), CarTricks
// (air tricks and drift), CarCollisions (hits, wrecks, takedowns, respawn), CarEffects (effects and engine sounds).
class Car : public engine::Behaviour {
public:
    static void Reflect(engine::Fields<Car>& f);
    Car();
    ~Car() override;
    // True when the object or one of its ancestors carries a Car: what GetComponentInParent<Car>() finds, without
    // looking through every component on the way up.
    static bool IsPartOfACar(const engine::GameObject& object);

    // The running boost: its level's data and the time it has left.
    class BoostInUse {
    public:
        explicit BoostInUse(std::shared_ptr<BoostConvertedData> data)
            : Data(std::move(data)), TimeLeft(Data ? Data->BoostDuration : 0) {}
        std::shared_ptr<BoostConvertedData> Data;
        float TimeLeft = 0;
    };

    // The car last touched and when.
    struct Contact {
        engine::Ref<Car> car;
        float time = -3.4028235e38f;
    };

    // What happened to this car in its race, for results and balance reports.
    struct RaceStats {
        int wrecks = 0;     // Explode calls
        int respawns = 0;   // times put back on the road
        int boosts = 0;     // boost presses that started or climbed a level
        int takedowns = 0;  // takedowns credited to this car
    };

    // ---- state the rest of the race reads or writes, in the order of the vehicle's design ---------------
    CarID carID = CarID::XIEYANG;
    engine::Ref<engine::Transform> Center;  // what the race camera looks at
    bool alive = true;
    CarBaseData carData;
    engine::Ref<CarController> controller;  // found above the car when it is created
    // The AI drivers retune MaxSpeed, Acceleration and Weight during a race.
    CarConvertedData carConvertedData;
    std::vector<engine::Ref<Wheel>> drivingWheels;
    engine::Ref<engine::Rigidbody> mainRigidbody;
    bool isRunning = false;  // set by the race manager when the start sequence ends
    engine::Vector3 velocityCurrentValue{0, 0, 0};
    bool isBlocked = false;
    std::int32_t currentLane = 0;
    float aspirationBuildUpTime = 0;
    float boostCurrentStock = 0;
    bool hasWheelsOnGround = false;
    engine::Vector3 lastRecordedPosition{0, 0, 0};
    // Set before BindData to tune the car at a fixed level whatever the player owns (tests, balance runs).
    float levelPercentOverride = -1;
    RaceStats raceStats;

    // ---- life cycle (Car.cpp) --------------------------------------------------------------------------
    void Awake() override;
    void Start() override;
    // The ordered physics step.
    void FixedUpdate() override;
    void OnCollisionEnter(const engine::Collision& col) override;
    void OnCollisionStay(const engine::Collision& col) override;
    void OnCollisionExit(const engine::Collision& col) override;
    void OnDestroy() override;
    void Update() override;

    // ---- commands and queries of the drivers, the race, the track and the HUD -----------------------------
    // InitFromData, then RegenerateStructure; once, right after the race manager created the car.
    void BindData();
    int GetMaxBoost() const { return static_cast<int>(carConvertedData.BoostData.size()); }
    bool IsBackward() const { return isBackward; }
    float GetProgressPercentage() const;
    void SwitchLane();
    void SwitchLaneRPC() { SwitchLane(); }
    int GetTargetLane() const { return ForcedLane >= 0 ? ForcedLane : currentLane; }
    void AddBoost(float value, Tricks type, bool force = false);
    void SetOnUpdateBoostStock(std::function<void(float)> callback) { onUpdateBoostStock = std::move(callback); }
    void StartUsingBoost();
    void ActivateGroundBoost();
    void StartAerialTrick();
    void StopAerialTrick();
    void Ram(const engine::Vector3& point, float multiplicator = 1);
    // Plays the idle loop and stops the motor loop.
    void PlaySoundIdle();
    // Plays the motor loop and stops the idle loop.
    void PlaySoundMotor();

private:
    // The car's own tests stage and read the state below directly (tests/race/support/CarTestAccess.h): a boost
    // half run out, a stuck counter one step short of its trigger or a slipstream mid build-up is reached through
    // the public commands only by long, fragile races.
    friend struct CarTestAccess;

    // ---- the car's own state, in the order of the vehicle's design ------------------------------------------
    engine::Ref<engine::Projector> projector;  // the child named "Shadow"
    std::int32_t collisionSparksNumber = 7;
    float collisionSparksRate = 0.04f;
    float impactRate = 1;
    float collisionSparksSpeedScaling = 1.25f;
    float sparkleLastTime = 0;
    std::int32_t ForcedDirectionTrigger = 80;
    std::vector<engine::Ref<Car>> aspirationCars;
    float DriftFactor = 1;
    float suspentionHeight = 0.2f;
    std::vector<engine::Ref<Wheel>> wheels;
    std::vector<engine::Ref<Wheel>> guidingWheels;
    std::array<engine::RaycastHit, 8> springHits{};
    engine::Ray springRay{{0, 0, 0}, {0, 0, 0}};
    std::vector<MeshRendererAndMaterial> meshAndMat;
    bool wasTakenDown = false;
    engine::Vector3 center{0, 0, 0};      // body box centre, car's local axes
    engine::Vector3 extents{1, 0.5f, 2};  // body box half size, car's local axes
    engine::LayerMask roadMask;
    engine::LayerMask carMask;
    Contact lastContact;
    float velocityDelta = 0;
    float impactEmissionLastRecordedTime = 0;
    Bounds deathBounds;  // car's local axes
    bool isBackward = false;
    float blockedTime = 0;
    float groundBoostDuration = 1;
    float groundBoostCurrentValue = 0;
    float groundBoostSpeed = 0;
    float groundBoostAcc = 0;
    engine::Ref<engine::ParticleSystem> groundBoostFX;
    float progressiveSwitchDistance = 1.5f;
    std::int32_t ForcedLane = -1;
    std::int32_t ForcedLaneCount = 0;
    std::int32_t ForcedDirectionCount = 0;
    cargame::ForceDirection ForcedDirection = cargame::ForceDirection::None;
    bool ManeuverForward = false;
    float steerTargetValue = 0;

    // Slipstream.
    float aspirationCurrentValue = 0;
    bool isBehindCar = false;
    float carInFrontSpeed = 0;
    float aspirationWearOffTime = 0;
    engine::Vector2 aspirationDistanceMinMax{0, 0};
    engine::Ref<engine::GameObject> aspirationFX;
    engine::Ref<engine::GameObject> aspirationGO_0;
    engine::Ref<engine::GameObject> aspirationGO_1;
    std::function<bool(const engine::Ref<Car>&, const engine::Ref<Car>&)> compareCarDistance;

    // Boost and power.
    float boostStrenghtValue = 0;
    float boostAccValue = 0;
    std::unique_ptr<BoostInUse> boostInUse;
    std::int32_t boostLevel = 0;
    engine::Ref<BoostSelector> boostFXSelector;
    float BoostUpValue = 0;
    float BoostUpForceDistance = 140;
    float BoostUpSpeed = 1;
    float BoostUpTarget = 0;
    engine::Ref<engine::ParticleSystem> nitroGetFX;
    engine::Ref<engine::Animator> powerAnimator;

    float flyingStability = 10;
    float flyingTolerance = 1;
    std::int32_t nbrOfWheelsOnGround = 0;
    bool isCollidingWithGround = false;
    CarState carState = CarState::Tricking;
    TrickType nextTrick = TrickType::FrontFlip;
    engine::Ref<engine::Transform> activeRespawnPoint;
    std::map<Tricks, float> tricksValues;
    float DriftEndPosition = 0;
    engine::LayerMask springLayer;
    engine::Ref<engine::Transform> wheelsHolderAndCenterOfMass;
    float springDamper = 4;
    engine::Ref<engine::GameObject> ghost;
    std::shared_ptr<engine::Material> ghostMaterial;
    engine::Ref<engine::ParticleSystem> respawnParticles;
    float LagSpeedCompensation = 0;
    engine::Vector3 forceUp{0, 0, 0};
    engine::Vector3 forceUpPoint{0, 0, 0};
    engine::Vector3 forceDown{0, 0, 0};
    engine::Vector3 forceDownPoint{0, 0, 0};
    engine::Vector3 forwardStrength{0, 0, 0};
    std::shared_ptr<engine::Material> carMat;
    engine::CoroutineHandle unghostRoutine;
    std::function<void(float)> onUpdateBoostStock;
    engine::Ref<engine::AudioSource> audioMotor;
    engine::Ref<engine::AudioSource> audioIdle;

    // Motor loop pitch and volume at rest and at the car's top speed.
    float motorPitchMin = 0.8f;
    float motorPitchMax = 1.7f;
    float motorVolumeMin = 0.55f;
    float motorVolumeMax = 0.9f;

    // Set while the respawn sequence runs.
    bool respawning_ = false;
    // Time on the ground facing against the track, for the wrong-way respawn.
    float wrongWayTime_ = 0;
    // Time in a stuck state (InStuckState), for the stuck respawn.
    float stuckTime_ = 0;
    // Lanes: the physics step in which the stuck counters last counted.
    long long stuckCountedStep_ = -1;

    // Collisions: where each torn-off wheel visual hung under its wheel, to put it back on the respawn.
    struct TornWheel {
        engine::Ref<engine::Transform> visual;
        engine::Vector3 localPosition{0, 0, 0};
        engine::Quaternion localRotation{1, 0, 0, 0};
    };
    std::vector<TornWheel> tornWheels_;
    // Collisions: the body material's values before the burnt look, restored on the respawn.
    std::vector<std::pair<std::string, float>> unburntLook_;
    bool wrecked_ = false;
    // Collisions: a spot was ever recorded into lastRecordedPosition.
    bool hasRecordedPosition_ = false;
    // Collisions: game time at which the respawn wait ends (a wreck in the sea may bring it forward).
    float respawnAt_ = 0;
    bool respawnWaiting_ = false;

    // ---- tuning (CarTuning.cpp) ------------------------------------------------------------------------
    CarConvertedData ConvertIntervalData(float levelPercent);
    // The argument is not read: the car always uses its own carData.
    void InitFromData(const CarBaseData& _carData);
    // The fraction (0..1) of the car's upgrade level that its tuning uses: levelPercentOverride when it is 0 or
    // more, else the player's level of the model from the car service, else 0 (no service: level 0).
    float GetLevelPercent() const;

    // ---- dynamics (CarDynamics.cpp) --------------------------------------------------------------------
    void UpdateSpring();
    void UpdateAccelerate();
    void UpdateWheelResistance();
    void UpdateBalanceForce();
    float GetInstantMaxSpeed() const;
    float GetInstantAcceleration() const;
    float GetMaxSpeed() const;
    float GetBoostedMaxSpeed() const;
    bool DriveForward() const;

    // ---- lanes and steering (CarLanes.cpp) -------------------------------------------------------------
    void UpdateSteering();
    void UpdateForwardSteering();
    void UpdateBackwardSteering();
    // Stuck direction and lane bookkeeping at the start of a living car's step.
    void UpdateForcedDirection();
    void UpdateCurrentLane();
    // A car pressed slowly against a road collider: call it from every collision-stay with a roadMask
    // collider. It checks the low speed itself and counts at most once per physics step, however many
    // road colliders the car touches.
    void UpdateStuckCounters();
    // A collision that begins with a road obstacle (no car on it) between the two lanes cancels the lane change.
    void CancelLaneChangeOnObstacle(const engine::Collision& col);

    // ---- boost, slipstream, ground boost (CarBoost.cpp) ------------------------------------------------
    void UpdateBoostStock(float value);
    void StopUsingBoost();
    // The running level's data; null when no boost runs.
    std::shared_ptr<BoostConvertedData> GetCurrentBoost() const;
    void UpdateBoost();
    void SwitchPower(bool activation);
    engine::Coroutine MachineGun(float duration, float fireRate = 0.1f);
    engine::Coroutine Unghost(int carLayer, int roadOnlyLayer, std::vector<engine::Collider*> cols);
    void UpdateGroundBoost(float deltaTime);
    void UpdateAspiration(float deltaTime);
    // The highest boost level runs.
    bool IsMaxBoostRunning() const { return boostInUse && boostLevel == GetMaxBoost(); }

    // ---- tricks and drift (CarTricks.cpp) --------------------------------------------------------------
    void StartDrifting(float driftMultiplicator, float driftFactor = 0.2f);
    void AddTricksValue(Tricks type, float value);
    float GetTricksValue(Tricks type) const;
    void UpdateAerialTrick();
    void UpdateDrift();
    void UpdateTricks();
    // Reverse driving, drift start on the ground, take-off, landing and air time. Returns false when a
    // crosswise landing started a drift and the rest of the physics step must be skipped.
    bool UpdateGroundState(bool hadWheelsOnGround);

    // ---- collisions, wrecks, respawn (CarCollisions.cpp) -----------------------------------------------
    bool EmitSparksAtPosition(std::span<const engine::ContactPoint> points, int number);
    void MakeTakedown();
    void Explode(const engine::Vector3& opposingForce, const engine::Vector3& impactPoint);
    void SeparateWheels(const engine::Vector3& impactPoint);
    void RegenerateStructure();
    void CheckWaterLevel();
    void CheckIfBlocked();
    // Scraping along a barrier (the body reaching past the outer lane by more than its half width), tilted on the
    // road, or slower than half its top speed with no car right ahead in its lane.
    bool InStuckState() const;
    void MarkPosition();
    void StartRespawn(float _delay);
    // StartRespawn from a spot recorded where the car is now.
    void RespawnWhereItIs(float delay);
    engine::Coroutine IWaitAndRespawn(float _time);
    void Respawn();
    // The respawn sequence is pending (started and not yet back on the road).
    bool IsRespawning() const { return respawning_; }
    // Wrecked by Explode and not yet put back together (a car respawning after leaving the track is not).
    bool IsWrecked() const { return wrecked_; }
    // Credits lastContact's car when it was touched at most `window` seconds ago.
    void CreditTakedown(float window);
    // Where the respawn puts the car, 1 m above the road.
    engine::Vector3 RespawnSpot() const;
    // Starts the sequence unless one is pending.
    void BeginRespawnSequence(float delay);

    // ---- effects and engine sounds (CarEffects.cpp) ----------------------------------------------------------
    // Adds the idle and motor loops to the car; neither plays until asked.
    void InitSound();
    // Copies of the effect manager's templates under the car (slipstream, respawn, full boost stock, ground
    // boost); nothing without an effect manager. Called once, by InitFromData.
    void CreateEffectInstances();
    // The motor loop's pitch and volume follow the car's speed (read only: nothing here touches the physics).
    void UpdateEngineSound(float deltaTime);

    // ---- shared helpers -----------------------------------------------------------------------------------
    // The local player's car (its controller says so).
    bool IsLocalPlayer() const;
    // The events of the race this car drives in; null for a car without controller or race.
    RaceEvents* Events() const;
    // The controller's race is over.
    bool RaceIsOver() const;
    // Puts a copy of carMat on the car's own renderers, so the burnt look of a wreck stays on this car.
    void TakeOwnBodyMaterial();

    // The car's own ConstantForce, looked up again only when it may have changed.
    engine::FoundComponent<engine::ConstantForce> constantForce_;
};

}  // namespace cargame
