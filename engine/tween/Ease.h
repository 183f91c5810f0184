#pragma once

#include "engine/core/EnumNames.h"

namespace engine {

// Shapes of progress over a tween's duration. Content writes them by name ("OutBack").
// clang-format off
#define ENGINE_EASES(X)                        \
    X(Linear)                                  \
    X(InSine) X(OutSine) X(InOutSine)          \
    X(InQuad) X(OutQuad) X(InOutQuad)          \
    X(InCubic) X(OutCubic) X(InOutCubic)       \
    X(InQuart) X(OutQuart) X(InOutQuart)       \
    X(InQuint) X(OutQuint) X(InOutQuint)       \
    X(InExpo) X(OutExpo) X(InOutExpo)          \
    X(InCirc) X(OutCirc) X(InOutCirc)          \
    X(InBack) X(OutBack) X(InOutBack)          \
    X(InElastic) X(OutElastic) X(InOutElastic) \
    X(InBounce) X(OutBounce) X(InOutBounce)
enum class Ease { ENGINE_EASES(ENGINE_ENUMERATOR) };
// clang-format on

// Maps linear progress t in [0, 1] to eased progress. 0 and 1 map exactly to 0 and 1 (so tweens end exactly
// on their end value); Back and Elastic overshoot in between.
float ApplyEase(Ease ease, float t);

}  // namespace engine

ENGINE_ENUM_NAMES_OF(engine::Ease, ENGINE_EASES);
