#pragma once

#include "engine/ui/LayoutGroup.h"

namespace engine {

// Children in a row or a column, `spacing` apart.
//
// Along the row, childForceExpand shares the free length out among the children's slots (a child keeps
// its size inside its slot unless the group also controls that size, in which case it fills the slot);
// without it the children are packed together and the block is placed by childAlignment. Across the row,
// a child the group controls and expands fills the inner height; any other keeps its size and is aligned.
// The toolkit has no preferred sizes of its own, so a controlled child that is not expanded keeps its size.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    static void Reflect(Fields<HorizontalOrVerticalLayoutGroup>& f);

    float spacing = 0;
    bool childControlWidth = false;
    bool childControlHeight = false;
    bool childForceExpandWidth = false;
    bool childForceExpandHeight = false;
    bool reverseArrangement = false;

    Vector2 PreferredSize() const override;

protected:
    // Lays the children out along `axis` (0: a row, 1: a column).
    void LayoutAlong(int axis);
    Vector2 PreferredAlong(int axis) const;
    bool controls(int axis) const { return axis == 0 ? childControlWidth : childControlHeight; }
    bool expands(int axis) const { return axis == 0 ? childForceExpandWidth : childForceExpandHeight; }
    virtual int mainAxis() const = 0;
};

}  // namespace engine
