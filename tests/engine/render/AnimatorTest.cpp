/*
 * Plays small animation clips on a chest with a lid and compares the resulting pose, state and
 * events with values worked out by hand. Clips are written as JSON text, wrapped in states and
 * joined by transitions into a controller, which the animator runs as the world advances frame by
 * frame. Effects are read from transforms, from test components whose fields are animated, and
 * from a receiver that logs events. The later tests load controllers and clips from files and feed
 * the clip reader broken input, expecting errors that name the source and the cause.
 */
#include "engine/render/Animator.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/os/TempFolder.h"

namespace engine {
namespace {

// Frames of 1/8 s: exact in binary, so clip times land on round numbers.
constexpr double kFrame = 0.125;

// Has one field of each kind that a curve can drive here: a number, a colour, an integer and a
// flag. Starting values differ from the animated ones where it matters, so an untouched field can
// be told apart.
class AnimTestLamp : public Behaviour {
public:
    float intensity = 1;
    Color tint{1, 1, 1, 1};
    int level = 0;
    bool flicker = false;
    // The names given here are the ones a curve uses after the component's name, as in
    // "AnimTestLamp.intensity".
    static void Reflect(Fields<AnimTestLamp>& f) {
        f("intensity", &AnimTestLamp::intensity)("tint", &AnimTestLamp::tint)("level", &AnimTestLamp::level)(
            "flicker", &AnimTestLamp::flicker);
    }
};

class AnimTestMaterial : public Behaviour, public IAnimatable {
public:
    float shadow = 0;
    // Returns false for a property it does not know and true once it has taken the value. It
    // receives the property name whole, with its "material." prefix.
    bool SetAnimatedFloat(std::string_view property, float value) override {
        if (property != "material._Shadow") return false;
        shadow = value;
        return true;
    }
};

// Logs each event as "function:param", so an event without a parameter ends in a bare colon, as in
// "OnOpened:". The optional callback runs after logging and lets a test act from inside the event.
class AnimTestEvents : public Behaviour, public IAnimationEventReceiver {
public:
    std::vector<std::string> calls;
    std::function<void()> onEvent;
    void OnAnimationEvent(std::string_view function, std::string_view param) override {
        calls.push_back(std::string(function) + ":" + std::string(param));
        // Calling an empty std::function throws, and most tests leave it unset.
        if (onEvent) onEvent();
    }
    int Count(const std::string& call) const { return static_cast<int>(std::count(calls.begin(), calls.end(), call)); }
};

// "Test" is the source name handed to the reader; the test of broken clips passes a file name
// instead, to find it in the error.
std::shared_ptr<AnimationClip> Clip(const char* json) {
    return AnimationClip::FromJson(Json::parse(json), "Test");
}

// The clip may be left null: the state then animates nothing but can still be entered and left.
AnimatorState State(std::string name, std::shared_ptr<AnimationClip> clip = nullptr,
                    AnimatorStateLoop loop = AnimatorStateLoop::Clip) {
    AnimatorState s;
    s.name = std::move(name);
    s.clip = std::move(clip);
    s.loop = loop;
    return s;
}

// "Low" holds the lid at 0; "High" lifts it from 4 to 8 over a second.
AnimatorController LowAndHigh() {
    // No default state is set, and the animator is expected to start in "Low", the first in the
    // list.
    AnimatorController c;
    c.states = {State("Low", Clip(R"({"curves": [{"path": "Lid", "property": "localPosition.y",
                                                   "keys": [[0, 0], [1, 0]]}]})")),
                State("High", Clip(R"({"curves": [{"path": "Lid", "property": "localPosition.y",
                                                    "keys": [[0, 4], [1, 8]]}]})"))};
    return c;
}

// By default there is no trigger, no written exit time and no fade. A transition left like that
// waits until its source state has played to the end, then switches within one frame.
AnimatorTransition Transition(std::string from, std::string to, std::string trigger = "", float exitTime = -1,
                              float duration = 0) {
    AnimatorTransition t;
    t.from = std::move(from);
    t.to = std::move(to);
    t.trigger = std::move(trigger);
    t.exitTime = exitTime;
    t.duration = duration;
    return t;
}

