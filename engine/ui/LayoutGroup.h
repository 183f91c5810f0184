#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

template <class T>
class Fields;
class RectTransform;

// Space kept free inside a layout group's edges, in reference pixels.
struct RectOffset {
    int left = 0, right = 0, top = 0, bottom = 0;
    static void Reflect(Fields<RectOffset>& f);
    int horizontal() const { return left + right; }
    int vertical() const { return top + bottom; }
};

// Places the active children of its object (lists, grids). The canvas system runs every enabled group
// before the pointer is dispatched and before drawing; children are anchored to the group's upper-left
// corner as they are placed, keeping their pivots.
class LayoutGroup : public Behaviour {
public:
    static void Reflect(Fields<LayoutGroup>& f);

    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    // Positions (and, where the group controls them, sizes) the children now.
    virtual void SetLayout() = 0;
    // The size the children take, padding included.
    virtual Vector2 PreferredSize() const = 0;
    // Resizes the group's own rectangle to PreferredSize on the axes its ContentSizeFitter asks for.
    void FitToContent();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

protected:
    RectTransform* rectTransform() const;
    std::vector<RectTransform*> LayoutChildren() const;
    // Puts a child `inset` from the group's left (axis 0) or top (axis 1) edge with this size.
    static void SetChildAlongAxis(RectTransform& child, int axis, float inset, float size);
    // Where the alignment puts spare room on an axis: 0 all after the children, 1 all before them.
    float AlignmentOnAxis(int axis) const;
    float PaddingStart(int axis) const { return static_cast<float>(axis == 0 ? padding.left : padding.top); }
    float PaddingTotal(int axis) const {
        return static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
    }
};

}  // namespace engine
