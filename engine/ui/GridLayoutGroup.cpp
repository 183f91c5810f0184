/*
 * Arranges children in equal cells, filling line after line along the start axis. Measure turns
 * the child count, the constraint and the available space into a grid, which PreferredSize and
 * SetLayout both use, so the reported size matches the placed block. Children are counted from the
 * start corner, and the block as a whole is aligned inside the padding.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/ComponentRegistry.h"
#include "engine/ui/RectTransform.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(GridLayoutGroup);

void GridLayoutGroup::Reflect(Fields<GridLayoutGroup>& f) {
    f.Inherit<LayoutGroup>()("cellSize", &GridLayoutGroup::cellSize)("spacing", &GridLayoutGroup::spacing)(
        "startCorner", &GridLayoutGroup::startCorner)("startAxis", &GridLayoutGroup::startAxis)(
        "constraint", &GridLayoutGroup::constraint)("constraintCount", &GridLayoutGroup::constraintCount);
}

GridLayoutGroup::Grid GridLayoutGroup::Measure(int n) const {
    const int count = std::max(1, constraintCount);
    // Rounds up for positive numbers: 7 children in lines of 3 need (7 + 3 - 1) / 3 = 3 lines.
    auto ceilDiv = [](int a, int b) { return (a + b - 1) / b; };
    const RectTransform* self = rectTransform();
    const Vector2 inner = self ? self->rect().size() - Vector2(PaddingTotal(0), PaddingTotal(1)) : Vector2(0, 0);
    // How many cells fit along an axis; a hair of tolerance so an exact fit is not lost to rounding.
    auto fitting = [&](int axis) {
        // The last cell has no spacing after it, so one spacing is added to the room. With cells
        // of 100 and spacing 10, a width of 320 fits 330 / 110 = 3. At least one cell is reported
        // even when none fits.
        return std::max(
            1, static_cast<int>(std::floor((inner[axis] + spacing[axis] + 0.001f) / (cellSize[axis] + spacing[axis]))));
    };
    int columns, rows;
    if (constraint == Constraint::FixedColumnCount) {
        columns = count;
        rows = ceilDiv(std::max(n, 1), columns);
    } else if (constraint == Constraint::FixedRowCount) {
        rows = count;
        columns = ceilDiv(std::max(n, 1), rows);
    } else if (startAxis == Axis::Horizontal) {
        columns = fitting(0);
        rows = ceilDiv(std::max(n, 1), columns);
    } else {
        rows = fitting(1);
        columns = ceilDiv(std::max(n, 1), rows);
    }
    Grid g;
    const int total = std::max(n, 1);
    if (startAxis == Axis::Horizontal) {
        // The wrap length stays unclamped while columns shrinks to those in use: 2 children with 4
        // fixed columns give perLine 4 and columns 2, so alignment works on the occupied block.
        g.perLine = columns;
        g.columns = std::clamp(columns, 1, total);
        // Recounted from the line length, so a fixed row count is an upper limit here: 4 children
        // with 3 rows give 2 columns and fill just 2 rows.
        g.rows = std::clamp(ceilDiv(total, columns), 1, std::max(rows, 1));
    } else {
        g.perLine = rows;
        g.rows = std::clamp(rows, 1, total);
        g.columns = std::clamp(ceilDiv(total, rows), 1, std::max(columns, 1));
    }
    return g;
}

Vector2 GridLayoutGroup::PreferredSize() const {
    const int n = static_cast<int>(LayoutChildren().size());
    Vector2 size(PaddingTotal(0), PaddingTotal(1));
    // Without children only the padding remains; Measure would otherwise reserve one cell.
    if (n == 0) return size;
    const Grid g = Measure(n);
    size.x += static_cast<float>(g.columns) * cellSize.x + static_cast<float>(g.columns - 1) * spacing.x;
    size.y += static_cast<float>(g.rows) * cellSize.y + static_cast<float>(g.rows - 1) * spacing.y;
    return size;
}

void GridLayoutGroup::SetLayout() {
    RectTransform* self = rectTransform();
    if (!self) return;
    const std::vector<RectTransform*> children = LayoutChildren();
    if (children.empty()) return;
    const Grid g = Measure(static_cast<int>(children.size()));
    const Vector2 inner = self->rect().size() - Vector2(PaddingTotal(0), PaddingTotal(1));
    const Vector2 used(static_cast<float>(g.columns) * cellSize.x + static_cast<float>(g.columns - 1) * spacing.x,
                       static_cast<float>(g.rows) * cellSize.y + static_cast<float>(g.rows - 1) * spacing.y);
    // Shares out the leftover space: inner width 400 with 320 used and a factor of 0.5 shifts the
    // block by 40. A block larger than the room gives a negative shift.
    const Vector2 start(PaddingStart(0) + (inner.x - used.x) * AlignmentOnAxis(0),
                        PaddingStart(1) + (inner.y - used.y) * AlignmentOnAxis(1));
    const bool fromRight = startCorner == Corner::UpperRight || startCorner == Corner::LowerRight;
    const bool fromBottom = startCorner == Corner::LowerLeft || startCorner == Corner::LowerRight;
    for (size_t i = 0; i < children.size(); ++i) {
        const int index = static_cast<int>(i);
        int column, row;
        if (startAxis == Axis::Horizontal) {
            // With 3 per line, index 4 lands in column 1 of row 1.
            column = index % g.perLine;
            row = index / g.perLine;
        } else {
            row = index % g.perLine;
            column = index / g.perLine;
        }
        // Mirrored within the occupied columns: of 3 columns, 0 becomes 2. An incomplete line
        // therefore starts at the chosen corner's side.
        if (fromRight) column = g.columns - 1 - column;
        if (fromBottom) row = g.rows - 1 - row;
        SetChildAlongAxis(*children[i], 0, start.x + (cellSize.x + spacing.x) * static_cast<float>(column), cellSize.x);
        SetChildAlongAxis(*children[i], 1, start.y + (cellSize.y + spacing.y) * static_cast<float>(row), cellSize.y);
    }
}

}  // namespace engine
