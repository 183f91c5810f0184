/*
 * Builds the road of a race out of chunk templates and tells the race manager where it ends. Start
 * asks the road-chunk service for a list that suits the player's rank, and BuildRoad instantiates
 * the chunks as children and lays them end to end. It then moves the finishing chunk to the far
 * end and stores the exit transform, whose world z SetEndGamePosZ passes on. Load failures are
 * logged and skipped, so a shorter road still gets its finish.
 */
#include "race/track/LevelManager.h"

#include <exception>
#include <memory>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Template.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "foundation/boot/MyGame.h"
#include "progression/ranks/RankData.h"
#include "race/manager/GameplayManager.h"

namespace cargame {

namespace {
// LoadTemplate puts "Roads/" in front, so the resource loaded is "Roads/Stand/Stand".
constexpr const char* kStandPath = "Stand/Stand";
}  // namespace

LevelManager* LevelManager::Instance = nullptr;

ENGINE_REGISTER_COMPONENT(LevelChunkData);
ENGINE_REGISTER_COMPONENT(LevelChunk);
ENGINE_REGISTER_COMPONENT(LevelManager);

void LevelChunkData::Reflect(engine::Fields<LevelChunkData>& f) {
    f("LENGTH", &LevelChunkData::LENGTH)("endPoint", &LevelChunkData::endPoint);
}

void LevelChunk::Reflect(engine::Fields<LevelChunk>& f) { f("respawnPoints", &LevelChunk::respawnPoints); }

void LevelManager::Reflect(engine::Fields<LevelManager>& f) {
    // The chunks list is left out because BuildRoad fills it at run time. ExitTransform is listed,
    // but BuildRoad overwrites it whenever EndRoadChunk is set.
    f("EndRoadChunk", &LevelManager::EndRoadChunk)("LeftBounds", &LevelManager::LeftBounds)(
        "RightBounds", &LevelManager::RightBounds)("RespawnDelayTime", &LevelManager::RespawnDelayTime)(
        "SeaLevel", &LevelManager::SeaLevel)("ExitTransform", &LevelManager::ExitTransform);
}

void LevelManager::Awake() { Instance = this; }

// The order matters: building the road sets ExitTransform, which the second call reads.
void LevelManager::Start() {
    CreateLevelChunks();
    SetEndGamePosZ();
}

void LevelManager::OnDestroy() {
    // The check keeps a builder that is going away from clearing the pointer after another one has
    // taken it over.
    if (Instance == this) Instance = nullptr;
}

void LevelManager::CreateLevelChunks() {
    std::vector<RoadChunkData::Data> road;
    if (!MyGame::roadChunks) {
        engine::Log::Error("LevelManager: no road-chunk service; the road has no chunks");
    } else {
        // Without a rank ladder the player counts as a beginner, so only the always-open chunks come.
        RankID rank = RankID::BRONZEi;
        // A ladder that yields no current rank is treated like a missing one: the beginner rank
        // stays.
        if (MyGame::ranks) {
            if (const DBRank* current = MyGame::ranks->GetCurrentRank()) rank = current->id;
        }
        road = MyGame::roadChunks->GetRoadChunks(rank);
        if (road.empty()) engine::Log::Error("LevelManager: the road-chunk table gave no chunk for this rank");
    }
    // Called even with an empty road, so that the stand is still placed and the finishing chunk
    // still moved.
    BuildRoad(road);
}

void LevelManager::BuildRoad(const std::vector<RoadChunkData::Data>& road) {
    chunks.clear();
    // The builder's own forward axis, in its local space.
    const engine::Vector3 forward(0, 0, 1);
    LevelChunkData* previous = nullptr;
    for (const RoadChunkData::Data& record : road) {
        LevelChunkData* chunk = LoadChunk(record.path, record.length);
        if (!chunk) continue;  // logged by the loader; the rest of the road still abuts
        engine::Transform& t = chunk->transform();
        // A chunk's origin is its centre, so the first one moves forward by half its length and
        // later ones by half of both neighbours. Lengths 100 and 60 give centres at 50 and 50 + 50
        // + 30 = 130, and the road ends at 160.
        if (!previous) {
            t.SetLocalPosition(forward * (static_cast<float>(chunk->LENGTH) * 0.5f));
        } else {
            t.SetLocalPosition(previous->transform().localPosition() +
                               forward * (static_cast<float>(previous->LENGTH) * 0.5f) +
                               forward * (static_cast<float>(chunk->LENGTH) * 0.5f));
        }
        chunks.emplace_back(chunk);
        // Advanced only for chunks that loaded, so the next one joins the last real chunk and a
        // failed template leaves no gap.
        previous = chunk;
    }

    engine::GameObject* stand = LoadTemplate(kStandPath);
    if (stand) stand->transform().SetLocalPosition(engine::Vector3(0, 0, 0));

    if (!EndRoadChunk) {
        engine::Log::Error("LevelManager: no EndRoadChunk set; the race has no finish line");
        return;
    }
    // Where the finishing chunk joins: the last chunk's end, else the stand's end, else the builder's origin.
    engine::Vector3 joint = transform().position();
    // From here on positions are in world space, unlike the local ones used for laying the chunks,
    // because the finishing chunk is placed with SetPosition.
    if (previous && previous->endPoint) {
        joint = previous->endPoint->transform().position();
    } else if (previous) {
        engine::Log::Error("LevelManager: chunk '" + previous->gameObject()->name() + "' has no endPoint");
        // Works the far end out from the length instead: half of it ahead of the centre, converted
        // from the chunk's local space to the world.
        joint = previous->transform().TransformPoint(
            forward * (static_cast<float>(previous->LENGTH) * 0.5f));
    } else if (stand) {
        const auto* standData = stand->GetComponent<LevelChunkData>();
        if (standData && standData->endPoint) joint = standData->endPoint->transform().position();
    }
    // The finishing chunk's own origin goes straight onto the joint, with no half length added as
    // for the laid chunks.
    EndRoadChunk->transform().SetPosition(joint);
    if (EndRoadChunk->endPoint) {
        ExitTransform = &EndRoadChunk->endPoint->transform();
    } else {
        engine::Log::Error("LevelManager: EndRoadChunk has no endPoint; the finish line is at its origin");
        ExitTransform = &EndRoadChunk->transform();
    }
}

void LevelManager::SetEndGamePosZ() {
    // Still null when there is no EndRoadChunk and the content set no exit either; the manager's
    // finish z is then left as it was.
    if (!ExitTransform) return;
    if (!GameplayManager::Instance) {
        engine::Log::Warning("LevelManager: no race manager to receive the finish z");
        return;
    }
    GameplayManager::Instance->SetEndGameZ(ExitTransform->position().z);
}

LevelChunkData* LevelManager::LoadChunk(const std::string& path, int length) {
    engine::GameObject* object = LoadTemplate(path);
    if (!object) return nullptr;
    auto* data = object->GetComponent<LevelChunkData>();
    if (!data) {
        engine::Log::Error("LevelManager: road chunk template 'Roads/" + path + "' has no LevelChunkData on its root");
        // The instance is already in the scene under the builder, so it has to be destroyed or it
        // would remain as a stray piece outside the chunks list.
        engine::Destroy(object);
        return nullptr;
    }
    // BuildRoad spaces the chunks by this field, so the table's length must replace the template's
    // before the chunk is returned.
    data->LENGTH = length;
    return data;
}

engine::GameObject* LevelManager::LoadTemplate(const std::string& path) {
    const std::string resource = "Roads/" + path;
    // A missing or broken template is reported in the log by the engine, naming the file.
    engine::GameObject* object = engine::Instantiate(resource);
    if (!object) return nullptr;
    object->SetParent(gameObject(), true);
    // Unit scale relative to the builder keeps table lengths and local distances in the same
    // units, which the spacing in BuildRoad relies on.
    object->transform().SetLocalScale(engine::Vector3(1, 1, 1));
    return object;
}

}  // namespace cargame
