#pragma once

#include "engine/core/EnumNames.h"
#include "engine/core/Math.h"

namespace engine {

// Where content sits inside a rectangle: text in its box, children in a layout group.
// clang-format off
#define ENGINE_TEXT_ANCHORS(X)                   \
    X(UpperLeft) X(UpperCenter) X(UpperRight)    \
    X(MiddleLeft) X(MiddleCenter) X(MiddleRight) \
    X(LowerLeft) X(LowerCenter) X(LowerRight)
enum class TextAnchor { ENGINE_TEXT_ANCHORS(ENGINE_ENUMERATOR) };
// clang-format on

// The anchor as fractions of the rectangle: x 0 left .. 1 right, y 0 bottom .. 1 top.
inline Vector2 AnchorFraction(TextAnchor a) {
    const int i = static_cast<int>(a);
    return {static_cast<float>(i % 3) * 0.5f, 1.0f - static_cast<float>(i / 3) * 0.5f};
}

}  // namespace engine

ENGINE_ENUM_NAMES_OF(engine::TextAnchor, ENGINE_TEXT_ANCHORS);
