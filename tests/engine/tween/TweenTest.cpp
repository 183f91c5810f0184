/*
 * Drives tweens through whole world frames and checks values, callbacks and handles after each
 * stretch of time. A tween is created by a Tween function, set up through its handle, and moved on
 * by World::Frame. The fixture supplies a world and a float to animate. The shake tests build
 * their own worlds to get fresh runs, and the last test has none, to show what the calls do then.
 */
#include "engine/tween/Tween.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/TweenSystem.h"

namespace engine {
namespace {

// Frames of 1/4 s: exact in binary, so progress lands on round numbers.
constexpr double kFrame = 0.25;

class TweenTest : public ::testing::Test {
protected:
    // Four of these frames make one second.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Frame(kFrame);
    }
    // Animates the fixture's value. The start is read through the getter when the tween begins,
    // not when it is created, so a test can still change value during a delay.
    TweenHandle FloatTo(float end, float duration) {
        return Tween::To([this] { return value; }, [this](float v) { value = v; }, end, duration);
    }

    World world;
    float value = 0;
};

TEST_F(TweenTest, ValueFollowsTheEaseAndEndsExactlyOnce) {
    // A quarter of the way, OutQuad gives 1 - 0.75^2 = 0.4375 and InCubic 0.25^3 = 0.015625, both
    // times 10.
    const struct {
        Ease ease;
        float afterOneFrame;
        float halfway;
    } cases[] = {
        {Ease::Linear, 2.5f, 5.0f},
        {Ease::OutQuad, 4.375f, 7.5f},
        {Ease::InCubic, 0.15625f, 1.25f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(EnumToName(c.ease));
        value = 0;
        int completed = 0;
        const TweenHandle h = FloatTo(10, 1).SetEase(c.ease).OnComplete([&] { ++completed; });
        EXPECT_EQ(value, 0.0f) << "nothing moves before the first frame";
        Frames(1);
        EXPECT_NEAR(value, c.afterOneFrame, 1e-4f);
        Frames(1);
        EXPECT_NEAR(value, c.halfway, 1e-4f);
        EXPECT_TRUE(h.IsActive());
        EXPECT_EQ(completed, 0);
        Frames(2);
        // An exact comparison: the last write must be the end value itself, with no rounding left
        // over. The extra frames afterwards show that completion is not reported again.
        EXPECT_EQ(value, 10.0f);
        EXPECT_EQ(completed, 1);
        EXPECT_FALSE(h.IsActive());
        Frames(3);
        EXPECT_EQ(value, 10.0f);
        EXPECT_EQ(completed, 1);
    }
}

TEST_F(TweenTest, DefaultEaseIsOutQuad) {
    FloatTo(10, 1);
    Frames(2);
    // No ease is set here; 10 * (1 - 0.5^2) = 7.5 tells OutQuad from a straight line, which would
    // give 5.
    EXPECT_NEAR(value, 7.5f, 1e-4f);
}

TEST_F(TweenTest, DelayWaitsAndTheStartIsReadWhenTheTweenBegins) {
    FloatTo(10, 1).SetEase(Ease::Linear).SetDelay(0.5f);
    Frames(1);
    EXPECT_EQ(value, 0.0f);
    value = 4;  // changed while the tween waits: it starts from here
    // The second frame uses up the delay, and the tween begins at progress 0, so it writes the 4
    // it has just read. Two frames later it is halfway from 4 to 10, at 7.
    Frames(1);
    EXPECT_EQ(value, 4.0f);
    Frames(2);
    EXPECT_NEAR(value, 7.0f, 1e-4f);
    Frames(2);
    EXPECT_EQ(value, 10.0f);
}

TEST_F(TweenTest, TimeScaleZeroFreezesScaledTweensOnly) {
    float scaled = 0, unscaled = 0;
    Tween::To([&] { return scaled; }, [&](float v) { scaled = v; }, 10, 1).SetEase(Ease::Linear);
    // SetUpdate(true) makes this tween run on unscaled time.
    Tween::To([&] { return unscaled; }, [&](float v) { unscaled = v; }, 10, 1).SetEase(Ease::Linear).SetUpdate(true);
    Time::SetTimeScale(0);
    Frames(2);
    EXPECT_EQ(scaled, 0.0f);
    EXPECT_NEAR(unscaled, 5.0f, 1e-4f);
    Frames(2);
    EXPECT_EQ(unscaled, 10.0f);
    Time::SetTimeScale(0.5f);
    Frames(2);
    // The frozen frames added nothing. Two frames at half speed are 0.25 s of game time, a quarter
    // of the way.
    EXPECT_NEAR(scaled, 2.5f, 1e-4f);
}

TEST_F(TweenTest, LoopsRestartOrGoBackAndForth) {
    const struct {
        LoopType type;
        // At the end of the first loop Restart shows the start value of the next one, 0, while
        // Yoyo shows the turning point, 10. The last frame of all shows the real end: 10 for
        // Restart, and 0 for Yoyo, which has come back.
        std::vector<float> values;  // after each frame, two loops of one second
    } cases[] = {
        {LoopType::Restart, {2.5f, 5, 7.5f, 0, 2.5f, 5, 7.5f, 10, 10}},
        {LoopType::Yoyo, {2.5f, 5, 7.5f, 10, 7.5f, 5, 2.5f, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(EnumToName(c.type));
        value = 0;
        int completed = 0;
        FloatTo(10, 1).SetEase(Ease::Linear).SetLoops(2, c.type).OnComplete([&] { ++completed; });
        for (size_t i = 0; i < c.values.size(); ++i) {
            Frames(1);
            EXPECT_NEAR(value, c.values[i], 1e-4f) << "frame " << i + 1;
            // Completion belongs to the whole set of loops: nothing at frame 4, one call at frame
            // 8, and no second one at frame 9.
            EXPECT_EQ(completed, i + 1 >= 8 ? 1 : 0) << "frame " << i + 1;
        }
    }
}

TEST_F(TweenTest, EndlessLoopsKeepGoing) {
    const TweenHandle h = FloatTo(10, 1).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
    Frames(4 * 25 + 1);  // 25 s and a quarter: a quarter into the 26th pass, which runs backwards
    EXPECT_TRUE(h.IsActive());
    EXPECT_NEAR(value, 7.5f, 1e-3f);
}

TEST_F(TweenTest, CustomCurveReplacesTheEase) {
    // Points are joined by straight lines, so the curve reaches 0.5 after one frame and 1 after
    // two. The default ease would give 4.375 and 7.5.
    FloatTo(10, 1).SetEase(AnimationCurve::FromPoints({{0, 0}, {0.5f, 1}, {1, 1}}));
    Frames(1);
    EXPECT_NEAR(value, 5.0f, 1e-4f);
    Frames(1);
    EXPECT_NEAR(value, 10.0f, 1e-4f);
}

TEST_F(TweenTest, KillByTargetStopsOnlyThatTargetsTweens) {
    for (bool complete : {false, true}) {
        SCOPED_TRACE(complete ? "with completion" : "without completion");
        GameObject* a = GameObject::Create("A");
        GameObject* b = GameObject::Create("B");
        int completedA = 0, completedB = 0;
        Tween::MoveLocal(a->transform(), {4, 0, 0}, 1).SetEase(Ease::Linear).OnComplete([&] { ++completedA; });
        Tween::Scale(a->transform(), 3.0f, 1).SetEase(Ease::Linear).OnComplete([&] { ++completedA; });
        Tween::MoveLocal(b->transform(), {4, 0, 0}, 1).SetEase(Ease::Linear).OnComplete([&] { ++completedB; });
        Frames(2);

        // Kill returns how many tweens it stopped. With completion each jumps to its end value and
        // calls OnComplete; without it the values stay where they were, halfway at x = 2 and scale
        // 2.
        EXPECT_EQ(Tween::Kill(a->transform(), complete), 2);
        EXPECT_FALSE(Tween::IsTweening(a->transform()));
        EXPECT_TRUE(Tween::IsTweening(b->transform()));
        EXPECT_EQ(completedA, complete ? 2 : 0);
        const float stoppedAt = complete ? 4.0f : 2.0f;
        EXPECT_NEAR(a->transform().localPosition().x, stoppedAt, 1e-4f);
        Frames(2);
        EXPECT_NEAR(a->transform().localPosition().x, stoppedAt, 1e-4f);
        EXPECT_NEAR(a->transform().localScale().y, complete ? 3.0f : 2.0f, 1e-4f);
        EXPECT_NEAR(b->transform().localPosition().x, 4.0f, 1e-4f);
        EXPECT_EQ(completedB, 1);
        EXPECT_EQ(Tween::Kill(a->transform()), 0);
        DestroyImmediate(a);
        DestroyImmediate(b);
    }
}

TEST_F(TweenTest, KillingAGameObjectStopsTheTweensOfItsComponents) {
    GameObject* panel = GameObject::Create("Panel");
    GameObject* child = GameObject::Create("Child", panel);
    Tween::MoveLocal(panel->transform(), {1, 0, 0}, 1);
    Tween::Float(
        *panel, [&] { return value; }, [&](float v) { value = v; }, 1, 1);
    Tween::Scale(child->transform(), 2.0f, 1);
    EXPECT_TRUE(Tween::IsTweening(*panel));
    // Counts the tween on the panel's Transform and the one tied to the panel itself. The child's
    // Transform belongs to another object and is left alone.
    EXPECT_EQ(Tween::Kill(*panel), 2);
    EXPECT_FALSE(Tween::IsTweening(*panel));
    EXPECT_TRUE(Tween::IsTweening(child->transform())) << "children keep theirs";
}

TEST_F(TweenTest, GenericFloatIsTiedToItsTarget) {
    GameObject* holder = GameObject::Create("Holder");
    int writes = 0;
    int completed = 0;
    // The holder is just the owner here: the getter and setter work on value, and the holder lets
    // Kill find the tween.
    Tween::Float(
        *holder, [&] { return value; },
        [&](float v) {
            value = v;
            ++writes;
        },
        10, 1)
        .OnComplete([&] { ++completed; });
    Frames(1);
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(Tween::Kill(*holder), 1);
    Frames(2);
    EXPECT_EQ(writes, 1);
    // Kill without its second argument stops a tween where it is and does not report completion.
    EXPECT_EQ(completed, 0);
}

TEST_F(TweenTest, TweenOfADestroyedObjectStopsSilently) {
    GameObject* go = GameObject::Create("Doomed");
    int completed = 0;
    const TweenHandle move = Tween::Move(go->transform(), {5, 5, 5}, 1).OnComplete([&] { ++completed; });
    const TweenHandle shake = Tween::ShakeRotation(go->transform(), 1);
    Frames(1);
    Destroy(go);
    // Six frames are 1.5 s, longer than both tweens had left, so they would have completed if they
    // had outlived their target.
    Frames(6);
    EXPECT_EQ(completed, 0);
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(shake.IsActive());
    // Handles of gone tweens stay usable.
    move.SetEase(Ease::InBack).SetDelay(1).OnComplete([&] { ++completed; });
    move.Kill(true);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(world.GetSystem<TweenSystem>().activeCount(), 0);
}

TEST_F(TweenTest, PausePlayAndComplete) {
    int completed = 0;
    const TweenHandle h = FloatTo(10, 1).SetEase(Ease::Linear).OnComplete([&] { ++completed; });
    Frames(1);
    h.Pause();
    // A paused tween is still active but not playing. The three paused frames do not count, so it
    // goes on from 2.5.
    EXPECT_FALSE(h.IsPlaying());
    EXPECT_TRUE(h.IsActive());
    Frames(3);
    EXPECT_NEAR(value, 2.5f, 1e-4f);
    h.Play();
    Frames(1);
    EXPECT_NEAR(value, 5.0f, 1e-4f);
    // Takes effect at once, without a frame: the end value is written and the callback has run
    // when the call returns. A second call finds nothing to complete.
    h.Complete();
    EXPECT_EQ(value, 10.0f);
    EXPECT_EQ(completed, 1);
    h.Complete();
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, CallbacksMayChainAndKillTweens) {
    std::vector<float> updates;
    const TweenHandle second = FloatTo(0, 1).SetEase(Ease::Linear).SetDelay(100);  // killed below, never runs
    // The callback removes one tween and adds another while a frame is being processed, so the
    // tween system has to cope with its list changing during the update.
    FloatTo(10, 0.5f).SetEase(Ease::Linear).OnUpdate([&] { updates.push_back(value); }).OnComplete([&] {
        second.Kill();
        FloatTo(20, 0.5f).SetEase(Ease::Linear);
    });
    Frames(2);
    // The frame that ends the tween also reports an update.
    EXPECT_EQ(updates, (std::vector<float>{5, 10}));
    EXPECT_FALSE(second.IsActive());
    Frames(1);
    // The chained tween starts from the 10 just reached. It does not move in the frame that
    // created it, so one frame later it is halfway to 20.
    EXPECT_NEAR(value, 15.0f, 1e-4f);
    Frames(1);
    EXPECT_EQ(value, 20.0f);
}

TEST_F(TweenTest, DelayedCallRunsOnceAfterItsDelay) {
    int calls = 0;
    // The delay falls between frame 2 at 0.5 s and frame 3 at 0.75 s, so the call comes in the
    // first frame past it.
    Tween::DelayedCall(0.6f, [&] { ++calls; });
    Frames(2);
    EXPECT_EQ(calls, 0);
    Frames(1);
    EXPECT_EQ(calls, 1);
    Frames(4);
    EXPECT_EQ(calls, 1);
}

TEST_F(TweenTest, MoveIsInWorldSpaceAndMoveLocalInTheParents) {
    GameObject* parent = GameObject::Create("Parent");
    parent->transform().SetLocalPosition({10, 0, 0});
    GameObject* a = GameObject::Create("A", parent);
    GameObject* b = GameObject::Create("B", parent);
    Tween::Move(a->transform(), {0, 2, 0}, 1);
    Tween::MoveLocal(b->transform(), {0, 2, 0}, 1);
    Frames(4);
    // Each result is read in the other space. The world target x = 0 is -10 under a parent at 10,
    // and the local target x = 0 is 10 in the world.
    EXPECT_NEAR(glm::distance(a->transform().localPosition(), Vector3(-10, 2, 0)), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::distance(b->transform().position(), Vector3(10, 2, 0)), 0.0f, 1e-4f);
}

TEST_F(TweenTest, RotateTakesTheShortWayUnlessToldToTurnBeyond360) {
    GameObject* fast = GameObject::Create("Fast");
    GameObject* spin = GameObject::Create("Spin");
    Tween::RotateLocal(fast->transform(), {0, 90, 0}, 1).SetEase(Ease::Linear);
    // A turn of 360 degrees ends where it started, so the short way would not move at all. Halfway
    // through the full turn the object faces backwards.
    Tween::RotateLocal(spin->transform(), {0, 360, 0}, 1, RotateMode::FastBeyond360).SetEase(Ease::Linear);
    // Directions are compared and not quaternions, since q and -q are the same rotation.
    auto facing = [](GameObject* g) { return g->transform().localRotation() * math::Forward(); };
    Frames(2);
    EXPECT_NEAR(glm::distance(facing(fast), math::Euler({0, 45, 0}) * math::Forward()), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::distance(facing(spin), -math::Forward()), 0.0f, 1e-4f);
    Frames(2);
    EXPECT_NEAR(glm::distance(facing(fast), math::Right()), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::distance(facing(spin), math::Forward()), 0.0f, 1e-4f);
}

// Local position after each frame of a position shake.
std::vector<Vector3> ShakeSamples() {
    // A world of its own for each call, so nothing carries over from an earlier run. The 70 frames
    // go past the one second of the shake and catch the return to rest.
    World world;
    GameObject* go = GameObject::Create("Camera");
    go->transform().SetLocalPosition({1, 2, 3});
    Tween::ShakePosition(go->transform(), 1, {0.5f, 0.25f, 0}, 12);
    std::vector<Vector3> samples;
    for (int i = 0; i < 70; ++i) {
        world.Frame(1.0 / 60);
        samples.push_back(go->transform().localPosition());
    }
    return samples;
}

TEST(TweenShakeTest, ShakeStaysWithinStrengthAndReturnsToTheStart) {
    const std::vector<Vector3> samples = ShakeSamples();
    const Vector3 start(1, 2, 3);
    float largest = 0;
    for (size_t i = 0; i < samples.size(); ++i) {
        const Vector3 offset = samples[i] - start;
        EXPECT_LE(std::abs(offset.x), 0.5f + 1e-4f) << "frame " << i;
        EXPECT_LE(std::abs(offset.y), 0.25f + 1e-4f) << "frame " << i;
        EXPECT_EQ(offset.z, 0.0f) << "an axis without strength stays still";
        largest = std::max(largest, glm::length(offset));
    }
    // Rules out a shake that passes the limits above by hardly moving.
    EXPECT_GT(largest, 0.2f);
    EXPECT_EQ(samples.back(), start);
    // Index 60 is the 61st frame, the first that is past one second however the sum of sixtieths
    // is rounded. The position must be back exactly.
    EXPECT_EQ(samples[60], start);
}

TEST(TweenShakeTest, SameRunShakesTheSameWay) {
    // Two runs must match exactly, so the shake may not depend on the clock or on random state
    // left by the first run.
    EXPECT_EQ(ShakeSamples(), ShakeSamples());
}

TEST(TweenShakeTest, RotationShakeRestoresTheRotation) {
    World world;
    GameObject* go = GameObject::Create("Camera");
    const Quaternion start = math::Euler({10, 20, 30});
    go->transform().SetLocalRotation(start);
    Tween::ShakeRotation(go->transform(), 0.5f, {0, 0, 8}, 20, 90, false);
    float largestAngle = 0;
    // The shake lasts 30 frames; 29 stay inside it, and the two frames after the loop carry it
    // past its end.
    for (int i = 0; i < 29; ++i) {
        world.Frame(1.0 / 60);
        // The rotation relative to the start. Its angle is how far the object is shaken away, and
        // it must stay within the strength of 8 degrees.
        const Quaternion delta = glm::inverse(start) * go->transform().localRotation();
        largestAngle = std::max(largestAngle, glm::degrees(glm::angle(delta)));
    }
    EXPECT_GT(largestAngle, 4.0f);
    EXPECT_LE(largestAngle, 8.0f + 1e-3f);
    world.Frame(1.0 / 60);
    world.Frame(1.0 / 60);
    EXPECT_EQ(go->transform().localRotation(), start);
}

// Uses no fixture, since the fixture would create a world. The handle has id 0, calls on it can
// still be chained, and completing it does not write to v.
TEST(TweenNoWorldTest, WithoutAWorldNothingStarts) {
    float v = 0;
    const TweenHandle h = Tween::To([&] { return v; }, [&](float x) { v = x; }, 1, 1);
    EXPECT_EQ(h.id(), 0u);
    EXPECT_FALSE(h.IsActive());
    h.SetEase(Ease::Linear).Kill(true);
    EXPECT_EQ(v, 0.0f);
}

}  // namespace
}  // namespace engine
