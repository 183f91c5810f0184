/*
 * Starts entry animations that run from a given value to a given value. Each helper kills the
 * tweens already bound to its target, writes the start value and returns the handle of the new
 * tween for further settings. None of them calls SetUpdate, so a caller that wants unscaled time,
 * as UIEffect uses, sets it on the handle.
 */
#include "frontend/core/UITweens.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace cargame {

using engine::Tween;
using engine::TweenHandle;

TweenHandle UITweens::FadeGroup(engine::CanvasGroup& group, float from, float to, float duration, float delay,
                                engine::Ease ease) {
    // Without this an earlier fade would go on writing alpha against the new one. It ends other
    // tweens bound to the same group too.
    Tween::Kill(group);
    // Written at once and not after the delay: with from = 0 and a delay of 0.5 s, the group is
    // invisible during the wait.
    group.alpha = from;
    engine::CanvasGroup* g = &group;
    return Tween::Float(group, [g] { return g->alpha; }, [g](float a) { g->alpha = a; }, to, duration)
        .SetDelay(delay)
        .SetEase(ease);
}

TweenHandle UITweens::FadeGraphic(engine::Graphic& graphic, float from, float to, float duration, float delay,
                                  engine::Ease ease) {
    // The target is the graphic itself, so this also ends the alpha tween of a UIEffect playing on
    // it.
    Tween::Kill(graphic);
    graphic.color.a = from;
    engine::Graphic* g = &graphic;
    return Tween::Float(graphic, [g] { return g->color.a; }, [g](float a) { g->color.a = a; }, to, duration)
        .SetDelay(delay)
        .SetEase(ease);
}

TweenHandle UITweens::MoveAnchored(engine::RectTransform& rect, engine::Vector2 from, engine::Vector2 to,
                                   float duration, float delay, engine::Ease ease) {
    Tween::Kill(rect);
    rect.SetAnchoredPosition(from);
    engine::RectTransform* r = &rect;
    return Tween::To([r] { return r->anchoredPosition(); }, [r](engine::Vector2 p) { r->SetAnchoredPosition(p); },
                     to, duration)
        .SetTarget(rect)
        .SetDelay(delay)
        .SetEase(ease);
}

TweenHandle UITweens::ScaleFrom(engine::Transform& transform, float from, float to, float duration, float delay,
                                engine::Ease ease) {
    Tween::Kill(transform);
    // The start scale is the same on the three axes, so proportions set by an uneven scale are
    // lost.
    transform.SetLocalScale({from, from, from});
    return Tween::Scale(transform, to, duration).SetDelay(delay).SetEase(ease);
}

}  // namespace cargame
