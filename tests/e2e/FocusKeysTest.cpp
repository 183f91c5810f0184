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

// The focus frame's light band (cream, 255 247 219), told apart from the white labels and the orange button.
bool FrameCream(Rgb c) {
    return c.r >= 235 && c.g >= 220 && c.b >= 180 && c.b <= 238 && c.r - c.b >= 15;
}

// Frame-coloured pixels round the main menu's Race button (bottom right of the 1136 x 640 layout).
int CreamRoundRace(const Shot& shot) {
    int n = 0;
    for (double y = 0; y < 170; y += 1)
        for (double x = 880; x < 1136; x += 1)
            if (FrameCream(shot.At(x, y))) ++n;
    return n;
}

std::filesystem::path WriteScript(const std::filesystem::path& dir, const std::string& text) {
    const auto path = dir / "script.txt";
    std::ofstream(path) << text;
    return path;
}

// The shipped main menu played with keys only in a real window: the first key frames the Race button (the
// screen's conventional default) without pressing it, and Enter then presses it as a click would: the search
// for opponents opens.
TEST(FocusKeysTest, TheFirstKeyFramesRaceAndEnterStartsTheSearch) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (scripts/test starts Xvfb)";
    const auto dir = ScratchDir("focus-keys");
    const auto script = WriteScript(dir, R"(wait-until-visible Canvas/Panel_Main/Functions/Button_Play 30
wait 1
screenshot focus-none.png
press Down
wait 0.3
screenshot focus-race.png
expect-hidden Canvas/Popup_Search
press Up
press Down
press Enter
wait-until-visible Canvas/Popup_Search 10
quit
)");
    const GameRun run = RunGame(dir, {"--seed", "5", "--script", script.string(), "--data-dir", "data"});
    ASSERT_EQ(run.status, 0) << run.output;

    const Shot none(dir / "focus-none.png");
    const Shot race(dir / "focus-race.png");
    ASSERT_TRUE(none.loaded());
    ASSERT_TRUE(race.loaded());
    // The button's own glow has a little of the frame's colour.
    EXPECT_LT(CreamRoundRace(none), 1200) << "no frame before a key";
    EXPECT_GT(CreamRoundRace(race), 2500) << "a frame round the Race button";
}

// The same with a game pad's buttons as the window injects them: A shows the focus, the d-pad moves it, A
// presses.
TEST(FocusKeysTest, ThePadStartsARaceFromTheMenu) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (scripts/test starts Xvfb)";
    const auto dir = ScratchDir("focus-pad");
    const auto script = WriteScript(dir, R"(wait-until-visible Canvas/Panel_Main/Functions/Button_Play 30
wait 1
press GamepadA
wait 0.2
expect-hidden Canvas/Popup_Search
press DPadUp
press DPadDown
wait 0.2
screenshot pad-race.png
press GamepadA
wait-until-visible Canvas/Popup_Search 10
quit
)");
    const GameRun run = RunGame(dir, {"--seed", "5", "--script", script.string(), "--data-dir", "data"});
    ASSERT_EQ(run.status, 0) << run.output;
    const Shot shot(dir / "pad-race.png");
    ASSERT_TRUE(shot.loaded());
    EXPECT_GT(CreamRoundRace(shot), 2500);
}

// A whole session with the keyboard alone (tests/e2e/scripts/keyboard_loop.txt): the credits popup, three
// races and their results, the lottery, the won chest unlocked and opened at once, every card.
TEST(FocusKeysTest, APlayerGoesRoundTheLoopWithTheKeyboardAlone) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (scripts/test starts Xvfb)";
    const auto dir = ScratchDir("keyboard-loop");
    const auto script =
        std::filesystem::path(CARGAME_TEST_FIXTURES).parent_path() / "e2e" / "scripts" / "keyboard_loop.txt";
    const GameRun run = RunGame(
        dir, {"--seed", "5", "--debug", "MORE_CURRENCIES=true", "--script", script.string(), "--data-dir", "data"});
    ASSERT_EQ(run.status, 0) << run.output;

    const GameRun dump = RunGame(dir, {"--headless", "--dump-state", "--data-dir", "data"});
    ASSERT_EQ(dump.status, 0) << dump.output;
    const size_t start = dump.output.find("{\"currencies\"");
    ASSERT_NE(start, std::string::npos) << dump.output;
    const auto state =
        nlohmann::json::parse(dump.output.substr(start, dump.output.find('\n', start) - start), nullptr, false);
    ASSERT_TRUE(state.is_object());
    EXPECT_EQ(state["statistics"]["DailyFinishCount"], 3);
    for (const auto& slot : state["chests"]["queue"]) EXPECT_EQ(slot, "NONE") << "the won chest was opened";

    for (const char* name : {"keys-menu.png", "keys-team.png", "keys-finish.png", "keys-lottery-won.png",
                             "keys-chest-slot.png", "keys-quick-open.png", "keys-menu-end.png"}) {
        SCOPED_TRACE(name);
        const Shot shot(dir / name);
        ASSERT_TRUE(shot.loaded());
        EXPECT_GE(shot.ColoursIn(200, 100, 936, 540), 12);
    }
    EXPECT_GT(CreamRoundRace(Shot(dir / "keys-menu.png")), 2500);
}

}  // namespace
}  // namespace cargame::testing
