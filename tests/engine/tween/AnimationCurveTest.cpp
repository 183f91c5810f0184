/*
 * Checks that curves give the right value at, between and outside their keys, and that they
 * survive being read from and written to content. Curves are built from keys with tangents, from
 * plain points with an interpolation, or from JSON through FieldCodec. Evaluate then samples them,
 * and the expected numbers follow from cubic Hermite interpolation. Bad content must throw a
 * ContentError that says where it was found.
 */
#include "engine/tween/AnimationCurve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace engine {
namespace {

AnimationCurve ReadCurve(const char* text) {
    ReadContext ctx;
    // The reader puts this place into its errors; the broken content test looks for "Test.json" in
    // them.
    ctx.where = "Test.json: field 'curve'";
    AnimationCurve curve;
    FieldCodec<AnimationCurve>::Read(Json::parse(text), curve, ctx);
    return curve;
}

TEST(AnimationCurveTest, PassesThroughEveryKey) {
    // A key is time, value, in tangent, out tangent. The first curve has different tangents on the
    // two sides of its middle key and must still meet it. The constant curve shows that a step
    // already has its new value at the key's own time.
    const AnimationCurve curves[] = {
        AnimationCurve({{0, 1, 0, 0}, {0.5f, 3, 2, -2}, {2, -1, 0, 0}}),
        AnimationCurve::FromPoints({{0, 0}, {1, 5}, {1.5f, 2}, {3, 2}}, CurveInterpolation::Smooth),
        AnimationCurve::FromPoints({{0, 4}, {1, -4}}, CurveInterpolation::Linear),
        AnimationCurve::FromPoints({{0, 1}, {1, 2}, {2, 3}}, CurveInterpolation::Constant),
    };
    for (size_t i = 0; i < std::size(curves); ++i) {
        SCOPED_TRACE(i);
        for (const Keyframe& k : curves[i].keys()) EXPECT_FLOAT_EQ(curves[i].Evaluate(k.time), k.value);
    }
}

TEST(AnimationCurveTest, InterpolatesBetweenKeys) {
    // With s = 0.25 the flat curve gives 3/16 - 2/64 = 0.15625. An out tangent of 3 adds 3 * (s^3
    // - 2s^2 + s) = 0.421875, which makes 0.578125. Outside the keys the nearest end value holds,
    // and a curve without keys gives 0.
    const struct {
        const char* label;
        AnimationCurve curve;
        float time;
        float expected;
    } cases[] = {
        {"linear", AnimationCurve::Linear(0, 0, 2, 10), 0.5f, 2.5f},
        // Flat tangents: the smoothstep 3s^2 - 2s^3.
        {"flat tangents", AnimationCurve::EaseInOut(0, 0, 1, 1), 0.25f, 0.15625f},
        // Tangents equal to the chord slope make a straight line.
        {"chord tangents", AnimationCurve({{0, 0, 0, 1}, {1, 1, 1, 0}}), 0.25f, 0.25f},
        // A steep start overshoots the straight line.
        {"steep out tangent", AnimationCurve({{0, 0, 0, 3}, {1, 1, 0, 0}}), 0.25f, 0.578125f},
        {"step holds", AnimationCurve::FromPoints({{0, 1}, {1, 2}}, CurveInterpolation::Constant), 0.99f, 1.0f},
        {"before the first key", AnimationCurve::Linear(1, 3, 2, 5), -4.0f, 3.0f},
        {"after the last key", AnimationCurve::Linear(1, 3, 2, 5), 9.0f, 5.0f},
        {"empty", AnimationCurve(), 0.5f, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_NEAR(c.curve.Evaluate(c.time), c.expected, 1e-5f);
    }
}

TEST(AnimationCurveTest, SmoothCurveHasNoKinkAtInnerKeys) {
    const AnimationCurve curve =
        AnimationCurve::FromPoints({{0, 0}, {1, 4}, {2, 1}, {4, 3}}, CurveInterpolation::Smooth);
    const float h = 1e-3f;
    for (float t : {1.0f, 2.0f}) {
        // Slopes are measured just before and just after the key. The tolerance covers the bend of
        // the curve within h and float rounding, both of which grow in a difference quotient over
        // so short a step.
        const float left = (curve.Evaluate(t) - curve.Evaluate(t - h)) / h;
        const float right = (curve.Evaluate(t + h) - curve.Evaluate(t)) / h;
        EXPECT_NEAR(left, right, 0.05f) << "at " << t;
    }
    // Linear joins the same points with a kink.
    const AnimationCurve linear =
        AnimationCurve::FromPoints({{0, 0}, {1, 4}, {2, 1}, {4, 3}}, CurveInterpolation::Linear);
    // Halfway between 0 and 4 is 2, and halfway between 4 and 1 is 2.5. The slope jumps from 4 to
    // -3 at time 1.
    EXPECT_NEAR(linear.Evaluate(0.5f), 2.0f, 1e-5f);
    EXPECT_NEAR(linear.Evaluate(1.5f), 2.5f, 1e-5f);
}

TEST(AnimationCurveTest, AddKeyKeepsTimeOrderAndReplacesSameTime) {
    AnimationCurve curve;
    // The keys arrive out of order, and the last has the time of the first. It takes that key's
    // place, so three remain.
    curve.AddKey({1, 10, 0, 0});
    curve.AddKey({0, 0, 0, 0});
    curve.AddKey({2, 20, 0, 0});
    curve.AddKey({1, 15, 0, 0});
    ASSERT_EQ(curve.length(), 3);
    EXPECT_EQ(curve.keys()[0].time, 0);
    EXPECT_EQ(curve.keys()[1].value, 15);
    EXPECT_EQ(curve.keys()[2].time, 2);
    EXPECT_EQ(curve.startTime(), 0);
    EXPECT_EQ(curve.endTime(), 2);
}

TEST(AnimationCurveTest, ContentReadsKeysAndWritesThemBack) {
    // JSON has no infinite number, so a step is written as the string "Infinity" in the in
    // tangent. The last key leaves its tangents out.
    const AnimationCurve curve = ReadCurve(R"({"keys": [[0, 0, 0, 2], [1, 1, "Infinity", 2], [2, 3]]})");
    ASSERT_EQ(curve.length(), 3);
    EXPECT_EQ(curve.keys()[0].outTangent, 2);
    EXPECT_TRUE(std::isinf(curve.keys()[1].inTangent));
    // The stepped key holds the value before it.
    EXPECT_FLOAT_EQ(curve.Evaluate(0.9f), 0.0f);
    // The [time, value] key got the linear tangent, which meets the written one: a straight line.
    EXPECT_FLOAT_EQ(curve.Evaluate(1.5f), 2.0f);

    WriteContext wctx;
    const Json written = FieldCodec<AnimationCurve>::Write(curve, wctx);
    EXPECT_EQ(written["keys"][1][2], "Infinity");
    ReadContext ctx;
    AnimationCurve again;
    FieldCodec<AnimationCurve>::Read(written, again, ctx);
    // Equality covers the tangents too, including the infinite one, so the step survives writing
    // and reading.
    EXPECT_EQ(again, curve);
}

TEST(AnimationCurveTest, ContentChoosesTheInterpolationOfPlainKeys) {
    // Keys without tangents are joined by straight lines unless the content says otherwise. With
    // two keys, Smooth gives the same 0.15625 as flat tangents do.
    const AnimationCurve linear = ReadCurve(R"({"keys": [[0, 0], [1, 1]]})");
    const AnimationCurve smooth = ReadCurve(R"({"keys": [[0, 0], [1, 1]], "interpolation": "Smooth"})");
    const AnimationCurve step = ReadCurve(R"({"keys": [[0, 0], [1, 1]], "interpolation": "Constant"})");
    EXPECT_FLOAT_EQ(linear.Evaluate(0.25f), 0.25f);
    EXPECT_FLOAT_EQ(smooth.Evaluate(0.25f), 0.15625f);
    EXPECT_FLOAT_EQ(step.Evaluate(0.25f), 0.0f);
}

TEST(AnimationCurveTest, BrokenContentIsAnErrorNamingTheKey) {
    // Keys out of time order are an error in content, although AddKey sorts the ones it is given.
    const struct {
        const char* json;
        const char* mentions;
    } cases[] = {
        {R"([[0, 1]])", "expected a curve"},
        {R"({"points": [[0, 1]]})", "unknown curve field 'points'"},
        {R"({"keys": [[0, 1], [1]]})", "keys[1]"},
        {R"({"keys": [[1, 1], [0, 2]]})", "time order"},
        {R"({"keys": [[0, 1, 0, "steep"]]})", "tangent"},
        {R"({"keys": [[0, 1]], "interpolation": "Cubic"})", "Cubic"},
        {R"({"interpolation": "Linear"})", "\"keys\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        try {
            ReadCurve(c.json);
            // Reached only if nothing was thrown. An exception of another type is not caught here
            // and fails the test as well.
            ADD_FAILURE() << "no error";
        } catch (const ContentError& e) {
            EXPECT_NE(std::string(e.what()).find("Test.json"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace engine
