#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include <stb_image.h>

#include "GameProcess.h"

namespace cargame::testing {
namespace {

struct Rgb {
    int r = 0, g = 0, b = 0;
};

class Shot {
public:
    explicit Shot(const std::filesystem::path& file) {
        int channels = 0;
        pixels_ = stbi_load(file.string().c_str(), &width, &height, &channels, 3);
    }
    ~Shot() {
        if (pixels_) stbi_image_free(pixels_);
    }
    Shot(const Shot&) = delete;
    Shot& operator=(const Shot&) = delete;
    bool loaded() const { return pixels_ != nullptr; }
    // (x, y) in reference units of the 1136 x 640 layout, origin at the bottom left like the interface.
    Rgb At(double x, double y) const {
        const int px = static_cast<int>(x * width / 1136.0);
        const int py = height - 1 - static_cast<int>(y * height / 640.0);
        const stbi_uc* p = pixels_ + (static_cast<size_t>(py) * static_cast<size_t>(width) + static_cast<size_t>(px)) * 3;
        return {p[0], p[1], p[2]};
    }
    // Colours (16 levels a channel) in a box of reference units.
    int ColoursIn(double x0, double y0, double x1, double y1) const {
        std::set<int> seen;
        for (double y = y0; y < y1; y += 4)
            for (double x = x0; x < x1; x += 4) {
                const Rgb c = At(x, y);
                seen.insert((c.r >> 4) << 8 | (c.g >> 4) << 4 | (c.b >> 4));
            }
        return static_cast<int>(seen.size());
    }
    int width = 0;
    int height = 0;

private:
    stbi_uc* pixels_ = nullptr;
};

// The lane/trick button is blue, its face white; the boost button orange (or grey without stock).
bool Bluish(Rgb c) { return c.b > 150 && c.b > c.r + 60; }
bool Orangeish(Rgb c) { return c.r > 180 && c.g > 90 && c.b < 110; }
bool Greyish(Rgb c) { return std::abs(c.r - c.g) < 30 && std::abs(c.g - c.b) < 40 && c.r > 90; }
bool Orange(Rgb c) { return Orangeish(c); }

TEST(RaceHudTest, TheHudIsDrawnOverTheRaceFromTheCountdownToTheFinish) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (scripts/test starts Xvfb)";
    const auto dir = ScratchDir("race-hud");
    const auto script =
        std::filesystem::path(CARGAME_TEST_FIXTURES).parent_path() / "e2e" / "scripts" / "race_hud.txt";
    const GameRun run = RunGame(dir, {"--race", "--seed", "3", "--script", script.string(), "--data-dir", "data"});
    ASSERT_EQ(run.status, 0) << run.output;
    for (const char* name : {"hud-countdown.png", "hud-mid.png", "hud-finish.png"}) {
        SCOPED_TRACE(name);
        const Shot shot(dir / name);
        ASSERT_TRUE(shot.loaded());
        EXPECT_EQ(shot.width, 1136);
        EXPECT_EQ(shot.height, 640);
        // The lane button's disc at the bottom left (its rim, beside the white arrow).
        EXPECT_TRUE(Bluish(shot.At(34 + 30, 28 + 108)));
        // The boost button at the bottom right: orange with stock, grey without.
        const Rgb boost = shot.At(1136 - 34 - 30, 28 + 108);
        EXPECT_TRUE(Orangeish(boost) || Greyish(boost)) << boost.r << "," << boost.g << "," << boost.b;
        // The road and the cars between the buttons: many colours, not a flat fill.
        EXPECT_GE(shot.ColoursIn(300, 120, 836, 400), 8);
    }
    {
        // Without stock at the start the boost button is greyed.
        const Shot shot(dir / "hud-countdown.png");
        EXPECT_TRUE(Greyish(shot.At(1136 - 34 - 30, 28 + 108)));
        EXPECT_FALSE(Orange(shot.At(1136 - 34 - 30, 28 + 108)));
    }
    {
        // The guide dims the race and shows its tips.
        const Shot shot(dir / "hud-guide.png");
        ASSERT_TRUE(shot.loaded());
        const Rgb tip = shot.At(34 + 250, 262 + 58);  // the white tip panel over the lane button
        EXPECT_GT(tip.r + tip.g + tip.b, 600);
    }
    if (!::testing::Test::HasFailure()) std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace cargame::testing
