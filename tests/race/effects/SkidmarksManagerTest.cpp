#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/geometry/Mesh.h"
#include "race/effects/SkidmarksManager.h"

using namespace cargame;
using engine::Vector3;

namespace {

class SkidmarksManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        manager = engine::GameObject::Create("Skidmarks")->AddComponent<SkidmarksManager>();
        world.Frame(1.0 / 60);  // Start sizes the ring
    }

    // A straight strip along +z, one section per metre, starting at z0.
    int Strip(int sections, float z0 = 0, float intensity = 0.5f) {
        int last = -1;
        for (int i = 0; i < sections; ++i)
            last = manager->AddSkidMark({0, 0, z0 + static_cast<float>(i)}, {0, 1, 0}, intensity, last, 0.2f);
        return last;
    }

    engine::World world;
    // The marks' mesh is built only in a world whose frames are shown.
    bool shown = (world.ForcePresentation(true), true);
    SkidmarksManager* manager = nullptr;
};

TEST_F(SkidmarksManagerTest, PublishesItselfAndSizesTheRing) {
    EXPECT_EQ(SkidmarksManager::Instance, manager);
    ASSERT_EQ(manager->skidmarks.size(), 20u);
    EXPECT_EQ(manager->vertices.size(), 80u);
    EXPECT_EQ(manager->triangles.size(), 120u);
    ASSERT_NE(manager->mesh, nullptr);
}

TEST_F(SkidmarksManagerTest, IntensityIsCappedAndNegativeOrDisallowedMarksAreRefused) {
    struct Case {
        float intensity;
        bool allowed;
        int expectedIndex;
        float storedIntensity;
    };
    const Case cases[] = {{2.5f, true, 0, 1.0f}, {0.3f, true, 0, 0.3f}, {-0.1f, true, -1, 0}, {0.5f, false, -1, 0}};
    for (const Case& c : cases) {
        manager->numMarks = 0;
        manager->updated = false;
        manager->allowed = c.allowed;
        const int index = manager->AddSkidMark({0, 0, 0}, {0, 1, 0}, c.intensity, -1, 0.2f);
        EXPECT_EQ(index, c.expectedIndex) << c.intensity;
        if (index >= 0) {
            EXPECT_FLOAT_EQ(manager->skidmarks[0].intensity, c.storedIntensity);
            EXPECT_EQ(manager->numMarks, 1);
            EXPECT_TRUE(manager->updated);
        } else {
            EXPECT_EQ(manager->numMarks, 0);
            EXPECT_FALSE(manager->updated);
        }
    }
}

TEST_F(SkidmarksManagerTest, SectionsOfAStripShareEdgesAcrossTheirDirection) {
    const int first = manager->AddSkidMark({0, 0, 0}, {0, 1, 0}, 0.8f, -1, 0.2f);
    const int second = manager->AddSkidMark({0, 0, 1}, {0, 1, 0}, 0.6f, first, 0.2f);
    ASSERT_EQ(first, 0);
    ASSERT_EQ(second, 1);
    const auto& a = manager->skidmarks[0];
    const auto& b = manager->skidmarks[1];
    // Lifted off the ground, width scaled by the multiplier.
    EXPECT_FLOAT_EQ(b.pos.y, 0.02f);
    EXPECT_FLOAT_EQ(b.markWidth, 0.3f);
    EXPECT_EQ(b.lastIndex, 0);
    // The edges lie across the strip (x), half a width each side; cross((0,0,1), up) points to -x.
    EXPECT_NEAR(b.posl.x, -0.15f, 1e-5f);
    EXPECT_NEAR(b.posr.x, 0.15f, 1e-5f);
    EXPECT_NEAR(b.posl.z, 1.0f, 1e-5f);
    EXPECT_FLOAT_EQ(b.tangent.w, 1.0f);
    // The strip's first section takes its edges at the new section's point.
    EXPECT_EQ(a.tangent, b.tangent);
    EXPECT_NEAR(a.posl.z, 1.0f, 1e-5f);
    EXPECT_NEAR(a.posl.x, -0.15f, 1e-5f);

    world.Frame(1.0 / 60);
    ASSERT_EQ(manager->quadCount(), 1);
    const auto& mesh = *manager->mesh;
    EXPECT_EQ(mesh.vertices[0], a.posl);
    EXPECT_EQ(mesh.vertices[1], a.posr);
    EXPECT_EQ(mesh.vertices[2], b.posl);
    EXPECT_EQ(mesh.vertices[3], b.posr);
    // The quad fades with its older section.
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(mesh.colors[static_cast<size_t>(i)].a, 0.8f);
    const std::vector<uint32_t> firstQuad(mesh.indices.begin(), mesh.indices.begin() + 6);
    EXPECT_EQ(firstQuad, (std::vector<uint32_t>{0, 2, 1, 2, 3, 1}));
}

TEST_F(SkidmarksManagerTest, TwoStripsDrawOnlyTheirOwnQuads) {
    Strip(3, 0);
    Strip(2, 10);  // a new strip: its first section joins nothing
    world.Frame(1.0 / 60);
    EXPECT_EQ(manager->quadCount(), 3);
    // No quad bridges the gap between the strips.
    for (int q = 0; q < manager->quadCount(); ++q) {
        const float zOld = manager->mesh->vertices[static_cast<size_t>(4 * q)].z;
        const float zNew = manager->mesh->vertices[static_cast<size_t>(4 * q + 2)].z;
        EXPECT_LE(zNew - zOld, 1.0f + 1e-4f);
    }
}

TEST_F(SkidmarksManagerTest, TheTwentyFirstSectionOverwritesTheFirst) {
    const int last = Strip(21);
    EXPECT_EQ(last, 20);
    EXPECT_EQ(manager->numMarks, 21);
    // Slot 0 now holds section 20, joined to section 19.
    EXPECT_NEAR(manager->skidmarks[0].pos.z, 20.0f, 1e-5f);
    EXPECT_EQ(manager->skidmarks[0].lastIndex, 19);

    world.Frame(1.0 / 60);
    // Section 1 lost its predecessor (overwritten) and draws nothing; of the rest, those whose predecessor is at or
    // below numMarks - maxMarks are left out as well: sections 3..20 draw, 18 quads.
    EXPECT_EQ(manager->quadCount(), 18);
    // The first quad drawn is slot 0's: from section 19 to section 20.
    EXPECT_NEAR(manager->mesh->vertices[0].z, 19.0f, 1e-4f);
    EXPECT_NEAR(manager->mesh->vertices[2].z, 20.0f, 1e-4f);
}

TEST_F(SkidmarksManagerTest, TheMeshIsRebuiltOnlyAfterAChange) {
    Strip(2);
    world.Frame(1.0 / 60);
    const uint64_t version = manager->mesh->version();
    world.Frame(1.0 / 60);
    EXPECT_EQ(manager->mesh->version(), version);
    Strip(2, 5);
    Strip(2, 9);
    world.Frame(1.0 / 60);
    EXPECT_EQ(manager->mesh->version(), version + 1);  // once per frame, however many marks came
    EXPECT_EQ(manager->quadCount(), 3);
}

}  // namespace
