/*
 * Drives a TimerManager with simulated frames and checks when it calls its subscribers, how the
 * subscriber list behaves while it is being walked, and how time marks are stored. The fixture
 * supplies the world and the timer. A test adds subscribers, calls Init to start the ticking and
 * then runs frames; each whole second of scaled game time calls the subscribers once. Sixty
 * default frames make one second, so the frame counts below can be read as sixtieths.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "foundation/time/TimeTestSupport.h"

namespace cargame {
namespace {

using testing::kFrame;

class TimerManagerTest : public testing::TimeFixture {
protected:
    // Frames of `seconds` game time each, without moving the wall clock.
    void Frames(int count, double seconds = kFrame) {
        for (int i = 0; i < count; ++i) world->Frame(seconds);
    }
    // Subscribers append their names here, so one comparison checks both the order and the number
    // of calls.
    std::vector<std::string> log;
};

TEST_F(TimerManagerTest, PublishesItselfAndSurvivesSceneLoads) {
    EXPECT_EQ(TimerManager::Instance, timer);
    EXPECT_EQ(timer->gameObject()->scene(), &world->scenes().persistentScene());
    // Immediate destruction lets the cleared Instance be checked without running a frame.
    engine::DestroyImmediate(timer->gameObject());
    EXPECT_EQ(TimerManager::Instance, nullptr);
}

TEST_F(TimerManagerTest, DoesNotTickBeforeInit) {
    int calls = 0;
    timer->AddOnUpdate([&] { ++calls; });
    // Five seconds of game time, enough for five ticks had Init been called.
    Frames(300);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(timer->IsTicking());
}

TEST_F(TimerManagerTest, TicksOncePerSecondOfGameTime) {
    int calls = 0;
    timer->AddOnUpdate([&] { ++calls; });
    timer->Init();
    Frames(59);
    EXPECT_EQ(calls, 0);
    Frames(1);
    EXPECT_EQ(calls, 1);
    Frames(59);
    EXPECT_EQ(calls, 1);
    Frames(1);
    EXPECT_EQ(calls, 2);
    // With the two seconds already run this makes 36000 frames. Rounding errors of the summed
    // frame times must not cost a tick on the way.
    Frames(60 * 598);  // ten minutes in all
    EXPECT_EQ(calls, 600);
    EXPECT_EQ(timer->tickCount(), 600);
}

TEST_F(TimerManagerTest, CountFollowsGameTimeWhateverTheFrameLength) {
    struct Case {
        double frame;
        float timeScale;
        int frames;
        int ticks;
    };
    // A frame of 1/7 s never lands on a whole second except every seventh; a chain of one-second waits
    // would lose the overshoot each time and fall behind.
    const std::vector<Case> cases = {
        {1.0 / 60, 1.0f, 600, 10}, {1.0 / 7, 1.0f, 70, 10},  {0.3, 1.0f, 100, 30},
        {1.0 / 60, 2.0f, 600, 20}, {1.0 / 60, 0.5f, 600, 5}, {1.0 / 60, 0.0f, 6000, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.frame) + " s frames at scale " + std::to_string(c.timeScale));
        // The old world goes before the new one is built, so two never exist at once. The timer
        // belonged to the old world and has to be created again.
        world.reset();
        world = std::make_unique<engine::World>();
        timer = engine::GameObject::Create("Timer")->AddComponent<TimerManager>();
        int calls = 0;
        timer->AddOnUpdate([&] { ++calls; });
        timer->Init();
        engine::Time::SetTimeScale(c.timeScale);
        // Expected ticks are frames x length x scale, for example 100 x 0.3 s = 30, or 600 / 60 x
        // 2 = 20 at double speed.
        Frames(c.frames, c.frame);
        EXPECT_EQ(calls, c.ticks);
    }
}

TEST_F(TimerManagerTest, TimeScaleZeroHoldsTheTickAndKeepsTheSecondInProgress) {
    int calls = 0;
    timer->AddOnUpdate([&] { ++calls; });
    timer->Init();
    Frames(30);
    engine::Time::SetTimeScale(0);
    Frames(600);
    EXPECT_EQ(calls, 0);
    engine::Time::SetTimeScale(1);
    // The 30 frames before the pause still count: 30 + 29 is one short of a second, and the next
    // frame completes it.
    Frames(29);
    EXPECT_EQ(calls, 0);
    Frames(1);
    EXPECT_EQ(calls, 1);
}

TEST_F(TimerManagerTest, CallsSubscribersInTheOrderTheyWereAdded) {
    for (const char* name : {"power", "freeChest", "slots", "quickOpen"})
        timer->AddOnUpdate([this, name] { log.emplace_back(name); });
    timer->Init();
    Frames(120);
    EXPECT_EQ(log, (std::vector<std::string>{"power", "freeChest", "slots", "quickOpen", "power", "freeChest", "slots",
                                             "quickOpen"}));
}

TEST_F(TimerManagerTest, SubscriberAddedDuringATickStartsWithTheNext) {
    timer->AddOnUpdate([this] {
        log.emplace_back("a");
        // The size is 1 only during the very first call, so the late subscriber is added once.
        if (log.size() == 1) timer->AddOnUpdate([this] { log.emplace_back("late"); });
    });
    timer->AddOnUpdate([this] { log.emplace_back("b"); });
    timer->Init();
    Frames(60);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
    Frames(60);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "a", "b", "late"}));
}

TEST_F(TimerManagerTest, RemovedSubscriberIsNotCalledAgain) {
    // Declared ahead of the subscription because the callback captures it by reference and reads
    // it when called, after the returned id has been assigned.
    TimerManager::SubscriptionId self = 0;
    const auto first = timer->AddOnUpdate([this] { log.emplace_back("first"); });
    self = timer->AddOnUpdate([this, &self] {
        log.emplace_back("once");
        // Removes an entry while the tick is walking the list; "last" must still get its call in
        // the same tick.
        timer->RemoveOnUpdate(self);
    });
    timer->AddOnUpdate([this] { log.emplace_back("last"); });
    timer->Init();
    Frames(60);
    timer->RemoveOnUpdate(first);
    // An id that was never handed out is ignored.
    timer->RemoveOnUpdate(9999);
    Frames(120);
    // The first tick gives first, once, last. By the second both others are gone, so two more
    // ticks add "last" twice.
    EXPECT_EQ(log, (std::vector<std::string>{"first", "once", "last", "last", "last"}));
    EXPECT_EQ(timer->subscriberCount(), 1u);
}

TEST_F(TimerManagerTest, FailingSubscriberDoesNotStopTheOthers) {
    timer->AddOnUpdate([] { throw std::runtime_error("broken countdown"); });
    timer->AddOnUpdate([this] { log.emplace_back("power"); });
    timer->Init();
    // Two ticks show that the exception ends neither the current tick nor the ticking itself.
    Frames(120);
    EXPECT_EQ(log, (std::vector<std::string>{"power", "power"}));
}

TEST_F(TimerManagerTest, InitTwiceDoesNotRestartTheSecond) {
    int calls = 0;
    timer->AddOnUpdate([&] { ++calls; });
    timer->Init();
    Frames(45);
    // Had this call restarted the second, only the 15 frames after it would count and no tick
    // would come.
    timer->Init();
    Frames(15);
    EXPECT_EQ(calls, 1);
}

TEST_F(TimerManagerTest, TimeMarksReadFromAndSaveToTheTimeRecord) {
    GameData data(DataSettings());
    const engine::DateTime stored = engine::DateTime::FromCivil(2024, 3, 14, 8, 0, 5);
    TimerManager::SaveTime(data, TimerManager::DataType::Power, stored);
    EXPECT_EQ(data.GetPowerUpdateTime(TimerManager::DataType::Power), "2024-03-14 08:00:05");
    EXPECT_EQ(TimerManager::GetTime(data, TimerManager::DataType::Power), stored);

    // No mark stored reads as now.
    data.SetPowerUpdateTime(TimerManager::DataType::PKPoint, "");
    EXPECT_EQ(TimerManager::GetTime(data, TimerManager::DataType::PKPoint), engine::Clock::Now());

    // The span is first argument minus second, with its sign. 95395 s is 26 h 29 min 55 s, which
    // puts the fixture's clock at 2024-03-15 10:30:00.
    EXPECT_DOUBLE_EQ(TimerManager::GetSpan(engine::Clock::Now(), stored), 95395.0);
    EXPECT_DOUBLE_EQ(TimerManager::GetSpan(stored, engine::Clock::Now()), -95395.0);
}

}  // namespace
}  // namespace cargame
