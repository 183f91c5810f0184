/*
 * Supplies the colour, canvas lookup and default hit test that drawn elements share. An object
 * without a RectTransform yields a null rectangle and is never hit by the default test.
 */
#include "engine/ui/Graphic.h"

#include "engine/assets/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Graphic::Reflect(Fields<Graphic>& f) {
    f("color", &Graphic::color)("raycastTarget", &Graphic::raycastTarget);
}

Color Graphic::drawColor() const {
    // Multiplied per channel: alpha 0.8 with tint alpha 0.5 draws at 0.4.
    return {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a};
}

RectTransform* Graphic::rectTransform() const {
    return dynamic_cast<RectTransform*>(&transform());
}

Canvas* Graphic::canvas() const {
    return gameObject()->GetComponentInParent<Canvas>();
}

bool Graphic::HitTest(Vector2 screenPoint) const {
    const RectTransform* rt = rectTransform();
    return rt && rt->ContainsScreenPoint(screenPoint);
}

}  // namespace engine
