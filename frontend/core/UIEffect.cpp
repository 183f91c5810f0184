/*
 * Plays one of three tweened decorations on its own transform and, if there is one, the Graphic
 * beside it. Awake records the graphic's alpha, Play starts the tweens for the current mode, and
 * Stop kills them and restores the resting state. Play begins with Stop, so each run starts from
 * the same scale and alpha however the last one ended.
 */
#include "frontend/core/UIEffect.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"

namespace cargame {

ENGINE_REGISTER_COMPONENT(UIEffect);

using engine::Tween;

void UIEffect::Reflect(engine::Fields<UIEffect>& f) {
    f("mode", &UIEffect::mode)("period", &UIEffect::period)("scale", &UIEffect::scale)(
        "startScale", &UIEffect::startScale)("minAlpha", &UIEffect::minAlpha)("playOnEnable", &UIEffect::playOnEnable);
}

void UIEffect::Awake() {
    graphic_ = gameObject()->GetComponent<engine::Graphic>();
    if (graphic_) baseAlpha_ = graphic_->color.a;
    // A burst that waits for Play must not be seen before then.
    if (graphic_ && mode == Mode::Burst && !playOnEnable) graphic_->SetEnabled(false);
}

void UIEffect::OnEnable() {
    // playOnEnable matters for bursts only; Spin and Pulse start regardless of it.
    if (playOnEnable || mode != Mode::Burst) Play();
}

void UIEffect::OnDisable() { Stop(); }

void UIEffect::Play() {
    Stop();
    engine::Transform& t = transform();
    engine::Graphic* g = graphic_;
    // Interface effects run on unscaled time: they also play while a race is paused.
    switch (mode) {
        case Mode::Spin:
            // FastBeyond360 keeps the full turn, which would otherwise end where it began and need
            // no movement. Linear easing hides the seam between loops.
            Tween::RotateLocal(t, {0, 0, -360}, period, engine::RotateMode::FastBeyond360)
                .SetEase(engine::Ease::Linear)
                .SetLoops(-1)
                .SetUpdate(true);
            break;
        case Mode::Pulse:
            // Yoyo plays the tween forwards, then backwards, so each leg takes half the period: a
            // period of 1 grows for 0.5 s and shrinks for 0.5 s.
            Tween::Scale(t, scale, period / 2).SetEase(engine::Ease::InOutSine).SetLoops(-1, engine::LoopType::Yoyo)
                .SetUpdate(true);
            if (g) {
                // Fades in step with the scale, so the largest size has the lowest alpha. A base
                // alpha of 0.8 with minAlpha 0.5 falls to 0.4.
                Tween::Float(*g, [g] { return g->color.a; }, [g](float a) { g->color.a = a; }, baseAlpha_ * minAlpha,
                             period / 2)
                    .SetEase(engine::Ease::InOutSine)
                    .SetLoops(-1, engine::LoopType::Yoyo)
                    .SetUpdate(true);
            }
            break;
        case Mode::Burst:
            t.SetLocalScale({startScale, startScale, startScale});
            // Needed because the Stop above has just hidden a burst's graphic.
            if (g) g->SetEnabled(true);
            Tween::Scale(t, scale, period).SetUpdate(true);
            if (g) {
                Tween::Float(*g, [g] { return g->color.a; }, [g](float a) { g->color.a = a; }, 0, period)
                    .SetEase(engine::Ease::InQuad)
                    .SetUpdate(true)
                    .OnComplete([g] { g->SetEnabled(false); });
            }
            break;
    }
}

void UIEffect::Stop() {
    // The tweens are killed before the values are reset, or a running one would overwrite them on
    // its next step. Restoring the alpha also matters after a finished burst, which leaves it at
    // 0.
    Tween::Kill(transform());
    if (graphic_) {
        Tween::Kill(*graphic_);
        graphic_->color.a = baseAlpha_;
        // A burst rests hidden until it is played again.
        if (mode == Mode::Burst) graphic_->SetEnabled(false);
    }
    transform().SetLocalScale({1, 1, 1});
    // Only Spin turns the object, so the other modes keep the rotation it was placed with.
    if (mode == Mode::Spin) transform().SetLocalRotation(engine::Quaternion{1, 0, 0, 0});
}

}  // namespace cargame
