/*
 * Tests three small start-up pieces one by one: debug overrides written as text, the scene
 * switcher and the reader of the game constants. A test that needs live objects makes its own
 * World first, adds the component, and then reaches it through a static instance pointer. The
 * override list is static as well, so the test that fills it also empties it.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "foundation/boot/GameConstData.h"
#include "foundation/boot/GameDebug.h"
#include "foundation/boot/MySceneManager.h"

using namespace cargame;
using engine::GameObject;
using engine::World;

TEST(GameDebugOverrides, CheckNamesTheBadPart) {
    struct Case {
        const char* text;
        const char* expectedInError;  // "" when valid
    };
    const Case cases[] = {
        {"NO_SOUND=true", ""},
        {"LANGUAGE=Chinese", ""},
        {"testRank=GOLDi", ""},
        {"NOSUCH=true", "NOSUCH"},
        {"NO_SOUND=maybe", "NO_SOUND"},
        {"LANGUAGE=Klingon", "Klingon"},
        {"NO_SOUND", "NAME=VALUE"},
        {"CAR_TEST=1", "CAR_TEST"},
    };
    for (const Case& c : cases) {
        const std::string error = GameDebug::CheckOverride(c.text);
        // An empty expectation needs its own branch: every string contains the empty one, so the
        // substring check below would accept any error.
        if (std::string(c.expectedInError).empty()) {
            EXPECT_EQ(error, "") << c.text;
        } else {
            EXPECT_NE(error.find(c.expectedInError), std::string::npos) << c.text << " -> " << error;
        }
    }
}

TEST(GameDebugOverrides, AppliedWhenTheObjectWakes) {
    World world;
    // Set before AddComponent, because the values are checked straight after it with no frame in
    // between.
    GameDebug::SetOverrides({"LANGUAGE=Chinese", "UNLOCK_CARS=true", "testRank=GOLDi"});
    GameObject* go = GameObject::Create("Debug");
    auto* debug = go->AddComponent<GameDebug>();
    EXPECT_EQ(GameDebug::Instance, debug);
    EXPECT_EQ(debug->LANGUAGE, LanguageType::Chinese);
    EXPECT_TRUE(debug->UNLOCK_CARS);
    EXPECT_EQ(debug->testRank, RankID::GOLDi);
    EXPECT_FALSE(debug->IsOnline());
    // The list outlives this World, so it is emptied for the tests that follow.
    GameDebug::SetOverrides({});
    engine::DestroyImmediate(go);
    EXPECT_EQ(GameDebug::Instance, nullptr);
}

namespace {
struct EmptyPrepared : engine::PreparedScene {
    void Build(engine::Scene&) override {}
};
}  // namespace

TEST(MySceneManagerTest, RemembersTheSceneAskedForLast) {
    World world;
    // The source ignores the name, so any scene can be asked for and loads empty.
    world.scenes().SetSource([](const std::string&) { return std::make_unique<EmptyPrepared>(); });
    GameObject::Create("Scenes")->AddComponent<MySceneManager>();
    ASSERT_NE(MySceneManager::instance, nullptr);
    auto op = MySceneManager::LoadSceneAsync(SceneID::SCENE_2);
    ASSERT_NE(op, nullptr);
    // The name changes with the request; the load itself may still be running here.
    EXPECT_EQ(MySceneManager::GetCurrentScene(), "SCENE_2");
    // The limit of 500 frames turns a load that never ends into a failed check below instead of a
    // hang.
    for (int i = 0; i < 500 && !op->isDone(); ++i) {
        world.Frame(1.0 / 60);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));  // the file is read on a worker thread
    }
    EXPECT_EQ(world.scenes().activeScene().name(), "SCENE_2");
    MySceneManager::LoadEmptyScene();
    EXPECT_EQ(MySceneManager::GetCurrentScene(), "Empty");
    EXPECT_EQ(world.scenes().activeScene().name(), "Empty");
    // The switcher itself survives the loads.
    EXPECT_NE(MySceneManager::instance, nullptr);
}

TEST(GameConstDataTest, FirstRowOrNull) {
    GameDB db;
    GameConstData none(&db);
    EXPECT_EQ(none.GetData(), nullptr);
    db.DBGameConsts.resize(2);
    // Different values in the two rows show which one is read: 60 is row 0, 99 would be the last.
    db.DBGameConsts[0].POWER_MAX = 60;
    db.DBGameConsts[1].POWER_MAX = 99;
    GameConstData two(&db);
    ASSERT_NE(two.GetData(), nullptr);
    EXPECT_EQ(two.GetData()->POWER_MAX, 60);
}
