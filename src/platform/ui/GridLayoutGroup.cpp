/*
 * Sets the anchors, size and position of each child so that the children form a grid. It first
 * settles the columns and rows, then the size of the block they occupy, aligns that block inside
 * the padding and finally walks the children in order. Only these inputs are written; a child's
 * rectangle follows when it is placed from them.
 */
#include "platform/ui/GridLayoutGroup.h"

#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace cs {

void GridLayoutGroup::arrange(const UiRect& rect,
                              const std::vector<RectTransform*>& children) const {
    const int count = static_cast<int>(children.size());
    if (count == 0) {
        return;
    }
    const float stepX = cellSize.x + spacing.x, stepY = cellSize.y + spacing.y;
    const float innerW = rect.w - padding.left - padding.right;
    const float innerH = rect.h - padding.top - padding.bottom;
    // How many cells fit across and down; at least one either way.
    auto fit = [](float space, float spacingV, float step) {
        // The extra spacing makes up for the last cell having no gap after it: 320 wide with cells
        // of 100 and gaps of 10 gives 330 / 110 = 3, not 2. The 0.001 keeps rounding from losing a
        // cell that fits exactly.
        return step > 0.0f
                   ? std::max(1, static_cast<int>(std::floor((space + spacingV + 0.001f) / step)))
                   : 1;
    };
    int columns = 1, rows = 1;
    if (constraint == Constraint::FixedColumnCount) {
        columns = std::max(1, constraintCount);
        // Rounds up: 7 children in 3 columns need (7 + 2) / 3 = 3 rows.
        rows = (count + columns - 1) / columns;
    } else if (constraint == Constraint::FixedRowCount) {
        rows = std::max(1, constraintCount);
        columns = (count + rows - 1) / rows;
    } else {
        columns = fit(innerW, spacing.x, stepX);
        rows = fit(innerH, spacing.y, stepY);
    }
    int perLine = 0, usedX = 0, usedY = 0;
    if (startAxis == Axis::Horizontal) {
        perLine = columns;
        usedX = std::min(columns, count);
        // Capped at the rows that fit, so in flexible mode surplus children land outside the
        // aligned block without shifting it.
        usedY = std::min(rows, (count + columns - 1) / columns);
        if (constraint != Constraint::Flexible) {
            usedY = (count + columns - 1) / columns;
        }
    } else {
        perLine = rows;
        usedY = std::min(rows, count);
        usedX = std::min(columns, (count + rows - 1) / rows);
        if (constraint != Constraint::Flexible) {
            usedX = (count + rows - 1) / rows;
        }
    }
    const float needW =
        static_cast<float>(usedX) * cellSize.x + static_cast<float>(usedX - 1) * spacing.x;
    const float needH =
        static_cast<float>(usedY) * cellSize.y + static_cast<float>(usedY - 1) * spacing.y;
    const float startX = padding.left + (innerW - needW) * alignmentX(childAlignment);
    const float startY = padding.top + (innerH - needH) * alignmentDown(childAlignment);
    const bool fromRight = startCorner == Corner::UpperRight || startCorner == Corner::LowerRight;
    const bool fromBottom = startCorner == Corner::LowerLeft || startCorner == Corner::LowerRight;

    for (int i = 0; i < count; ++i) {
        int cx = 0, cy = 0;
        if (startAxis == Axis::Horizontal) {
            cx = i % perLine;
            cy = i / perLine;
        } else {
            cx = i / perLine;
            cy = i % perLine;
        }
        // Mirrored within the used columns, not all that fit: with 3 used, column 0 becomes 2.
        if (fromRight) {
            cx = usedX - 1 - cx;
        }
        if (fromBottom) {
            cy = usedY - 1 - cy;
        }
        RectTransform* c = children[static_cast<size_t>(i)];
        // Offsets from the top-left corner, as the cell's own top-left corner.
        const float left = startX + stepX * static_cast<float>(cx);
        const float top = startY + stepY * static_cast<float>(cy);
        c->anchorAt({0.0f, 1.0f});
        c->sizeDelta = cellSize;
        // The position is the pivot's, and y is negative because top counts down while the axis
        // points up. A 100 x 100 cell at left 0, top 0 with a centred pivot gets (50, -50).
        c->anchoredPosition = {left + c->pivot.x * cellSize.x,
                               -(top + (1.0f - c->pivot.y) * cellSize.y)};
    }
}

} // namespace cs
