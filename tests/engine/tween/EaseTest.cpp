/*
 * Checks the easing functions, which turn progress from 0 to 1 into eased progress, by sampling
 * ApplyEase directly. The ends are compared exactly, because a tween has to land on its target
 * value, while values in between get a small tolerance.
 */
#include "engine/tween/Ease.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(EaseTest, EveryEaseStartsAtZeroAndEndsExactlyAtOne) {
    // Walks the table of names, so an ease added there is tested without a change here.
    for (const auto& [ease, name] : EnumNames<Ease>::entries) {
        SCOPED_TRACE(name);
        EXPECT_EQ(ApplyEase(ease, 0.0f), 0.0f);
        EXPECT_EQ(ApplyEase(ease, 1.0f), 1.0f);
        // Progress outside the range is held at the ends.
        EXPECT_EQ(ApplyEase(ease, -0.5f), 0.0f);
        EXPECT_EQ(ApplyEase(ease, 1.5f), 1.0f);
    }
}

TEST(EaseTest, KnownValuesInBetween) {
    // Two worked values: InOutCubic at 0.75 is 1 - 4 * 0.25^3 = 0.9375, and OutSine at 1/3 is the
    // sine of 30 degrees, 0.5.
    const struct {
        Ease ease;
        float t;
        float expected;
    } cases[] = {
        {Ease::Linear, 0.3f, 0.3f},         {Ease::InQuad, 0.5f, 0.25f},        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},   {Ease::InCubic, 0.5f, 0.125f},      {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.75f, 0.9375f}, {Ease::InOutSine, 0.5f, 0.5f},      {Ease::OutSine, 1.0f / 3.0f, 0.5f},
        {Ease::InSine, 2.0f / 3.0f, 0.5f},  {Ease::OutBounce, 0.5f, 0.765625f}, {Ease::InOutBack, 0.5f, 0.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(EnumToName(c.ease));
        EXPECT_NEAR(ApplyEase(c.ease, c.t), c.expected, 1e-5f);
    }
}

TEST(EaseTest, BackAndElasticOvershootWhileBounceStaysInRange) {
    // The bounce range starts inverted, so the first sample sets both ends. The loop leaves out 0
    // and 1, where the result is already fixed.
    float outBackMax = 0, inBackMin = 0, outElasticMax = 0, bounceMin = 1, bounceMax = 0;
    for (int i = 1; i < 100; ++i) {
        const float t = static_cast<float>(i) / 100.0f;
        outBackMax = std::max(outBackMax, ApplyEase(Ease::OutBack, t));
        inBackMin = std::min(inBackMin, ApplyEase(Ease::InBack, t));
        outElasticMax = std::max(outElasticMax, ApplyEase(Ease::OutElastic, t));
        bounceMin = std::min(bounceMin, ApplyEase(Ease::OutBounce, t));
        bounceMax = std::max(bounceMax, ApplyEase(Ease::OutBounce, t));
    }
    EXPECT_GT(outBackMax, 1.05f);
    EXPECT_LT(inBackMin, -0.05f);
    EXPECT_GT(outElasticMax, 1.05f);
    EXPECT_GE(bounceMin, 0.0f);
    EXPECT_LE(bounceMax, 1.0f);
}

TEST(EaseTest, NamesReadBack) {
    EXPECT_EQ(EnumFromName<Ease>("OutBack"), Ease::OutBack);
    EXPECT_EQ(EnumToName(Ease::InOutBounce), "InOutBounce");
    // The whole name has to match; a known name at the beginning is not enough.
    EXPECT_FALSE(EnumFromName<Ease>("OutBackwards").has_value());
}

}  // namespace
}  // namespace engine
