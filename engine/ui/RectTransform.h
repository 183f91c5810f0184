#pragma once

#include <array>
#include <memory>

#include "engine/core/Transform.h"
#include "engine/ui/Rect.h"

namespace engine {

class Canvas;

// The placement of an interface element: a rectangle laid out in its parent's rectangle.
//
// The anchors are fractions of the parent rectangle (min = lower-left, max = upper-right). The element's
// size is the span between its anchors plus `sizeDelta`; its pivot (fractions of its own rectangle) sits
// at the anchor point (the anchors blended by the pivot) moved by `anchoredPosition`. The local position
// of the Transform follows from these values; writing the local position (a tween, a re-parent) moves
// `anchoredPosition` instead. A change of a rectangle re-lays its descendants at once.
class RectTransform : public Transform {
public:
    RectTransform() { relaysWithParent_ = true; }

    // Content fields (a template's "rect" block): anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta,
    // and the Transform's local "rotation" and "scale".
    static void Reflect(Fields<RectTransform>& f);

    Vector2 anchorMin() const { return anchorMin_; }
    Vector2 anchorMax() const { return anchorMax_; }
    Vector2 pivot() const { return pivot_; }
    Vector2 anchoredPosition() const;
    Vector2 sizeDelta() const { return sizeDelta_; }
    void SetAnchorMin(Vector2 v);
    void SetAnchorMax(Vector2 v);
    void SetAnchors(Vector2 min, Vector2 max);
    void SetPivot(Vector2 v);
    void SetAnchoredPosition(Vector2 v);
    void SetSizeDelta(Vector2 v);
    // Sets the size along an axis (0 = x, 1 = y) whatever the anchors.
    void SetSizeWithCurrentAnchors(int axis, float size);

    // The rectangle in local space: its origin is the pivot.
    Rect rect() const;
    // World corners (screen pixels for a screen canvas): lower-left, upper-left, upper-right, lower-right.
    std::array<Vector3, 4> GetWorldCorners() const;
    std::array<Vector3, 4> GetLocalCorners() const;
    // Bounds of the world corners, in screen pixels.
    Rect screenRect() const;
    // The same in units of the root canvas (reference pixels), origin at the canvas's lower-left corner.
    Rect canvasRect() const;
    // Whether a screen point falls inside the rectangle (rotation and scale included).
    bool ContainsScreenPoint(Vector2 screenPoint) const;
    // The screen point in this rectangle's local space.
    Vector2 ScreenToLocal(Vector2 screenPoint) const;

    // The nearest canvas at or above this element, and the root one.
    Canvas* canvas() const;
    Canvas* rootCanvas() const;

protected:
    void OnTransformChanged() override;

private:
    Vector2 ParentSize() const;
    // The point of the parent's local space that the anchors and pivot name.
    Vector2 AnchorReference() const;
    // Absorbs a local position written from outside into anchoredPosition.
    void SyncFromLocalPosition() const;
    void Relayout();

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    mutable Vector2 anchoredPosition_{0, 0};
    Vector2 sizeDelta_{100, 100};
    mutable Vector2 laidOutPosition_{0, 0};  // the local x, y this element last wrote itself
};

}  // namespace engine
