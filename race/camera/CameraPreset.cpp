/*
 * Blends two camera framings into a new one and lists the preset's fields for reflection. Neither
 * input to a blend is changed.
 */
#include "race/camera/CameraPreset.h"

#include <algorithm>

#include <glm/glm.hpp>

namespace cargame {

CameraPreset CameraPreset::Lerp(const CameraPreset& from, const CameraPreset& to, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    CameraPreset out;
    out.pivotAngle = glm::mix(from.pivotAngle, to.pivotAngle, t);
    // From depth 4 to 8, t = 0.25 gives 5; t = 1.5 is clamped and gives 8.
    out.depthValue = engine::math::Lerp(from.depthValue, to.depthValue, t);
    out.offset = glm::mix(from.offset, to.offset, t);
    out.FOV = engine::math::Lerp(from.FOV, to.FOV, t);
    out.lookAtOffset = glm::mix(from.lookAtOffset, to.lookAtOffset, t);
    // A new preset starts with both remaps at 1, so the zeros must be written explicitly.
    out.depthRatioRemap = {0, 0};
    out.eulerRatioRemap = {0, 0};
    return out;
}

void CameraPreset::Reflect(engine::Fields<CameraPreset>& f) {
    f("pivotAngle", &CameraPreset::pivotAngle)("depthValue", &CameraPreset::depthValue)(
        "offset", &CameraPreset::offset)("FOV", &CameraPreset::FOV)("lookAtOffset", &CameraPreset::lookAtOffset)(
        "depthRatioRemap", &CameraPreset::depthRatioRemap)("eulerRatioRemap", &CameraPreset::eulerRatioRemap);
}

}  // namespace cargame
