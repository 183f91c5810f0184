// The three shipped race scenes: each loads with its race manager, track builder and race tuning in place.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "engine/assets/ProjectSettings.h"
#include "engine/assets/Reflect.h"
#include "engine/assets/Resources.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "race/manager/GameplayManager.h"
#include "race/manager/RoomData.h"
#include "race/track/LevelManager.h"

namespace cargame {
namespace {

// The RoomData record as the scene file writes it.
engine::Json SceneRoomData(const std::string& scene) {
    // A component without a type reads as the empty string and is passed over. The first
    // RoomDataManager found in file order wins.
    std::ifstream in(std::filesystem::path(CARGAME_SOURCE_ASSETS) / "Scenes" / (scene + ".json"));
    // The last two arguments make a syntax error throw and let the scene file contain comments.
    const engine::Json json = engine::Json::parse(in, nullptr, true, true);
    for (const auto& object : json.at("objects")) {
        if (!object.contains("components")) continue;
        for (const auto& c : object["components"]) {
            if (c.value("type", "") == "RoomDataManager") return c.at("data");
        }
    }
    // No such component gives a null Json, which the is_object() check of the calling test
    // catches.
    return {};
}

// Runs each test against one scene, named by the parameter, in a world that already has its
// project settings and scene source.
class RaceSceneTest : public ::testing::TestWithParam<std::string> {
protected:
    // ASSERT_TRUE returns from the function it stands in, which a constructor does not allow, so a
    // failed settings load is only recorded here.
    RaceSceneTest() : savedRoot_(engine::Resources::Root()) {
        engine::Resources::SetRoot(CARGAME_SOURCE_ASSETS);
        std::string error;
        EXPECT_TRUE(engine::LoadProjectSettings(world, &error)) << error;
        engine::InstallContentSceneSource(world);
    }
    // The asset root is global and would otherwise leak into the next test. This body runs before
    // the members go, so the world is torn down with the old root already back.
    ~RaceSceneTest() override { engine::Resources::SetRoot(savedRoot_); }

    engine::World world;

private:
    std::filesystem::path savedRoot_;
};

TEST_P(RaceSceneTest, LoadsWithRaceTrackAndTuning) {
    ASSERT_TRUE(world.scenes().LoadScene(GetParam()));

    // No frame runs after the load, so LoadScene alone must have set this Instance and those
    // below.
    GameplayManager* race = GameplayManager::Instance;
    ASSERT_NE(race, nullptr);
    ASSERT_EQ(race->lanesXPos.size(), 2u);
    EXPECT_EQ(race->lanesXPos[0], -2.0f);
    EXPECT_EQ(race->lanesXPos[1], 2.0f);
    ASSERT_EQ(race->startPoints.size(), 4u);
    std::set<float> startZ;
    for (size_t id = 0; id < race->startPoints.size(); ++id) {
        ASSERT_TRUE(race->startPoints[id]) << id;
        const engine::Vector3 p = race->startPoints[id]->position();
        EXPECT_EQ(p.x, race->lanesXPos[id % 2]) << "even ids start in lane 0, odd ids in lane 1";
        EXPECT_LE(p.z, 0.0f) << "behind the start line";
        EXPECT_GE(p.z, -15.0f) << "on the stand";
        EXPECT_GE(p.y, 0.0f);
        EXPECT_LT(p.y, 0.5f);
        startZ.insert(p.z);
    }
    // A set drops duplicates: two start points sharing a z would leave 3 entries.
    EXPECT_EQ(startZ.size(), 4u) << "staggered";

    LevelManager* track = LevelManager::Instance;
    ASSERT_NE(track, nullptr);
    ASSERT_TRUE(track->EndRoadChunk);
    EXPECT_TRUE(track->EndRoadChunk->endPoint) << "the finishing chunk marks the finish line";
    EXPECT_LT(track->LeftBounds, -4.0f) << "outside the road";
    EXPECT_GT(track->RightBounds, 4.0f);
    EXPECT_LT(track->SeaLevel, -1.0f);
    EXPECT_GT(track->RespawnDelayTime, 0.0f);

    ASSERT_NE(RoomDataManager::Instance, nullptr);
    const RoomData& room = RoomDataManager::Main();
    EXPECT_EQ(room.ItrvlBoosts.size(), 3u);
    EXPECT_GT(room.CarExplosionRespawnDelay, 0.0f);
    EXPECT_GT(room.CarWaterRespawnDelay, 0.0f);
    EXPECT_LT(room.ItrvlMaxSpeed.min, room.ItrvlMaxSpeed.max);
    EXPECT_LT(room.ItrvlAcceleration.min, room.ItrvlAcceleration.max);
    // Driving alone earns one boost unit every 2.5 to 4 seconds at 50 steps a second: several boosts a race.
    const float secondsPerUnit = 1.0f / (room.IncrementBoostWhenIDLE * 50.0f);
    // An increment of 0.008 a step gives 1 / (0.008 * 50) = 2.5 seconds and 0.005 gives 4, so the
    // tuning must stay between those two.
    EXPECT_GE(secondsPerUnit, 2.5f);
    EXPECT_LE(secondsPerUnit, 4.0f);
    EXPECT_LE(room.IncrementBoostMinMax.min, 1.0f);
    EXPECT_GE(room.IncrementBoostMinMax.max, 1.0f);

    ASSERT_NE(engine::GameObject::FindWithTag("MainCamera"), nullptr);
}

// The code has no defaults for the race tuning: the scene must write every value.
TEST_P(RaceSceneTest, WritesEveryRaceTuningValue) {
    // Reads the file and not the loaded object, where a value left out could not be told from a
    // written one.
    const engine::Json data = SceneRoomData(GetParam());
    ASSERT_TRUE(data.is_object());
    // The names come from reflection, so a field newly registered for RoomData is demanded of the
    // scenes without a change here.
    for (const engine::FieldInfo& field : engine::FieldsOf<RoomData>().fields) {
        EXPECT_TRUE(data.contains(field.name)) << field.name;
    }
    // Must come before the lookup below, because indexing a const Json with a missing key is
    // undefined.
    ASSERT_TRUE(data.contains("ItrvlBoosts"));
    // An empty list would pass this loop; the count of 3 is checked by the loading test.
    for (const auto& level : data["ItrvlBoosts"]) {
        for (const engine::FieldInfo& field : engine::FieldsOf<ItrvlBoostData>().fields) {
            EXPECT_TRUE(level.contains(field.name)) << field.name;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Scenes, RaceSceneTest, ::testing::Values("SCENE_1", "SCENE_2", "SCENE_3"));

}  // namespace
}  // namespace cargame
