/*
 * Checks how the project settings file is loaded into layer names, collision switches, the world's
 * time steps and the name of the first scene. Each test writes its JSON into a temporary assets
 * folder, loads it, and then looks at Layers, the world and the returned settings. A file with an
 * error in it must be refused as a whole, with a message that names the key. The last test loads
 * the game's own settings and checks the layer rules the game relies on.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "engine/assets/ProjectSettings.h"
#include "engine/assets/Resources.h"
#include "engine/assets/TestComponents.h"
#include "engine/core/World.h"
#include "engine/os/TempFolder.h"

namespace engine::testing {
namespace {

using ::testing::HasSubstr;

class ContentProjectSettings : public ::testing::Test {
protected:
    // Makes the folder but not the file, so a test that writes nothing sees the settings as
    // missing.
    void SetUp() override {
        std::filesystem::create_directories(folder / "Settings");
        Resources::SetRoot(folder.path());
    }
    // Layers are static and would otherwise carry over into the next test.
    void TearDown() override { Layers::Reset(); }

    // Replaces the earlier text, which lets a test load several versions in a loop. The stream
    // closes at the end of the statement, before the load reads the file.
    void Write(const std::string& text) { std::ofstream(folder / "Settings/Project.json") << text; }

    ScopedAssetsRoot keepRoot{Resources::Root()};
    TempFolder folder;
    World world;
};

TEST_F(ContentProjectSettings, AppliesLayersCollisionMatrixAndTime) {
    // Pairs are given by layer name, and a layer may be paired with itself: Ghost, layer 10, does
    // not collide with Ghost. Pairs that are not listed, such as 8 and 10, still collide.
    Write(R"({
        "layers": {"0": "Default", "8": "Car", "9": "Road", "10": "Ghost"},
        "collisionMatrix": {"ignore": [["Car", "Road"], ["Ghost", "Ghost"]]},
        "time": {"fixedDeltaTime": 0.01, "maximumDeltaTime": 0.25},
        "firstScene": "Boot"
    })");
    std::string error;
    ProjectSettings settings;
    ASSERT_TRUE(LoadProjectSettings(world, settings, &error)) << error;

    EXPECT_EQ(Layers::NameToLayer("Car"), 8);
    EXPECT_EQ(Layers::LayerToName(10), "Ghost");
    EXPECT_FALSE(Layers::Collides(8, 9));
    EXPECT_FALSE(Layers::Collides(9, 8));
    EXPECT_FALSE(Layers::Collides(10, 10));
    EXPECT_TRUE(Layers::Collides(8, 10));
    EXPECT_TRUE(Layers::Collides(0, 9));
    EXPECT_DOUBLE_EQ(world.time().fixedDeltaTime, 0.01);
    EXPECT_DOUBLE_EQ(world.time().maximumDeltaTime, 0.25);
    EXPECT_EQ(settings.firstScene, "Boot");
}

TEST_F(ContentProjectSettings, BrokenSettingsAreRefusedWithTheKeyAndApplyNothing) {
    // Each text is paired with the part of the message that follows the file name: the path of the
    // key, then the reason. In the first case the layers are valid and the error comes later, in
    // the matrix, so nothing may be applied before the whole file has been checked.
    const std::vector<std::pair<const char*, const char*>> cases = {
        {R"({"layers": {"8": "Car"}, "collisionMatrix": {"ignore": [["Car", "Boat"]]}})",
         "collisionMatrix.ignore[0]: unknown layer 'Boat'"},
        {R"({"layers": {"8": "Car", "9": "Car"}})", "layers.9: layer name 'Car' is also layer 8"},
        {R"({"layers": {"32": "Far"}})", "layers.32: a layer number is 0 to 31"},
        {R"({"layers": {"8": ""}})", "layers.8: expected a layer name"},
        {R"({"time": {"fixedDeltaTime": 0}})", "time.fixedDeltaTime: expected a number of seconds above 0"},
        {R"({"time": {"fixedStep": 0.02}})", "time.fixedStep: unknown key"},
        {R"({"firstScene": 3})", "firstScene: expected a scene name"},
        {R"({"layer": {}})", "layer: unknown key"},
        {R"({"layers": )", "not valid JSON"},
    };
    for (const auto& [text, expected] : cases) {
        Layers::Reset();
        // Stands for the settings in force before the load. The name must survive a refused file.
        Layers::Define(20, "Kept");
        Write(text);
        std::string error;
        // This overload takes no settings object, for callers that do not need the first scene.
        EXPECT_FALSE(LoadProjectSettings(world, &error)) << text;
        EXPECT_THAT(error, HasSubstr("Settings/Project.json: "));
        EXPECT_THAT(error, HasSubstr(expected)) << text;
        EXPECT_EQ(Layers::LayerToName(20), "Kept") << text;
        // The value the world starts with. A case that set the step to 0 must not have changed it.
        EXPECT_DOUBLE_EQ(world.time().fixedDeltaTime, 0.02);
    }
}

TEST_F(ContentProjectSettings, MissingFileIsAnError) {
    std::string error;
    EXPECT_FALSE(LoadProjectSettings(world, &error));
    EXPECT_THAT(error, HasSubstr("Settings/Project.json: missing"));
}

TEST_F(ContentProjectSettings, TheGameSettingsNameItsLayersAndKeepHelperLayersApart) {
    Resources::SetRoot(CARGAME_SOURCE_ASSETS);
    std::string error;
    ProjectSettings settings;
    ASSERT_TRUE(LoadProjectSettings(world, settings, &error)) << error;
    for (const char* name : {"Default", "TransparentFX", "IgnoreRaycast", "Water", "UI", "Car", "Road", "RoadOnly",
                             "Ground", "CarOnly", "Trigger", "Pickup", "Wheel"})
        EXPECT_GE(Layers::NameToLayer(name), 0) << name;
    // Looks layers up by name, so the rules below hold whatever numbers the settings file gives
    // them. The loop above has already checked that the names exist.
    auto collides = [](const char* a, const char* b) {
        return Layers::Collides(Layers::NameToLayer(a), Layers::NameToLayer(b));
    };
    EXPECT_TRUE(collides("Car", "Road"));
    EXPECT_TRUE(collides("Car", "Car"));
    EXPECT_TRUE(collides("RoadOnly", "Road"));
    EXPECT_TRUE(collides("RoadOnly", "Ground"));
    // Pairs collide by default, so each pair expected to be false has to be switched off in the
    // settings file. CarOnly is the mirror image of RoadOnly: it meets cars and passes through
    // Road and Ground.
    EXPECT_FALSE(collides("RoadOnly", "Car"));
    EXPECT_TRUE(collides("CarOnly", "Car"));
    EXPECT_FALSE(collides("CarOnly", "Road"));
    EXPECT_FALSE(collides("CarOnly", "Ground"));
    EXPECT_EQ(settings.firstScene, "Boot");
    EXPECT_DOUBLE_EQ(world.time().fixedDeltaTime, 0.02);
}

}  // namespace
}  // namespace engine::testing
