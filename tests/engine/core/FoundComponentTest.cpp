/*
 * Checks a holder that remembers the answer of GetComponentInParent: Set stores it, get returns
 * it, and Current tells whether it may still be used. Each row of the table fills a holder in a
 * new world, applies one change and compares Current with what the row expects.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

struct Marker : Component {};

// A look-up kept from Set stays current until something changes what GetComponentInParent would find.
struct Change {
    const char* name;
    std::function<void(GameObject& root, GameObject& child, Marker& marker)> apply;
    bool stillCurrent;
};

TEST(FoundComponent, StaysCurrentOnlyUntilTheAnswerMayHaveChanged) {
    const Change changes[] = {
        {"nothing", [](GameObject&, GameObject&, Marker&) {}, true},
        {"a component added elsewhere",
         [](GameObject&, GameObject&, Marker&) { GameObject::Create("Other")->AddComponent<Marker>(); }, false},
        {"the child moved to another parent",
         [](GameObject&, GameObject& child, Marker&) { child.SetParent(GameObject::Create("Other")); }, false},
        {"the found component gone", [](GameObject&, GameObject&, Marker& m) { DestroyImmediate(&m); }, false},
        {"the child renamed", [](GameObject&, GameObject& child, Marker&) { child.SetName("Renamed"); }, true},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.name);
        World world;
        GameObject* root = GameObject::Create("Root");
        auto* marker = root->AddComponent<Marker>();
        GameObject* child = GameObject::Create("Child", root);
        FoundComponent<Marker> found;
        // A holder that was never set is not current, so its null cannot pass for a result.
        EXPECT_FALSE(found.Current());
        found.Set(child->GetComponentInParent<Marker>());
        EXPECT_TRUE(found.Current());
        EXPECT_EQ(found.get(), marker);
        c.apply(*root, *child, *marker);
        // Only Current is asked after the change, since one row has destroyed the marker.
        EXPECT_EQ(found.Current(), c.stillCurrent);
    }
}

TEST(FoundComponent, ANothingFoundGoesStaleWhenAComponentIsAdded) {
    World world;
    GameObject* root = GameObject::Create("Root");
    GameObject* child = GameObject::Create("Child", root);
    FoundComponent<Marker> found;
    found.Set(child->GetComponentInParent<Marker>());
    // Null is an answer too: current with a null pointer means the search ran and found nothing.
    EXPECT_TRUE(found.Current());
    EXPECT_EQ(found.get(), nullptr);
    auto* marker = root->AddComponent<Marker>();
    EXPECT_FALSE(found.Current());
    found.Set(child->GetComponentInParent<Marker>());
    EXPECT_EQ(found.get(), marker);
}

}  // namespace