// Builds a chest with a child named "Lid", the path most clips here use, and an animator on the
// chest. The world is a member, so it exists before SetUp creates objects in it and outlives each
// test body.
class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = GameObject::Create("Chest");
        lid = GameObject::Create("Lid", root);
        animator = root->AddComponent<Animator>();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Frame(kFrame);
    }
    float LidY() const { return lid->transform().localPosition().y; }

    World world;
    GameObject* root = nullptr;
    GameObject* lid = nullptr;
    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, TriggerLeadsToTheStateWhoseClipThenPlays) {
    AnimatorController c;
    c.parameters = {{"Open", AnimatorParameterType::Trigger}};
    c.states = {State("Closed", Clip(R"({"curves": [{"path": "Lid", "property": "localPosition.y",
                                                      "keys": [[0, 0], [1, 0]]}], "loop": true})")),
                State("Open", Clip(R"({"curves": [{"path": "Lid", "property": "localPosition.y",
                                                    "keys": [[0, 0], [1, 2]]}]})"))};
    // The way back needs the same trigger: it fires only if the trigger were not used up.
    c.transitions = {Transition("Closed", "Open", "Open"), Transition("Open", "Closed", "Open")};
    animator->SetController(c);

    Frames(3);
    EXPECT_TRUE(animator->IsInState("Closed"));
    EXPECT_EQ(LidY(), 0.0f);
    animator->SetTrigger("Open");
    // The frame that takes the transition also advances the new clip by its full 1/8 s: the lid
    // rises 2 a second, so it is already at 0.25.
    Frames(1);
    EXPECT_TRUE(animator->IsInState("Open"));
    EXPECT_FLOAT_EQ(LidY(), 0.25f);
    // Four frames into Open, half a second: 1.0 of the way to 2, and half of the one-second clip.
    Frames(3);
    EXPECT_FLOAT_EQ(LidY(), 1.0f);
    EXPECT_FLOAT_EQ(animator->normalizedTime(), 0.5f);
    // The clip does not loop, so the lid stays at its last key while the normalized time runs on
    // beyond 1.
    Frames(10);
    EXPECT_TRUE(animator->IsInState("Open"));
    EXPECT_EQ(LidY(), 2.0f);
    EXPECT_GT(animator->normalizedTime(), 1.0f);
}

TEST_F(AnimatorTest, CrossFadeBlendsBothClipsLinearly) {
    AnimatorController c;
    c.parameters = {{"Go", AnimatorParameterType::Trigger}};
    c.states = {State("A", Clip(R"({"loop": true, "curves": [{"path": "Lid", "property": "localPosition.x",
                                                                "keys": [[0, 0], [1, 0]]}]})")),
                State("B", Clip(R"({"loop": true, "curves": [
                                      {"path": "Lid", "property": "localPosition.x", "keys": [[0, 10], [1, 10]]},
                                      {"path": "Lid", "property": "localScale.y", "keys": [[0, 3], [1, 3]]}]})"))};
    c.transitions = {Transition("A", "B", "Go", -1, 0.5f)};
    animator->SetController(c);

    Frames(1);
    animator->SetTrigger("Go");
    // Two frames are 0.25 s, half of the 0.5 s fade. Both clips hold constant values, so the blend
    // weight alone decides the result: halfway between 0 and 10 is 5, and the scale is halfway
    // from its initial 1 to 3.
    Frames(2);
    EXPECT_TRUE(animator->IsInTransition());
    // During a fade the state being left remains the current one, and the target is reported as
    // the next.
    EXPECT_EQ(animator->GetCurrentStateName(), "A");
    EXPECT_EQ(animator->GetNextStateName(), "B");
    EXPECT_FLOAT_EQ(lid->transform().localPosition().x, 5.0f);
    // Only B animates the scale: it blends in from where it was.
    EXPECT_FLOAT_EQ(lid->transform().localScale().y, 2.0f);
    // Completes the four frames of the fade, after which B alone sets the pose.
    Frames(2);
    EXPECT_FALSE(animator->IsInTransition());
    EXPECT_TRUE(animator->IsInState("B"));
    EXPECT_FLOAT_EQ(lid->transform().localPosition().x, 10.0f);
    EXPECT_FLOAT_EQ(lid->transform().localScale().y, 3.0f);
}

