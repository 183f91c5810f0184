/*
 * Checks the GameUtils helpers for number ranges, layer masks, random draws from lists and scene
 * objects. Pure functions use plain tests, often with a table of inputs and results; helpers that
 * work on objects use a fixture that owns a World, and destruction is checked after a frame has
 * run. The random helpers draw from generators with fixed seeds, so their results repeat.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "race/util/GameUtils.h"

namespace cargame {
namespace {

// The value's share of the source range is carried over to the target range. In 10..0 the value 2
// is (2 - 10) / (0 - 10) = 0.8 of the way; in 0..4 the value 1 is a quarter, which from 10 to -10
// gives 10 - 5 = 5. The signs cancel, so reversed ranges need no special case.
TEST(GameUtilsTest, RemapMapsLinearlyWithoutClamping) {
    struct Case {
        float value, from1, to1, from2, to2, expected;
    };
    const Case cases[] = {
        {5, 0, 10, 0, 100, 50},     // middle
        {0, 0, 10, 20, 40, 20},     // start
        {20, 0, 10, 0, 1, 2},       // beyond the range: not clamped
        {-5, 0, 10, 0, 1, -0.5f},   // before the range
        {2, 10, 0, 0, 1, 0.8f},     // reversed source range
        {1, 0, 4, 10, -10, 5},      // reversed target range
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(GameUtils::Remap(c.value, c.from1, c.to1, c.from2, c.to2), c.expected, 1e-5)
            << c.value << " in [" << c.from1 << ", " << c.to1 << "]";
    }
}

// (3 - 2) / (2 - 2) is 1 / 0, infinite for floats. Callers have to rule out an empty source range
// themselves.
TEST(GameUtilsTest, RemapOfAnEmptySourceRangeDividesByZero) {
    const float result = GameUtils::Remap(3, 2, 2, 0, 1);
    EXPECT_FALSE(std::isfinite(result));
}

TEST(GameUtilsTest, SmoothBlendsWithTheRatioClampedToOne) {
    EXPECT_FLOAT_EQ(GameUtils::Smooth(10, 0.25f, 2), 4);  // 10 * 0.25 + 2 * 0.75
    EXPECT_FLOAT_EQ(GameUtils::Smooth(10, 0, 2), 2);
    EXPECT_FLOAT_EQ(GameUtils::Smooth(10, 1, 2), 10);
    // Without the clamp this would be 10 * 3 + 2 * -2 = 26, outside the two values.
    EXPECT_FLOAT_EQ(GameUtils::Smooth(10, 3, 2), 10);   // ratio above 1 counts as 1
    EXPECT_FLOAT_EQ(GameUtils::Smooth(10, -2, 2), 2);   // below 0 counts as 0
}

TEST(GameUtilsTest, IncludesTakesBothEndsAndEitherOrder) {
    struct Case {
        engine::Vector2 range;
        float nbr;
        bool inside;
    };
    const Case cases[] = {
        {{1, 5}, 3, true},  {{5, 1}, 3, true},  {{1, 5}, 1, true},   {{1, 5}, 5, true},  {{5, 1}, 5, true},
        {{1, 5}, 0.99f, false}, {{5, 1}, 5.01f, false}, {{2, 2}, 2, true}, {{2, 2}, 2.5f, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GameUtils::Includes(c.range, c.nbr), c.inside) << c.range.x << ".." << c.range.y << " " << c.nbr;
    }
    EXPECT_TRUE(GameUtils::Includes(engine::Vector2(5, 1), 3));  // the int overload
    EXPECT_FALSE(GameUtils::Includes(engine::Vector2(5, 1), 6));
}

// Layer 41 is read as 41 - 32 = 9. In C++ a shift of a 32-bit value by 32 or more is undefined, so
// the number has to be reduced before it is used as a shift.
TEST(GameUtilsTest, IncludesReadsTheLayerBitModulo32) {
    const engine::LayerMask mask((1u << 9) | (1u << 11));
    EXPECT_TRUE(GameUtils::Includes(mask, 9));
    EXPECT_TRUE(GameUtils::Includes(mask, 11));
    EXPECT_FALSE(GameUtils::Includes(mask, 10));
    EXPECT_FALSE(GameUtils::Includes(mask, 0));
    EXPECT_TRUE(GameUtils::Includes(mask, 9 + 32));
    EXPECT_TRUE(GameUtils::Includes(engine::LayerMask::Everything(), 31));
    EXPECT_FALSE(GameUtils::Includes(engine::LayerMask::Nothing(), 31));
}

// gtest builds a new fixture for each test, so each gets its own World. The separate name is
// needed because TEST and TEST_F cannot share a suite.
class GameUtilsSceneTest : public ::testing::Test {
protected:
    engine::World world;

    engine::Transform* Point(const std::string& name, engine::Vector3 position) {
        auto* go = engine::GameObject::Create(name);
        go->transform().SetPosition(position);
        return &go->transform();
    }
};

// From the origin the distances are 10, 3, 3 and 2; from (0, 0, 9) a is only 1 m away. On a tie a
// later point must not replace the earlier one, so it has to be strictly nearer to win. An empty
// list gives null, which callers must expect.
TEST_F(GameUtilsSceneTest, FindClosestPicksTheNearestAndTheEarlierOnTies) {
    std::vector<engine::Ref<engine::Transform>> points{Point("a", {0, 0, 10}), Point("b", {3, 0, 0}),
                                                        Point("c", {0, 0, -3}), Point("d", {-2, 0, 0})};
    EXPECT_EQ(GameUtils::FindClosest(points, {0, 0, 0})->gameObject()->name(), "d");
    EXPECT_EQ(GameUtils::FindClosest(points, {0, 0, 9})->gameObject()->name(), "a");
    // b and c are both 3 m away from the origin once d is gone: the earlier one wins.
    points.pop_back();
    EXPECT_EQ(GameUtils::FindClosest(points, {0, 0, 0})->gameObject()->name(), "b");
    // All at the same distance: the first.
    std::vector<engine::Ref<engine::Transform>> ring{Point("n", {0, 0, 5}), Point("e", {5, 0, 0}),
                                                      Point("s", {0, 0, -5}), Point("w", {-5, 0, 0})};
    EXPECT_EQ(GameUtils::FindClosest(ring, {0, 0, 0})->gameObject()->name(), "n");
    EXPECT_EQ(GameUtils::FindClosest({}, {0, 0, 0}), nullptr);
}

// Only the local values are cleared, so the child ends at its parent's position, not at the world
// origin.
TEST_F(GameUtilsSceneTest, ResetClearsTheLocalPlacement) {
    auto* parent = engine::GameObject::Create("parent");
    parent->transform().SetPosition({5, 5, 5});
    auto* child = engine::GameObject::Create("child", parent);
    child->transform().SetLocalPosition({1, 2, 3});
    child->transform().SetLocalEulerAngles({10, 20, 30});
    child->transform().SetLocalScale({2, 2, 2});
    GameUtils::Reset(child->transform());
    const engine::Vector3 p = child->transform().position();
    EXPECT_FLOAT_EQ(p.x, 5);
    EXPECT_FLOAT_EQ(p.y, 5);
    EXPECT_FLOAT_EQ(p.z, 5);
    const engine::Quaternion q = child->transform().localRotation();
    // A quaternion and its negative are the same rotation, so w may be 1 or -1 for the identity.
    EXPECT_NEAR(std::abs(q.w), 1, 1e-6);
    EXPECT_FLOAT_EQ(child->transform().localScale().x, 1);
    EXPECT_FLOAT_EQ(child->transform().localScale().z, 1);
}

TEST_F(GameUtilsSceneTest, ClearDestroysEveryChildButNotTheParent) {
    auto* parent = engine::GameObject::Create("parent");
    for (int i = 0; i < 3; ++i) engine::GameObject::Create("child" + std::to_string(i), parent);
    engine::Ref<engine::GameObject> keep(parent);
    GameUtils::Clear(parent->transform());
    // The children are counted after a frame, since their destruction need not be finished when
    // Clear returns. The reference turns false once its object is destroyed, so it proves that the
    // parent survived.
    world.Frame(1.0 / 60);
    ASSERT_TRUE(keep);
    EXPECT_EQ(parent->childCount(), 0);
}

TEST_F(GameUtilsSceneTest, DestroySafelyTakesNull) {
    GameUtils::DestroySafely(nullptr);
    engine::Ref<engine::GameObject> go(engine::GameObject::Create("gone"));
    GameUtils::DestroySafely(go.get());
    world.Frame(1.0 / 60);
    EXPECT_FALSE(go);
}

TEST(GameUtilsTest, ShuffleOfNoneOrOneElementChangesNothing) {
    engine::Random random(3);
    std::vector<int> none;
    GameUtils::Shuffle(none, random);
    EXPECT_TRUE(none.empty());
    std::vector<int> one{42};
    GameUtils::Shuffle(one, random);
    EXPECT_EQ(one, std::vector<int>{42});
}

TEST(GameUtilsTest, ShuffleKeepsTheElementsAndReachesEveryOrderDeterministically) {
    engine::Random random(11);
    std::map<std::vector<int>, int> seen;
    for (int i = 0; i < 600; ++i) {
        std::vector<int> list{1, 2, 3};
        GameUtils::Shuffle(list, random);
        // Sorting a copy shows that no element was lost or doubled, while the list keeps the order
        // that is counted below.
        std::vector<int> sorted = list;
        std::sort(sorted.begin(), sorted.end());
        ASSERT_EQ(sorted, (std::vector<int>{1, 2, 3}));
        ++seen[list];
    }
    EXPECT_EQ(seen.size(), 6u);
    for (const auto& [order, count] : seen) EXPECT_GT(count, 50);  // about 100 each

    engine::Random a(5), b(5);
    std::vector<int> x{1, 2, 3, 4, 5, 6, 7}, y = x;
    GameUtils::Shuffle(x, a);
    GameUtils::Shuffle(y, b);
    EXPECT_EQ(x, y);
}

TEST(GameUtilsTest, RandomElementDrawsEveryIndexOfAListOrAnArray) {
    engine::Random random(8);
    const std::vector<std::string> names{"a", "b", "c"};
    const int array[] = {10, 20, 30, 40};
    std::map<std::string, int> fromList;
    std::map<int, int> fromArray;
    for (int i = 0; i < 400; ++i) {
        ++fromList[GameUtils::RandomElement(names, random)];
        ++fromArray[GameUtils::RandomElement(array, random)];
    }
    EXPECT_EQ(fromList.size(), 3u);
    EXPECT_EQ(fromArray.size(), 4u);
    const std::vector<int> single{7};
    EXPECT_EQ(GameUtils::RandomElement(single, random), 7);

    // The default generator is the game's seeded one.
    engine::Random::Global().Seed(21);
    // The two draws may be equal; what counts is that the same seed replays both, in the same
    // order.
    const std::string first = GameUtils::RandomElement(names);
    const std::string second = GameUtils::RandomElement(names);
    engine::Random::Global().Seed(21);
    EXPECT_EQ(GameUtils::RandomElement(names), first);
    EXPECT_EQ(GameUtils::RandomElement(names), second);
}

}  // namespace
}  // namespace cargame
