/*
 * Builds a small content tree in a temporary folder, points Resources at it, and compares the
 * error count and report text of the asset check with what that tree should give. SetUp writes a
 * tree that passes; the tests then add, replace or remove files and run the check again. The last
 * test switches to the game's own content. The resource root, the layers and the registered game
 * check are shared by the whole process, which is why the fixture takes care to put state back.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/assets/AssetCheck.h"
#include "engine/assets/TestComponents.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/os/TempFolder.h"

namespace engine::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// Opening the stream empties an existing file, so a test can replace one that SetUp wrote. The
// temporary stream closes at the end of the statement, so the text is on disk before the check
// reads it.
void WriteFile(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

// A game-side check that reports one error while switched on.
bool g_gameCheckFails = false;

class ContentAssetCheck : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterTestComponents();
        // The static makes this run once per process; registering again for each test could report
        // the same error several times and upset the counts. The inner lambda captures nothing and
        // reads the global switch, so it stays valid after this fixture is gone.
        static const bool hooked = [] {
            RegisterAssetCheck([](std::ostream& report) {
                if (!g_gameCheckFails) return 0;
                report << "error: Data.json: CARS[2]: field 'price': expected a number\n";
                return 1;
            });
            return true;
        }();
        (void)hooked;
        WriteFile(folder / "Settings/Project.json",
                  R"({"layers": {"0": "Default", "8": "Car"}, "firstScene": "Start"})");
        WriteFile(folder / "Parts/Wheel.json",
                  R"({"name": "Wheel", "layer": "Car", "components": [{"type": "TestWheel", "radius": 0.3}]})");
        // The file declares no GameManager and neither does the scene, yet this tree is expected
        // to pass: a link to a scene object that is not there does not count as an error.
        WriteFile(folder / "Cars/Car.json", R"({
            "name": "Car",
            "components": [{"type": "TestLink", "target": "/GameManager", "wheel": "Wheel"}],
            "children": [{"template": "Parts/Wheel"}]
        })");
        WriteFile(folder / "Scenes/Start.json",
                  R"({"name": "Start", "objects": [{"template": "Cars/Car"}, {"name": "Sun"}]})");
        // Other asset types' JSON is not read as templates.
        WriteFile(folder / "Materials/Paint.json", R"({"shader": "Lit"})");
        WriteFile(folder / "Meshes/Ramp.mesh.json", R"({"parts": []})");
        WriteFile(folder / "AssetsBundle/Data.json", R"({"CARS": []})");
        Resources::SetRoot(folder.path());
    }
    // The next test reuses the same asset names in another folder, so cached assets must not
    // outlive this one.
    void TearDown() override {
        g_gameCheckFails = false;
        Resources::ClearCache();
        Layers::Reset();
    }

    int Check(std::string& report) {
        std::ostringstream out;
        const int errors = CheckAssets(out);
        report = out.str();
        return errors;
    }

    // Constructed before SetUp moves the root, so it is given the root that was in force before
    // the test.
    ScopedAssetsRoot keepRoot{Resources::Root()};
    TempFolder folder;
    World world;
};

TEST_F(ContentAssetCheck, GoodContentPassesAndLeavesNothingBehind) {
    std::string report;
    EXPECT_EQ(Check(report), 0) << report;
    // The two templates are Parts/Wheel and Cars/Car, and the scene is Start. The material, mesh
    // and data files are not counted.
    EXPECT_THAT(report, HasSubstr("asset check: 2 templates, 1 scenes, 0 errors"));
    // Nothing the check may have created is left in the active scene.
    EXPECT_EQ(world.scenes().activeScene().rootCount(), 0);
    // The check reads layers from the project's settings.
    EXPECT_EQ(Layers::NameToLayer("Car"), 8);
}

TEST_F(ContentAssetCheck, ReportsEveryBrokenFileOnItsOwnLine) {
    WriteFile(folder / "Parts/Bad.json", R"({"name": "Bad", "components": [{"type": "TestWheel", "radius": "x"}]})");
    WriteFile(folder / "Parts/Worse.json", R"({"name": "Worse", "children": [{"name": "A", "layer": "Boat"}]})");
    WriteFile(folder / "Scenes/Broken.json", R"({"name": "Broken", "objects": [{"template": "Parts/Gone"}]})");
    g_gameCheckFails = true;
    std::string report;
    // One error for each of the three bad files and one from the game-side check, so a broken file
    // does not stop the check from reaching the others.
    EXPECT_EQ(Check(report), 4) << report;
    EXPECT_THAT(report, HasSubstr("error: Parts/Bad.json: Bad: TestWheel: field 'radius': expected a number\n"));
    // The place is the path from the template's root to the object at fault: the bad layer sits on
    // child A of Worse.
    EXPECT_THAT(report, HasSubstr("error: Parts/Worse.json: Worse/A: field 'layer': unknown layer 'Boat'\n"));
    EXPECT_THAT(report,
                HasSubstr("error: Scenes/Broken.json: Gone: field 'template': missing template 'Parts/Gone'\n"));
    EXPECT_THAT(report, HasSubstr("error: Data.json: CARS[2]"));
    EXPECT_THAT(report, Not(HasSubstr("Paint")));
    EXPECT_THAT(report, Not(HasSubstr("Ramp")));
    EXPECT_EQ(world.scenes().activeScene().rootCount(), 0);
}

TEST_F(ContentAssetCheck, MissingSettingsAndFirstSceneAreErrors) {
    // Layer 8 has to stay, because the wheel template uses the name Car and would otherwise add an
    // error to the count. Leaving out layer 0 is not an error.
    WriteFile(folder / "Settings/Project.json", R"({"layers": {"8": "Car"}, "firstScene": "Nowhere"})");
    std::string report;
    EXPECT_EQ(Check(report), 1) << report;
    EXPECT_THAT(report, HasSubstr("Settings/Project.json: firstScene: no scene 'Nowhere'"));

    std::filesystem::remove(folder / "Settings/Project.json");
    // Just a lower bound, because templates that use layer names may add errors of their own when
    // the settings are gone.
    EXPECT_GE(Check(report), 1);
    EXPECT_THAT(report, HasSubstr("error: Settings/Project.json: missing"));
}

TEST_F(ContentAssetCheck, TheGameContentPasses) {
    // Replaces the temporary root set by SetUp, so the files written there play no part.
    Resources::SetRoot(CARGAME_SOURCE_ASSETS);
    std::string report;
    EXPECT_EQ(Check(report), 0) << report;
}

}  // namespace
}  // namespace engine::testing
