/*
 * Turns the depth-ordered cameras into a draw list by sorting them on their canvas threshold and
 * emitting an interface pass whenever that threshold rises.
 */
#include "engine/render/FramePasses.h"

#include <algorithm>

#include "engine/render/Camera.h"

namespace engine {

std::vector<FramePass> PlanFramePasses(const std::vector<Camera*>& cameras) {
    std::vector<Camera*> ordered = cameras;
    std::stable_sort(ordered.begin(), ordered.end(), [](const Camera* a, const Camera* b) {
        return a->drawAfterCanvasesBelow < b->drawAfterCanvasesBelow;
    });
    std::vector<FramePass> passes;
    FramePass interface;
    for (Camera* camera : ordered) {
        const int below = camera->drawAfterCanvasesBelow;
        // Thresholds 0, 0 and 5 give canvases below 0, two cameras, canvases 0 to 4, one camera,
        // then the rest.
        if (below > interface.fromOrder) {
            interface.belowOrder = below;
            passes.push_back(interface);
            interface.fromOrder = below;
        }
        passes.push_back(FramePass{camera});
    }
    interface.belowOrder = FramePass::kNoLimit;
    passes.push_back(interface);
    return passes;
}

}  // namespace engine
