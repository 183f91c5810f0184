#pragma once

#include "engine/ui/LayoutGroup.h"

namespace engine {

// Children in cells of one size, filled row by row (or column by column) from a corner.
class GridLayoutGroup : public LayoutGroup {
public:
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class Axis { Horizontal, Vertical };
    // Flexible fits as many cells along the start axis as the group's size allows.
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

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

ENGINE_ENUM_NAMES(engine::GridLayoutGroup::Corner, {engine::GridLayoutGroup::Corner::UpperLeft, "UpperLeft"},
                  {engine::GridLayoutGroup::Corner::UpperRight, "UpperRight"},
                  {engine::GridLayoutGroup::Corner::LowerLeft, "LowerLeft"},
                  {engine::GridLayoutGroup::Corner::LowerRight, "LowerRight"});
ENGINE_ENUM_NAMES(engine::GridLayoutGroup::Axis, {engine::GridLayoutGroup::Axis::Horizontal, "Horizontal"},
                  {engine::GridLayoutGroup::Axis::Vertical, "Vertical"});
ENGINE_ENUM_NAMES(engine::GridLayoutGroup::Constraint, {engine::GridLayoutGroup::Constraint::Flexible, "Flexible"},
                  {engine::GridLayoutGroup::Constraint::FixedColumnCount, "FixedColumnCount"},
                  {engine::GridLayoutGroup::Constraint::FixedRowCount, "FixedRowCount"});
