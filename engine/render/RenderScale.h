#pragma once

#include <array>
#include <optional>
#include <vector>

namespace engine {

// How large the 3D scene is drawn, as a share of the window's width and height; the picture is then stretched
// over the window and the interface is drawn over it at full size, so texts and icons stay sharp. On software
// rendering (no GPU driver) the cost of a frame is its pixels: 0.7 draws half of them.
//
// Either the player fixes the scale, or the game picks it (the default): RenderScaleGovernor steps it down while
// frames run longer than the frame budget and back up when they are well inside it.
class RenderScale {
public:
    // The scales the game steps through, largest first.
    static constexpr std::array<float, 5> kSteps{1.0f, 0.85f, 0.7f, 0.6f, 0.5f};
    static constexpr float kSmallest = 0.5f;

    // The player's fixed scale (kept within [kSmallest, 1]), or nothing for the automatic choice.
    static void SetFixed(std::optional<float> scale);
    static std::optional<float> fixed();
};

// The automatic choice: fed the wall time of each frame, it looks at the median of each window of frames (so a
// stall, a scene load or a garbage-heavy frame moves nothing) and steps down one scale while the median is over
// the budget, and up one while it is well under it (far enough that the larger scale still fits, so it does not
// swing back and forth). A frame paced by vsync takes the budget itself and stays where it is.
//
// A step down has to pay: when the next window is not at least a tenth faster, the frames are not long for their
// pixels (a machine busy with other work, where the extra pass of a scaled scene only adds a wait), so the step
// is taken back and no step down is tried for kHoldWindows windows.
class RenderScaleGovernor {
public:
    static constexpr int kWindow = 30;  // frames per decision, half a second at 60 frames per second
    static constexpr double kDownAbove = 1.02;  // of the budget
    static constexpr double kUpBelow = 0.6;
    static constexpr double kMustGain = 0.9;  // of the median before a step down
    static constexpr int kHoldWindows = 20;   // ten seconds

    explicit RenderScaleGovernor(double budgetMs = 1000.0 / 60.0) : budgetMs_(budgetMs) {}

    void AddFrame(double milliseconds);
    float scale() const { return RenderScale::kSteps[static_cast<size_t>(step_)]; }
    // Back to full size with no frames seen (a new window).
    void Reset();

private:
    double budgetMs_;
    int step_ = 0;
    std::vector<double> window_;
    double medianBeforeStep_ = 0;  // while a step down waits to show what it paid; 0 otherwise
    int hold_ = 0;                 // windows left before a step down may be tried again
};

}  // namespace engine
