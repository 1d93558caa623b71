#pragma once

#include "platform/core/Component.h"
#include "platform/geometry/UiRect.h"
#include "platform/math/Vec2.h"
#include "platform/ui/Alignment.h"

#include <vector>

namespace cs {

class RectTransform;

/// Places the active children that have a RectTransform in a grid of equal cells inside its
/// own rectangle: each child gets the cell size and top-left anchors.
class GridLayoutGroup : public Component {
public:
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class Axis { Horizontal, Vertical };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };
    struct Padding {
        float left = 0, right = 0, top = 0, bottom = 0;
    };

    Vec2 cellSize{100.0f, 100.0f};
    Vec2 spacing{};
    Padding padding;
    Corner startCorner = Corner::UpperLeft;
    /// Horizontal fills rows first.
    Axis startAxis = Axis::Horizontal;
    Alignment childAlignment = Alignment::UpperLeft;
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    /// Called by the layout with this object's rectangle (own space) and its children.
    void arrange(const UiRect& rect, const std::vector<RectTransform*>& children) const;
};

} // namespace cs
