/*
 * Checks how frame times fed to the governor turn into a render scale, and how a fixed scale is
 * clamped. Frames go in by whole decision windows and the scale is read after a window has filled,
 * so an expectation depends on the order of the windows before it. Each governor test builds its
 * own governor, while the fixed scale is static state that its test sets and then clears.
 */
#include "engine/render/RenderScale.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace engine {
namespace {

constexpr double kBudget = 1000.0 / 60.0;

// Feeds `windows` decision windows of frames of `ms` each.
void Feed(RenderScaleGovernor& governor, double ms, int windows = 1) {
    for (int i = 0; i < windows * RenderScaleGovernor::kWindow; ++i) governor.AddFrame(ms);
}

TEST(RenderScaleGovernor, StepsDownWhileFramesRunLongAndBackUpWhenTheyAreWellInside) {
    struct Case {
        std::string what;
        std::vector<double> windows;  // one frame time per window, in order
        float scale;
    };
    // Traced for {30, 25, 8}: 30 ms is over the 16.67 ms budget, so 1.0 becomes 0.85; 25 ms is
    // more than a tenth better but still long, so 0.7; 8 ms is well inside, so back to 0.85. With
    // {30, 28} the step saved only about 7%, so it is undone.
    const std::vector<Case> cases = {
        {"a frame on time keeps the full size", {16.0, 16.0, 16.0}, 1.0f},
        {"vsync paces the frames at the budget", {kBudget, kBudget, kBudget, kBudget}, 1.0f},
        {"one long window steps down once", {30.0}, 0.85f},
        {"long frames step down to the smallest and no further", {40, 34, 29, 25, 21, 20}, 0.5f},
        {"frames that fit after stepping down stay there", {30.0, 14.0, 14.0, 14.0}, 0.85f},
        {"frames well inside step back up", {30.0, 25.0, 8.0}, 0.85f},
        {"and on up to the full size", {30.0, 25.0, 8.0, 8.0, 8.0}, 1.0f},
        {"a step down that does not pay is taken back", {30.0, 29.0}, 1.0f},
        {"and one that pays a little but not a tenth", {30.0, 28.0}, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RenderScaleGovernor governor(kBudget);
        for (double ms : c.windows) Feed(governor, ms);
        EXPECT_FLOAT_EQ(governor.scale(), c.scale);
    }
}

TEST(RenderScaleGovernor, AfterAStepThatDidNotPayItWaitsBeforeTryingAgain) {
    RenderScaleGovernor governor(kBudget);
    Feed(governor, 30.0);
    Feed(governor, 30.0);
    ASSERT_FLOAT_EQ(governor.scale(), 1.0f) << "taken back";
    // One window short of the hold, so the next Feed is the first that may step down again.
    Feed(governor, 30.0, RenderScaleGovernor::kHoldWindows - 1);
    EXPECT_FLOAT_EQ(governor.scale(), 1.0f) << "held";
    Feed(governor, 30.0);
    EXPECT_FLOAT_EQ(governor.scale(), 0.85f) << "tried again";
    // 20 ms is a third less than 30, so the step is kept, yet it is still over 16.67 and the next
    // step follows.
    Feed(governor, 20.0);
    EXPECT_FLOAT_EQ(governor.scale(), 0.7f) << "it paid this time, and frames are still long";
}

TEST(RenderScaleGovernor, TheMedianDecidesSoStallsAndLoadsMoveNothing) {
    RenderScaleGovernor governor(kBudget);
    // A scene load and a few hitches in every window: under half of the frames, so the median is on time.
    for (int window = 0; window < 4; ++window) {
        for (int i = 0; i < RenderScaleGovernor::kWindow; ++i) governor.AddFrame(i % 3 == 0 ? 250.0 : 15.0);
    }
    EXPECT_FLOAT_EQ(governor.scale(), 1.0f);

    // Nothing is decided before a window is full.
    for (int i = 0; i < RenderScaleGovernor::kWindow - 1; ++i) governor.AddFrame(100.0);
    EXPECT_FLOAT_EQ(governor.scale(), 1.0f);
    governor.AddFrame(100.0);
    EXPECT_FLOAT_EQ(governor.scale(), 0.85f);

    governor.Reset();
    EXPECT_FLOAT_EQ(governor.scale(), 1.0f);
}

TEST(RenderScale, AFixedScaleStaysWithinTheSmallestAndTheFullSize) {
    struct Case {
        std::optional<float> set, read;
    };
    for (const Case c : {Case{0.75f, 0.75f}, Case{0.1f, RenderScale::kSmallest}, Case{2.0f, 1.0f},
                         Case{std::nullopt, std::nullopt}}) {
        RenderScale::SetFixed(c.set);
        EXPECT_EQ(RenderScale::fixed(), c.read);
    }
    // The fixed scale outlives this test, so it is cleared for whatever runs next in the process.
    RenderScale::SetFixed(std::nullopt);
}

}  // namespace
}  // namespace engine
