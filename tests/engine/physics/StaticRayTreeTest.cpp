#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "PhysicsTestWorld.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"

using namespace engine;
using namespace engine::testing;

namespace {

constexpr int kRoad = 8, kPickup = 9, kScenery = 10, kCar = 11;
const LayerMask kTreeLayers((1u << kRoad) | (1u << kPickup));

// A strip of road pieces along z with pickups (triggers) over them and scenery beside them, a car body above.
class StaticRayTree : public PhysicsTest {
protected:
    StaticRayTree() {
        for (int i = 0; i < 12; ++i) {
            const float z = 4.0f * i;
            road.push_back(Box("Road" + std::to_string(i), {(i % 3) * 0.5f, -0.5f - 0.1f * (i % 2), z}, {6, 1, 4.2f}));
            road.back()->SetLayer(kRoad);
            GameObject* pickup = Box("Pickup" + std::to_string(i), {(i % 2) ? 1.5f : -1.5f, 0.5f, z}, {1, 1, 1});
            pickup->GetComponent<BoxCollider>()->SetIsTrigger(true);
            pickup->SetLayer(kPickup);
            Box("Tree" + std::to_string(i), {5, 2, z}, {1, 4, 1})->SetLayer(kScenery);
        }
        car = GameObject::Create("Car");
        car->transform().SetPosition({0, 1, 6});
        FloatingBody(car, 1000);
        chassis = Box("Chassis", {0, 0, 0}, {1.8f, 1, 4}, car);
        chassis->SetLayer(kCar);
    }

    struct Cast {
        Vector3 origin, direction;
        float length;
        LayerMask mask;
        QueryTriggerInteraction triggers;
    };
    // Down rays over a grid, rays along the road from several heights and lanes, one across it; each on the
    // road alone, road and pickups with and without triggers, the scenery, and everything.
    static std::vector<Cast> Casts() {
        const std::array<LayerMask, 4> masks{LayerMask(1u << kRoad), kTreeLayers, LayerMask(1u << kScenery),
                                             LayerMask::Everything()};
        std::vector<Cast> casts;
        for (LayerMask mask : masks) {
            for (auto triggers : {QueryTriggerInteraction::Ignore, QueryTriggerInteraction::Collide}) {
                for (float x = -3.5f; x <= 5.5f; x += 0.75f) {
                    for (float z = -1; z <= 48; z += 1.7f) {
                        casts.push_back({{x, 3, z}, {0, -1, 0}, INFINITY, mask, triggers});
                        casts.push_back({{x, 10, z}, {0, -1, 0}, 10.3f, mask, triggers});
                    }
                    for (float y : {-0.55f, 0.2f, 0.5f, 1.0f}) {
                        casts.push_back({{x, y, -2}, {0, 0, 1}, 30, mask, triggers});
                        casts.push_back({{x, y, -2}, {0, 0, 1}, INFINITY, mask, triggers});
                    }
                }
                casts.push_back({{-10, 0.5f, 13}, {1, 0, 0.05f}, INFINITY, mask, triggers});
                casts.push_back({{0, 60, -20}, {0.02f, -1, 1}, 200, mask, triggers});
            }
        }
        return casts;
    }

    struct Answer {
        std::vector<std::array<float, 7>> hits;  // distance, point, normal
        std::vector<const Collider*> colliders;
        bool operator==(const Answer&) const = default;
    };
    static Answer Ask(const Cast& c) {
        std::array<RaycastHit, 16> buffer;
        const int n = Physics::RaycastAll(c.origin, c.direction, buffer, c.length, c.mask, c.triggers);
        Answer a;
        for (int i = 0; i < n; ++i) {
            const RaycastHit& h = buffer[static_cast<size_t>(i)];
            a.hits.push_back({h.distance, h.point.x, h.point.y, h.point.z, h.normal.x, h.normal.y, h.normal.z});
            a.colliders.push_back(h.collider);
        }
        return a;
    }
    std::vector<Answer> AskAll(LayerMask treeLayers) {
        world.GetSystem<PhysicsWorld>().SetStaticRayLayers(treeLayers);
        std::vector<Answer> out;
        for (const Cast& c : Casts()) out.push_back(Ask(c));
        return out;
    }
    // The answers with the tree are those of the whole broadphase, hit for hit, and some rays do hit. The tree
    // answers first, as kept up to date since it was built; it is built anew for what comes next.
    void ExpectSameHits() {
        const std::vector<Answer> tree = AskAll(kTreeLayers);
        const std::vector<Answer> general = AskAll(LayerMask::Nothing());
        world.GetSystem<PhysicsWorld>().SetStaticRayLayers(kTreeLayers);
        ASSERT_EQ(general.size(), tree.size());
        size_t hits = 0;
        for (size_t i = 0; i < general.size(); ++i) {
            EXPECT_EQ(general[i], tree[i]) << "cast " << i;
            hits += general[i].hits.size();
        }
        EXPECT_GT(hits, general.size() / 2);
    }

    std::vector<GameObject*> road;
    GameObject* car = nullptr;
    GameObject* chassis = nullptr;
};

TEST_F(StaticRayTree, GivesTheHitsOfTheWholeBroadphase) {
    ExpectSameHits();
    Step();
    ExpectSameHits();
}

TEST_F(StaticRayTree, FollowsTheStaticCollidersAsTheyChange) {
    const std::vector<std::pair<const char*, std::function<void()>>> changes{
        {"a road piece moved", [&] { road[3]->transform().SetPosition({0.3f, -0.2f, 11}); }},
        {"a road piece gone", [&] { DestroyImmediate(road[5]); }},
        {"a road piece added", [&] { Box("Patch", {-1, -0.3f, 21}, {2, 1, 2})->SetLayer(kRoad); }},
        {"scenery moved onto the road layer", [&] { GameObject::FindInScenes("Tree4")->SetLayer(kRoad); }},
        {"the car's chassis on the road layer", [&] { chassis->SetLayer(kRoad); }},
        {"the car moved", [&] { car->transform().SetPosition({1, 0.3f, 20}); }},
    };
    // Built and filled before the first change, then kept up to date.
    world.GetSystem<PhysicsWorld>().SetStaticRayLayers(kTreeLayers);
    Step();
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        change();
        Physics::SyncTransforms();
        ExpectSameHits();
        Step();
        ExpectSameHits();
    }
}

}  // namespace
