#include "race/manager/RoomData.h"

#include <stdexcept>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace cargame {

RoomDataManager* RoomDataManager::Instance = nullptr;

void RoomData::Reflect(engine::Fields<RoomData>& f) {
    f("CarRespawnTeleportTime", &RoomData::CarRespawnTeleportTime)(
        "CarRespawnDistanceIncrement", &RoomData::CarRespawnDistanceIncrement)(
        "CarIdleKillDelay", &RoomData::CarIdleKillDelay)("CarWrongWayRespawnDelay", &RoomData::CarWrongWayRespawnDelay)(
        "CarStuckRespawnDelay", &RoomData::CarStuckRespawnDelay)(
        "CarRespawnSafeDistance", &RoomData::CarRespawnSafeDistance)(
        "CarFloatingForce", &RoomData::CarFloatingForce)("CarExplosionRespawnDelay",
                                                         &RoomData::CarExplosionRespawnDelay)(
        "CarWaterRespawnDelay", &RoomData::CarWaterRespawnDelay)("CarAspirationMinDist",
                                                                 &RoomData::CarAspirationMinDist)(
        "CarAspirationUpperLowerBound", &RoomData::CarAspirationUpperLowerBound)(
        "CarToRoadCollisionKillAngle", &RoomData::CarToRoadCollisionKillAngle)(
        "CarToCarCollisionKillSpeed", &RoomData::CarToCarCollisionKillSpeed)(
        "CarToCarColSuperiorWeightRatio", &RoomData::CarToCarColSuperiorWeightRatio)(
        "CarToCarColInferiorWeightRatio", &RoomData::CarToCarColInferiorWeightRatio)(
        "CarToCarColWhenBoostRatio", &RoomData::CarToCarColWhenBoostRatio)(
        "CarToCarColHeadToTailSpeedLoss", &RoomData::CarToCarColHeadToTailSpeedLoss)(
        "GroundBoostAddSpeedValue", &RoomData::GroundBoostAddSpeedValue)(
        "GroundBoostAddAccValue", &RoomData::GroundBoostAddAccValue)("GroundBoostDuration",
                                                                     &RoomData::GroundBoostDuration)(
        "CarToObstacleColSpeedLoss", &RoomData::CarToObstacleColSpeedLoss)("ItrvlAcceleration",
                                                                           &RoomData::ItrvlAcceleration)(
        "ItrvlWeight", &RoomData::ItrvlWeight)("ItrvlRotationSpeed", &RoomData::ItrvlRotationSpeed)(
        "ItrvlMaxSpeed", &RoomData::ItrvlMaxSpeed)("ItrvlDriftDistance", &RoomData::ItrvlDriftDistance)(
        "ItrvlDriftRecovery", &RoomData::ItrvlDriftRecovery)("ItrvlBoosts", &RoomData::ItrvlBoosts)(
        "IncrementBoostMinMax", &RoomData::IncrementBoostMinMax)(
        "IncrementBoostBehindPackMultiplicator", &RoomData::IncrementBoostBehindPackMultiplicator)(
        "IncrementBoostFrontOfPackMultiplicator", &RoomData::IncrementBoostFrontOfPackMultiplicator)(
        "IncrementBoostWhenIDLE", &RoomData::IncrementBoostWhenIDLE)(
        "IncrementBoostWhenREVERSE", &RoomData::IncrementBoostWhenREVERSE)(
        "IncrementBoostWhenAIRTRICKS", &RoomData::IncrementBoostWhenAIRTRICKS)(
        "IncrementBoostWhenTAKEDOWN", &RoomData::IncrementBoostWhenTAKEDOWN)(
        "IncrementBoostWhenDRIFT", &RoomData::IncrementBoostWhenDRIFT);
}

void RoomDataManager::Reflect(engine::Fields<RoomDataManager>& f) { f("data", &RoomDataManager::data); }

ENGINE_REGISTER_COMPONENT(RoomDataManager);

RoomData& RoomDataManager::Main() {
    // Every race part reads its tuning through here; without a holder there is no tuning to read, and
    // carrying on with invented values would hide broken content.
    if (!Instance) throw std::logic_error("RoomDataManager::Main: no race tuning holder exists");
    return Instance->data;
}

void RoomDataManager::Awake() {
    // Each race scene carries a holder, and the first one survives scene loads. The record that is already
    // live keeps serving (cars of a finished race may still read it while they go), so a later holder steps
    // aside and takes its object with it.
    if (Instance && Instance != this) {
        engine::Destroy(gameObject());
        return;
    }
    Instance = this;
    gameObject()->DontDestroyOnLoad();
}

void RoomDataManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

}  // namespace cargame
