/*
 * Checks how a TriggerController reacts when a body reaches it: what the car gains or loses,
 * whether the trigger becomes done, and what it shows or hides. Many tests add a settled car,
 * build a trigger with MakePickup and fire it directly through Touch, with no physics step; others
 * let the physics or a hand-built Collision fire it. The CarRig has to be constructed first,
 * because the objects made afterwards need its world and MakePickup looks up a layer by name. Car
 * state that is not public is read through CarTestAccess.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "race/car/Car.h"
#include "race/support/CarRig.h"
#include "race/track/TriggerController.h"
#include "tests/race/support/CarTestAccess.h"

namespace cargame {
namespace {

using testing::CarRig;
using Type = TriggerController::TriggerType;

// A trigger volume with a visible part that its reaction hides (and shows again on reactivation).
struct Pickup {
    // These pointers own nothing and nothing here destroys the objects, so a Pickup may be copied
    // freely but must not be used once the rig is gone.
    engine::GameObject* object = nullptr;
    engine::GameObject* visual = nullptr;
    TriggerController* trigger = nullptr;
};

// The visual starts active and only the reaction hides it, so a false activeSelf() shows that the
// reaction ran. The onReactivationParams undo exactly that, which makes the return of a pickup
// visible too.
Pickup MakePickup(Type type, bool reactivate, engine::Vector3 position = {0, 0, 0},
                  engine::Vector3 size = {3, 2, 3}) {
    Pickup p;
    p.object = engine::GameObject::Create("Pickup");
    p.object->SetLayer(engine::Layers::NameToLayer("Pickup"));
    p.object->transform().SetPosition(position);
    auto* box = p.object->AddComponent<engine::BoxCollider>();
    box->SetSize(size);
    box->SetIsTrigger(true);
    p.visual = engine::GameObject::Create("Visual", p.object);
    p.trigger = p.object->AddComponent<TriggerController>();
    p.trigger->triggerType = type;
    p.trigger->reactivate = reactivate;
    p.trigger->reactivateTime = 0.5f;
    p.trigger->onEnterParams.deactivates = {p.visual};
    p.trigger->onReactivationParams.activates = {p.visual};
    return p;
}

engine::Rigidbody* BodyOf(Car* car) { return car->GetComponent<engine::Rigidbody>(); }

// Skips the volume and the physics, so the reaction has run by the time this returns. Calling it
// twice gives two touches without the car having to leave in between.
void Touch(TriggerController& trigger, Car* car) {
    trigger.CheckCollision(BodyOf(car), engine::Vector3(0, 0, 0), engine::Vector3(0, 0, 0));
}

TEST(TriggerControllerTest, NitroAddsOneBoostLevelAndHidesTheBottle) {
    CarRig rig;
    Car* car = rig.AddCar();
    // One level must be less than a full stock, or the 1 expected below could also come from a
    // refill to the maximum.
    ASSERT_GE(car->GetMaxBoost(), 2);
    Pickup nitro = MakePickup(Type::Nitro, true);
    Touch(*nitro.trigger, car);
    EXPECT_FLOAT_EQ(car->boostCurrentStock, 1);  // forced: even before the start, whatever the pack
    EXPECT_FALSE(nitro.visual->activeSelf());
    EXPECT_TRUE(nitro.trigger->done);
}

TEST(TriggerControllerTest, ABoostPadStartsTheGroundBoostOfEveryCarThatCrossesIt) {
    CarRig rig;
    // Set before AddCar, because BindData runs inside it and the car could otherwise be bound to
    // the old value.
    rig.Room().GroundBoostDuration = 1.5f;
    Car* car = rig.AddCar();
    Pickup pad = MakePickup(Type::Boost, false);
    Touch(*pad.trigger, car);
    EXPECT_FLOAT_EQ(CarTestAccess(*car).groundBoostCurrentValue, 1);
    EXPECT_FLOAT_EQ(CarTestAccess(*car).groundBoostDuration, 1.5f);
    // A pad never waits: the next touch fires again.
    CarTestAccess(*car).groundBoostCurrentValue = 0;
    Touch(*pad.trigger, car);
    EXPECT_FLOAT_EQ(CarTestAccess(*car).groundBoostCurrentValue, 1);
}

TEST(TriggerControllerTest, ABlockScalesTheCarVelocityByTheObstacleSpeedLoss) {
    CarRig rig;
    // The factor is the share of speed that is kept: 2 * 0.4 = 0.8 across and 20 * 0.4 = 8 ahead.
    rig.Room().CarToObstacleColSpeedLoss = 0.4f;
    Car* car = rig.AddCar();
    // Written after AddCar, whose settling steps would alter it, and read back without another
    // step, so only the block can change it.
    BodyOf(car)->SetVelocity({2, 0, 20});
    Pickup block = MakePickup(Type::Block, false);
    Touch(*block.trigger, car);
    const engine::Vector3 v = BodyOf(car)->velocity();
    EXPECT_NEAR(v.x, 0.8f, 1e-4);
    EXPECT_NEAR(v.z, 8.0f, 1e-4);
}

TEST(TriggerControllerTest, CoinsGemsAndFakeCoinsReactButGiveNothing) {
    for (const Type type : {Type::Coin, Type::Gem, Type::ForgeryCoin, Type::None}) {
        // A new rig for each type keeps stock, speed and car state from carrying over to the next
        // one.
        CarRig rig;
        Car* car = rig.AddCar();
        BodyOf(car)->SetVelocity({0, 0, 10});
        Pickup coin = MakePickup(type, true);
        Touch(*coin.trigger, car);
        const std::string name(engine::EnumToName(type));
        // Hiding the visual does not depend on the type having an effect on the car: it happens
        // even for None.
        EXPECT_FALSE(coin.visual->activeSelf()) << name;
        EXPECT_FLOAT_EQ(car->boostCurrentStock, 0) << name;
        EXPECT_FLOAT_EQ(CarTestAccess(*car).groundBoostCurrentValue, 0) << name;
        EXPECT_NEAR(BodyOf(car)->velocity().z, 10, 1e-4) << name;
        EXPECT_NE(CarTestAccess(*car).carState, CarState::Drifting) << name;
    }
}

TEST(TriggerControllerTest, AFakeNitroTakesFromTheStockWithinItsRange) {
    struct Case {
        float stockBefore;  // < 0: full
        float taken;
        float stockAfter;   // < 0: full
    };
    // The rows give 0 - 0.5 held at 0, 2 - 0.5 = 1.5, and 1 - 2 held at 0. In the last row -1
    // stands for full on both sides: a full stock is expected to stay full. The second row
    // therefore needs a maximum above 2, which the rig's three boost levels are there to give.
    const Case cases[] = {{0, 0.5f, 0}, {2, 0.5f, 1.5f}, {1, 2, 0}, {-1, 0.5f, -1}};
    for (const Case& c : cases) {
        CarRig rig;
        Car* car = rig.AddCar();
        const float full = static_cast<float>(car->GetMaxBoost());
        car->boostCurrentStock = c.stockBefore < 0 ? full : c.stockBefore;
        Pickup fake = MakePickup(Type::ForgeryNitro, true);
        fake.trigger->genericFloat = c.taken;
        Touch(*fake.trigger, car);
        EXPECT_FLOAT_EQ(car->boostCurrentStock, c.stockAfter < 0 ? full : c.stockAfter) << c.stockBefore;
        EXPECT_FALSE(fake.visual->activeSelf());
    }
}

TEST(TriggerControllerTest, ABombRamsTheCarIntoASpin) {
    CarRig rig;
    Car* car = rig.AddCar();
    // The ram point lies 3 m back along z, so a bomb at z = 3 rams at (-2, 0, 0), the start point
    // of the car in lane 0.
    Pickup bomb = MakePickup(Type::Bomb, true, {-2, 0, 3});
    Touch(*bomb.trigger, car);
    EXPECT_EQ(CarTestAccess(*car).carState, CarState::Drifting);
    EXPECT_FALSE(bomb.visual->activeSelf());
}

TEST(TriggerControllerTest, TheBombRamPointIsThreeMetresBackAlongWorldZWhateverTheRotation) {
    // No car is needed here; the rig supplies the world and the layer table.
    CarRig rig;
    const engine::Vector3 rotations[] = {{0, 0, 0}, {0, 90, 0}, {0, 180, 0}, {30, 45, 60}, {0, -90, 20}};
    for (const engine::Vector3& euler : rotations) {
        Pickup bomb = MakePickup(Type::Bomb, true, {1.5f, 0.5f, 40});
        bomb.object->transform().SetEulerAngles(euler);
        // Only z may change, 40 - 3 = 37. An offset taken along the bomb's own axis would shift x
        // instead at a yaw of 90, and the rotations with pitch or roll would shift y as well.
        const engine::Vector3 point = bomb.trigger->BombRamPoint();
        EXPECT_NEAR(point.x, 1.5f, 1e-4) << euler.y;
        EXPECT_NEAR(point.y, 0.5f, 1e-4) << euler.y;
        EXPECT_NEAR(point.z, 37.0f, 1e-4) << euler.y;
    }
}

TEST(TriggerControllerTest, AWreckedCarMakesThePickupReactButGainsNothing) {
    CarRig rig;
    Car* car = rig.AddCar();
    // Written directly instead of wrecking the car, so that its speed, place and stock stay as
    // they were.
    car->alive = false;
    Pickup nitro = MakePickup(Type::Nitro, true);
    Touch(*nitro.trigger, car);
    EXPECT_FLOAT_EQ(car->boostCurrentStock, 0);
    EXPECT_FALSE(nitro.visual->activeSelf());
    EXPECT_TRUE(nitro.trigger->done);
    // Gone for the others too until it comes back.
    car->alive = true;
    // The car could gain again now, so the stock staying at 0 comes from the trigger still being
    // done.
    Touch(*nitro.trigger, car);
    EXPECT_FLOAT_EQ(car->boostCurrentStock, 0);
}

TEST(TriggerControllerTest, IgnoredBodiesAndBodiesWithoutACarPassWithoutAReaction) {
    CarRig rig;
    Car* car = rig.AddCar();
    Pickup nitro = MakePickup(Type::Nitro, true);
    // The list holds bodies, not cars, and is matched against the body passed to CheckCollision.
    nitro.trigger->IgnoreTargets = {BodyOf(car)};
    Touch(*nitro.trigger, car);
    EXPECT_FLOAT_EQ(car->boostCurrentStock, 0);
    EXPECT_TRUE(nitro.visual->activeSelf());
    // Unlike a wrecked car, an ignored one does not use the pickup up, which also leaves it armed
    // for the checks below.
    EXPECT_FALSE(nitro.trigger->done);

    engine::GameObject* crate = engine::GameObject::Create("Crate");
    auto* crateBody = crate->AddComponent<engine::Rigidbody>();
    // This body has no Car on its object and the next call has no body at all; neither may consume
    // the pickup.
    nitro.trigger->CheckCollision(crateBody, {0, 0, 0}, {0, 0, 0});
    nitro.trigger->CheckCollision(nullptr, {0, 0, 0}, {0, 0, 0});
    EXPECT_TRUE(nitro.visual->activeSelf());
    EXPECT_FALSE(nitro.trigger->done);
}

TEST(TriggerControllerTest, TheFirstOfTwoCarsInTheSameStepTakesAOneShotPickup) {
    CarRig rig;
    Car* left = rig.AddCar({.lane = 0, .isLocalPlayer = true});
    Car* right = rig.AddCar({.lane = 1, .isLocalPlayer = false});
    // One volume over both cars: both enter in the same physics step.
    Pickup nitro = MakePickup(Type::Nitro, true, {0, 0.5f, 0}, {8, 3, 6});
    // The volume spans x -4 to 4 and z -3 to 3. Both bodies, 1.8 m wide around x -2 and 2 and 4 m
    // long, fit inside, so one step is enough for both to enter.
    rig.Steps(1);
    EXPECT_TRUE(nitro.trigger->done);
    // The sum leaves open which car is served first; a sum of 2 would mean that both were.
    EXPECT_FLOAT_EQ(left->boostCurrentStock + right->boostCurrentStock, 1);
    EXPECT_FALSE(nitro.visual->activeSelf());
}

TEST(TriggerControllerTest, ACarEnteringTheVolumeFiresItThroughThePhysics) {
    CarRig rig;
    Car* car = rig.AddCar();
    // Twelve metres ahead, the 3 m deep volume starts 10.5 m from the car's origin, well clear of
    // a body that reaches 2 m forward.
    Pickup pad = MakePickup(Type::Boost, false, car->transform().position() + engine::Vector3(0, 0, 12));
    pad.object->SetLayer(engine::Layers::NameToLayer("Trigger"));
    rig.Steps(2);
    EXPECT_FLOAT_EQ(CarTestAccess(*car).groundBoostCurrentValue, 0);  // not there yet
    // Moves the car straight into the volume, so the entry has to be found by the steps that
    // follow and not by a call to Touch.
    CarRig::Place(*car, pad.object->transform().position() + engine::Vector3(0, CarRig::kRestY, 0));
    rig.Steps(2);
    EXPECT_FLOAT_EQ(CarTestAccess(*car).groundBoostCurrentValue, 1);
}

TEST(TriggerControllerTest, ACollisionFiresOnlyWithAContact) {
    CarRig rig;
    Car* car = rig.AddCar();
    Pickup nitro = MakePickup(Type::Nitro, true);
    engine::Collision touch;
    touch.rigidbody = BodyOf(car);
    nitro.trigger->OnCollisionEnter(touch);  // no contact point
    EXPECT_FALSE(nitro.trigger->done);
    // A default contact will do: what matters here is that the list is not empty.
    touch.contacts.push_back(engine::ContactPoint{});
    nitro.trigger->OnCollisionEnter(touch);
    EXPECT_TRUE(nitro.trigger->done);
    EXPECT_FLOAT_EQ(car->boostCurrentStock, 1);
}

TEST(TriggerControllerTest, AOneShotPickupComesBackAfterItsDelay) {
    CarRig rig;
    Car* car = rig.AddCar();
    // At the default place the box, x -1.5 to 1.5, would overlap the body of the car in lane 0, x
    // -2.9 to -1.1, and the steps below could fire it through the physics.
    Pickup nitro = MakePickup(Type::Nitro, true, {0, 50, 0});  // out of the cars' way
    // Half a second is 25 steps of 0.02 s. The checks come after 20 and 30 steps, so the result
    // does not hang on the exact step of the return.
    nitro.trigger->reactivateTime = 0.5f;
    Touch(*nitro.trigger, car);
    rig.Steps(20);  // 0.4 s
    EXPECT_TRUE(nitro.trigger->done);
    EXPECT_FALSE(nitro.visual->activeSelf());
    Touch(*nitro.trigger, car);
    EXPECT_FLOAT_EQ(car->boostCurrentStock, 1);  // still gone
    rig.Steps(10);  // 0.6 s
    EXPECT_FALSE(nitro.trigger->done);
    EXPECT_TRUE(nitro.visual->activeSelf());
    Touch(*nitro.trigger, car);
    // One level from the first touch and one from this touch; the touch made while it was gone
    // added nothing.
    EXPECT_FLOAT_EQ(car->boostCurrentStock, 2);
}

TEST(TriggerControllerTest, AReactionStartsEffectsAnimationsAndShowsAndHidesObjects) {
    CarRig rig;
    engine::GameObject* root = engine::GameObject::Create("Reaction");
    auto* effect = engine::GameObject::Create("Effect", root)->AddComponent<engine::ParticleSystem>();
    auto* sparks = engine::GameObject::Create("Sparks", effect->gameObject())->AddComponent<engine::ParticleSystem>();
    // Both are stopped first, so that isPlaying() further down can only be the work of the
    // reaction.
    effect->Stop();
    sparks->Stop();

    engine::AnimatorController states;
    states.states = {engine::AnimatorState{.name = "Idle"}, engine::AnimatorState{.name = "Open"}};
    states.defaultState = "Idle";
    auto* lid = engine::GameObject::Create("Lid", root)->AddComponent<engine::Animator>();
    lid->SetController(states);
    auto* door = engine::GameObject::Create("Door", root)->AddComponent<engine::Animator>();
    door->SetController(states);
    // Moved off the default state, since a door already in Idle could not show that it was sent
    // back there.
    door->Play("Open");

    engine::GameObject* shown = engine::GameObject::Create("Shown", root);
    // Starts in the opposite state to the one expected, as does the active Hidden object, so each
    // check needs a real change.
    shown->SetActive(false);
    engine::GameObject* hidden = engine::GameObject::Create("Hidden", root);

    TriggerController* trigger = root->AddComponent<TriggerController>();
    TriggerController::Parameters pool;
    pool.particles = {effect};
    pool.animations = {door};
    pool.animators = {TriggerController::AnimsStates{lid, "Open", 0.25f}};
    pool.activates = {shown};
    pool.deactivates = {hidden};
    // Runs a parameter set on its own: no car, collider or touch takes part, and the trigger's own
    // onEnterParams stay out of it.
    trigger->CheckParamPool(pool);

    EXPECT_TRUE(effect->isPlaying());
    EXPECT_TRUE(sparks->isPlaying());  // with its children
    EXPECT_EQ(door->GetCurrentStateName(), "Idle");  // back to its default state
    // No step runs after the call, so the lid is still on its way to Open; the test asks for the
    // next state, not the current one.
    EXPECT_TRUE(lid->IsInTransition());
    EXPECT_EQ(lid->GetNextStateName(), "Open");
    EXPECT_TRUE(shown->activeSelf());
    EXPECT_FALSE(hidden->activeSelf());

    trigger->CheckParamPool(TriggerController::Parameters{});  // nothing to do, nothing breaks
}

}  // namespace
}  // namespace cargame
