#pragma once

#include <cstdint>
#include <vector>

#include "engine/assets/Reflect.h"
#include "engine/core/Component.h"
#include "race/car/CarTypes.h"

namespace cargame {

// The race tuning shared by every car of every race. All values are content of the holder's scene object;
// the code has no defaults for them.
struct RoomData {
    float CarRespawnTeleportTime = 0;
    std::int32_t CarRespawnDistanceIncrement = 0;
    float CarIdleKillDelay = 0;
    // How long a car may drive on the ground facing backward before it is put back on the road; 0: never.
    float CarWrongWayRespawnDelay = 0;
    // How long a car may scrape along a barrier, drive tilted on the road, or crawl below half its top speed
    // with no car in its way before it is put back on the road; 0: never.
    float CarStuckRespawnDelay = 0;
    float CarRespawnSafeDistance = 0;
    float CarFloatingForce = 0;
    // How long a wrecked car lies before it is put back on the road.
    float CarExplosionRespawnDelay = 0;
    float CarWaterRespawnDelay = 0;
    std::int32_t CarAspirationMinDist = 0;
    FloatInterval CarAspirationUpperLowerBound;
    float CarToRoadCollisionKillAngle = 0;
    float CarToCarCollisionKillSpeed = 0;
    float CarToCarColSuperiorWeightRatio = 0;
    float CarToCarColInferiorWeightRatio = 0;
    float CarToCarColWhenBoostRatio = 0;
    float CarToCarColHeadToTailSpeedLoss = 0;
    float GroundBoostAddSpeedValue = 0;
    float GroundBoostAddAccValue = 0;
    float GroundBoostDuration = 0;
    float CarToObstacleColSpeedLoss = 0;
    FloatInterval ItrvlAcceleration;
    FloatInterval ItrvlWeight;
    FloatInterval ItrvlRotationSpeed;
    FloatInterval ItrvlMaxSpeed;
    FloatInterval ItrvlDriftDistance;
    FloatInterval ItrvlDriftRecovery;
    std::vector<ItrvlBoostData> ItrvlBoosts;
    FloatInterval IncrementBoostMinMax;
    float IncrementBoostBehindPackMultiplicator = 0;
    float IncrementBoostFrontOfPackMultiplicator = 0;
    float IncrementBoostWhenIDLE = 0;
    float IncrementBoostWhenREVERSE = 0;
    float IncrementBoostWhenAIRTRICKS = 0;
    float IncrementBoostWhenTAKEDOWN = 0;
    float IncrementBoostWhenDRIFT = 0;

    static void Reflect(engine::Fields<RoomData>& f);
};

// Holds the one race tuning record; survives scene loads, so a single record serves all races.
class RoomDataManager : public engine::Behaviour {
public:
    static void Reflect(engine::Fields<RoomDataManager>& f);

    // Set when the holder is created, cleared when it goes.
    static RoomDataManager* Instance;
    // Instance->data; only valid while a holder exists.
    static RoomData& Main();
    static RoomData& GetCurrentData() { return Main(); }

    RoomData data;

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace cargame
