// The race tells whoever shows it what happens to its cars, one event each: a takedown, a wreck, a respawn, the
// end of a drift that paid. (Landed tricks and slipstream charges are checked with the landing and slipstream
// tables, the countdown with the start sequence.)
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "race/manager/RaceEvents.h"
#include "race/support/CarRig.h"
#include "tests/race/support/CarTestAccess.h"

namespace cargame {
namespace {

using testing::CarRig;

// Who each event was raised for, in order.
struct Heard {
    std::vector<const CarController*> takedowns, wrecks, respawns, drifts;

    explicit Heard(RaceEvents& events) {
        events.onTakedown.Add([this](const CarController& c) { takedowns.push_back(&c); });
        events.onWrecked.Add([this](const CarController& c) { wrecks.push_back(&c); });
        events.onRespawned.Add([this](const CarController& c) { respawns.push_back(&c); });
        events.onDriftEnded.Add([this](const CarController& c) { drifts.push_back(&c); });
    }
};

struct TwoCars {
    CarRig rig;
    Car* victim = rig.AddCar({.lane = 0, .z = 20});
    Car* attacker = rig.AddCar({.lane = 1, .z = 20, .isLocalPlayer = false});
    Heard heard{rig.gameplay->events};

    TwoCars() {
        for (Car* car : {victim, attacker}) rig.UnderRace(*car);
        rig.SetRunning(true);
    }
};

TEST(RaceEvents, AWreckAfterAContactIsAWreckOfTheVictimAndATakedownOfTheAttacker) {
    TwoCars t;
    CarTestAccess(*t.victim).lastContact = Car::Contact{t.attacker, engine::Time::timeSinceLevelLoad()};
    CarTestAccess(*t.victim).Explode({0, 0, 0}, t.victim->transform().position());
    ASSERT_EQ(t.heard.wrecks.size(), 1u);
    EXPECT_EQ(t.heard.wrecks[0], t.victim->controller.get());
    ASSERT_EQ(t.heard.takedowns.size(), 1u);
    EXPECT_EQ(t.heard.takedowns[0], t.attacker->controller.get());

    CarTestAccess(*t.victim).Explode({0, 0, 0}, t.victim->transform().position());
    EXPECT_EQ(t.heard.wrecks.size(), 1u) << "a wreck is wrecked once";
    EXPECT_EQ(t.heard.takedowns.size(), 1u);
}

TEST(RaceEvents, ARespawnIsHeardWhenTheCarIsBackOnTheRoad) {
    TwoCars t;
    CarTestAccess(*t.victim).StartRespawn(0.5f);
    t.rig.Steps(5);
    EXPECT_TRUE(t.heard.respawns.empty()) << "still waiting";
    ASSERT_TRUE(t.rig.StepUntil([&] { return t.victim->alive; }, 300));
    ASSERT_EQ(t.heard.respawns.size(), 1u);
    EXPECT_EQ(t.heard.respawns[0], t.victim->controller.get());
    EXPECT_TRUE(t.heard.wrecks.empty()) << "leaving the road is no wreck";
}

TEST(RaceEvents, OnlyADriftThatPaidIsHeardWhenItEnds) {
    for (const float drift : {4.0f, 25.0f}) {
        TwoCars t;
        CarTestAccess car(*t.victim);
        car.carState = CarState::Drifting;
        car.DriftFactor = 1;
        car.tricksValues[Tricks::Drift] = drift;
        car.UpdateDrift();
        EXPECT_EQ(car.carState, CarState::Normal);
        EXPECT_EQ(t.heard.drifts.size(), drift > 10 ? 1u : 0u) << "drift count " << drift;
    }
}

}  // namespace
}  // namespace cargame
