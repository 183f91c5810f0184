/*
 * Turns pointer events into a held state that Update polls each frame. OnPointerDown fires the
 * first onPress and stamps the time; Update then drives the fade and the repeats from that stamp.
 * Pointer up, pointer exit and disabling end in Release, which fires onRelease at most once per
 * press.
 */
#include "frontend/core/RepeatButton.h"

#include <algorithm>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"

namespace cargame {

ENGINE_REGISTER_COMPONENT(RepeatButton);

void RepeatButton::Reflect(engine::Fields<RepeatButton>& f) {
    f("image", &RepeatButton::image)("imagePressEffect", &RepeatButton::imagePressEffect)(
        "imagePressEffectDuration", &RepeatButton::imagePressEffectDuration)("normalAlpha", &RepeatButton::normalAlpha)(
        "maxAlpha", &RepeatButton::maxAlpha)("invokeOnce", &RepeatButton::invokeOnce)("interval",
                                                                                      &RepeatButton::interval);
}

float RepeatButton::Now() { return engine::Time::unscaledTime(); }

// Keeps the image's own colour as the base: Update takes red, green and blue from it and replaces
// only the alpha.
void RepeatButton::Start() {
    if (engine::Image* img = image.get()) color = img->color;
}

void RepeatButton::OnPointerDown(engine::PointerEventData&) {
    // The state is set before the callbacks run, so a callback that disables the button reaches
    // Release with the press already recorded and ends it properly.
    isPointerDown = true;
    recordTime = Now();
    hadInvoke = true;
    onPress.Invoke();
}

void RepeatButton::OnPointerUp(engine::PointerEventData&) { Release(); }

void RepeatButton::OnPointerExit(engine::PointerEventData&) { Release(); }

void RepeatButton::OnDisable() {
    // A hidden button must not stay held (the HUD would keep boosting).
    Release();
}

void RepeatButton::Release() {
    // A mouse only hovering, or the up that follows a leave, is no release of a press.
    if (!isPointerDown) return;
    // Cleared before onRelease, so a callback that disables the button re-enters Release and stops
    // at the check above instead of firing twice.
    isPointerDown = false;
    hadInvoke = false;
    onRelease.Invoke();
}

void RepeatButton::Update() {
    const float held = Now() - recordTime;
    if (imagePressEffect) {
        if (engine::Image* img = image.get()) {
            float alpha = normalAlpha;
            if (isPointerDown) {
                // With the default values, 1.5 s of a 3 s fade gives t = 0.5 and alpha 0.1 + 0.9 *
                // 0.5 = 0.55. A duration of zero or less jumps straight to maxAlpha.
                const float t = imagePressEffectDuration > 0 ? std::clamp(held / imagePressEffectDuration, 0.0f, 1.0f)
                                                             : 1.0f;
                alpha = normalAlpha + (maxAlpha - normalAlpha) * t;
            }
            engine::Color c = color;
            c.a = alpha;
            img->color = c;
        }
    }
    // The press itself has set hadInvoke, so with invokeOnce no repeat follows it.
    if (invokeOnce && hadInvoke) return;
    if (!isPointerDown) return;
    // recordTime is not moved forward after a repeat, so interval is a delay before repeating and
    // not the gap between repeats.
    if (held > interval) {
        onPress.Invoke();
        hadInvoke = true;
    }
}

}  // namespace cargame
