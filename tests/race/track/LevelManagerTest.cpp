/*
 * Checks how LevelManager lays road chunks end to end, puts the stand at the start and the
 * finishing chunk at the end, and passes the finish z to the race manager. The first fixture
 * writes tiny templates into a temporary assets folder, so every expected position can be worked
 * out by hand. Some tests call BuildRoad directly, others let the first world frame do it. The
 * second fixture loads the game's own templates and holds them against the road table. Both touch
 * process-wide state, which their destructors and ScopedRoot put back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/ProjectSettings.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/os/TempFolder.h"
#include "foundation/boot/MyGame.h"
#include "foundation/db/GameDB.h"
#include "foundation/db/RealGameData.h"
#include "race/manager/GameplayManager.h"
#include "race/track/LevelManager.h"
#include "race/track/RoadChunkData.h"

namespace cargame {
namespace {

using Data = RoadChunkData::Data;

// Keeps the assets folder and the log sink of the process as they were.
class ScopedRoot {
public:
    // The old root is read in the initialiser list, before the body replaces it. The cache is
    // cleared on every switch so that a template loaded from one folder is not served for the same
    // path in the other.
    explicit ScopedRoot(const std::filesystem::path& root) : saved_(engine::Resources::Root()) {
        engine::Resources::SetRoot(root);
        engine::Resources::ClearCache();
    }
    ~ScopedRoot() {
        engine::Resources::SetRoot(saved_);
        engine::Resources::ClearCache();
    }

private:
    std::filesystem::path saved_;
};

// A chunk template of the road conventions: origin at the centre, endPoint at +length/2.
std::string ChunkJson(const std::string& name, int length) {
    // The text is joined without escaping, so the name must not contain quotes or backslashes. The
    // division is by 2.0 to keep halves: length 30 puts End at z = 15, and an odd 25 would give
    // 12.5. The endPoint field refers to the child by its name.
    return R"({"name": ")" + name + R"(", "components": [{"type": "LevelChunkData", "LENGTH": )" +
           std::to_string(length) + R"(, "endPoint": "End"}], "children": [{"name": "End", "transform": {"position": [0, 0, )" +
           std::to_string(length / 2.0) + "]}}]}";
}

class LevelManagerTest : public ::testing::Test {
protected:
    LevelManagerTest() {
        // Two well-formed chunks of different lengths, so that a mix-up of order or length shows
        // in the positions, and one template without LevelChunkData for the error case.
        Write("Roads/T/Short.json", ChunkJson("Short", 30));
        Write("Roads/T/Long.json", ChunkJson("Long", 50));
        Write("Roads/T/NoData.json", R"({"name": "NoData"})");
        // The stand reaches from z = -40 to its end at the start line.
        Write("Roads/Stand/Stand.json", R"({"name": "Stand", "components": [{"type": "LevelChunkData", "LENGTH": 40,
            "endPoint": "End"}], "children": [{"name": "End", "transform": {"position": [0, 0, 0]}}]})");
        // Installed before the level is created, so errors from its setup are caught as well.
        // Messages below Error level are dropped.
        engine::Log::SetSink([this](engine::LogLevel level, std::string_view message) {
            if (level == engine::LogLevel::Error) errors.emplace_back(message);
        });

        builder = engine::GameObject::Create("Track");
        level = builder->AddComponent<LevelManager>();
        // The finishing chunk: joins at its origin, the finish line 20 m further.
        finish = engine::GameObject::Create("Finish");
        auto* data = finish->AddComponent<LevelChunkData>();
        auto* line = engine::GameObject::Create("Line", finish);
        line->transform().SetLocalPosition({0, 0, 20});
        data->endPoint = line;
        level->EndRoadChunk = data;

        // Only the race manager's finish z is read here: it stays asleep on an inactive object, so its own
        // frame logic keeps out of the way, and stands in as the instance by hand.
        auto* race = engine::GameObject::Create("Race");
        race->SetActive(false);
        manager = race->AddComponent<GameplayManager>();
        // Remember the current instance before it is overwritten; the destructor puts it back.
        savedManager = GameplayManager::Instance;
        GameplayManager::Instance = manager;
        savedService = MyGame::roadChunks;
        // Tests start without a road-chunk service, and one that wants a service sets its own.
        MyGame::roadChunks = nullptr;
    }
    ~LevelManagerTest() override {
        // The sink writes to errors, which is declared after world and so is destroyed before it.
        // A message logged while the world is torn down would otherwise go into a dead vector.
        engine::Log::SetSink(nullptr);
        GameplayManager::Instance = savedManager;
        // A test may have pointed this at a service on its own stack, which is already gone when
        // the fixture is destroyed.
        MyGame::roadChunks = savedService;
    }

    // The parent folders are created first because ofstream does not make them. The stream is a
    // temporary, so the file is closed and complete when the statement ends.
    void Write(const std::string& file, const std::string& text) {
        const std::filesystem::path path = folder / file;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }

    // The path is given relative to the Roads folder and without an extension: "T/Short" stands
    // for Roads/T/Short.json.
    static Data Record(const std::string& path, int length) {
        Data d;
        d.path = path;
        d.length = length;
        return d;
    }

    bool LoggedErrorNaming(const std::string& text) const {
        for (const std::string& e : errors)
            if (e.find(text) != std::string::npos) return true;
        return false;
    }

    // Order matters here: root needs the folder's path, so folder comes first. Destruction runs
    // backwards, so the world goes while the temporary assets are still in place, then the old
    // root returns, and the folder goes last.
    engine::testing::TempFolder folder;
    ScopedRoot root{folder.path()};
    engine::World world;
    std::vector<std::string> errors;
    engine::GameObject* builder = nullptr;
    LevelManager* level = nullptr;
    engine::GameObject* finish = nullptr;
    GameplayManager* manager = nullptr;
    GameplayManager* savedManager = nullptr;
    RoadChunkData* savedService = nullptr;
};

// DestroyImmediate takes effect within the call, so the instance must be cleared without another
// frame.
TEST_F(LevelManagerTest, RegistersItselfAsTheInstanceWhileItLives) {
    EXPECT_EQ(LevelManager::Instance, level);
    engine::DestroyImmediate(builder);
    EXPECT_EQ(LevelManager::Instance, nullptr);
}

TEST_F(LevelManagerTest, ChunksAbutFromTheOriginAndTheFinishFollowsTheLastOne) {
    // The builder stands away from the origin on all three axes, which keeps local and world
    // positions apart in the checks below.
    builder->transform().SetPosition({3, 1, 100});
    level->BuildRoad({Record("T/Short", 30), Record("T/Long", 50), Record("T/Short", 30)});

    ASSERT_EQ(level->chunks.size(), 3u);
    // A chunk's origin is its centre, so each value is the length laid so far plus half of its
    // own: 0 + 15, 30 + 25 and 80 + 15. The road totals 110.
    const float expectedLocalZ[] = {15, 55, 95};
    const int expectedLength[] = {30, 50, 30};
    for (size_t i = 0; i < 3; ++i) {
        LevelChunkData* chunk = level->chunks[i];
        ASSERT_NE(chunk, nullptr);
        EXPECT_EQ(chunk->gameObject()->parent(), builder);
        EXPECT_FLOAT_EQ(chunk->transform().localPosition().z, expectedLocalZ[i]) << i;
        EXPECT_FLOAT_EQ(chunk->transform().localPosition().x, 0) << i;
        EXPECT_EQ(chunk->LENGTH, expectedLength[i]);
        EXPECT_FLOAT_EQ(chunk->transform().lossyScale().x, 1);
    }
    // Each chunk starts where the previous one ends.
    for (size_t i = 1; i < 3; ++i) {
        const float previousEnd = level->chunks[i - 1]->endPoint->transform().position().z;
        // Steps back half a length from the centre to find the chunk's near edge.
        const float start = level->chunks[i]->transform().position().z - level->chunks[i]->LENGTH * 0.5f;
        EXPECT_NEAR(start, previousEnd, 1e-4) << i;
    }
    EXPECT_NEAR(level->chunks.back()->endPoint->transform().position().z, 100 + 110, 1e-4);

    // The finishing chunk joins at the last end point; its own end is the exit.
    const engine::Vector3 joint = finish->transform().position();
    // The joint takes x and y from the builder, and its z is 100 + 110.
    EXPECT_NEAR(joint.x, 3, 1e-4);
    EXPECT_NEAR(joint.y, 1, 1e-4);
    EXPECT_NEAR(joint.z, 210, 1e-4);
    ASSERT_TRUE(level->ExitTransform);
    // The finish line is 20 m past the joint, so the exit lies at 210 + 20.
    EXPECT_NEAR(level->ExitTransform->position().z, 230, 1e-4);

    // The stand sits at the builder's origin.
    engine::GameObject* stand = builder->FindChild("Stand");
    ASSERT_NE(stand, nullptr);
    EXPECT_NEAR(stand->transform().position().z, 100, 1e-4);

    // BuildRoad has already set the exit, as checked above; this call passes its world z to the
    // race manager.
    level->SetEndGamePosZ();
    EXPECT_NEAR(manager->GetEndGameZ(), 230, 1e-4);
    // An empty list also shows that the stand's template was found.
    EXPECT_TRUE(errors.empty());
}

TEST_F(LevelManagerTest, ARotatedBuilderLaysTheRoadAlongItsOwnForwardAxis) {
    builder->transform().SetEulerAngles({0, 90, 0});  // local +z is world +x
    level->BuildRoad({Record("T/Long", 50), Record("T/Short", 30)});
    ASSERT_EQ(level->chunks.size(), 2u);
    // The second chunk's centre is at 50 + 15 = 65 along the builder's own axis. The quarter turn
    // moves that distance to world x and leaves z at 0.
    EXPECT_FLOAT_EQ(level->chunks[1]->transform().localPosition().z, 65);
    EXPECT_NEAR(level->chunks[1]->transform().position().x, 65, 1e-3);
    EXPECT_NEAR(level->chunks[1]->transform().position().z, 0, 1e-3);
}

TEST_F(LevelManagerTest, TheFirstFramePublishesTheFinishZ) {
    // No road-chunk service: an empty road, and an error saying so.
    world.Frame(1.0 / 60);
    EXPECT_TRUE(level->chunks.empty());
    EXPECT_TRUE(LoggedErrorNaming("road-chunk service"));
    // Without chunks the finishing chunk follows the stand.
    EXPECT_NEAR(finish->transform().position().z, 0, 1e-4);
    EXPECT_NEAR(manager->GetEndGameZ(), 20, 1e-4);
}

TEST_F(LevelManagerTest, TheFirstFrameBuildsTheRoadTheServiceDraws) {
    // A table of one general chunk kind: the service fills the road with it to at least 720 m.
    GameDB db = *testing::LoadRealGameDB();
    DBRoadChunk row;
    row.id = RoadChunkID::GENERAL;
    row.templateName = "Long";
    row.root = "T";
    row.min = row.max = 20;
    row.length = 50;
    // The real table is replaced in this test's own copy of the database. With a single kind to
    // draw from, the result does not depend on the random seed.
    db.DBRoadChunks = {row};
    db.DBGameConsts.front().ROAD_GENERAL_MAX = 20;
    engine::Random random(4);
    RoadChunkData service(db, random);
    // The service has to be in place before the frame, because that is when the level asks for its
    // road.
    MyGame::roadChunks = &service;
    world.Frame(1.0 / 60);

    EXPECT_EQ(level->chunks.size(), 15u);  // 15 x 50 m is the first total of at least 720 m
    // Fourteen chunks would reach only 700 m, so the road ends at 15 * 50 = 750 and the finish
    // line follows at 770.
    EXPECT_NEAR(finish->transform().position().z, 750, 1e-3);
    EXPECT_NEAR(manager->GetEndGameZ(), 770, 1e-3);
    EXPECT_TRUE(errors.empty());
}

// Covers two failures: a file that does not exist and a template without LevelChunkData. Neither
// takes up road, whatever length its record gives, so the long chunk is centred at 30 + 25 = 55
// and the finish joins at 30 + 50 = 80.
TEST_F(LevelManagerTest, AMissingTemplateIsNamedInTheLogAndTheRestStillAbuts) {
    level->BuildRoad({Record("T/Short", 30), Record("T/Nowhere", 40), Record("T/NoData", 40), Record("T/Long", 50)});
    EXPECT_TRUE(LoggedErrorNaming("Roads/T/Nowhere"));
    EXPECT_TRUE(LoggedErrorNaming("Roads/T/NoData"));
    ASSERT_EQ(level->chunks.size(), 2u);
    EXPECT_FLOAT_EQ(level->chunks[1]->transform().localPosition().z, 55);
    EXPECT_NEAR(finish->transform().position().z, 80, 1e-4);
}

TEST_F(LevelManagerTest, WithoutAFinishingChunkNothingIsPublished) {
    level->EndRoadChunk = nullptr;
    // A marker that no road built here could give, so the check below can tell an untouched value
    // from a published one.
    manager->SetEndGameZ(-1);
    level->BuildRoad({Record("T/Short", 30)});
    level->SetEndGamePosZ();
    EXPECT_FALSE(level->ExitTransform);
    EXPECT_FLOAT_EQ(manager->GetEndGameZ(), -1);
    EXPECT_TRUE(LoggedErrorNaming("EndRoadChunk"));
}

// ---- the game's own road content ------------------------------------------------------------------------

class RoadContentTest : public ::testing::Test {
protected:
    // Members are constructed before this body runs, so the assets root already points at the
    // game's own folder when the settings are loaded.
    RoadContentTest() { engine::LoadProjectSettings(world); }
    ScopedRoot root{CARGAME_SOURCE_ASSETS};
    engine::World world;
};

// Every row of the table names a template that keeps the road conventions, with the table's length.
TEST_F(RoadContentTest, EveryTableRowHasATemplateOfItsLength) {
    const std::shared_ptr<GameDB> db = testing::LoadRealGameDB();
    // With an empty table the loop would check nothing and the test would still pass.
    ASSERT_FALSE(db->DBRoadChunks.empty());
    for (const DBRoadChunk& row : db->DBRoadChunks) {
        const std::string path = "Roads/" + row.root + "/" + row.templateName;
        std::shared_ptr<engine::Template> tpl = engine::Template::LoadAsset(path);
        // Pointers are checked with ASSERT because the following lines dereference them. Plain
        // values use EXPECT, so one run can report several mismatches, each with its path.
        ASSERT_TRUE(tpl) << path;
        engine::GameObject* chunk = engine::Instantiate(*tpl);
        auto* data = chunk->GetComponent<LevelChunkData>();
        ASSERT_NE(data, nullptr) << path;
        EXPECT_EQ(data->LENGTH, row.length) << path;
        ASSERT_TRUE(data->endPoint) << path;
        EXPECT_NEAR(data->endPoint->transform().localPosition().z, row.length / 2.0, 1e-4) << path;
        auto* respawn = chunk->GetComponent<LevelChunk>();
        ASSERT_NE(respawn, nullptr) << path;
        // The order counts: the first point is the left one at x = -2, the second the right one at
        // x = 2, and both are 1 m above the chunk's origin.
        ASSERT_EQ(respawn->respawnPoints.size(), 2u) << path;
        EXPECT_NEAR(respawn->respawnPoints[0]->localPosition().x, -2, 1e-4) << path;
        EXPECT_NEAR(respawn->respawnPoints[1]->localPosition().x, 2, 1e-4) << path;
        for (const auto& point : respawn->respawnPoints) EXPECT_NEAR(point->localPosition().y, 1, 1e-4) << path;
        // Removed at once, so chunks do not pile up in the world over the whole table.
        engine::DestroyImmediate(chunk);
    }
    // These two are loaded by fixed paths and need only chunk data and an end point; no length is
    // compared.
    for (const char* path : {"Roads/Stand/Stand", "Roads/Finish/Finish"}) {
        std::shared_ptr<engine::Template> tpl = engine::Template::LoadAsset(path);
        ASSERT_TRUE(tpl) << path;
        engine::GameObject* chunk = engine::Instantiate(*tpl);
        auto* data = chunk->GetComponent<LevelChunkData>();
        ASSERT_NE(data, nullptr) << path;
        ASSERT_TRUE(data->endPoint) << path;
        engine::DestroyImmediate(chunk);
    }
}

}  // namespace
}  // namespace cargame
