#pragma once

#include <cstdint>
#include <limits>
#include <vector>

namespace engine {

class Camera;

// One step of drawing a frame: a camera, or the canvases whose sorting order lies in [fromOrder, belowOrder).
struct FramePass {
    static constexpr std::int64_t kNoLimit = std::numeric_limits<std::int64_t>::max();

    Camera* camera = nullptr;  // null: an interface pass
    int fromOrder = std::numeric_limits<int>::min();
    std::int64_t belowOrder = kNoLimit;  // wider than int, so that the last pass takes every order up

    bool isCamera() const { return camera != nullptr; }
    bool Includes(int sortingOrder) const { return sortingOrder >= fromOrder && sortingOrder < belowOrder; }
};

// The passes of a frame for `cameras` given in depth order. A camera draws after every canvas whose sorting
// order is below its drawAfterCanvasesBelow (by default no canvas is, so all cameras come first) and before
// the others; cameras with the same value keep their depth order. The interface passes between them cover
// every sorting order exactly once.
std::vector<FramePass> PlanFramePasses(const std::vector<Camera*>& cameras);

}  // namespace engine
