#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include <stb_image.h>

#include "GameProcess.h"

namespace cargame::testing {
namespace {

struct Picture {
    int width = 0;
    int height = 0;
    double commonestShare = 1;  // share of the pixels that have the commonest colour
    int colours = 0;            // colours (in steps of 16 per channel) covering at least 0.2 % of the frame
};

Picture Look(const std::filesystem::path& file) {
    Picture p;
    int channels = 0;
    stbi_uc* pixels = stbi_load(file.string().c_str(), &p.width, &p.height, &channels, 3);
    if (!pixels) return p;
    std::map<int, int> counts;
    const size_t n = static_cast<size_t>(p.width) * static_cast<size_t>(p.height);
    for (size_t i = 0; i < n; ++i) {
        const stbi_uc* px = pixels + i * 3;
        ++counts[(px[0] >> 4) << 8 | (px[1] >> 4) << 4 | (px[2] >> 4)];
    }
    stbi_image_free(pixels);
    int commonest = 0;
    for (const auto& [colour, count] : counts) {
        commonest = std::max(commonest, count);
        if (count * 500 >= static_cast<int>(n)) ++p.colours;
    }
    p.commonestShare = static_cast<double>(commonest) / static_cast<double>(n);
    return p;
}

// The shipped race script in a real window: a seeded race driven by the autopilot, pictured three times.
TEST(RaceScriptTest, AScriptedWindowedRaceIsDrawnFromTheCountdownToTheFinish) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (scripts/test starts Xvfb)";
    const auto dir = ScratchDir("race-script");
    const auto script = std::filesystem::path(CARGAME_TEST_FIXTURES).parent_path() / "e2e" / "scripts" / "race.txt";
    const GameRun run =
        RunGame(dir, {"--race", "--seed", "3", "--script", script.string(), "--size", "568x320", "--data-dir", "data"});
    ASSERT_EQ(run.status, 0) << run.output;
    for (const char* name : {"race-countdown.png", "race-mid.png", "race-finish.png"}) {
        const Picture p = Look(dir / name);
        EXPECT_EQ(p.width, 568) << name;
        EXPECT_EQ(p.height, 320) << name;
        // Sky, road, markings, barriers and cars: no colour takes most of the frame and many share it.
        EXPECT_LT(p.commonestShare, 0.6) << name;
        EXPECT_GE(p.colours, 8) << name;
    }
    if (!::testing::Test::HasFailure()) std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace cargame::testing