// A cross-fade asked for before the animator has played a frame fades out of the default state.
TEST_F(AnimatorTest, CrossFadeBeforeTheFirstFrameStartsFromTheDefaultState) {
    animator->SetController(LowAndHigh());
    animator->CrossFade("High", 0.25f);
    // The fade is visible at once, before any frame has run, with the default state already
    // entered as its source.
    EXPECT_TRUE(animator->IsInTransition());
    EXPECT_EQ(animator->GetCurrentStateName(), "Low");
    EXPECT_EQ(animator->GetNextStateName(), "High");
    Frames(1);
    EXPECT_FLOAT_EQ(LidY(), 2.25f);
}

TEST_F(AnimatorTest, CrossFadeFromCodeAndPlayAtATime) {
    animator->SetController(LowAndHigh());
    Frames(1);
    animator->CrossFade("High", 0.25f);
    Frames(1);
    // Halfway through the fade, High is at 0.125 s: 4.5 blended half with 0.
    EXPECT_FLOAT_EQ(LidY(), 2.25f);
    // The second frame ends the 0.25 s fade. High has been playing since the fade began, so it is
    // at 0.25 s: 4 + 4 * 0.25 = 5.
    Frames(1);
    EXPECT_TRUE(animator->IsInState("High"));
    EXPECT_FLOAT_EQ(LidY(), 5.0f);

    // Starts High again from its middle. One more frame brings it to 0.625 s, so the lid is at 4 +
    // 4 * 0.625 = 6.5.
    animator->Play("High", 0.5f);
    Frames(1);
    EXPECT_FLOAT_EQ(LidY(), 6.5f);
    // An unknown state name is ignored, and the state that was playing goes on.
    animator->Play("Nowhere");
    Frames(1);
    EXPECT_TRUE(animator->IsInState("High"));
}

TEST_F(AnimatorTest, ExitTimeMovesOnWhenTheStateHasPlayedThatFar) {
    // The exit time is a fraction of the clip, not seconds: Intro lasts 0.5 s, so 1 means four
    // frames and 0.5 means two.
    const struct {
        float exitTime;  // -1: none written, which waits for the end
        int framesInIntro;
    } cases[] = {{-1, 4}, {1, 4}, {0.5f, 2}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.exitTime);
        AnimatorController c;
        c.states = {State("Intro", Clip(R"({"curves": [{"path": "Lid", "property": "localPosition.y",
                                                         "keys": [[0, 0], [0.5, 1]]}]})")),
                    State("Idle", Clip(R"({"curves": [{"path": "Lid", "property": "localPosition.y",
                                                        "keys": [[0, 5], [1, 5]]}]})"))};
        c.transitions = {Transition("Intro", "Idle", "", k.exitTime)};
        // Giving the same animator a new controller starts it over, so each case begins in Intro
        // at time 0.
        animator->SetController(c);
        Frames(k.framesInIntro);
        EXPECT_TRUE(animator->IsInState("Intro"));
        // Intro lifts the lid by 1 over four frames, a quarter per frame. In the frame that
        // reaches the exit time, Intro is still the state and still sets the pose; the next frame
        // makes the move.
        EXPECT_FLOAT_EQ(LidY(), static_cast<float>(k.framesInIntro) * 0.25f);
        Frames(1);
        EXPECT_TRUE(animator->IsInState("Idle"));
        EXPECT_EQ(LidY(), 5.0f);
    }
}

