/*
 * Reflects an image's settings and works out rectangles from the sprite in use. SetNativeSize
 * writes the sprite's size to the RectTransform, while drawRect only reads the transform and
 * returns a fitted rectangle. Both go through activeSprite, so an override counts too.
 */
#include "engine/ui/Image.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Image);

void Image::Reflect(Fields<Image>& f) {
    f.Inherit<Graphic>()("sprite", &Image::sprite)("imageType", &Image::type)("fillMethod", &Image::fillMethod)(
        "fillAmount", &Image::fillAmount)("fillOrigin", &Image::fillOrigin)("fillClockwise", &Image::fillClockwise)(
        "fillCenter", &Image::fillCenter)("preserveAspect", &Image::preserveAspect)("material", &Image::material);
}

void Image::SetNativeSize() {
    const std::shared_ptr<Sprite>& s = activeSprite();
    RectTransform* rt = rectTransform();
    if (!s || !rt) return;
    const Vector2 size = s->nativeSize();
    // Brings the anchors together first, so that the size delta alone gives the size.
    rt->SetAnchorMax(rt->anchorMin());
    rt->SetSizeDelta(size);
}

Rect Image::drawRect() const {
    const RectTransform* rt = rectTransform();
    if (!rt) return {};
    Rect r = rt->rect();
    const std::shared_ptr<Sprite>& s = activeSprite();
    if (!preserveAspect || !s || s->rect.width <= 0 || s->rect.height <= 0 || r.width <= 0 || r.height <= 0) return r;
    const float spriteRatio = s->rect.width / s->rect.height;
    const float rectRatio = r.width / r.height;
    const Vector2 pivot = rt->pivot();
    // A sprite of ratio 2 in a 100 by 100 rectangle is limited by width: its height becomes 50,
    // and a pivot y of 0.5 raises it by 25.
    if (spriteRatio > rectRatio) {
        const float h = r.width / spriteRatio;
        r.y += (r.height - h) * pivot.y;
        r.height = h;
    } else {
        const float w = r.height * spriteRatio;
        r.x += (r.width - w) * pivot.x;
        r.width = w;
    }
    return r;
}

}  // namespace engine
