/*
 * Checks how frame time turns into fixed steps under different time scales and under a cap on long
 * frames. A counting behaviour records its fixed and frame updates while the test feeds frames of
 * known length.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

using namespace engine;

namespace {
class StepCounter : public Behaviour {
public:
    int fixed = 0;
    int frames = 0;
    float lastFixedDelta = 0;
    void FixedUpdate() override {
        ++fixed;
        // Inside a fixed step, deltaTime is expected to give the step's length, not the frame's.
        lastFixedDelta = Time::deltaTime();
    }
    void Update() override { ++frames; }
};
}  // namespace

TEST(Time, FixedStepsFollowScaledTime) {
    struct Case {
        float timeScale;
        int frames;
        int expectedFixed;
    };
    // Steps are frames / 60 * scale / 0.02: at double speed 30 frames make 1 s of game time, hence
    // 50.
    const Case cases[] = {{1.0f, 60, 50}, {0.5f, 60, 25}, {2.0f, 30, 50}, {0.0f, 60, 0}};
    for (const Case& c : cases) {
        World world;
        Time::SetFixedDeltaTime(0.02f);
        Time::SetTimeScale(c.timeScale);
        auto* counter = GameObject::Create("C")->AddComponent<StepCounter>();
        for (int i = 0; i < c.frames; ++i) world.Frame(1.0 / 60.0);
        EXPECT_EQ(counter->fixed, c.expectedFixed) << "time scale " << c.timeScale;
        EXPECT_EQ(counter->frames, c.frames);
        EXPECT_NEAR(Time::unscaledTime(), c.frames / 60.0, 1e-6);
        EXPECT_NEAR(Time::time(), c.frames / 60.0 * c.timeScale, 1e-5);
        // Without any step the recorded delta keeps its initial 0.
        if (c.expectedFixed > 0) {
            EXPECT_FLOAT_EQ(counter->lastFixedDelta, 0.02f);
        }
    }
}

TEST(Time, MaximumDeltaLimitsAStall) {
    World world;
    Time::SetFixedDeltaTime(0.02f);
    Time::SetMaximumDeltaTime(0.1f);
    auto* counter = GameObject::Create("C")->AddComponent<StepCounter>();
    world.Frame(5.0);  // a five-second hitch
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.1f);
    // The 5 s are cut to 0.1 s, which holds 5 steps of 0.02 s instead of 250.
    EXPECT_EQ(counter->fixed, 5);
    EXPECT_EQ(Time::frameCount(), 1);
}
