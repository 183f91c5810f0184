/*
 * Drives the input state with injected events and reads it back the way game code would. Events
 * wait in a queue until World::Frame takes them in, so the tests inject, run a frame and then
 * query. Presses, releases, text and scrolling last for one frame, while held keys and touches
 * stay until they are released. Pointer 0 doubles as the mouse.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"

namespace engine {
namespace {

// The defaulted comparison lets a test check all three answers for a key in one EXPECT_EQ.
struct KeyReading {
    bool held, down, up;
    bool operator==(const KeyReading&) const = default;
};

KeyReading Read(KeyCode key) {
    return {Input::GetKey(key), Input::GetKeyDown(key), Input::GetKeyUp(key)};
}

TEST(InputTest, KeyHeldOverFramesReadsPressedOnlyOnItsFirstFrameAndReleasedOnItsLast) {
    World world;
    Input::InjectKey(KeyCode::Space, true);
    // Injecting alone changes nothing: queries keep answering for the frame already begun.
    EXPECT_EQ(Read(KeyCode::Space), (KeyReading{false, false, false})) << "events wait for the next frame";
    world.Frame(1.0 / 60);
    EXPECT_EQ(Read(KeyCode::Space), (KeyReading{true, true, false}));
    world.Frame(1.0 / 60);
    EXPECT_EQ(Read(KeyCode::Space), (KeyReading{true, false, false}));
    Input::InjectKey(KeyCode::Space, false);
    world.Frame(1.0 / 60);
    EXPECT_EQ(Read(KeyCode::Space), (KeyReading{false, false, true}));
    world.Frame(1.0 / 60);
    EXPECT_EQ(Read(KeyCode::Space), (KeyReading{false, false, false}));
}

TEST(InputTest, KeyPressedAndReleasedWithinOneFrameCountsAsBoth) {
    World world;
    Input::InjectKey(KeyCode::GamepadA, true);
    Input::InjectKey(KeyCode::GamepadA, false);
    world.Frame(1.0 / 60);
    // Held reflects the state after both events, while down and up remember that each happened, so
    // a quick tap is not lost.
    EXPECT_EQ(Read(KeyCode::GamepadA), (KeyReading{false, true, true}));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::GamepadB));
}

// Records what a behaviour sees in Update, and injects a key from there.
class KeyWatcher : public Behaviour {
public:
    std::vector<bool> downs;
    bool injectOnce = true;
    // Frame 1 reads false and then injects, frame 2 sees the press, and in frame 3 the key is
    // still held but no longer newly pressed. This keeps the answers constant within a frame,
    // whichever behaviour injects.
    void Update() override {
        downs.push_back(Input::GetKeyDown(KeyCode::Return));
        if (injectOnce) {
            injectOnce = false;
            Input::InjectKey(KeyCode::Return, true);
        }
    }
};

TEST(InputTest, KeyInjectedDuringAFrameIsSeenInTheNextFrame) {
    World world;
    auto* watcher = GameObject::Create("Watcher")->AddComponent<KeyWatcher>();
    world.Frame(1.0 / 60);
    world.Frame(1.0 / 60);
    world.Frame(1.0 / 60);
    EXPECT_EQ(watcher->downs, (std::vector<bool>{false, true, false}));
}

TEST(InputTest, TouchesGoThroughTheirPhasesWithDeltas) {
    World world;
    Input::InjectPointerDown(3, {100, 200});
    world.Frame(1.0 / 60);
    ASSERT_EQ(Input::touchCount(), 1);
    // The argument of GetTouch is a place in the list, not a finger id: finger 3 is found at 0.
    EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);

    world.Frame(1.0 / 60);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);

    // Two moves in one frame merge into one: the last position wins, and the delta runs from the
    // previous frame's (100, 200) to (130, 180), which is (30, -20).
    Input::InjectPointerMove(3, {110, 190});
    Input::InjectPointerMove(3, {130, 180});
    world.Frame(1.0 / 60);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(130, 180));
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(30, -20));

    Input::InjectPointerUp(3, {130, 180});
    world.Frame(1.0 / 60);
    // A lifted finger stays listed for one more frame, so its Ended phase can be seen, and is gone
    // in the next.
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    world.Frame(1.0 / 60);
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST(InputTest, TwoFingersAreListedInTheOrderTheyWentDown) {
    World world;
    // The higher id goes down first, so sorting by id would give the wrong order here.
    Input::InjectPointerDown(7, {10, 10});
    Input::InjectPointerDown(2, {20, 20});
    world.Frame(1.0 / 60);
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 7);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 2);
    EXPECT_FALSE(Input::GetMouseButton(0)) << "only finger 0 is the mouse";
}

TEST(InputTest, FingerZeroIsTheMouse) {
    World world;
    Input::InjectPointerMove(0, {40, 50});
    world.Frame(1.0 / 60);
    EXPECT_EQ(Input::mousePosition(), Vector2(40, 50));
    EXPECT_EQ(Input::touchCount(), 0) << "a hovering mouse is no touch";

    // A whole click within one frame reports both edges but no held button, and the position is
    // that of the last event, the release.
    Input::InjectPointerDown(0, {41, 51});
    Input::InjectPointerUp(0, {42, 52});
    world.Frame(1.0 / 60);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::mousePosition(), Vector2(42, 52));
    EXPECT_FALSE(Input::GetMouseButtonDown(1));
}

TEST(InputTest, TypedTextBelongsToOneFrame) {
    World world;
    Input::InjectText("ab");
    // The three bytes are one UTF-8 character; text is appended bytewise and must arrive whole.
    Input::InjectText("\xe4\xbd\xa0");
    world.Frame(1.0 / 60);
    EXPECT_EQ(Input::inputString(), "ab\xe4\xbd\xa0");
    world.Frame(1.0 / 60);
    EXPECT_EQ(Input::inputString(), "");
}

TEST(InputTest, WheelTurnsOfAFrameAddUpAndBelongToThatFrame) {
    World world;
    Input::InjectScroll({0, 1});
    Input::InjectScroll({0.5f, 2});
    world.Frame(1.0 / 60);
    EXPECT_EQ(Input::mouseScrollDelta(), Vector2(0.5f, 3));
    world.Frame(1.0 / 60);
    EXPECT_EQ(Input::mouseScrollDelta(), Vector2(0, 0));
}

TEST(InputTest, ScreenSizeDefaultsToTheReferenceAndFollowsTheWindow) {
    World world;
    EXPECT_EQ(Input::screenWidth(), 1136);
    EXPECT_EQ(Input::screenHeight(), 640);
    // Takes effect at once, without a frame in between, unlike the injected events.
    Input::SetScreenSize(1920, 1080);
    EXPECT_EQ(Input::screenWidth(), 1920);
    EXPECT_EQ(Input::screenHeight(), 1080);
}

TEST(InputTest, EveryKeyHasANameThatReadsBack) {
    // Relies on key values running from 0 without gaps, with Count as the end mark. Reading each
    // name back also proves the names unique, since a shared name could return just one of its
    // keys.
    for (int k = 0; k < static_cast<int>(KeyCode::Count); ++k) {
        const auto key = static_cast<KeyCode>(k);
        const std::string_view name = EnumToName(key);
        ASSERT_FALSE(name.empty()) << "key " << k;
        EXPECT_EQ(EnumFromName<KeyCode>(name), key) << name;
    }
}

TEST(InputTest, KeyNamesReadBackForScripts) {
    EXPECT_EQ(EnumFromName<KeyCode>("DPadLeft"), KeyCode::DPadLeft);
    EXPECT_EQ(EnumFromName<KeyCode>("Alpha7"), KeyCode::Alpha7);
    EXPECT_EQ(EnumToName(KeyCode::F12), "F12");
    // An unknown name gives an empty optional, so a script's typing error can be told from a real
    // key.
    EXPECT_FALSE(EnumFromName<KeyCode>("Hyper").has_value());
}

}  // namespace
}  // namespace engine
