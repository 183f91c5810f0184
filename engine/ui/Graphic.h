#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

template <class T>
class Fields;
class Canvas;
class RectTransform;

// Something the interface draws in its rectangle; the base of Image and Text. Only graphics with
// raycastTarget are found by the pointer.
class Graphic : public Behaviour {
public:
    static void Reflect(Fields<Graphic>& f);

    Color color = Color::White();
    bool raycastTarget = true;

    // Set by the controls' transitions (the tint of a pressed button, a toggle's check mark fading); the
    // drawn colour is color * tint. Not content.
    Color tint = Color::White();
    Color drawColor() const;

    RectTransform* rectTransform() const;
    Canvas* canvas() const;
    // Whether a screen point hits this graphic; by default anywhere in its rectangle.
    virtual bool HitTest(Vector2 screenPoint) const;
};

}  // namespace engine
