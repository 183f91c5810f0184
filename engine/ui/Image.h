#pragma once

#include <memory>

#include "engine/assets/Reflect.h"
#include "engine/core/EnumNames.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Rect.h"

namespace engine {

class Sprite;

// A sprite (or a plain colour when it has none) drawn in the element's rectangle.
//
// Simple stretches the sprite over the rectangle (keeping its proportions with preserveAspect); Sliced
// keeps the sprite's borders unscaled and stretches the middle; Tiled repeats it; Filled shows the part
// fillAmount (0..1) of it, growing from fillOrigin: for Horizontal 0 left, 1 right; for Vertical 0 bottom,
// 1 top; for Radial90 the corner 0 lower-left, 1 upper-left, 2 upper-right, 3 lower-right; for Radial180
// and Radial360 the edge 0 bottom, 1 left, 2 top, 3 right.
class Image : public Graphic {
public:
#define ENGINE_IMAGE_TYPES(X) X(Simple) X(Sliced) X(Tiled) X(Filled)
    enum class Type { ENGINE_IMAGE_TYPES(ENGINE_ENUMERATOR) };
#define ENGINE_IMAGE_FILL_METHODS(X) X(Horizontal) X(Vertical) X(Radial90) X(Radial180) X(Radial360)
    enum class FillMethod { ENGINE_IMAGE_FILL_METHODS(ENGINE_ENUMERATOR) };
    // Shader variants of the interface: none, desaturated (locked items), blurred (behind pop-ups).
#define ENGINE_IMAGE_MATERIAL_KINDS(X) X(None) X(Grey) X(Blur)
    enum class MaterialKind { ENGINE_IMAGE_MATERIAL_KINDS(ENGINE_ENUMERATOR) };

    static void Reflect(Fields<Image>& f);

    std::shared_ptr<Sprite> sprite;
    // Shown instead of `sprite` while set (a button's pressed look); not content.
    std::shared_ptr<Sprite> overrideSprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    float fillAmount = 1;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool fillCenter = true;
    bool preserveAspect = false;
    MaterialKind material = MaterialKind::None;

    const std::shared_ptr<Sprite>& activeSprite() const { return overrideSprite ? overrideSprite : sprite; }
    // Sizes the rectangle to the sprite's native size.
    void SetNativeSize();
    // The part of the local rectangle the sprite covers: all of it, or with preserveAspect the largest
    // rectangle of the sprite's proportions inside it, placed by the pivot.
    Rect drawRect() const;
};

}  // namespace engine

ENGINE_ENUM_NAMES_OF(engine::Image::Type, ENGINE_IMAGE_TYPES);
ENGINE_ENUM_NAMES_OF(engine::Image::FillMethod, ENGINE_IMAGE_FILL_METHODS);
ENGINE_ENUM_NAMES_OF(engine::Image::MaterialKind, ENGINE_IMAGE_MATERIAL_KINDS);
