#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "GameProcess.h"
#include "ScreenShot.h"

namespace cargame::testing {
namespace {

bool White(Rgb c) { return c.r > 235 && c.g > 235 && c.b > 235; }
bool Green(Rgb c) { return c.g > 150 && c.g > c.r + 60 && c.g > c.b + 40; }
bool Blue(Rgb c) { return c.b > 200 && c.b > c.r + 100; }
bool Orange(Rgb c) { return c.r > 200 && c.g > 100 && c.g < 190 && c.b < 90; }
bool Red(Rgb c) { return c.r > 200 && c.g < 120 && c.b < 100; }

std::string Describe(Rgb c) { return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b); }

// How much of a box of two pictures is the same, 0..1 (sampled every 4 units).
double Same(const Shot& a, const Shot& b, double x0, double y0, double x1, double y1) {
    int same = 0;
    int all = 0;
    for (double y = y0; y < y1; y += 4) {
        for (double x = x0; x < x1; x += 4) {
            const Rgb p = a.At(x, y);
            const Rgb q = b.At(x, y);
            same += p.r == q.r && p.g == q.g && p.b == q.b;
            ++all;
        }
    }
    return all ? static_cast<double>(same) / all : 0;
}

// A scripted player opens the settings with Esc on the menu, changes two, races, pauses with Esc, opens the
// settings over the pause and leaves the race through its question. The script fails the run (status 4) at the
// first screen that does not come up or a button that cannot be clicked.
TEST(PauseSettingsTest, ThePlayerPausesARaceAndReachesTheSettingsFromTheMenuAndThePause) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (scripts/test starts Xvfb)";
    const auto dir = ScratchDir("pause-settings");
    const auto script =
        std::filesystem::path(CARGAME_TEST_FIXTURES).parent_path() / "e2e" / "scripts" / "pause_settings.txt";
    const GameRun run = RunGame(dir, {"--seed", "3", "--script", script.string(), "--data-dir", "data"});
    ASSERT_EQ(run.status, 0) << run.output;

    {
        // The settings card over the menu: white, the chosen "Window" in blue, Quit in red.
        const Shot shot(dir / "settings-menu.png");
        ASSERT_TRUE(shot.loaded());
        EXPECT_EQ(shot.width, 1136);
        EXPECT_TRUE(White(shot.At(300, 600 - 40))) << Describe(shot.At(300, 600 - 40));
        EXPECT_TRUE(Blue(shot.At(520, 640 - 253))) << Describe(shot.At(520, 640 - 253));
        EXPECT_TRUE(Red(shot.At(900, 640 - 563))) << Describe(shot.At(900, 640 - 563));
        EXPECT_GE(shot.ColoursIn(160, 40, 980, 600), 12) << "rows of captions and controls";
    }
    {
        // The pause card over the race: white, with the green Resume; the race beside it dimmed, not a flat fill.
        const Shot shot(dir / "pause.png");
        ASSERT_TRUE(shot.loaded());
        EXPECT_TRUE(White(shot.At(568, 320 + 160))) << Describe(shot.At(568, 320 + 160));
        EXPECT_TRUE(Green(shot.At(480, 320 + 58))) << Describe(shot.At(480, 320 + 58));
        EXPECT_TRUE(Red(shot.At(480, 320 - 98))) << Describe(shot.At(480, 320 - 98));
        EXPECT_GE(shot.ColoursIn(20, 120, 320, 400), 6);
        // The frame-rate counter asked for in the settings, in the lower left corner: light text on a dark pill.
        EXPECT_GE(shot.ColoursIn(8, 6, 116, 28), 3);

        // A second later the race has not moved.
        const Shot later(dir / "pause-later.png");
        ASSERT_TRUE(later.loaded());
        EXPECT_GE(Same(shot, later, 20, 120, 320, 400), 0.98);
        EXPECT_GE(Same(shot, later, 820, 120, 1116, 400), 0.98);
    }
    {
        // The settings over the pause: the card again, the race far under it.
        const Shot shot(dir / "settings-pause.png");
        ASSERT_TRUE(shot.loaded());
        EXPECT_TRUE(White(shot.At(300, 600 - 40)));
        // The frame-rate row, the fifth (tools/make_settings_ui.py lays out the rows).
        EXPECT_TRUE(Blue(shot.At(790, 640 - 343))) << "frame rate: On is chosen " << Describe(shot.At(790, 640 - 343));
    }
    {
        // The question before leaving: its orange ribbon, Stay in blue, Leave in red.
        const Shot shot(dir / "leave-question.png");
        ASSERT_TRUE(shot.loaded());
        EXPECT_TRUE(Orange(shot.At(568, 320 + 156))) << Describe(shot.At(568, 320 + 156));
        EXPECT_TRUE(Blue(shot.At(340, 160 + 60))) << Describe(shot.At(340, 160 + 60));
        EXPECT_TRUE(Red(shot.At(800, 160 + 60))) << Describe(shot.At(800, 160 + 60));
    }
    {
        // Back on the menu: the orange Race button at the lower right, the showroom behind.
        const Shot shot(dir / "menu-after.png");
        ASSERT_TRUE(shot.loaded());
        EXPECT_TRUE(Orange(shot.At(1136 - 60, 12 + 56))) << Describe(shot.At(1136 - 60, 12 + 56));
        EXPECT_GE(shot.ColoursIn(330, 170, 800, 470), 12);
    }

    // The race's energy stays spent (it regenerates one a minute), and the changes are kept for the next run.
    const GameRun dump = RunGame(dir, {"--headless", "--dump-state", "--data-dir", "data"});
    ASSERT_EQ(dump.status, 0) << dump.output;
    const size_t start = dump.output.find("{\"currencies\"");
    ASSERT_NE(start, std::string::npos) << dump.output;
    const auto state = nlohmann::json::parse(dump.output.substr(start, dump.output.find('\n', start) - start));
    const int power = state["currencies"]["POWER"].get<int>();
    EXPECT_GE(power, 50);
    EXPECT_LE(power, 51);
    std::ifstream prefs(dir / "data" / "preferences.json");
    const auto stored = nlohmann::json::parse(prefs, nullptr, false);
    ASSERT_TRUE(stored.is_object());
    EXPECT_EQ(stored.value("settings.showFps", 0), 1);
    EXPECT_NEAR(stored.value("settings.musicVolume", 0.0), 0.5, 1e-4);
}

}  // namespace
}  // namespace cargame::testing
