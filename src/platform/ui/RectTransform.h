#pragma once

#include "platform/core/Component.h"
#include "platform/geometry/Affine2.h"
#include "platform/geometry/UiRect.h"
#include "platform/math/Vec2.h"
#include "platform/math/Vec3.h"

namespace cs {

class GameObject;
class World;

/// The placement of an interface object inside its parent's rectangle, in canvas pixels.
/// Anchors are fractions of the parent rectangle; the pivot is a fraction of this one;
/// anchoredPosition places the pivot relative to the anchors' reference point; sizeDelta is
/// the size beyond the anchors' span. Scale and rotation are the object's transform.
///
/// The layout writes the object's local position (pivot relative to the parent's pivot), so
/// world positions follow the interface. A local position changed by other code (a position
/// tween) is taken into anchoredPosition at the next layout.
class RectTransform : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{};
    Vec2 sizeDelta{100.0f, 100.0f};

    /// A new object under the parent carrying a rectangle placed so.
    static RectTransform* create(World& w, GameObject* parent, const char* name, Vec2 anchorMin,
                                 Vec2 anchorMax, Vec2 pivot, Vec2 size, Vec2 position = {});

    /// Anchors at one point of the parent (0..1 each), e.g. (1, 1) for the top-right corner.
    void anchorAt(Vec2 point) {
        anchorMin = point;
        anchorMax = point;
    }
    /// Fill the parent, inset by nothing.
    void stretch() {
        anchorMin = {0, 0};
        anchorMax = {1, 1};
        sizeDelta = {0, 0};
        anchoredPosition = {0, 0};
    }

    /// The rectangle in its own space (the pivot at the origin), from the last layout.
    const UiRect& rect() const { return rect_; }
    Vec2 size() const { return rect_.size(); }
    /// Own space to canvas pixels, from the last layout.
    const Affine2& canvasMatrix() const { return canvas_; }
    /// Where the rectangle's centre lies on the canvas.
    Vec2 canvasCenter() const { return canvas_.apply(rect_.center()); }
    /// True if the canvas point lies inside the (possibly rotated) rectangle.
    bool containsCanvasPoint(Vec2 p) const;
    /// True once a layout has placed it.
    bool laidOut() const { return laidOut_; }

    /// Lays out the whole canvas this object belongs to now (after changing sizes or anchors
    /// when the result is needed in the same frame).
    void refreshLayout();

    /// Called by the layout: places this rectangle in the parent's (parent space).
    void place(const UiRect& parentRect, const Affine2& parentCanvas);

private:
    UiRect rect_;
    Affine2 canvas_;
    Vec2 written_{};
    bool laidOut_ = false;
};

} // namespace cs