// Counts events over several frame lengths and speeds. An event belongs to the stretch of clip
// time a frame covers, so it must fire although no frame lands on it, and again on each pass of
// the loop.
TEST_F(AnimatorTest, EventsFireOncePerPassEvenWhenAFrameStepsOverThem) {
    const struct {
        double dt;
        int frames;
        float speed;
        int pings;
        int starts;
    } cases[] = {
        {0.125, 22, 1, 3, 3},  // 2.75 s: pings at 0.5, 1.5, 2.5; starts at 0, 1, 2
        {0.3, 9, 1, 3, 3},     // 2.7 s in steps that never land on an event
        {0.3, 1, 1, 0, 1},    {0.3, 2, 1, 1, 1},
        {0.3, 3, 4, 4, 4},  // 3.6 s of clip in three steps of more than a whole pass
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(::testing::Message() << k.dt << " x " << k.frames << " at speed " << k.speed);
        GameObject* go = GameObject::Create("Wheel");
        auto* events = go->AddComponent<AnimTestEvents>();
        // A disabled receiver on the same object, which must hear nothing.
        auto* muted = go->AddComponent<AnimTestEvents>();
        muted->SetEnabled(false);
        auto* a = go->AddComponent<Animator>();
        AnimatorController c;
        // The events are listed out of time order on purpose or not, the counts must hold: Ping at
        // the middle of a pass and Start at its very beginning.
        c.states = {State("Spin", Clip(R"({"length": 1, "loop": true,
                                            "events": [{"time": 0.5, "function": "Ping", "param": "a"},
                                                       {"time": 0, "function": "Start"}]})"))};
        a->SetController(c);
        // At speed 4 a frame of 0.3 s covers 1.2 s of the clip. Three of them reach 3.6 s, passing
        // Ping at 0.5, 1.5, 2.5 and 3.5 and Start at 0, 1, 2 and 3.
        a->SetSpeed(k.speed);
        for (int i = 0; i < k.frames; ++i) world.Frame(k.dt);
        EXPECT_EQ(events->Count("Ping:a"), k.pings);
        EXPECT_EQ(events->Count("Start:"), k.starts);
        EXPECT_TRUE(muted->calls.empty());
        // Removed at once, so the next case starts without this animator.
        DestroyImmediate(go);
    }
}

TEST_F(AnimatorTest, EventOfAClipThatPlaysOnceFiresOnce) {
    auto* events = root->AddComponent<AnimTestEvents>();
    AnimatorController c;
    // The event sits exactly on the end of the clip, where it could be missed or repeated.
    c.states = {State("Open", Clip(R"({"length": 1, "events": [{"time": 1, "function": "OnOpened"}]})"))};
    animator->SetController(c);
    // Five seconds, well past the end: time running on must not fire the event again.
    Frames(40);
    EXPECT_EQ(events->calls, (std::vector<std::string>{"OnOpened:"}));
}

TEST_F(AnimatorTest, ReceiverMayDestroyTheAnimatedObject) {
    auto* events = root->AddComponent<AnimTestEvents>();
    // Destroys the chest, and with it the animator and lid, from inside the animator's own event
    // call, while a curve for the lid is also due.
    events->onEvent = [this] { Destroy(root); };
    // Turns false once the object is destroyed, so it can be tested when the raw pointer may no
    // longer be used.
    const Ref<GameObject> chest(root);
    AnimatorController c;
    c.states = {State("Go", Clip(R"({"loop": true, "length": 0.25, "events": [{"time": 0.1, "function": "Boom"}],
                                     "curves": [{"path": "Lid", "property": "localPosition.y",
                                                 "keys": [[0, 0], [0.25, 1]]}]})"))};
    animator->SetController(c);
    // The event at 0.1 s falls in the first frame; the remaining frames show that updates go on
    // without trouble after the destruction.
    Frames(5);
    EXPECT_FALSE(chest);
}

TEST_F(AnimatorTest, ParameterConditionsDecideTransitions) {
    using M = AnimatorConditionMode;
    // Each case has a condition to go to Run, its opposite to come back, and three setters: one
    // that satisfies the first condition, one that just fails it, and one that satisfies the
    // second.
    const struct {
        const char* label;
        AnimatorCondition go;
        AnimatorCondition back;
        std::function<void(Animator&)> set;
        std::function<void(Animator&)> nearMiss;
        std::function<void(Animator&)> unset;
    } cases[] = {
        {"bool",
         {"Moving", M::If, 0},
         {"Moving", M::IfNot, 0},
         [](Animator& a) { a.SetBool("Moving", true); },
         [](Animator& a) { a.SetBool("Moving", false); },
         [](Animator& a) { a.SetBool("Moving", false); }},
        {"float",
         {"Speed", M::Greater, 0.5f},
         {"Speed", M::Less, 0.5f},
         [](Animator& a) { a.SetFloat("Speed", 0.7f); },
         [](Animator& a) { a.SetFloat("Speed", 0.5f); },
         [](Animator& a) { a.SetFloat("Speed", 0.2f); }},
        {"int",
         {"Gear", M::Equals, 2},
         {"Gear", M::NotEqual, 2},
         [](Animator& a) { a.SetInteger("Gear", 2); },
         [](Animator& a) { a.SetInteger("Gear", 1); },
         [](Animator& a) { a.SetInteger("Gear", 3); }},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.label);
        AnimatorController c;
        c.parameters = {{"Moving", AnimatorParameterType::Bool},
                        {"Speed", AnimatorParameterType::Float},
                        {"Gear", AnimatorParameterType::Int}};
        c.states = {State("Idle"), State("Run")};
        AnimatorTransition go = Transition("Idle", "Run");
        go.conditions = {k.go};
        AnimatorTransition back = Transition("Run", "Idle");
        back.conditions = {k.back};
        c.transitions = {go, back};
        animator->SetController(c);

        // Run first, while in Idle: three frames with a value that does not meet the condition
        // must leave the state alone.
        k.nearMiss(*animator);
        Frames(3);
        EXPECT_TRUE(animator->IsInState("Idle"));
        k.set(*animator);
        // A condition that holds is acted on in the very next frame, with no exit time to wait
        // for.
        Frames(1);
        EXPECT_TRUE(animator->IsInState("Run"));
        // The condition for the way back is not met, so the state must not flip back and forth.
        Frames(3);
        EXPECT_TRUE(animator->IsInState("Run"));
        k.unset(*animator);
        Frames(1);
        EXPECT_TRUE(animator->IsInState("Idle"));
    }
}

TEST_F(AnimatorTest, ActiveCurveStepsTheObjectOnAndOff) {
    GameObject* glow = GameObject::Create("Glow", root);
    AnimatorController c;
    c.states = {State("Flash", Clip(R"({"curves": [{"path": "Glow", "property": "active",
                                                     "keys": [[0, false], [0.5, true], [1, false]]}]})"))};
    animator->SetController(c);
    // Values after frames 1 to 9. The key at 0.5 s is reached by frame 4 and the one at 1 s by
    // frame 8; flags are not blended, so the object switches exactly there and then keeps the last
    // value.
    const bool expected[] = {false, false, false, true, true, true, true, false, false};
    for (size_t i = 0; i < std::size(expected); ++i) {
        Frames(1);
        EXPECT_EQ(glow->activeSelf(), expected[i]) << "at " << (i + 1) * kFrame << " s";
    }
}

