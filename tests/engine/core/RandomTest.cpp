/*
 * Checks that the random generator repeats its sequence for a given seed and keeps its ranges,
 * including empty, reversed and extreme bounds. Seeds are fixed throughout, so the statistical
 * checks on coverage, spread and mean give the same result in each run of the same generator.
 */
#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <vector>

namespace engine {
namespace {

// Advances the caller's generator, so a second call continues the sequence instead of repeating
// it.
std::vector<uint64_t> Draws(Random& random, int count) {
    std::vector<uint64_t> values;
    for (int i = 0; i < count; ++i) values.push_back(random.NextU64());
    return values;
}

TEST(RandomTest, SameSeedGivesSameSequence) {
    Random a(1234);
    Random b(1234);
    EXPECT_EQ(Draws(a, 100), Draws(b, 100));

    Random mixed1(99);
    Random mixed2(99);
    // Mixes the kinds of draw, so that both generators must also stay in step when calls of
    // different types alternate.
    for (int i = 0; i < 100; ++i) {
        ASSERT_EQ(mixed1.Range(-50, 50), mixed2.Range(-50, 50));
        ASSERT_EQ(mixed1.Range(0.0f, 2.0f), mixed2.Range(0.0f, 2.0f));
        ASSERT_EQ(mixed1.Value(), mixed2.Value());
    }
}

TEST(RandomTest, ReseedingRestartsTheSequence) {
    Random random(7);
    const auto first = Draws(random, 20);
    random.Seed(7);
    EXPECT_EQ(Draws(random, 20), first);
    random.Seed(8);
    EXPECT_NE(Draws(random, 20), first);
}

TEST(RandomTest, DifferentSeedsDiverge) {
    Random zero(0);
    Random one(1);
    EXPECT_NE(Draws(zero, 20), Draws(one, 20));
}

TEST(RandomTest, IntRangeExcludesTopAndCoversEveryValue) {
    const struct { int min, max; } cases[] = {{0, 2}, {0, 10}, {-5, 5}, {3, 4}, {-100, -90}, {1000, 1007}};
    Random random(42);
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "[" << c.min << ", " << c.max << ")");
        // One counter per possible value, indexed by the distance from min: for [-100, -90) a draw
        // of -93 counts in slot 7. The two assertions before the increment keep that index in
        // range.
        std::vector<int> seen(static_cast<size_t>(c.max - c.min), 0);
        for (int i = 0; i < 5000; ++i) {
            const int value = random.Range(c.min, c.max);
            ASSERT_GE(value, c.min);
            ASSERT_LT(value, c.max);
            ++seen[static_cast<size_t>(value - c.min)];
        }
        // The widest case has 10 values, so 5000 draws give about 500 each, and a zero points to
        // an unreachable value.
        for (size_t v = 0; v < seen.size(); ++v) EXPECT_GT(seen[v], 0) << "never drew " << c.min + int(v);
    }
}

TEST(RandomTest, IntRangeWithEmptyOrReversedBoundsReturnsMin) {
    Random random(5);
    EXPECT_EQ(random.Range(7, 7), 7);
    EXPECT_EQ(random.Range(9, 2), 9);
    // Here max minus min does not fit into an int, so the bounds have to be compared, not
    // subtracted as ints.
    EXPECT_EQ(random.Range(INT_MAX, INT_MIN), INT_MAX);
}

TEST(RandomTest, IntRangeHandlesTheFullIntSpan) {
    Random random(11);
    bool sawNegative = false, sawPositive = false;
    for (int i = 0; i < 1000; ++i) {
        // The span is 2^32 - 1, again too wide for an int.
        const int value = random.Range(INT_MIN, INT_MAX);
        ASSERT_LT(value, INT_MAX);
        sawNegative |= value < 0;
        sawPositive |= value > 0;
    }
    EXPECT_TRUE(sawNegative);
    EXPECT_TRUE(sawPositive);
}

TEST(RandomTest, FloatRangeStaysWithinInclusiveBounds) {
    const struct {
        float min, max;
    } cases[] = {{0.0f, 1.0f}, {-2.5f, 3.0f}, {10.0f, 10.5f}, {1e-3f, 2e-3f}, {5.0f, -5.0f}};
    Random random(3);
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "[" << c.min << ", " << c.max << "]");
        // The last case has its bounds reversed, which float ranges accept as the same interval,
        // unlike int ranges.
        const float low = std::min(c.min, c.max), high = std::max(c.min, c.max);
        // Each starts at the opposite end, so that the first draw replaces it.
        float smallest = high, largest = low;
        for (int i = 0; i < 5000; ++i) {
            const float value = random.Range(c.min, c.max);
            ASSERT_GE(value, low);
            ASSERT_LE(value, high);
            smallest = std::min(smallest, value);
            largest = std::max(largest, value);
        }
        // Spread over the whole interval, not stuck near one end.
        EXPECT_LT(smallest, low + (high - low) * 0.01f);
        EXPECT_GT(largest, high - (high - low) * 0.01f);
    }
}

TEST(RandomTest, FloatRangeWithEqualBoundsReturnsThatBound) {
    Random random(8);
    for (const float bound : {1.0f, 0.0f, -3.75f}) EXPECT_EQ(random.Range(bound, bound), bound);
}

TEST(RandomTest, ValueIsWithinUnitInterval) {
    Random random(21);
    double sum = 0;
    constexpr int kDraws = 20000;
    for (int i = 0; i < kDraws; ++i) {
        const float value = random.Value();
        ASSERT_GE(value, 0.0f);
        ASSERT_LE(value, 1.0f);
        sum += value;
    }
    // The mean of 20000 even draws strays by about 0.002, so the tolerance is roughly ten times
    // that.
    EXPECT_NEAR(sum / kDraws, 0.5, 0.02);
}

TEST(RandomTest, GlobalIsOneSharedGenerator) {
    Random& global = Random::Global();
    EXPECT_EQ(&global, &Random::Global());
    global.Seed(77);
    Random reference(77);
    // Seeding the shared generator must give the same sequence as a separate one built with that
    // seed.
    EXPECT_EQ(Draws(global, 10), Draws(reference, 10));
}

}  // namespace
}  // namespace engine
