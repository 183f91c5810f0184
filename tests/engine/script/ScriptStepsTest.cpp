/*
 * Runs whole scripts against a headless interface world and checks what the game saw, how many
 * frames passed and how the runner ended. A test builds its objects, hands the text to Run, steps
 * frames until the runner stops, then reads the state, the failure text and the exit code. Frames
 * last 1/60 s of game time at normal speed, which is what the frame counts rest on. The runner
 * acts before the behaviours update in a frame, so an injected key is seen at once, while a change
 * made by a behaviour is seen by the script one frame later.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/assets/Reflect.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/os/TempFolder.h"
#include "engine/script/Script.h"
#include "engine/script/ScriptRunner.h"
#include "engine/ui/UiTestWorld.h"

namespace engine::testing {
namespace {

// What the game saw of one key, frame by frame: "D" went down, "H" held, "U" went up, "-" nothing.
class KeyProbe : public Behaviour {
public:
    KeyCode key = KeyCode::UpArrow;
    std::string seen;
    void Update() override {
        // The edges and the held state are asked separately, so one frame can give several
        // letters: a fresh press reads "DH", because the key is also held in the frame it goes
        // down.
        std::string frame;
        if (Input::GetKeyDown(key)) frame += "D";
        if (Input::GetKey(key)) frame += "H";
        if (Input::GetKeyUp(key)) frame += "U";
        seen += frame.empty() ? "-" : frame;
        seen += " ";
    }
};

class ScriptStepsTest : public UiTest {
protected:
    // Parses the text and starts it on the world's runner. The runner is looked up by type alone,
    // so read one script's result before starting the next. If the text does not parse, the test
    // is marked failed and nothing is started.
    ScriptRunner& Run(const std::string& text) {
        std::string error;
        auto script = ParseScript(text, "t.txt", ScriptCommands::Standard(), error);
        EXPECT_TRUE(script) << error;
        ScriptRunner& runner = world.GetSystem<ScriptRunner>();
        if (script) runner.Start(std::move(*script));
        return runner;
    }
    // Frames until the script is over (at most `limit`).
    int StepUntilDone(ScriptRunner& runner, int limit = 600) {
        // Returns the number of frames stepped, which the timing tests compare exactly. The limit,
        // 600 frames or 10 s by default, ends the loop for a script that never finishes; such a
        // runner is still running, so the caller's check of its state fails.
        int frames = 0;
        while (runner.running() && frames < limit) {
            Step();
            ++frames;
        }
        return frames;
    }
};

TEST_F(ScriptStepsTest, ClickPressesAndReleasesTheButtonOnce) {
    int clicks = 0;
    CountingButton("Play", {300, 200}, {120, 60}, clicks);
    ScriptRunner& runner = Run("click Canvas/Play\nframes 1\n");
    StepUntilDone(runner);
    EXPECT_EQ(runner.state(), ScriptRunner::State::Passed) << runner.failure();
    EXPECT_EQ(runner.exitCode(), 0);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ScriptStepsTest, AClickThatCannotLandFailsWithTheLineAndTheReason) {
    int clicks = 0;
    CountingButton("Play", {300, 200}, {120, 60}, clicks);
    CountingButton("Hidden", {600, 200}, {120, 60}, clicks)->gameObject()->SetActive(false);
    CountingButton("Covered", {900, 200}, {120, 60}, clicks);
    // Made after the button and at the same centre, the box spans x 800 to 1000 and y 100 to 300,
    // hiding all of the button's 840 to 960 by 170 to 230.
    Box("Cover", {900, 200}, {200, 200});
    // The screen is 1136 wide and this button starts at x 1440.
    CountingButton("Away", {1500, 200}, {120, 60}, clicks);
    // Made with Create and not CreateUI, so it has no place on the canvas to click.
    GameObject::Create("World");
    struct Case {
        const char* path;
        const char* why;
    };
    const Case cases[] = {
        {"Canvas/Nothing", "missing"},
        {"Canvas/Hidden", "inactive"},
        {"Canvas/Covered", "covered by Canvas/Cover at (900, 200)"},
        {"Canvas/Away", "off screen"},
        {"World", "not an interface object"},
    };
    for (const Case& c : cases) {
        ScriptRunner& runner = Run(std::string("frames 1\nclick ") + c.path + "\n");
        StepUntilDone(runner);
        EXPECT_EQ(runner.state(), ScriptRunner::State::Failed) << c.path;
        EXPECT_EQ(runner.exitCode(), ScriptRunner::kFailureExitCode);
        EXPECT_EQ(runner.failure().rfind(std::string("script t.txt:2: click ") + c.path + ": ", 0), 0u)
            << runner.failure();
        EXPECT_NE(runner.failure().find(c.why), std::string::npos) << runner.failure();
    }
    // All four buttons share this counter, so a failed click must not have pressed any of them,
    // the covering case included.
    EXPECT_EQ(clicks, 0);
}

TEST_F(ScriptStepsTest, KeysReachTheGameInTheFrameTheyAreInjected) {
    KeyProbe* probe = GameObject::Create("Probe")->AddComponent<KeyProbe>();
    // The middle part gives "DH H U": hold without a time leaves the key down, one frame passes,
    // then release lifts it. Up, UpArrow and up all name the probe's key.
    ScriptRunner& runner = Run("press Up\nframes 1\nhold Up\nframes 1\nrelease UpArrow\nhold up 0.05\n");
    StepUntilDone(runner);
    EXPECT_EQ(runner.state(), ScriptRunner::State::Passed) << runner.failure();
    // press: down and held for one frame, up in the next; hold 0.05 s: held for three frames of 1/60 s, then up.
    EXPECT_EQ(probe->seen, "DH U DH H U DH H H U ");
}

TEST_F(ScriptStepsTest, WaitCountsGameTimeAndFramesCountFrames) {
    struct Case {
        const char* script;
        int frames;  // frames until the script is over
    };
    // A script needs its waiting frames plus the one in which it ends: 0.5 s is 30 frames, so 31.
    // Steps that finish hand over within the same frame, so two zero waits take 1 frame in all,
    // and 60 + 2 + 1 makes 63.
    const Case cases[] = {{"wait 0.5", 31}, {"frames 30", 31}, {"frames 0\nwait 0", 1}, {"wait 1\nframes 2", 63}};
    for (const Case& c : cases) {
        ScriptRunner& runner = Run(c.script);
        EXPECT_EQ(StepUntilDone(runner), c.frames) << c.script;
        EXPECT_EQ(runner.state(), ScriptRunner::State::Passed);
    }
    // Half speed: half a second of game time takes a second.
    Time::SetTimeScale(0.5f);
    ScriptRunner& runner = Run("wait 0.5");
    EXPECT_EQ(StepUntilDone(runner), 61);
}

TEST_F(ScriptStepsTest, VisibilityChecksFollowTheHierarchyAndTheScreen) {
    Box("Shown", {300, 200}, {50, 50});
    Box("Off", {300, 900}, {50, 50});
    GameObject* panel = Box("Panel", {600, 300}, {100, 100});
    Box("Child", {600, 300}, {10, 10}, panel);
    // Only the panel is switched off; the child keeps its own active flag and must still be
    // reported as inactive through its parent.
    panel->SetActive(false);
    GameObject::Create("Prop");
    struct Case {
        const char* path;
        bool visible;
        const char* why;
    };
    // A path may start below the root, as "Shown" does. "Prop" is no interface object and yet
    // counts as visible, although a click on such an object is refused.
    const Case cases[] = {
        {"Canvas/Shown", true, ""},
        {"Shown", true, ""},
        {"Prop", true, ""},
        {"Canvas/Off", false, "off screen"},
        {"Canvas/Panel/Child", false, "inactive"},
        {"Canvas/Panel", false, "inactive"},
        {"Canvas/Gone", false, "missing"},
    };
    for (const Case& c : cases) {
        // An empty reason means visible; any other text is the one the failure message ends with.
        EXPECT_EQ(WhyNotVisible(c.path), c.why) << c.path;
        ScriptRunner& shown = Run(std::string("expect-visible ") + c.path);
        StepUntilDone(shown);
        EXPECT_EQ(shown.state() == ScriptRunner::State::Passed, c.visible) << c.path << ": " << shown.failure();
        if (!c.visible) {
            EXPECT_EQ(shown.failure(), std::string("script t.txt:1: expect-visible ") + c.path + ": " + c.why);
        }
        // The opposite check must pass for every reason of not being visible, a missing object
        // included.
        ScriptRunner& hidden = Run(std::string("expect-hidden ") + c.path);
        StepUntilDone(hidden);
        EXPECT_EQ(hidden.state() == ScriptRunner::State::Passed, !c.visible) << c.path << ": " << hidden.failure();
    }
}

// Turns an object on after a number of frames.
class ShowLater : public Behaviour {
public:
    GameObject* target = nullptr;
    int frames = 0;
    void Update() override {
        // Acts only in the update where the count reaches exactly 0, then runs on into negative
        // numbers, so setting frames again arms it once more. It flips the state, which is why the
        // second use in the test below hides the popup that the first one showed.
        if (--frames == 0) target->SetActive(!target->activeSelf());
    }
};

TEST_F(ScriptStepsTest, WaitUntilVisibleWaitsForTheObjectOrFailsAfterItsTimeout) {
    GameObject* popup = Box("Popup", {500, 300}, {100, 100});
    popup->SetActive(false);
    ShowLater* later = GameObject::Create("Timer")->AddComponent<ShowLater>();
    later->target = popup;
    later->frames = 20;
    ScriptRunner& runner = Run("wait-until-visible Canvas/Popup 1\nexpect-visible Canvas/Popup\nquit 3\n");
    // The popup appears during the updates of frame 20, after the runner has had its turn, so the
    // script sees it in frame 21 and finishes the remaining two lines in that same frame.
    EXPECT_EQ(StepUntilDone(runner), 21);
    EXPECT_EQ(runner.state(), ScriptRunner::State::Passed) << runner.failure();
    // A script ended by quit with a code other than 0 still counts as passed; the code is only
    // handed on.
    EXPECT_EQ(runner.exitCode(), 3);

    later->frames = 5;
    ScriptRunner& gone = Run("wait-until-hidden Canvas/Popup 1");
    EXPECT_EQ(StepUntilDone(gone), 6);
    EXPECT_EQ(gone.state(), ScriptRunner::State::Passed) << gone.failure();

    // The popup was hidden again just above, so this wait can only end by its timeout, and the
    // quit after it is not reached.
    ScriptRunner& late = Run("frames 2\nwait-until-visible Canvas/Popup 0.5\nquit");
    // The timeout counts real frames even with the game frozen.
    Time::SetTimeScale(0);
    StepUntilDone(late);
    EXPECT_EQ(late.state(), ScriptRunner::State::Failed);
    EXPECT_EQ(late.failure(),
              "script t.txt:2: wait-until-visible Canvas/Popup 0.5: not visible within 0.5 s (inactive)");
}

TEST_F(ScriptStepsTest, ClickUntilHiddenTapsUntilTheObjectGoesAwayOrTimesOut) {
    int clicks = 0;
    Button* tap = CountingButton("Tap", {500, 300}, {200, 100}, clicks);
    // A "tap to continue" screen that needs three taps.
    tap->onClick.AddListener([&clicks, tap] {
        // The click is counted before this listener runs, so the third click sees 3 and hides the
        // button.
        if (clicks == 3) tap->gameObject()->SetActive(false);
    });
    ScriptRunner& runner = Run("click-until-hidden Canvas/Tap 10\nexpect-hidden Canvas/Tap\n");
    // The limit of 1200 frames is 20 s, beyond the script's own 10 s timeout, so a button that
    // never went away would end in the script's message and not in a cut-off loop.
    StepUntilDone(runner, 1200);
    EXPECT_EQ(runner.state(), ScriptRunner::State::Passed) << runner.failure();
    EXPECT_EQ(clicks, 3);

    int stubborn = 0;
    CountingButton("Stubborn", {200, 300}, {100, 100}, stubborn);
    // With half a second between clicks they fall at about 0, 0.5 and 1.0 s; the next would come
    // at 1.5 s, after the timeout.
    ScriptRunner& late = Run("click-until-hidden Canvas/Stubborn 1.2");
    StepUntilDone(late, 1200);
    EXPECT_EQ(late.state(), ScriptRunner::State::Failed);
    EXPECT_EQ(late.failure(),
              "script t.txt:1: click-until-hidden Canvas/Stubborn 1.2: still visible after 1.2 s of clicking");
    EXPECT_EQ(stubborn, 3) << "a click every half second";
}

TEST_F(ScriptStepsTest, PressUntilHiddenPressesTheKeyUntilTheObjectGoesAway) {
    int presses = 0;
    Button* tap = CountingButton("Button_Any", {568, 320}, {1136, 640}, presses);
    // Three presses of Enter: the first shows the keyboard focus, the next two press the button.
    tap->onClick.AddListener([&presses, tap] {
        if (presses == 2) tap->gameObject()->SetActive(false);
    });
    ScriptRunner& runner = Run("press-until-hidden Enter Canvas/Button_Any 10\nexpect-hidden Canvas/Button_Any\n");
    StepUntilDone(runner, 1200);
    EXPECT_EQ(runner.state(), ScriptRunner::State::Passed) << runner.failure();
    EXPECT_EQ(presses, 2);

    std::string error;
    // The key's name is checked while parsing, so a misspelt one fails before any frame has run.
    EXPECT_FALSE(ParseScript("press-until-hidden NoSuchKey Canvas/Button_Any 10", "t.txt", ScriptCommands::Standard(),
                             error));
    EXPECT_NE(error.find("unknown key 'NoSuchKey'"), std::string::npos) << error;
}

TEST_F(ScriptStepsTest, AHeadlessScreenshotIsSkippedWithANote) {
    std::vector<std::string> lines;
    Log::SetSink([&](LogLevel, std::string_view line) { lines.emplace_back(line); });
    ScriptRunner& runner = Run("screenshot shots/a.png\nexpect-visible Canvas\n");
    StepUntilDone(runner);
    // The sink writes into the local list, so it has to be removed before the list goes out of
    // scope.
    Log::SetSink(nullptr);
    EXPECT_EQ(runner.state(), ScriptRunner::State::Passed) << runner.failure();
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "script t.txt:1: screenshot shots/a.png skipped: nothing is drawn without a window"),
              lines.end());
    EXPECT_FALSE(std::filesystem::exists("shots/a.png"));
}

TEST_F(ScriptStepsTest, WriteRectsRecordsWhereEachObjectIsOnTheScreenOrWhyItIsNot) {
    int clicks = 0;
    CountingButton("Play", {300, 200}, {120, 60}, clicks);
    GameObject* panel = Box("Panel", {568, 500}, {400, 100});
    Rt(panel).SetLocalScale({1.5f, 1, 1});
    Box("Hidden", {100, 100}, {10, 10})->SetActive(false);
    GameObject::Create("World");
    const TempFolder folder;
    // The test does not create the "shots" folder; the step has to do so before it writes.
    const std::string file = (folder / "shots" / "menu.json").string();
    ScriptRunner& runner =
        Run("write-rects " + file + " Canvas/Play Canvas/Panel Canvas/Hidden Canvas/Nothing World\n");
    StepUntilDone(runner);
    ASSERT_EQ(runner.state(), ScriptRunner::State::Passed) << runner.failure();

    std::ifstream in(file);
    const Json written = Json::parse(in);
    EXPECT_EQ(written["screen"], Json::array({1136, 640}));
    const Json& objects = written["objects"];
    // Rects are x, y, width and height, measured from the bottom left. Play is centred at (300,
    // 200), so it starts at 300 - 60 and 200 - 30. The panel's width of 400 becomes 600 with the
    // scale, so its left edge is 568 - 300 = 268.
    EXPECT_EQ(objects["Canvas/Play"]["rect"], Json::array({240, 170, 120, 60}));
    EXPECT_EQ(objects["Canvas/Panel"]["rect"], Json::array({268, 450, 600, 100})) << "scaled about its pivot";
    // An object without a place on the screen gets its reason in the file instead of a rect, and
    // the script still passes.
    EXPECT_EQ(objects["Canvas/Hidden"], Json({{"missing", "inactive"}}));
    EXPECT_EQ(objects["Canvas/Nothing"], Json({{"missing", "missing"}}));
    EXPECT_EQ(objects["World"], Json({{"missing", "not an interface object"}}));
}

TEST_F(ScriptStepsTest, AbortFailsOnlyARunningScriptAtItsCurrentLine) {
    ScriptRunner& runner = Run("frames 1\nwait 100\n");
    Step(3);
    runner.Abort("the game stopped");
    EXPECT_EQ(runner.failure(), "script t.txt:2: the game stopped");
    EXPECT_EQ(runner.exitCode(), ScriptRunner::kFailureExitCode);
    ScriptRunner& done = Run("quit 0");
    Step();
    // The script has already ended after one frame, and a late abort must not turn its result into
    // a failure.
    done.Abort("too late");
    EXPECT_EQ(done.state(), ScriptRunner::State::Passed);
}

}  // namespace
}  // namespace engine::testing