TEST_F(AnimatorTest, AnimatesComponentFieldsAndAnimatableProperties) {
    ComponentRegistry::Instance().Register<AnimTestLamp>("AnimTestLamp");
    GameObject* bulb = GameObject::Create("Bulb", root);
    auto* lamp = bulb->AddComponent<AnimTestLamp>();
    auto* material = bulb->AddComponent<AnimTestMaterial>();
    AnimatorController c;
    c.states = {State("Glow", Clip(R"({"curves": [
        {"path": "Bulb", "property": "AnimTestLamp.intensity", "keys": [[0, 0], [1, 4]]},
        {"path": "Bulb", "property": "AnimTestLamp.tint.a", "keys": [[0, 1], [1, 0]]},
        {"path": "Bulb", "property": "AnimTestLamp.level", "keys": [[0, 0], [1, 10]]},
        {"path": "Bulb", "property": "AnimTestLamp.flicker", "keys": [[0, false], [0.5, true]]},
        {"path": "Bulb", "property": "AnimTestLamp.enabled", "keys": [[0, true], [0.75, false]]},
        {"path": "Bulb", "property": "material._Shadow", "keys": [[0, 0], [1, 1]]}]})"))};
    animator->SetController(c);
    // Half a second, so the number curves are at their midpoints: 2 of 4, level 5 of 10, alpha
    // 0.5. The flicker key at 0.5 s is just reached, while the one that disables the lamp at 0.75
    // s is not.
    Frames(4);
    EXPECT_FLOAT_EQ(lamp->intensity, 2.0f);
    EXPECT_FLOAT_EQ(lamp->tint.a, 0.5f);
    // The curve names the alpha channel alone, so red must keep its starting value.
    EXPECT_EQ(lamp->tint.r, 1.0f);
    EXPECT_EQ(lamp->level, 5);
    EXPECT_TRUE(lamp->flicker);
    EXPECT_TRUE(lamp->enabled());
    EXPECT_FLOAT_EQ(material->shadow, 0.5f);
    // Reaches 0.75 s, where the lamp's enabled flag turns off.
    Frames(2);
    EXPECT_FALSE(lamp->enabled());
}

