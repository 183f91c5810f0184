#pragma once

// CarRig: a race world built in code, for tests of the car and of what drives it.
//
//   CarRig rig;                       // one per test, on the stack: it owns the engine::World
//   Car* car = rig.AddCar({.lane = 0, .isLocalPlayer = true});
//   rig.SetRunning(true);             // or keep the car in its start sequence (not running)
//   rig.Steps(100);                   // 100 physics steps of 0.02 s (one frame each)
//
// What the world holds once the rig is constructed:
// - the layer table and collision matrix of assets/Settings/Project.json, fixed step 0.02 s (restored to the
//   engine defaults when the rig goes);
// - "Road": a static box on layer "Road", 8 m wide (x -4..4), top at y = 0, from z = -50 to z = roadLength - 50;
//   with Options::barriers, "BarrierLeft"/"BarrierRight": 1.5 m high walls on layer "Road" along x = -4 and 4;
// - "Race": a GameplayManager with lanesXPos {-2, 2}, no start points, endGameZ = Options::endGameZ. Its start
//   countdown is stopped after the first frame, so nothing sets isRunning but the test (SetRunning);
// - "RoomData": a RoomDataManager whose RoomData (rig.Room()) has a value in every field, tuned so that cars
//   drive: top speed 20..45 m/s, acceleration 15..30, weight 1..3, three boost levels, small boost gains;
// - "Track": a LevelManager with LeftBounds -9, RightBounds 9, SeaLevel -8, RespawnDelayTime 1 (no road chunks:
//   its Start finds no road-chunk service and lays nothing).
// The rig does not create the MyGame registry; a car's level percent comes from CarOptions::levelPercent
// (written to Car::levelPercentOverride).
//
// AddCar builds what a car template holds: root "Rig<n>" with CarController (m_playerCar set, isLocalPlayer,
// playerId) at the lane's start point, its child "Car" on layer "Car" with Rigidbody (mass 1200), one BoxCollider
// body (centre (0, 0.5, 0), size (1.8, 0.6, 4)), ConstantForce none, and the Car; under "Car": "WheelsHolder"
// (centre of mass), four "Wheel..." objects with Wheel (rear two driving, front two guiding, radius 0.35, each with
// a "Visual" child on layer "Wheel" with a SphereCollider of the wheel's radius, switched off), "Shadow" (Projector) and "Center". currentLane is set from the lane, the controller is
// registered in GameplayManager::players, one physics step runs (the wheel colliders are switched off after it),
// then BindData. The car starts resting on its springs (origin at
// y = kRestY) after AddCar unless CarOptions::settle is false; a settled car has had kSettleSteps steps.
//
// Good template values found with this rig (see kRig* constants below): mass 1200, wheels at x ±0.8, z ±1.3,
// y 0.3 above the car origin, centre of mass at the wheel height, resistance 6, springDamper 4,
// suspentionHeight 0.2, wheel radius 0.35, MaxSteerAngle 30, MaxSwitchAngle 20, progressiveSwitchDistance 1.5.

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "race/car/Car.h"
#include "race/car/Wheel.h"
#include "race/control/CarController.h"
#include "race/manager/GameplayManager.h"
#include "race/manager/RoomData.h"
#include "race/track/LevelManager.h"

namespace cargame::testing {

class CarRig {
public:
    static constexpr float kStep = 0.02f;
    static constexpr int kSettleSteps = 60;
    static constexpr float kWheelRadius = 0.35f;
    static constexpr float kWheelX = 0.8f;
    static constexpr float kWheelZ = 1.3f;
    static constexpr float kWheelY = 0.3f;  // wheel objects above the car origin
    static constexpr float kResistance = 6;
    // Car origin height at rest: four springs of ray length (0.2 + 0.35) each compressed by a quarter.
    static constexpr float kRestY = 0.75f * (0.2f + kWheelRadius) - kWheelY;

    struct Options {
        float roadLength = 1000;
        bool barriers = true;
        float endGameZ = 900;
    };

    struct CarOptions {
        int lane = 0;                  // start x = lanesXPos[lane]
        float z = 0;                   // start z
        bool isLocalPlayer = true;
        int playerId = -1;             // -1: the lane
        float levelPercent = 0;        // the tuning's level fraction
        bool settle = true;            // step until the car rests on its springs
        std::string name;              // root name; default "Rig<n>"
    };

    CarRig();
    explicit CarRig(Options options);
    ~CarRig();
    CarRig(const CarRig&) = delete;
    CarRig& operator=(const CarRig&) = delete;

    // Builds a car as described above and returns its Car.
    Car* AddCar(const CarOptions& options);
    Car* AddCar();

    // Physics steps (one frame of exactly one fixed step each) and display frames of 1/60 s.
    void Steps(int n);
    void Frames(int n);
    // Steps until `done` holds or `maxSteps` ran; returns whether it held.
    template <class F>
    bool StepUntil(F&& done, int maxSteps) {
        for (int i = 0; i < maxSteps; ++i) {
            if (done()) return true;
            Steps(1);
        }
        return done();
    }

    // isRunning of every car the rig built.
    void SetRunning(bool running);
    // Puts the car under the race manager, where a race car lives: elsewhere the respawn treats it as a stray and
    // removes it.
    void UnderRace(Car& car);
    // The road becomes a road chunk with respawn points at z -35, -15, 5, 25 ... 205 in both lanes, 1 m above it.
    LevelChunk* AddRespawnPoints();
    // Puts the car's root at a world position, heading rotated by `yawDegrees` about world up, and stops it.
    static void Place(Car& car, const engine::Vector3& position, float yawDegrees = 0);

    RoomData& Room() { return roomData->data; }
    engine::World& World() { return world; }
    const std::vector<Car*>& Cars() const { return cars_; }

    engine::World world;
    engine::GameObject* road = nullptr;
    GameplayManager* gameplay = nullptr;
    RoomDataManager* roomData = nullptr;
    LevelManager* level = nullptr;

    // The values the rig gives every car: sensible for a mid-range car.
    static CarBaseData DefaultCarData();
    static RoomData DefaultRoomData();

private:
    std::vector<Car*> cars_;
};

}  // namespace cargame::testing
