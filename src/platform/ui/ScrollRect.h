#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Vec2.h"
#include "platform/ui/PointerEvent.h"
#include "platform/ui/RectTransform.h"

namespace cs {

/// A scroll view: dragging moves `content` inside the viewport (its own rectangle unless
/// `viewport` is set), held within its bounds. The normalised position is 0 with the
/// content's left (bottom) edge at the viewport's and 1 with its right (top) edges there.
class ScrollRect : public Component, public PointerDragHandler {
public:
    Ref<RectTransform> content;
    Ref<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = false;
    /// Keep gliding after a flick, slowing by decelerationRate per second.
    bool inertia = true;
    float decelerationRate = 0.135f;
    Vec2 velocity{};

    float horizontalNormalizedPosition();
    void setHorizontalNormalizedPosition(float v);
    float verticalNormalizedPosition();
    void setVerticalNormalizedPosition(float v);
    Vec2 normalizedPosition() {
        return {horizontalNormalizedPosition(), verticalNormalizedPosition()};
    }
    /// Places the content at once and stops any glide.
    void setNormalizedPosition(Vec2 v);
    bool dragging() const { return dragging_; }

    void onBeginDrag(const PointerEvent& e) override;
    void onDrag(const PointerEvent& e) override;
    void onEndDrag(const PointerEvent& e) override;

protected:
    void lateUpdate() override;
    void onDisable() override;

private:
    struct Bounds {
        UiRect view;    // canvas pixels
        UiRect content; // canvas pixels
        float parentScaleX = 1.0f, parentScaleY = 1.0f;
        bool valid = false;
    };
    Bounds bounds();
    float normalized(int axis);
    void setNormalized(int axis, float v);
    /// Moves the content by a canvas-pixel offset, kept within bounds; returns what was kept.
    Vec2 moveBy(Vec2 canvasDelta);

    bool dragging_ = false;
    Vec2 lastPointer_{};
};

} // namespace cs
