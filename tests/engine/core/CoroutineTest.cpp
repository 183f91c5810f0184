/*
 * Drives coroutines on a behaviour through hand-stepped world frames and checks when each kind of
 * wait resumes. Routines append to their behaviour's log, or bump a counter, so a test starts one,
 * calls Frame a known number of times and compares what was recorded. A World has to exist before
 * any object is created, and time moves only through Frame, which keeps the results independent of
 * the machine's speed. Expected texts such as "frame 1" rely on the frame count starting anew with
 * each World.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

constexpr double kFrame = 1.0 / 60.0;

class Runner : public Behaviour {
public:
    std::vector<std::string> log;

    Coroutine WaitScaled(float s) {
        log.push_back("begin");
        co_await WaitForSeconds{s};
        // The frame number is part of the text, but tests using this routine look only at the
        // log's size.
        log.push_back("after " + std::to_string(Time::frameCount()));
    }
    Coroutine WaitReal(float s) {
        co_await WaitForSecondsRealtime{s};
        log.push_back("real");
    }
    // Logs once per resumption, so the log's size tells how many frames the routine has lived
    // through. Nothing is logged at the start, unlike in WaitScaled.
    Coroutine Frames(int n) {
        for (int i = 0; i < n; ++i) {
            co_await NextFrame{};
            log.push_back("frame " + std::to_string(Time::frameCount()));
        }
    }
    Coroutine Child() {
        log.push_back("child in");
        co_await NextFrame{};
        log.push_back("child out");
    }
    Coroutine Parent() {
        log.push_back("parent in");
        co_await Child();
        log.push_back("parent out");
    }
    Coroutine Fixed() {
        co_await NextFixedStep{};
        // Records whether the resumption came from within a fixed step, which the entry's mere
        // presence would not show.
        log.push_back(Time::inFixedTimeStep() ? "fixed-in-step" : "fixed");
    }
    Coroutine Throws() {
        co_await NextFrame{};
        throw std::runtime_error("boom");
    }
};

Runner* MakeRunner() { return GameObject::Create("R")->AddComponent<Runner>(); }

// Steps the world until the condition holds and returns the number of frames taken, counted from
// 1. The condition is tested only after a frame, so one that is true beforehand still gives 1. The
// limit turns a wait that never ends into -1 instead of a hang.
int FramesUntil(World& world, const std::function<bool()>& done, int limit = 1000) {
    for (int i = 1; i <= limit; ++i) {
        world.Frame(kFrame);
        if (done()) return i;
    }
    return -1;
}

}  // namespace

TEST(Coroutines, RunsToTheFirstWaitAtOnce) {
    World world;
    Runner* r = MakeRunner();
    r->StartCoroutine(r->WaitScaled(1.0f));
    EXPECT_EQ(r->log, std::vector<std::string>{"begin"});
}

TEST(Coroutines, ScaledWaitFollowsGameTime) {
    World world;
    Runner* r = MakeRunner();
    r->StartCoroutine(r->WaitScaled(0.5f));
    // 0.5 s at 60 frames per second: resumes in the 30th frame.
    const int frames = FramesUntil(world, [&] { return r->log.size() == 2; });
    EXPECT_EQ(frames, 30);
}

TEST(Coroutines, TimeScaleZeroFreezesScaledButNotRealtimeWaits) {
    World world;
    Runner* r = MakeRunner();
    Time::SetTimeScale(0);
    r->StartCoroutine(r->WaitScaled(0.1f));
    r->StartCoroutine(r->WaitReal(0.1f));
    // One real second passes in these 60 frames, ten times what the realtime wait needs, while
    // game time stands still.
    for (int i = 0; i < 60; ++i) world.Frame(kFrame);
    EXPECT_EQ(std::count(r->log.begin(), r->log.end(), "real"), 1);
    EXPECT_EQ(r->log.size(), 2u);  // "begin" and "real" only
    Time::SetTimeScale(2);
    const int frames = FramesUntil(world, [&] { return r->log.size() == 3; });
    EXPECT_EQ(frames, 3);  // 0.1 s at double speed needs 3 frames of 1/60 s
}

TEST(Coroutines, NestedRoutineSuspendsItsParent) {
    World world;
    Runner* r = MakeRunner();
    r->StartCoroutine(r->Parent());
    EXPECT_EQ(r->log, (std::vector<std::string>{"parent in", "child in"}));
    world.Frame(kFrame);
    // Both entries arrive in a single frame: the parent goes on as soon as its child ends, without
    // losing a frame to the handover.
    EXPECT_EQ(r->log, (std::vector<std::string>{"parent in", "child in", "child out", "parent out"}));
}

TEST(Coroutines, NextFrameResumesOncePerFrame) {
    World world;
    Runner* r = MakeRunner();
    r->StartCoroutine(r->Frames(3));
    // Two frames more than the routine has waits, to show that it adds nothing after its loop
    // ends.
    for (int i = 0; i < 5; ++i) world.Frame(kFrame);
    EXPECT_EQ(r->log, (std::vector<std::string>{"frame 1", "frame 2", "frame 3"}));
}

TEST(Coroutines, FixedStepWaitResumesInsideTheStep) {
    World world;
    Runner* r = MakeRunner();
    r->StartCoroutine(r->Fixed());
    world.Frame(kFrame);  // 1/60 s is less than one 0.02 s step
    EXPECT_TRUE(r->log.empty());
    // Two frames add up to about 0.033 s, enough for one step of 0.02 s but not for two.
    world.Frame(kFrame);
    EXPECT_EQ(r->log, std::vector<std::string>{"fixed-in-step"});
}

TEST(Coroutines, StopsWhenObjectDeactivatedOrDestroyedOrStopped) {
    World world;
    Runner* a = MakeRunner();
    Runner* b = MakeRunner();
    Runner* c = MakeRunner();
    a->StartCoroutine(a->Frames(10));
    b->StartCoroutine(b->Frames(10));
    CoroutineHandle h = c->StartCoroutine(c->Frames(10));
    world.Frame(kFrame);
    EXPECT_TRUE(c->IsRunning(h));
    a->gameObject()->SetActive(false);
    Destroy(b->gameObject());
    c->StopCoroutine(h);
    EXPECT_FALSE(c->IsRunning(h));
    world.Frame(kFrame);
    world.Frame(kFrame);
    // The one entry dates from the frame before the three stops. The object of b is gone by now,
    // so b must not be read; the routine count below covers it.
    EXPECT_EQ(a->log.size(), 1u);
    EXPECT_EQ(c->log.size(), 1u);
    EXPECT_EQ(world.coroutines().count(), 0u);
    // Reactivating does not resume a stopped routine, and starting on an inactive object does nothing.
    a->gameObject()->SetActive(true);
    world.Frame(kFrame);
    EXPECT_EQ(a->log.size(), 1u);
    a->gameObject()->SetActive(false);
    EXPECT_FALSE(a->StartCoroutine(a->Frames(1)));
}

TEST(Coroutines, LambdaCapturesStayAlive) {
    World world;
    Runner* r = MakeRunner();
    int hits = 0;
    std::string word = "captured";
    // The closure is a temporary, and a coroutine lambda reads its captures from the closure
    // object, not from its own frame. StartCoroutine therefore has to keep the closure alive until
    // the routine ends, or word would dangle at the first resumption.
    r->StartCoroutine([&hits, word]() -> Coroutine {
        co_await NextFrame{};
        if (word == "captured") ++hits;
        co_await WaitUntil{[&hits] { return hits > 0; }};
        ++hits;
    });
    world.Frame(kFrame);
    world.Frame(kFrame);
    EXPECT_EQ(hits, 2);
}

TEST(Coroutines, AFailingRoutineEndsAlone) {
    World world;
    Runner* r = MakeRunner();
    // Started before the healthy routine, so the exception is thrown while the other one still has
    // work to do.
    r->StartCoroutine(r->Throws());
    r->StartCoroutine(r->Frames(2));
    world.Frame(kFrame);
    world.Frame(kFrame);
    EXPECT_EQ(r->log.size(), 2u);
    EXPECT_EQ(world.coroutines().count(), 0u);
}

TEST(Coroutines, EndOfFrameRunsAfterLateUpdate) {
    World world;
    struct Late : Behaviour {
        std::vector<std::string> log;
        void LateUpdate() override { log.push_back("late"); }
    };
    auto* l = GameObject::Create("L")->AddComponent<Late>();
    l->StartCoroutine([l]() -> Coroutine {
        for (int i = 0; i < 2; ++i) {
            co_await EndOfFrame{};
            l->log.push_back("end");
        }
    });
    world.Frame(kFrame);
    world.Frame(kFrame);
    EXPECT_EQ(l->log, (std::vector<std::string>{"late", "end", "late", "end"}));
}