TEST_F(AnimatorTest, OneEulerAngleAnimatesPastNinetyWithoutFoldingTheOthers) {
    // The y angle has no curve and must stay at 30 throughout. Angles read back from a rotation
    // once x passes 90 come out as a different triple, which would spoil y and z if the animator
    // relied on them from frame to frame.
    lid->transform().SetLocalEulerAngles({0, 30, 0});
    AnimatorController c;
    c.states = {State("Swing", Clip(R"({"curves": [
        {"path": "Lid", "property": "localEulerAngles.x", "keys": [[0, 0], [1, 120]]},
        {"path": "Lid", "property": "localEulerAngles.z", "keys": [[0, 0], [1, 40]]}]})"))};
    animator->SetController(c);
    for (int i = 1; i <= 8; ++i) {
        Frames(1);
        const float t = static_cast<float>(i) / 8.0f;
        const Quaternion expected = math::Euler({120 * t, 30, 40 * t});
        // Compares where two axes end up, not the quaternion's numbers, since q and -q are the
        // same rotation. Two perpendicular axes are enough to fix a rotation.
        for (const Vector3& axis : {math::Forward(), math::Up()}) {
            EXPECT_NEAR(glm::distance(lid->transform().localRotation() * axis, expected * axis), 0.0f, 1e-4f)
                << "at " << t << " s";
        }
    }
}

// Two animators share one controller and differ only in update mode, so the frozen one serves as
// the control for the other.
TEST_F(AnimatorTest, UnscaledAnimatorRunsWhileTheGameIsFrozen) {
    GameObject* other = GameObject::Create("Popup");
    GameObject* otherLid = GameObject::Create("Lid", other);
    auto* unscaled = other->AddComponent<Animator>();
    unscaled->SetUpdateMode(AnimatorUpdateMode::UnscaledTime);
    AnimatorController c;
    c.states = {State("Rise", Clip(R"({"curves": [{"path": "Lid", "property": "localPosition.y",
                                                   "keys": [[0, 0], [1, 1]]}]})"))};
    animator->SetController(c);
    unscaled->SetController(c);
    // Scaled time stands still from here on, while four frames of real time bring the other lid
    // halfway up.
    Time::SetTimeScale(0);
    Frames(4);
    EXPECT_EQ(LidY(), 0.0f);
    EXPECT_FLOAT_EQ(otherLid->transform().localPosition().y, 0.5f);
}

TEST_F(AnimatorTest, DestroyedTargetAndBrokenBindingsAreSkipped) {
    AnimatorController c;
    // Two good curves stand beside two that cannot be bound, one for its path and one for its
    // component. The good ones must work regardless.
    c.states = {State("Go", Clip(R"({"loop": true, "curves": [
        {"path": "Lid", "property": "localPosition.y", "keys": [[0, 0], [1, 1]]},
        {"path": "Missing/Child", "property": "localPosition.y", "keys": [[0, 0], [1, 1]]},
        {"path": "Lid", "property": "NoSuchComponent.value", "keys": [[0, 0], [1, 1]]},
        {"path": "", "property": "localScale", "keys": [[0, [1, 1, 1]], [1, [2, 2, 2]]]}]})"))};
    animator->SetController(c);
    std::vector<std::string> errors;
    // Keeps error messages in a local list, so the sink has to be taken off before that list goes
    // out of scope.
    Log::SetSink([&](LogLevel level, std::string_view message) {
        if (level == LogLevel::Error) errors.emplace_back(message);
    });
    Frames(2);
    EXPECT_FLOAT_EQ(LidY(), 0.25f);
    // Takes away the target of a working curve in mid-play. The loss is skipped quietly: it adds
    // no error to the two from the broken bindings.
    Destroy(lid);
    Frames(4);
    // Done before the ASSERT below, which may return early and leave the sink pointing at a dead
    // list.
    Log::SetSink(nullptr);
    // Six frames in all, 0.75 s: the scale curve kept running after the lid was gone.
    EXPECT_FLOAT_EQ(root->transform().localScale().x, 1.75f);
    // Each broken binding is reported once, naming the animator's object.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("Chest"), std::string::npos);
    EXPECT_NE(errors[0].find("Missing/Child"), std::string::npos);
    EXPECT_NE(errors[1].find("NoSuchComponent.value"), std::string::npos);
}

