/*
 * Turns anchors, pivot and offsets into a rectangle around the pivot and a matrix to canvas
 * pixels. A parent must be placed before its children, because place builds on the parent's
 * rectangle and matrix. Hit tests read the stored results, which stay as they were until the next
 * layout.
 */
#include "platform/ui/RectTransform.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiLayout.h"

namespace cs {

RectTransform* RectTransform::create(World& w, GameObject* parent, const char* name, Vec2 anchorMin,
                                     Vec2 anchorMax, Vec2 pivot, Vec2 size, Vec2 position) {
    GameObject* o = w.createObject(name, parent);
    auto* rt = o->addComponent<RectTransform>();
    rt->anchorMin = anchorMin;
    rt->anchorMax = anchorMax;
    rt->pivot = pivot;
    rt->sizeDelta = size;
    rt->anchoredPosition = position;
    return rt;
}

bool RectTransform::containsCanvasPoint(Vec2 p) const {
    if (!canvas_.invertible()) {
        return false;
    }
    return rect_.contains(canvas_.inverse().apply(p));
}

void RectTransform::refreshLayout() {
    GameObject* root = nullptr;
    // Climbs past the first canvas found, so among nested ones the outermost is laid out; without
    // one nothing happens.
    for (GameObject* o = &gameObject(); o != nullptr; o = o->parent()) {
        if (o->getComponent<Canvas>() != nullptr) {
            root = o;
        }
    }
    if (root != nullptr) {
        UiLayout::layoutTree(*root);
    }
}

void RectTransform::place(const UiRect& parentRect, const Affine2& parentCanvas) {
    Transform& t = transform();
    const Vec3 local = t.localPosition();
    // Until the first layout written_ is zero, and a preset local position would be mistaken for a
    // move.
    if (laidOut_ && (local.x != written_.x || local.y != written_.y)) {
        anchoredPosition += Vec2{local.x - written_.x, local.y - written_.y};
    }
    const Vec2 a0{parentRect.x + parentRect.w * anchorMin.x,
                  parentRect.y + parentRect.h * anchorMin.y};
    const Vec2 a1{parentRect.x + parentRect.w * anchorMax.x,
                  parentRect.y + parentRect.h * anchorMax.y};
    const Vec2 size{a1.x - a0.x + sizeDelta.x, a1.y - a0.y + sizeDelta.y};
    // Parent (-540, -960, 1080, 1920), anchors and pivot (1, 1), size 100 x 50, offset (-20, -30):
    // the pivot lands at (520, 930).
    const Vec2 at{a0.x + (a1.x - a0.x) * pivot.x + anchoredPosition.x,
                  a0.y + (a1.y - a0.y) * pivot.y + anchoredPosition.y};
    rect_ = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
    const Vec3 s = t.localScale();
    canvas_ = parentCanvas * Affine2::trs(at, t.localRotation(), {s.x, s.y});
    t.setLocalPosition({at.x, at.y, local.z});
    written_ = at;
    laidOut_ = true;
}

} // namespace cs
