/*
 * Keeps the player's fixed scale in one process-wide value and, separately, turns measured frame
 * times into a step index, deciding once per full window.
 */
#include "engine/render/RenderScale.h"

#include <algorithm>

namespace engine {
namespace {

std::optional<float> fixedScale;

}  // namespace

void RenderScale::SetFixed(std::optional<float> scale) {
    if (scale) scale = std::clamp(*scale, kSmallest, 1.0f);
    fixedScale = scale;
}

std::optional<float> RenderScale::fixed() { return fixedScale; }

void RenderScaleGovernor::AddFrame(double milliseconds) {
    window_.push_back(milliseconds);
    if (static_cast<int>(window_.size()) < kWindow) return;
    const auto middle = window_.begin() + kWindow / 2;
    // A partial sort is enough for the median; it reorders the window, which is cleared right
    // after.
    std::nth_element(window_.begin(), middle, window_.end());
    const double median = *middle;
    window_.clear();
    const int last = static_cast<int>(RenderScale::kSteps.size()) - 1;
    if (medianBeforeStep_ > 0) {
        // With a median of 20 ms before the step, this window must come in at 18 ms or less for
        // the step to stay.
        const bool paid = median <= medianBeforeStep_ * kMustGain;
        medianBeforeStep_ = 0;
        if (!paid) {
            --step_;
            hold_ = kHoldWindows;
            return;
        }
    }
    if (hold_ > 0) --hold_;
    if (median > budgetMs_ * kDownAbove && step_ < last && hold_ == 0) {
        medianBeforeStep_ = median;
        ++step_;
    } else if (median < budgetMs_ * kUpBelow && step_ > 0) {
        --step_;
    }
}

void RenderScaleGovernor::Reset() {
    step_ = 0;
    window_.clear();
    medianBeforeStep_ = 0;
    hold_ = 0;
}

}  // namespace engine