TEST_F(AnimatorTest, ControllerAndClipsComeFromContent) {
    // A real folder on disk, because clips are looked up by path under the resource root. The
    // directory is made first, since an ofstream does not create one.
    testing::TempFolder folder;
    std::filesystem::create_directories(folder / "Animations");
    // The stream is a temporary, so the file is flushed and closed at the end of the statement,
    // before anything loads it.
    std::ofstream(folder / "Animations/LidOpen.anim.json") << R"({"length": 1, "curves": [
        {"path": "Lid", "property": "localPosition", "keys": [[0, [0, 0, 0]], [1, [0, 2, 4]]]}],
        "events": [{"time": 0.5, "function": "Half", "param": "x"}]})";
    std::ofstream(folder / "Animations/Broken.anim.json") << R"({"length": 1, "curvez": []})";
    std::ofstream(folder / "Animations/Huge.anim.json") << R"({"length": 1E999999, "curves": []})";
    // The root is shared by the whole program, so it is remembered here and put back at the end.
    const std::filesystem::path oldRoot = Resources::Root();
    Resources::SetRoot(folder.path());

    auto* events = root->AddComponent<AnimTestEvents>();
    // The clip is named without its ".anim.json" ending. The transition from "Any" can be taken
    // from whichever state is playing, here Shut, which has no clip.
    const Json fields = Json::parse(R"({"speed": 2, "controller": {
        "parameters": {"Open": "Trigger"},
        "states": [{"name": "Shut"}, {"name": "Open", "clip": "Animations/LidOpen", "loop": "Once"}],
        "defaultState": "Shut",
        "transitions": [{"from": "Any", "to": "Open", "trigger": "Open"}]}})");
    ReadContext ctx;
    // Goes into error messages; the broken cases below look for the scene's name in them.
    ctx.where = "Scenes/Test.json: Chest: Animator";
    ReadFields(FieldsOf<Animator>(), animator, fields, ctx, "Animator");
    EXPECT_EQ(animator->speed(), 2.0f);
    animator->SetTrigger("Open");
    // Two frames at speed 2 cover 0.5 s of the clip: the lid is halfway to (0, 2, 4), and the
    // event at 0.5 s has just fired.
    Frames(2);
    EXPECT_TRUE(animator->IsInState("Open"));
    EXPECT_NEAR(glm::distance(lid->transform().localPosition(), Vector3(0, 1, 2)), 0.0f, 1e-5f);
    EXPECT_EQ(events->calls, (std::vector<std::string>{"Half:x"}));
    EXPECT_EQ(animator->controller().states[1].clip->resourcePath(), "Animations/LidOpen");

    // A misspelt field, a file that does not exist and a number too large for a double. Each must
    // fail while the component is read, with a message giving both the scene and the cause.
    const struct {
        const char* clip;
        const char* mentions;
    } broken[] = {{"Animations/Broken", "curvez"},
                  {"Animations/Nothing", "missing asset"},
                  {"Animations/Huge", "number overflow"}};
    for (const auto& b : broken) {
        const Json bad = {{"controller", {{"states", {{{"name", "S"}, {"clip", b.clip}}}}}}};
        try {
            ReadFields(FieldsOf<Animator>(), animator, bad, ctx, "Animator");
            // Reached only if nothing was thrown.
            ADD_FAILURE() << b.clip << " was accepted";
        } catch (const ContentError& e) {
            EXPECT_NE(std::string(e.what()).find("Scenes/Test.json"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(b.mentions), std::string::npos) << e.what();
        }
    }
    Resources::SetRoot(oldRoot);
}

