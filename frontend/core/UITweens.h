#pragma once

#include "engine/core/Math.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenHandle.h"

namespace engine {
class CanvasGroup;
class Graphic;
class RectTransform;
class Transform;
}  // namespace engine

namespace cargame {

// The entry and exit animations the screens share. Each sets its start value at once and animates to the end
// value after `delay`; a tween running on the same target is killed first, so entering a page twice never
// leaves two animations fighting. The default ease is out-quadratic.
struct UITweens {
    // Group alpha of a whole branch.
    static engine::TweenHandle FadeGroup(engine::CanvasGroup& group, float from, float to, float duration,
                                         float delay = 0, engine::Ease ease = engine::Ease::OutQuad);
    // Alpha of one image or text.
    static engine::TweenHandle FadeGraphic(engine::Graphic& graphic, float from, float to, float duration,
                                           float delay = 0, engine::Ease ease = engine::Ease::OutQuad);
    // Anchored position, from `from` to `to`.
    static engine::TweenHandle MoveAnchored(engine::RectTransform& rect, engine::Vector2 from, engine::Vector2 to,
                                            float duration, float delay = 0,
                                            engine::Ease ease = engine::Ease::OutQuad);
    // Uniform scale, from `from` to `to` (a popup's card: 0 to 1).
    static engine::TweenHandle ScaleFrom(engine::Transform& transform, float from, float to, float duration,
                                         float delay = 0, engine::Ease ease = engine::Ease::OutQuad);
};

}  // namespace cargame
