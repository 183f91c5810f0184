#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "GameProcess.h"
#include "ScreenShot.h"

namespace cargame::testing {
namespace {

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
    for (const char* name : {"hud-countdown.png", "hud-mid.png"}) {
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
        // At the finish the result card comes over the dimmed race: its orange header, white body, green OK.
        const Shot shot(dir / "hud-finish.png");
        ASSERT_TRUE(shot.loaded());
        EXPECT_TRUE(Orange(shot.At(568 + 330, 530)));
        const Rgb body = shot.At(260, 140);
        EXPECT_GT(body.r + body.g + body.b, 700) << body.r << "," << body.g << "," << body.b;
        const Rgb ok = shot.At(568 - 90, 94);
        EXPECT_TRUE(ok.g > 150 && ok.g > ok.r + 60 && ok.g > ok.b + 40) << ok.r << "," << ok.g << "," << ok.b;
        // The race still shows, dimmed, beside the card.
        EXPECT_GE(shot.ColoursIn(20, 140, 190, 500), 4);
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

// The HUD's yellow (the countdown's digits, the place) and the call-outs' white.
bool HudYellow(Rgb c) {
    return c.r > 220 && c.g > 175 && c.g < 235 && c.b < 100;
}
bool White(Rgb c) {
    return c.r > 225 && c.g > 225 && c.b > 225;
}

TEST(RaceHudTest, TheCountdownThePlaceAndACallOutReadAtAGlance) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (scripts/test starts Xvfb)";
    const auto dir = ScratchDir("race-glance");
    const auto script =
        std::filesystem::path(CARGAME_TEST_FIXTURES).parent_path() / "e2e" / "scripts" / "race_glance.txt";
    const GameRun run = RunGame(dir, {"--race", "--seed", "3", "--script", script.string(), "--data-dir", "data"});
    ASSERT_EQ(run.status, 0) << run.output;
    const Shot countdown(dir / "glance-countdown.png");
    const Shot callout(dir / "glance-callout.png");
    ASSERT_TRUE(countdown.loaded());
    ASSERT_TRUE(callout.loaded());

    // The big yellow digit over the middle of the road while the cars wait (well over 600 samples); gone once they
    // race, when the road's yellow centre line and pickups ahead may still show in the box (75 seen).
    const auto digit = [](const Shot& s) { return s.CountIn(400, 350, 736, 530, HudYellow); };
    EXPECT_GT(digit(countdown), 600);
    EXPECT_LT(digit(callout), 200);

    // The place, in yellow in its box at the top right, in both pictures.
    for (const Shot* s : {&countdown, &callout}) EXPECT_GT(s->CountIn(950, 548, 1110, 618, HudYellow), 120);

    // The call-out's white line above the road, which the start did not have.
    const auto line = [](const Shot& s) { return s.CountIn(200, 450, 936, 525, White); };
    EXPECT_GT(line(callout), 500);
    EXPECT_LT(line(countdown), 20);
    if (!::testing::Test::HasFailure()) std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace cargame::testing
