#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/Reflect.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "race/track/RoadChunkData.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace cargame {

// On the root of every road chunk template: its length along z (overwritten with the table's length when the
// chunk is loaded) and the marker of its far end. A chunk's origin is the centre of its length.
class LevelChunkData : public engine::Behaviour {
public:
    static void Reflect(engine::Fields<LevelChunkData>& f);

    std::int32_t LENGTH = 0;
    engine::Ref<engine::GameObject> endPoint;
};

// On chunk templates that carry respawn points.
class LevelChunk : public engine::Behaviour {
public:
    static void Reflect(engine::Fields<LevelChunk>& f);

    std::vector<engine::Ref<engine::Transform>> respawnPoints;
};

// The track builder of a race scene: lays the road chosen by the road-chunk service, moves the scene's
// finishing chunk to its end and publishes the finish z. Also carries the play-area limits the cars read.
class LevelManager : public engine::Behaviour {
public:
    static void Reflect(engine::Fields<LevelManager>& f);

    // Set when the builder is created, cleared when it goes.
    static LevelManager* Instance;

    engine::Ref<LevelChunkData> EndRoadChunk;  // content
    float LeftBounds = -10;                    // content, world x
    float RightBounds = 10;                    // content, world x
    float RespawnDelayTime = 1;                // content, seconds
    float SeaLevel = -10;                      // content, world y
    engine::Ref<engine::Transform> ExitTransform;

    // The chunks laid by the last build, in road order (templates that failed to load are not in it).
    std::vector<engine::Ref<LevelChunkData>> chunks;

    // Draws the road for the player's current rank and builds it.
    void CreateLevelChunks();
    // Lays out the given road: chunks abut along the builder's local +z from its origin, the start stand sits at
    // the origin, the finishing chunk goes to the end of the last chunk (to the stand's end on an empty road).
    void BuildRoad(const std::vector<RoadChunkData::Data>& road);
    void SetEndGamePosZ();
    LevelChunkData* LoadChunk(const std::string& path, int length);
    engine::GameObject* LoadTemplate(const std::string& path);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};

}  // namespace cargame
