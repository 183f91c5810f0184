#include <benchmark/benchmark.h>

#include <array>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {
namespace {

constexpr float kStep = 1.0f / 60.0f;
constexpr int kRoadBoxes = 40;
constexpr float kRoadBoxLength = 10;
constexpr float kSpeed = 20;

// One physics step of a race: four cars (1.8 x 1 x 4 m, 1000 kg) driving on a road of 40 static boxes, each car
// probing the road with four rays down from its corners before the step.
void BM_PhysicsStep4Cars(benchmark::State& state) {
    World world;
    Layers::Reset();
    Time::SetFixedDeltaTime(kStep);
    for (int i = 0; i < kRoadBoxes; ++i) {
        GameObject* road = GameObject::Create("Road");
        road->transform().SetPosition({0, -0.5f, kRoadBoxLength * (i + 0.5f)});
        road->AddComponent<BoxCollider>()->SetSize({8, 1, kRoadBoxLength});
    }
    std::vector<Rigidbody*> cars;
    auto lane = [](size_t i) { return i % 2 ? 1.8f : -1.8f; };
    for (size_t i = 0; i < 4; ++i) {
        GameObject* car = GameObject::Create("Car");
        car->transform().SetPosition({lane(i), 0.6f, 20.0f + 12 * i});
        car->AddComponent<BoxCollider>()->SetSize({1.8f, 1, 4});
        auto* body = car->AddComponent<Rigidbody>();
        body->SetMass(1000);
        cars.push_back(body);
    }
    PhysicsWorld& physics = world.GetSystem<PhysicsWorld>();
    const std::array<Vector3, 4> corners{Vector3(-0.8f, 0, 1.8f), Vector3(0.8f, 0, 1.8f), Vector3(-0.8f, 0, -1.8f),
                                         Vector3(0.8f, 0, -1.8f)};
    int grounded = 0;
    auto step = [&] {
        for (size_t i = 0; i < cars.size(); ++i) {
            Rigidbody* car = cars[i];
            Transform& t = car->transform();
            // Back to the start, upright in its lane, before the road ends: the figure stays that of cars driving.
            if (t.position().z > kRoadBoxes * kRoadBoxLength - 20) {
                t.SetPositionAndRotation({lane(i), 0.5f, t.position().z - 340}, Quaternion(1, 0, 0, 0));
                car->SetAngularVelocity({0, 0, 0});
            }
            const Vector3 down = -t.up();
            for (const Vector3& corner : corners) {
                RaycastHit hit;
                grounded += Physics::Raycast(t.TransformPoint(corner), down, hit, 1.5f) ? 1 : 0;
            }
            const Vector3 v = car->velocity();
            car->SetVelocity({v.x, v.y, kSpeed});
        }
        physics.OnFixedStep(kStep);
    };
    for (int i = 0; i < 60; ++i) step();  // settle on the road
    for (auto _ : state) step();
    benchmark::DoNotOptimize(grounded);
    state.counters["rays_hit_per_step"] =
        benchmark::Counter(static_cast<double>(grounded) / static_cast<double>(state.iterations() + 60));
}

BENCHMARK(BM_PhysicsStep4Cars);

}  // namespace
}  // namespace engine
