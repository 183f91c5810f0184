/*
 * Pins down the arithmetic, range checks and text form of the float and int intervals, and the
 * containment test of a bounds box. An interval may run downwards, with min above max, and still
 * interpolates from min to max. Its text form is "min;max", which Parse reads back.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Random.h"
#include "race/car/CarTypes.h"

namespace cargame {
namespace {

struct FloatCase {
    FloatInterval interval;
    float percentage;
    // Multiplies the interpolated value: (-4, 4) at 0.75 is 2, and times 0.5 that gives 1.
    float iv;
    float expected;
};

// Percentages outside 0 to 1 extrapolate: (10, 30) gives 40 at 1.5 and 0 at -0.5. The three kinds
// have to agree on each case.
TEST(FloatInterval, InterpolatesLinearlyWithoutClamping) {
    const FloatCase cases[] = {
        {{10, 30}, 0, 1, 10},      {{10, 30}, 1, 1, 30},    {{10, 30}, 0.4f, 1, 18},  {{20, 60}, 0.5f, 1, 40},
        {{30, 10}, 0.25f, 1, 25},  {{10, 30}, 1.5f, 1, 40}, {{10, 30}, -0.5f, 1, 0},  {{10, 30}, 0.5f, 2, 40},
        {{-4, 4}, 0.75f, 0.5f, 1},
    };
    for (const FloatCase& c : cases) {
        for (ValueInterpolation kind : {ValueInterpolation::Early, ValueInterpolation::Linear, ValueInterpolation::Late}) {
            EXPECT_FLOAT_EQ(c.interval.GetInterpolatedValue(c.percentage, kind, c.iv), c.expected)
                << c.interval.ToString() << " at " << c.percentage;
        }
    }
    // Leaving out the last argument acts like a factor of 1.
    EXPECT_FLOAT_EQ(FloatInterval(10, 30).GetInterpolatedValue(0.5f, ValueInterpolation::Linear), 20);
}

// A kind outside the three named ones yields 0, not the interval's min, whatever the factor.
// IntInterval differs and ignores the kind.
TEST(FloatInterval, UnknownInterpolationGivesZero) {
    EXPECT_EQ(FloatInterval(10, 30).GetInterpolatedValue(0.5f, static_cast<ValueInterpolation>(3)), 0);
    EXPECT_EQ(FloatInterval(10, 30).GetInterpolatedValue(0.5f, static_cast<ValueInterpolation>(-1), 2), 0);
}

TEST(FloatInterval, IncludesBothBoundsInEitherOrder) {
    for (const FloatInterval& i : {FloatInterval(2, 5), FloatInterval(5, 2)}) {
        EXPECT_TRUE(i.Includes(2.0f));
        EXPECT_TRUE(i.Includes(5.0f));
        EXPECT_TRUE(i.Includes(3.5f));
        EXPECT_TRUE(i.Includes(3));
        EXPECT_FALSE(i.Includes(1.99f));
        EXPECT_FALSE(i.Includes(5.01f));
        EXPECT_FALSE(i.Includes(6));
    }
}

TEST(FloatInterval, TextRoundTripsWithADecimalPoint) {
    EXPECT_EQ(FloatInterval(20, 60).ToString(), "20;60");
    EXPECT_EQ(FloatInterval(0.5f, -1.25f).ToString(), "0.5;-1.25");
    FloatInterval read;
    read.Parse("0.5;-1.25");
    EXPECT_EQ(read, FloatInterval(0.5f, -1.25f));
    // Compared exactly, so the text must carry enough digits to restore the same float.
    read.Parse(FloatInterval(0.1f, 1e-3f).ToString());
    EXPECT_EQ(read, FloatInterval(0.1f, 1e-3f));
}

TEST(FloatInterval, MalformedTextLeavesTheIntervalUnchanged) {
    // "1;x" has a valid first half, so both halves must be read successfully before either bound
    // is written.
    for (const char* text : {"", "3", "a;b", "1;x", "1;2;3", ";"}) {
        FloatInterval i(7, 8);
        i.Parse(text);
        EXPECT_EQ(i, FloatInterval(7, 8)) << text;
    }
}

struct IntCase {
    IntInterval interval;
    float percentage;
    float iv;
    int expected;
};

// The fraction is cut, not rounded: (-10, 10) at 0.26 is -4.8 and gives -4. The float 0.57f lies
// just below 0.57, so its product with 100 must be cut before it is rounded to float, which would
// make it 57 instead of 56.
TEST(IntInterval, InterpolatesAndTruncatesTowardZero) {
    const IntCase cases[] = {
        {{0, 100}, 0.999f, 1, 99}, {{0, 100}, 1, 1, 100},     {{0, 100}, 0.5f, 1, 50},  {{0, 100}, -0.015f, 1, -1},
        {{0, 100}, -0.005f, 1, 0}, {{0, 100}, 0.57f, 1, 56},  {{10, 0}, 0.25f, 1, 7},   {{0, 10}, 0.5f, 3, 15},
        {{-10, 10}, 0.26f, 1, -4},
    };
    for (const IntCase& c : cases) {
        EXPECT_EQ(c.interval.GetInterpolatedValue(c.percentage, ValueInterpolation::Linear, c.iv), c.expected)
            << c.interval.ToString() << " at " << c.percentage;
    }
    // The kind does not matter for whole numbers.
    EXPECT_EQ(IntInterval(0, 100).GetInterpolatedValue(0.5f, static_cast<ValueInterpolation>(9)), 50);
}

TEST(IntInterval, RandomValueStaysInsideTheHalfOpenRange) {
    // A fixed seed makes the 200 draws repeatable, so whether all three values turn up does not
    // vary between runs.
    engine::Random::Global().Seed(7);
    const IntInterval i(3, 6);
    bool seen[3] = {false, false, false};
    for (int n = 0; n < 200; ++n) {
        const int v = i.GetRandomValueInsideInterval();
        // These stop the test before v - 3 could index outside seen.
        ASSERT_GE(v, 3);
        ASSERT_LT(v, 6);
        seen[v - 3] = true;
    }
    EXPECT_TRUE(seen[0] && seen[1] && seen[2]);
    // An interval with equal bounds holds no value in the half-open sense, yet returns the bound
    // itself.
    EXPECT_EQ(IntInterval(4, 4).GetRandomValueInsideInterval(), 4);
}

TEST(IntInterval, TextAndIncludes) {
    EXPECT_EQ(IntInterval(-3, 12).ToString(), "-3;12");
    IntInterval i;
    i.Parse("5;9");
    EXPECT_EQ(i, IntInterval(5, 9));
    i.Parse("5.5;9");
    EXPECT_EQ(i, IntInterval(5, 9));
    EXPECT_TRUE(IntInterval(9, 5).Includes(5));
    EXPECT_TRUE(IntInterval(9, 5).Includes(7.5f));
    EXPECT_FALSE(IntInterval(9, 5).Includes(10));
}

TEST(Bounds, ContainsPointsInsideAndOnTheFaces) {
    // The second vector is the full size, so the box spans x 0 to 2, y -2 to 2 and z -3 to 3. The
    // point (0, -2, -3) is one of its corners.
    const Bounds b{{1, 0, 0}, {2, 4, 6}};
    EXPECT_TRUE(b.Contains({1, 0, 0}));
    EXPECT_TRUE(b.Contains({2, 2, 3}));
    EXPECT_TRUE(b.Contains({0, -2, -3}));
    EXPECT_FALSE(b.Contains({2.01f, 0, 0}));
    EXPECT_FALSE(b.Contains({1, 2.01f, 0}));
    EXPECT_FALSE(b.Contains({1, 0, -3.01f}));
    EXPECT_EQ(b.extents(), engine::Vector3(1, 2, 3));
}

}  // namespace
}  // namespace cargame
