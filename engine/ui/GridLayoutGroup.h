#pragma once

#include "engine/core/EnumNames.h"
#include "engine/ui/LayoutGroup.h"

namespace engine {

// Children in cells of one size, filled row by row (or column by column) from a corner.
class GridLayoutGroup : public LayoutGroup {
public:
#define ENGINE_GRID_CORNERS(X) X(UpperLeft) X(UpperRight) X(LowerLeft) X(LowerRight)
    enum class Corner { ENGINE_GRID_CORNERS(ENGINE_ENUMERATOR) };
#define ENGINE_GRID_AXES(X) X(Horizontal) X(Vertical)
    enum class Axis { ENGINE_GRID_AXES(ENGINE_ENUMERATOR) };
    // Flexible fits as many cells along the start axis as the group's size allows.
#define ENGINE_GRID_CONSTRAINTS(X) X(Flexible) X(FixedColumnCount) X(FixedRowCount)
    enum class Constraint { ENGINE_GRID_CONSTRAINTS(ENGINE_ENUMERATOR) };

    static void Reflect(Fields<GridLayoutGroup>& f);

    Vector2 cellSize{100, 100};
    Vector2 spacing{0, 0};
    Corner startCorner = Corner::UpperLeft;
    Axis startAxis = Axis::Horizontal;
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    void SetLayout() override;
    Vector2 PreferredSize() const override;

private:
    struct Grid {
        int columns = 1, rows = 1;  // cells the children occupy
        int perLine = 1;            // cells along the start axis before the next line
    };
    Grid Measure(int childCount) const;
};

}  // namespace engine

ENGINE_ENUM_NAMES_OF(engine::GridLayoutGroup::Corner, ENGINE_GRID_CORNERS);
ENGINE_ENUM_NAMES_OF(engine::GridLayoutGroup::Axis, ENGINE_GRID_AXES);
ENGINE_ENUM_NAMES_OF(engine::GridLayoutGroup::Constraint, ENGINE_GRID_CONSTRAINTS);
