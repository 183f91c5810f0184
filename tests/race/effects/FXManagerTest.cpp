/*
 * Checks the shared effect manager, the copies of its effects that cars carry, and that effects
 * leave race results alone. A manager is made from its template, spends its first frames warming
 * its effects up, and keeps itself as the one Instance across scene loads. Cars take their copies
 * while being built, so a test that wants them makes the manager first. The last fixture runs
 * whole races in worlds of their own and compares the results as text.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/assets/ProjectSettings.h"
#include "engine/assets/Resources.h"
#include "engine/assets/SceneLoader.h"
#include "engine/assets/Template.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/os/DataDir.h"
#include "engine/physics/Collision.h"
#include "engine/render/ParticleSystem.h"
#include "foundation/boot/MyGame.h"
#include "frontend/game/RaceScreens.h"
#include "race/car/Car.h"
#include "race/car/Wheel.h"
#include "race/effects/FXManager.h"
#include "race/session/RaceSession.h"
#include "support/ShippedGame.h"
#include "tests/race/support/CarRig.h"
#include "tests/race/support/CarTestAccess.h"

using namespace cargame;
using cargame::testing::CarRig;
using cargame::testing::ShippedAssets;

namespace {


// Null when the template cannot be loaded or has no FXManager on it. The manager's Start has not
// run yet on return, so the warm-up begins with the next frame.
FXManager* MakeManager() {
    engine::GameObject* go = engine::Instantiate("Effects/FXManager");
    return go ? go->GetComponent<FXManager>() : nullptr;
}

// The world is declared last and so goes first, while the shipped assets are still in place.
class FXManagerTest : public ::testing::Test {
protected:
    ShippedAssets assets;
    engine::World world;
};

TEST_F(FXManagerTest, WarmsEveryEffectUpOnceAndThenCleansUp) {
    FXManager* fx = MakeManager();
    ASSERT_NE(fx, nullptr);
    EXPECT_EQ(FXManager::Instance, fx);
    // Counted before the first frame. With 2 children and 5 warm-up templates, the count must go
    // from 2 to 7 and back to 2.
    const int ownChildren = fx->gameObject()->childCount();
    // With an empty list the counts below would match without anything being warmed up.
    ASSERT_FALSE(fx->toPreback.empty());

    world.Frame(1.0 / 60);  // Start: one copy of each warm-up template under the manager, playing
    EXPECT_EQ(fx->gameObject()->childCount(), ownChildren + static_cast<int>(fx->toPreback.size()));
    EXPECT_FALSE(fx->warmedUp());
    // The limit of ten frames turns a warm-up that never ends into a failure instead of a hang.
    for (int i = 0; i < 10 && !fx->warmedUp(); ++i) world.Frame(1.0 / 60);
    ASSERT_TRUE(fx->warmedUp());
    world.Frame(1.0 / 60);  // the copies go at the end of the frame they were destroyed in
    EXPECT_EQ(fx->gameObject()->childCount(), ownChildren);
    // The manager's own emitter is back, shown and quiet.
    ASSERT_TRUE(fx->sparks);
    EXPECT_TRUE(fx->sparks->gameObject()->activeInHierarchy());
    EXPECT_FALSE(fx->sparks->main.loop);
}

TEST_F(FXManagerTest, SurvivesSceneLoadsAndASecondManagerGivesWay) {
    // LoadScene below needs the settings and the scene source; the fixture sets up neither.
    ASSERT_TRUE(engine::LoadProjectSettings(world));
    engine::InstallContentSceneSource(world);
    FXManager* fx = MakeManager();
    ASSERT_NE(fx, nullptr);
    world.Frame(1.0 / 60);

    FXManager* second = MakeManager();
    ASSERT_NE(second, nullptr);
    // A Ref turns false once its object is destroyed. The raw pointer would dangle after the next
    // frame and must not be used there.
    const engine::Ref<FXManager> secondRef(second);
    world.Frame(1.0 / 60);
    EXPECT_FALSE(secondRef);
    EXPECT_EQ(FXManager::Instance, fx);

    const engine::Ref<FXManager> ref(fx);
    ASSERT_TRUE(world.scenes().LoadScene("Empty"));
    // Leaves time for the old scene's objects to go, so a manager that was merely waiting to be
    // destroyed would be caught.
    for (int i = 0; i < 3; ++i) world.Frame(1.0 / 60);
    EXPECT_TRUE(ref);
    EXPECT_EQ(FXManager::Instance, fx);

    engine::Destroy(fx->gameObject());
    // Destruction takes effect at the end of the frame. Instance must be cleared with it, or the
    // next world would find a dangling pointer.
    world.Frame(1.0 / 60);
    EXPECT_EQ(FXManager::Instance, nullptr);
}

TEST_F(FXManagerTest, PlaySparklesEmitsAtThePointAlongTheDirection) {
    FXManager* fx = MakeManager();
    ASSERT_NE(fx, nullptr);
    for (int i = 0; i < 10 && !fx->warmedUp(); ++i) world.Frame(1.0 / 60);
    engine::ParticleSystem& sparks = *fx->sparks;
    // Drops what the warm-up may have left, so the count below is that of this one call.
    sparks.Clear();

    // The direction has length 2 on purpose: the particles must fly at 12 and not at 24, so only
    // its heading may count.
    fx->PlaySparkles({3, 1, 40}, {0, 0, -2}, 12, 5);
    EXPECT_EQ(sparks.particleCount(), 5);
    EXPECT_EQ(sparks.transform().position(), engine::Vector3(3, 1, 40));
    // The dot product of two unit vectors is 1 only when they point the same way.
    EXPECT_NEAR(glm::dot(sparks.transform().forward(), engine::Vector3(0, 0, -1)), 1.0f, 1e-5f);
    EXPECT_FLOAT_EQ(sparks.main.startSpeed.min, 12.0f);
    EXPECT_FLOAT_EQ(sparks.main.startSpeed.max, 12.0f);
    for (const engine::Particle& p : sparks.particles()) {
        EXPECT_NEAR(glm::length(p.velocity), 12.0f, 1e-3f);
        // Particles may spread around the direction, but each must still travel towards negative
        // z.
        EXPECT_LT(p.velocity.z, 0.0f);
    }
}

// Cars built while the effect manager exists carry their own copies of its effects.
class CarEffectsTest : public ::testing::Test {
protected:
    ShippedAssets assets;
    CarRig rig;
};

TEST_F(CarEffectsTest, ACarCopiesTheManagersEffectsAndItsWheelsTheirSmoke) {
    FXManager* fx = MakeManager();
    ASSERT_NE(fx, nullptr);
    Car* car = rig.AddCar();

    ASSERT_TRUE(CarTestAccess(*car).aspirationFX);
    EXPECT_TRUE(CarTestAccess(*car).aspirationFX->IsChildOf(car->gameObject()));
    ASSERT_TRUE(CarTestAccess(*car).aspirationGO_0);
    ASSERT_TRUE(CarTestAccess(*car).aspirationGO_1);
    for (const auto& shown : {CarTestAccess(*car).aspirationGO_0, CarTestAccess(*car).aspirationGO_1}) {
        // The two shown objects must hang under the car's own copy; under the manager's original,
        // all cars would switch the same ones.
        EXPECT_EQ(shown->parent(), CarTestAccess(*car).aspirationFX.get());
    }
    for (engine::ParticleSystem* ps : {CarTestAccess(*car).respawnParticles.get(), CarTestAccess(*car).nitroGetFX.get(),
                                       CarTestAccess(*car).groundBoostFX.get()}) {
        ASSERT_NE(ps, nullptr);
        EXPECT_TRUE(ps->gameObject()->IsChildOf(car->gameObject()));
        EXPECT_FALSE(ps->isPlaying());  // they wait for their moment
    }
    for (const auto& w : CarTestAccess(*car).wheels) {
        ASSERT_TRUE(w->tireSmokeFX);
        EXPECT_EQ(w->tireSmokeFX->parent(), w->gameObject());
        ASSERT_TRUE(w->botSmoke);
        // The smoke sits where the tyre meets the road: a radius of 0.4 puts it at -0.4 below the
        // wheel's centre.
        EXPECT_FLOAT_EQ(w->botSmoke->transform().localPosition().y, -w->wheelData.radius);
    }
}

// Cars must also work without effects, so the references stay empty and building the car does not
// fail.
TEST_F(CarEffectsTest, WithoutAManagerACarHasNoEffectCopies) {
    Car* car = rig.AddCar();
    EXPECT_FALSE(CarTestAccess(*car).aspirationFX);
    EXPECT_FALSE(CarTestAccess(*car).respawnParticles);
    EXPECT_FALSE(CarTestAccess(*car).nitroGetFX);
    EXPECT_FALSE(CarTestAccess(*car).groundBoostFX);
    for (const auto& w : CarTestAccess(*car).wheels) EXPECT_FALSE(w->tireSmokeFX);
}

TEST_F(CarEffectsTest, SideContactsThrowSparksAndFloorContactsDoNot) {
    FXManager* fx = MakeManager();
    ASSERT_NE(fx, nullptr);
    Car* car = rig.AddCar();
    // As many frames as the tests above allow for the warm-up, so that its particles do not mix
    // with those counted here.
    rig.Frames(10);
    fx->sparks->Clear();

    // A contact normal and the number of particles it must add.
    struct Case {
        engine::Vector3 normal;
        int sparks;
    };
    // Seven sparks are asked for in both cases: a sideways normal yields all 7, one pointing
    // straight up yields none.
    const Case cases[] = {{{1, 0, 0}, 7}, {{0, 1, 0}, 0}};
    for (const Case& c : cases) {
        fx->sparks->Clear();
        // Puts the last burst far into the past, so a pause between bursts cannot be what keeps a
        // case quiet.
        CarTestAccess(*car).sparkleLastTime = -10;
        engine::ContactPoint point;
        point.point = car->transform().position() + engine::Vector3(0.9f, 0.3f, 0);
        point.normal = c.normal;
        const std::array<engine::ContactPoint, 1> points{point};
        // The return value must agree with the particle count: true only when sparks were thrown.
        EXPECT_EQ(CarTestAccess(*car).EmitSparksAtPosition(points, 7), c.sparks > 0);
        EXPECT_EQ(fx->sparks->particleCount(), c.sparks);
    }
}

// Whole races on the shipped content, with and without the effect manager: the effects must not change them.
class RaceWithEffectsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side out of each other's data. A
        // folder left behind under the same id is removed first.
        data = std::filesystem::temp_directory_path() / ("cargame-effects-race-" + std::to_string(::getpid()));
        std::filesystem::remove_all(data);
        std::filesystem::create_directories(data);
        engine::DataDir::SetOverride(data);
    }
    void TearDown() override {
        // The override is global, so it is lifted before the folder it points to disappears.
        engine::DataDir::SetOverride({});
        std::filesystem::remove_all(data);
    }

    // Runs one race in a world of its own and returns one JSON line per result. A null
    // managerAlive means the caller does not ask about the manager.
    std::vector<std::string> Race(bool withEffects, int* managerAlive) {
        ShippedAssets shipped;
        engine::World world;
        EXPECT_TRUE(engine::LoadProjectSettings(world));
        engine::InstallContentSceneSource(world);
        // Both runs start from the same seed. An effect drawing from this generator during the
        // race would shift the later draws and show up as a different result.
        engine::Random::Global().Seed(11);
        EXPECT_TRUE(world.scenes().LoadScene("Boot"));
        world.Frame(RaceSession::kFrameTime);
        if (withEffects) {
            EXPECT_NE(MakeManager(), nullptr);
        }
        // The same frames either way, so only the effects differ.
        for (int i = 0; i < 10; ++i) world.Frame(RaceSession::kFrameTime);
        RaceOptions options;
        options.scene = "SCENE_1";
        options.autopilot = AIType::Default;
        std::string error;
        // Races nobody watches: the start-up's splash goes and no page replaces it.
        cargame::RaceScreens::TakeOver(false);
        const std::vector<RaceResult> results = RaceSession::Run(world, options, error);
        EXPECT_TRUE(error.empty()) << error;
        // Has to be read here, because the world and the manager in it are gone once the function
        // returns.
        if (managerAlive) *managerAlive = FXManager::Instance ? 1 : 0;
        std::vector<std::string> lines;
        for (const RaceResult& r : results) lines.push_back(RaceSession::ToJsonLine(r));
        return lines;
    }

    std::filesystem::path data;
};

TEST_F(RaceWithEffectsTest, ARaceEndsTheSameWithAndWithoutEffects) {
    int managerAlive = 0;
    const std::vector<std::string> plain = Race(false, nullptr);
    // Empties the data folder, so the second race cannot start from anything the first one saved.
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    const std::vector<std::string> withEffects = Race(true, &managerAlive);
    // Two empty lists would also be equal, so the four results are checked first.
    ASSERT_EQ(plain.size(), 4u);
    EXPECT_EQ(managerAlive, 1);  // it lived through the race scene's load
    // Comparing the lines as text catches a difference in any value they contain, not just in the
    // finishing order.
    EXPECT_EQ(plain, withEffects);
}

}  // namespace
