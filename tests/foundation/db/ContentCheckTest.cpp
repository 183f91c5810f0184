// `cargame --check-assets` follows every reference the game will follow: each case breaks one thing in a copy of
// the shipped content that the game would fail on, and the check must name it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "e2e/GameProcess.h"
#include "engine/os/TempFolder.h"

namespace cargame {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps image bytes unchanged. A file that cannot be opened reads as an empty string,
// which Replace then reports as text not found.
std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the file (never writes through a hard link into the shipped content).
void Rewrite(const fs::path& file, const std::string& text) {
    // Removing drops only this name of the linked file; the new stream then creates a separate
    // file. Opening without removing would truncate the shared data.
    fs::remove(file);
    std::ofstream(file, std::ios::binary) << text;
}

// Changes only the first occurrence. The assertion guards against content that has moved on:
// without it a case would run on unbroken files. It returns from this function only, so the caller
// still goes on to run the check.
void Replace(const fs::path& file, const std::string& from, const std::string& to) {
    std::string text = ReadText(file);
    const size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from << " in " << file;
    text.replace(at, from.size(), to);
    Rewrite(file, text);
}

// The function receives the root of the copied assets, and the message is a fragment searched for
// anywhere in the output.
struct BrokenContent {
    std::string name;
    std::function<void(const fs::path& assets)> breakIt;
    std::string message;
};

TEST(ContentCheckTest, WhatTheGameWouldFailOnIsAnError) {
    const std::vector<BrokenContent> cases = {
        {"a race scene missing", [](const fs::path& a) { fs::remove(a / "Scenes/SCENE_2.json"); },
         "SceneID SCENE_2 (a race scene): no template 'Scenes/SCENE_2'"},
        {"a car's race template missing", [](const fs::path& a) { fs::remove(a / "Cars/Car04.json"); },
         "DBCars[3]: field 'name' (the car's race template): no template 'Cars/Car04'"},
        {"a road chunk missing", [](const fs::path& a) { fs::remove(a / "Roads/General/Road_Straight_02.json"); },
         "no template 'Roads/General/Road_Straight_02'"},
        {"an unknown font family",
         [](const fs::path& a) { Replace(a / "UI/Panels/Panel_Loading.json", "\"DejaVu Sans\"", "\"No Such Sans\""); },
         "Text: font 'No Such Sans'"},
        {"a cut atlas image",
         [](const fs::path& a) {
             // The bytes are read into memory before Rewrite removes the file. Keeping the first
             // half leaves a file that exists but breaks off early, so finding it is not enough to
             // pass.
             const std::string png = ReadText(a / "UI/Atlas/Common.atlas.png");
             Rewrite(a / "UI/Atlas/Common.atlas.png", png.substr(0, png.size() / 2));
         },
         "UI/Atlas/Common.atlas.png: the image cannot be decoded"},
        {"a car scale of 0", [](const fs::path& a) { Replace(a / "Cars/Car01.json", "\"GlobalScale\": 1", "\"GlobalScale\": 0"); },
         "field 'GlobalScale': 0 is not above 0"},
        {"a negative car scale",
         [](const fs::path& a) { Replace(a / "Cars/Car01.json", "\"GlobalScale\": 1", "\"GlobalScale\": -2.5"); },
         "field 'GlobalScale': -2.5 is not above 0"},
        {"a mesh with an absurd count",
         [](const fs::path& a) {
             // 2000000000 still fits a 32-bit int, whose maximum is 2147483647, so it is the limit
             // on sides that must reject it. The database case below uses 2147483648, one past
             // that maximum, to hit the range check instead.
             Rewrite(a / "Meshes/ShowcasePillar.mesh.json",
                     R"({"primitive": "Cylinder", "radius": 0.6, "height": 2.4, "sides": 2000000000})");
         },
         "\"sides\" 2000000000 is above the limit of 512"},
        {"a database number past the range",
         [](const fs::path& a) { Replace(a / "AssetsBundle/Data.json", "\"INITIAL_COIN\": 1000", "\"INITIAL_COIN\": 2147483648"); },
         "field 'INITIAL_COIN': 2147483648 is outside the range -2147483648 to 2147483647"},
    };
    const fs::path shipped = CARGAME_SOURCE_ASSETS;
    for (const BrokenContent& c : cases) {
        SCOPED_TRACE(c.name);
        engine::testing::TempFolder scratch;
        const fs::path assets = scratch / "assets";
        // Folders are created anew while files are hard links, so each case gets a full tree
        // without copying the data. A case must therefore remove or replace files, never edit them
        // in place. Hard links also need the scratch folder on the same file system as the source
        // assets; otherwise the copy throws.
        fs::copy(shipped, assets, fs::copy_options::recursive | fs::copy_options::create_hard_links);
        c.breakIt(assets);
        const auto run = cargame::testing::RunGame(
            scratch.path(), {"--headless", "--check-assets", "--assets", assets.string(), "--data-dir", "data"});
        EXPECT_EQ(run.status, 1) << run.output;
        // The status alone would also be 1 for some unrelated error, so the message has to match
        // this case.
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
    }
}

TEST(ContentCheckTest, TheShippedContentPasses) {
    engine::testing::TempFolder scratch;
    // No assets folder is passed, so this run checks the one the program picks by default.
    const auto run = cargame::testing::RunGame(scratch.path(), {"--headless", "--check-assets", "--data-dir", "data"});
    EXPECT_EQ(run.status, 0) << run.output;
    // Shows that the check really ran and reported, since a status of 0 alone would not prove it.
    EXPECT_NE(run.output.find("asset check: "), std::string::npos) << run.output;
}

}  // namespace
}  // namespace cargame
