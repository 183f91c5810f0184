/*
 * Checks the static Layers table: names mapped to indices 0 to 31, the collision switch of a pair,
 * and the masks built from names. The table is shared by the whole process, so the fixture resets
 * it before and after a test and no definition leaks out. CachedLayerMask is the one piece with a
 * memory of its own, and the last test shows it must keep up with the table.
 */
#include <gtest/gtest.h>

#include "engine/core/Layers.h"

namespace engine {
namespace {

class ContentLayers : public ::testing::Test {
protected:
    void SetUp() override { Layers::Reset(); }
    void TearDown() override { Layers::Reset(); }
};

TEST_F(ContentLayers, NamesMapBothWays) {
    EXPECT_EQ(Layers::NameToLayer("Default"), 0);
    Layers::Define(8, "Car");
    Layers::Define(31, "Last");
    EXPECT_EQ(Layers::NameToLayer("Car"), 8);
    EXPECT_EQ(Layers::LayerToName(31), "Last");
    // Lookup is case-sensitive, and -1 is the answer for an unknown name.
    EXPECT_EQ(Layers::NameToLayer("car"), -1);
    EXPECT_EQ(Layers::NameToLayer(""), -1);
    EXPECT_EQ(Layers::LayerToName(7), "");
    EXPECT_EQ(Layers::LayerToName(32), "");
    EXPECT_EQ(Layers::LayerToName(-1), "");
    // An index past 31 has no bit in a 32-bit mask, so the definition is dropped.
    Layers::Define(32, "Outside");
    EXPECT_EQ(Layers::NameToLayer("Outside"), -1);
}

TEST_F(ContentLayers, CollisionSwitchesAreSymmetric) {
    EXPECT_TRUE(Layers::Collides(3, 9));
    Layers::SetCollision(3, 9, false);
    EXPECT_FALSE(Layers::Collides(3, 9));
    EXPECT_FALSE(Layers::Collides(9, 3));
    // Layers collide by default, so switching one pair off clears a single bit: 9 in the mask of
    // 3, and 3 in the mask of 9.
    EXPECT_EQ(Layers::CollisionMask(3), ~(1u << 9));
    EXPECT_EQ(Layers::CollisionMask(9), ~(1u << 3));
    Layers::SetCollision(9, 9, false);
    EXPECT_FALSE(Layers::Collides(9, 9));
    Layers::SetCollision(9, 3, true);
    EXPECT_TRUE(Layers::Collides(3, 9));
    EXPECT_FALSE(Layers::Collides(0, 32));
}

TEST_F(ContentLayers, ResetForgetsNamesAndSwitches) {
    Layers::Define(8, "Car");
    Layers::Define(0, "Renamed");
    Layers::SetCollision(8, 8, false);
    Layers::Reset();
    EXPECT_EQ(Layers::NameToLayer("Car"), -1);
    EXPECT_EQ(Layers::LayerToName(0), "Default");
    EXPECT_TRUE(Layers::Collides(8, 8));
}

TEST_F(ContentLayers, MasksOfNamesSkipUnknownNames) {
    Layers::Define(8, "Car");
    Layers::Define(10, "Road");
    EXPECT_EQ(LayerMask::GetMask({"Car", "Road"}).value, (1u << 8) | (1u << 10));
    EXPECT_EQ(LayerMask::GetMask({"Car", "Boat"}).value, 1u << 8);
    EXPECT_EQ(LayerMask::GetMask({}).value, 0u);
    EXPECT_TRUE(LayerMask::GetMask({"Default"}).Contains(0));
}

TEST_F(ContentLayers, CachedMasksFollowTheNames) {
    const CachedLayerMask mask{"Car", "Road"};
    EXPECT_EQ(mask.Get().value, 0u);
    Layers::Define(8, "Car");
    EXPECT_EQ(mask.Get().value, 1u << 8);
    Layers::Define(10, "Road");
    EXPECT_EQ(mask.Get().value, (1u << 8) | (1u << 10));
    EXPECT_EQ(mask.Get(), LayerMask::GetMask({"Car", "Road"}));
    // Renaming slot 8 takes "Car" away, so only Road's bit 10 remains.
    Layers::Define(8, "Boat");
    EXPECT_EQ(mask.Get().value, 1u << 10);
    Layers::Reset();
    EXPECT_EQ(mask.Get().value, 0u);
}

}  // namespace
}  // namespace engine
