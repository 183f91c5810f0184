/*
 * Turns a car's percent ranges and its level into the numbers used in a race. InitFromData reads
 * the level, has ConvertIntervalData look up each value in the game-wide ranges, and stores the
 * result in carConvertedData. This depends on RoomDataManager being present; without it the
 * earlier tuning stays in place. BindData runs that setup first and then rebuilds the car's
 * structure.
 */
#include <charconv>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"
#include "foundation/boot/MyGame.h"
#include "progression/cars/CarData.h"
#include "race/camera/CameraManager.h"
#include "race/car/Car.h"
#include "race/manager/RoomData.h"

namespace cargame {

namespace {

// Independent of the locale, so the logged number has a decimal point on every system.
std::string NumberText(float value) {
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof(buffer), value);
    return ec == std::errc() ? std::string(buffer, end) : std::string("0");
}

// The car's percent inside the game-wide range at its level, then the value at that percent.
float Convert(const FloatInterval& carPercent, const FloatInterval& gameRange, float levelPercent) {
    // A car range of 40 to 80 at level percent 0.5 gives 60, so p is 0.6; a game range of 10 to 20
    // then yields 16.
    const float p = carPercent.GetInterpolatedValue(levelPercent, ValueInterpolation::Linear) / 100;
    return gameRange.GetInterpolatedValue(p, ValueInterpolation::Linear);
}

}  // namespace

float Car::GetLevelPercent() const {
    // A negative override means none is set, so 0 is a valid override that forces the lowest
    // level.
    if (levelPercentOverride >= 0) return levelPercentOverride;
    if (MyGame::cars) return MyGame::cars->GetLevelPercentage(carID);
    return 0;
}

CarConvertedData Car::ConvertIntervalData(float levelPercent) {
    // Main() is used without a test, so callers must check RoomDataManager::Instance first, as
    // InitFromData does.
    const RoomData& r = RoomDataManager::Main();
    CarConvertedData out;
    out.Acceleration = Convert(carData.AccelerationInterval, r.ItrvlAcceleration, levelPercent);

    // Takes the same two steps as Convert, written out because the log line needs the percent in
    // between.
    const float weightPercent = carData.WeightInterval.GetInterpolatedValue(levelPercent, ValueInterpolation::Linear);
    out.Weight = r.ItrvlWeight.GetInterpolatedValue(weightPercent / 100, ValueInterpolation::Linear);
    engine::Log::Debug(std::string(IsLocalPlayer() ? "Player Weight: " : "Enemy Weight: ") +
                       carData.WeightInterval.ToString() + "|" + NumberText(weightPercent) + "|" +
                       NumberText(out.Weight));

    out.RotationSpeed = Convert(carData.RotationSpeedInterval, r.ItrvlRotationSpeed, levelPercent);
    out.MaxSpeed = Convert(carData.MaxSpeedInterval, r.ItrvlMaxSpeed, levelPercent);
    out.DriftDistance = Convert(carData.DriftDistanceInterval, r.ItrvlDriftDistance, levelPercent);
    out.DriftRecovery = Convert(carData.DriftRecoveryInterval, r.ItrvlDriftRecovery, levelPercent);

    // Every level of one car sits at the same percent of its game-wide range.
    const float boostPercent = carData.BoostInterval.GetInterpolatedValue(levelPercent, ValueInterpolation::Linear) / 100;
    // Builds new shared entries in the order of the tuning list, so a boost still holding an older
    // entry keeps its values.
    for (const ItrvlBoostData& level : r.ItrvlBoosts) {
        out.BoostData.push_back(std::make_shared<BoostConvertedData>(
            level.ItrvlBoostDuration.GetInterpolatedValue(boostPercent, ValueInterpolation::Linear),
            level.ItrvlBoostStrength.GetInterpolatedValue(boostPercent, ValueInterpolation::Linear),
            level.ItrvlBoostAccelerationUpgrade.GetInterpolatedValue(boostPercent, ValueInterpolation::Linear),
            level.ItrvlBoostUpEffect.GetInterpolatedValue(boostPercent, ValueInterpolation::Linear)));
    }
    // A side effect of the conversion: for the local player it also hands the new speed and
    // acceleration to the camera.
    if (CameraManager* cam = CameraManager::Instance; cam && IsLocalPlayer()) {
        cam->SetMaxSpeed(out.MaxSpeed, out.Acceleration);
    }
    return out;
}

// The argument is ignored and the member carData is read, so carData must be filled in before the
// call.
void Car::InitFromData(const CarBaseData& /*_carData*/) {
    if (RoomDataManager::Instance) {
        const RoomData& r = RoomDataManager::Main();
        groundBoostAcc = r.GroundBoostAddAccValue;
        groundBoostSpeed = r.GroundBoostAddSpeedValue;
        carConvertedData = ConvertIntervalData(GetLevelPercent());
    }
    // A body that is already set is kept, so repeated calls do not look it up again.
    if (!mainRigidbody) mainRigidbody = GetComponent<engine::Rigidbody>();
    // Without the race tuning there is no minimum slipstream distance to read; the car keeps its last one.
    if (RoomDataManager::Instance) {
        aspirationDistanceMinMax = {static_cast<float>(RoomDataManager::Main().CarAspirationMinDist),
                                    carData.AspirationDistance};
    }
    CreateEffectInstances();
}

void Car::BindData() {
    InitFromData(carData);
    RegenerateStructure();
}

}  // namespace cargame
