/*
 * Scrolls a content rectangle by changing its anchored position, with the edge arithmetic done in
 * canvas pixels. Reads and moves start from a fresh measurement by bounds(), and a move divides
 * its pixel offset by the parent's scale before writing it. Dragging feeds pointer steps to
 * moveBy() and turns the distance really moved into a velocity, which lateUpdate() spends once the
 * drag is over. When the measurement is invalid, reads give 0 and moves change nothing.
 */
#include "platform/ui/ScrollRect.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

#include <algorithm>
#include <cmath>

namespace cs {

namespace {

UiRect canvasBox(const RectTransform& rt) {
    return rt.canvasMatrix().bounds(rt.rect());
}

float axisOf(Vec2 v, int axis) {
    return axis == 0 ? v.x : v.y;
}

} // namespace

ScrollRect::Bounds ScrollRect::bounds() {
    Bounds b;
    RectTransform* c = content.get();
    RectTransform* v = viewport.get();
    if (v == nullptr) {
        v = gameObject().getComponent<RectTransform>();
    }
    if (c == nullptr || v == nullptr) {
        return b;
    }
    c->refreshLayout();
    if (!c->laidOut() || !v->laidOut()) {
        return b;
    }
    b.view = canvasBox(*v);
    b.content = canvasBox(*c);
    // Canvas pixels per unit of the content's anchored position (its parent's scale).
    const Vec3 s = c->transform().localScale();
    const Affine2& m = c->canvasMatrix();
    // The matrix scale includes the content's own scale, which has to be divided out: matrix 3
    // with local scale 1.5 gives 2, so 10 canvas pixels are 5 anchored units. A local scale near
    // zero yields 0, which leaves the bounds invalid and keeps the movers from dividing by zero.
    b.parentScaleX = std::fabs(s.x) > 1e-6f ? m.scaleX() / std::fabs(s.x) : 0.0f;
    b.parentScaleY = std::fabs(s.y) > 1e-6f ? m.scaleY() / std::fabs(s.y) : 0.0f;
    b.valid = b.parentScaleX > 0.0f && b.parentScaleY > 0.0f;
    return b;
}

float ScrollRect::normalized(int axis) {
    const Bounds b = bounds();
    if (!b.valid) {
        return 0.0f;
    }
    const float hidden = axisOf(b.content.size(), axis) - axisOf(b.view.size(), axis);
    if (hidden <= 0.0f) {
        return 0.0f;
    }
    // With the view starting at 0 and 100 long, and content starting at -50 and 300 long, 200 is
    // hidden and the result is 50 / 200 = 0.25.
    return (axisOf(b.view.min(), axis) - axisOf(b.content.min(), axis)) / hidden;
}

void ScrollRect::setNormalized(int axis, float v) {
    const Bounds b = bounds();
    RectTransform* c = content.get();
    if (!b.valid || c == nullptr) {
        return;
    }
    const float hidden =
        std::max(0.0f, axisOf(b.content.size(), axis) - axisOf(b.view.size(), axis));
    // The inverse of normalized(): v = 0.25 with 200 hidden puts the content's lower edge 50 below
    // the view's. Content smaller than the view has nothing hidden, so its lower edge is aligned
    // whatever v is.
    const float target = axisOf(b.view.min(), axis) - v * hidden;
    const float delta = target - axisOf(b.content.min(), axis);
    if (axis == 0) {
        c->anchoredPosition.x += delta / b.parentScaleX;
    } else {
        c->anchoredPosition.y += delta / b.parentScaleY;
    }
    c->refreshLayout();
}

float ScrollRect::horizontalNormalizedPosition() {
    return normalized(0);
}
float ScrollRect::verticalNormalizedPosition() {
    return normalized(1);
}

void ScrollRect::setHorizontalNormalizedPosition(float v) {
    // Otherwise lateUpdate() would go on gliding away from the position set here.
    velocity.x = 0.0f;
    setNormalized(0, v);
}

void ScrollRect::setVerticalNormalizedPosition(float v) {
    velocity.y = 0.0f;
    setNormalized(1, v);
}

void ScrollRect::setNormalizedPosition(Vec2 v) {
    setHorizontalNormalizedPosition(v.x);
    setVerticalNormalizedPosition(v.y);
}

Vec2 ScrollRect::moveBy(Vec2 d) {
    const Bounds b = bounds();
    RectTransform* c = content.get();
    if (!b.valid || c == nullptr) {
        return {};
    }
    Vec2 kept{};
    for (int axis = 0; axis < 2; ++axis) {
        if ((axis == 0 && !horizontal) || (axis == 1 && !vertical)) {
            continue;
        }
        const float hidden =
            std::max(0.0f, axisOf(b.content.size(), axis) - axisOf(b.view.size(), axis));
        const float now = axisOf(b.content.min(), axis);
        // The content's lower edge may lie between these two. With the view at 0 and 200 hidden,
        // the range is -200 to 0, so content at -50 pushed by 80 stops at 0 and 50 is returned.
        const float lo = axisOf(b.view.min(), axis) - hidden, hi = axisOf(b.view.min(), axis);
        const float to = std::clamp(now + axisOf(d, axis), lo, hi);
        if (axis == 0) {
            kept.x = to - now;
            c->anchoredPosition.x += kept.x / b.parentScaleX;
        } else {
            kept.y = to - now;
            c->anchoredPosition.y += kept.y / b.parentScaleY;
        }
    }
    c->refreshLayout();
    return kept;
}

void ScrollRect::onBeginDrag(const PointerEvent& e) {
    dragging_ = true;
    velocity = {};
    // From the press, so the content keeps under the finger across the drag threshold.
    lastPointer_ = e.pressPosition;
}

void ScrollRect::onDrag(const PointerEvent& e) {
    if (!dragging_) {
        return;
    }
    const Vec2 d = e.position - lastPointer_;
    lastPointer_ = e.position;
    const Vec2 moved = moveBy(d);
    const float dt = static_cast<float>(engine().time().unscaledDeltaTime());
    if (dt > 0.0f) {
        // Smooths the speed over several frames: a 0.02 s frame takes a fifth of the new speed,
        // and one of 0.1 s or longer takes it whole. Using the distance moved, not the pointer's,
        // lets the speed fade while the content is held at an edge.
        const float k = std::min(1.0f, dt * 10.0f);
        velocity = Vec2::lerp(velocity, moved / dt, k);
    }
}

void ScrollRect::onEndDrag(const PointerEvent& /*e*/) {
    dragging_ = false;
}

void ScrollRect::onDisable() {
    dragging_ = false;
    velocity = {};
}

void ScrollRect::lateUpdate() {
    if (dragging_) {
        return;
    }
    if (!inertia) {
        velocity = {};
        return;
    }
    if (velocity.x == 0.0f && velocity.y == 0.0f) {
        return;
    }
    const float dt = static_cast<float>(engine().time().unscaledDeltaTime());
    const Vec2 want = velocity * dt;
    const Vec2 moved = moveBy(want);
    // Stopped by an edge: no glide along that axis.
    if (std::fabs(moved.x) + 0.01f < std::fabs(want.x)) {
        velocity.x = 0.0f;
    }
    if (std::fabs(moved.y) + 0.01f < std::fabs(want.y)) {
        velocity.y = 0.0f;
    }
    // Raising the rate to the elapsed time makes the slowdown independent of frame rate: at 0.135,
    // two half-second steps of about 0.367 each also leave 0.135 of the speed.
    velocity = velocity * std::pow(decelerationRate, dt);
    // Repeated multiplication only creeps towards zero, so speeds under one canvas pixel per
    // second are cut off.
    if (velocity.length() < 1.0f) {
        velocity = {};
    }
}

} // namespace cs