TEST(AnimationClipTest, ReadsValuesOfEveryKind) {
    const auto clip = Clip(R"({"loop": true, "curves": [
        {"path": "A", "property": "active", "keys": [[0, true], [2, false]]},
        {"path": "A", "property": "localScale", "keys": [[0, [1, 1, 1]], [1, [3, 3, 3]]], "interpolation": "Smooth"},
        {"path": "B", "property": "Light.color", "keys": [[0, "#ff000080"], [1, [0, 1, 0, 1]]]},
        {"path": "B", "property": "Light.range", "keys": [[0, 0, 0, 4], [1, 1, 0, 0]]}],
        "events": [{"time": 1.5, "function": "Late"}, {"time": 0.5, "function": "Early", "param": "p"}]})");
    EXPECT_TRUE(clip->loop());
    EXPECT_FLOAT_EQ(clip->length(), 2.0f);  // the last key
    ASSERT_EQ(clip->curves().size(), 4u);
    // One channel per number in the value: one for a flag, three for a vector, four for a colour.
    EXPECT_EQ(clip->curves()[0].channels.size(), 1u);
    // A flag keeps its value until the next key, so just before 2 s it is still on.
    EXPECT_EQ(clip->curves()[0].channels[0].Evaluate(1.9f), 1.0f) << "flags step";
    EXPECT_EQ(clip->curves()[1].channels.size(), 3u);
    // Smooth easing is symmetric, so halfway between keys of 1 and 3 it gives 2, as a straight
    // line would.
    EXPECT_FLOAT_EQ(clip->curves()[1].channels[2].Evaluate(0.5f), 2.0f);
    ASSERT_EQ(clip->curves()[2].channels.size(), 4u);
    // The last two hex digits are alpha: 80 is 128 out of 255.
    EXPECT_NEAR(clip->curves()[2].channels[3].Evaluate(0), 128.0f / 255.0f, 1e-6f);
    // A key of four numbers is time, value, incoming tangent and outgoing tangent; the first key
    // here ends in 4.
    EXPECT_EQ(clip->curves()[3].channels[0].keys()[0].outTangent, 4.0f);
    ASSERT_EQ(clip->events().size(), 2u);
    // Events come out sorted by time, although the later one was written first.
    EXPECT_EQ(clip->events()[0].function, "Early");
    EXPECT_EQ(clip->events()[0].param, "p");
}

TEST(AnimationClipTest, BrokenClipsAreErrorsThatSayWhere) {
    // One fault per case, with a piece of text the message must hold: an unknown or absent field,
    // mixed or uneven key values, keys out of order, tangents on a vector, an unknown
    // interpolation, a negative event time and a flag given as text.
    const struct {
        const char* json;
        const char* mentions;
    } cases[] = {
        {R"({"lenght": 1})", "unknown clip field 'lenght'"},
        {R"({"curves": [{"path": "A", "keys": [[0, 1]]}]})", "\"property\""},
        {R"({"curves": [{"property": "active", "keys": [[0, true], [1, 0.5]]}]})", "same kind"},
        {R"({"curves": [{"property": "localScale", "keys": [[0, [1, 1]], [1, [1, 1, 1]]]}]})", "keys[1]"},
        {R"({"curves": [{"property": "x", "keys": [[1, 0], [0, 1]]}]})", "time order"},
        {R"({"curves": [{"property": "x", "keys": [[0, [1, 2], 0, 0]]}]})", "tangents"},
        {R"({"curves": [{"property": "x", "keys": [[0, 1]], "interpolation": "Cubic"}]})", "interpolation"},
        {R"({"events": [{"time": 1}]})", "\"function\""},
        {R"({"events": [{"time": -1, "function": "F"}]})", "negative"},
        {R"({"loop": "yes"})", "\"loop\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        try {
            AnimationClip::FromJson(Json::parse(c.json), "Animations/Bad.anim.json");
            ADD_FAILURE() << "accepted";
        } catch (const ContentError& e) {
            // The message must carry the source name passed to the reader as well as the cause, so
            // a content author can find the file.
            EXPECT_NE(std::string(e.what()).find("Animations/Bad.anim.json"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace engine
