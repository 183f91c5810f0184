/*
 * Checks the swing of MovingPart twice: first its factor as a plain function of time, then the
 * path of a kinematic body that it moves in a stepped world.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "race/track/MovingPart.h"

namespace cargame {
namespace {

// The phase counts in whole periods. With period 4, time 1 is a quarter turn and gives 1, time 3
// gives -1, and phase 0.25 moves the crest to time 0.
TEST(MovingPartTest, TheFactorIsASineOfItsPeriodAndPhase) {
    MovingPart part;
    part.period = 4;
    part.phase = 0;
    EXPECT_NEAR(part.Factor(0), 0, 1e-6);
    EXPECT_NEAR(part.Factor(1), 1, 1e-6);
    EXPECT_NEAR(part.Factor(3), -1, 1e-6);
    part.phase = 0.25f;
    EXPECT_NEAR(part.Factor(0), 1, 1e-6);
    part.period = 0;
    EXPECT_FLOAT_EQ(part.Factor(1), 0);  // no period: it stands still
}

TEST(MovingPartTest, AKinematicObstacleSwingsAcrossTheLanesAroundItsPlace) {
    engine::World world;
    engine::Time::SetFixedDeltaTime(0.02f);
    auto* chunk = engine::GameObject::Create("Chunk");
    chunk->transform().SetPosition({0, 0, 100});
    auto* truck = engine::GameObject::Create("Truck", chunk);
    truck->transform().SetLocalPosition({0, 0, 2});
    auto* body = truck->AddComponent<engine::Rigidbody>();
    body->SetIsKinematic(true);
    body->SetUseGravity(false);
    truck->AddComponent<engine::BoxCollider>()->SetSize({2, 2, 4});
    auto* mover = truck->AddComponent<MovingPart>();
    mover->offset = {2, 0, 0};
    mover->period = 2;

    float minX = 0, maxX = 0;
    // The run covers exactly one period of 2 s, so both ends of the swing are reached.
    for (int i = 0; i < 100; ++i) {  // two seconds of 0.02 s steps
        world.Frame(0.02);
        const engine::Vector3 p = truck->transform().position();
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        // The offset has no z part, so z stays at 100 + 2.
        EXPECT_NEAR(p.z, 102, 1e-3);
    }
    EXPECT_NEAR(maxX, 2, 0.05);
    EXPECT_NEAR(minX, -2, 0.05);
}

}  // namespace
}  // namespace cargame
