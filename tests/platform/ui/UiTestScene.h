#pragma once

#include "platform/core/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

#include <string>

namespace cs::test {

/// Builders for small interface trees in tests.
inline GameObject* makeCanvas(World& w, int sortingOrder = 0, const std::string& name = "Canvas") {
    GameObject* o = w.createObject(name);
    o->addComponent<Canvas>()->sortingOrder = sortingOrder;
    return o;
}

/// A child with a RectTransform anchored at `anchor` (0..1), pivot at the same point.
inline RectTransform* makeRect(World& w, GameObject* parent, const std::string& name, Vec2 anchor,
                               Vec2 size, Vec2 position = {}) {
    GameObject* o = w.createObject(name, parent);
    auto* rt = o->addComponent<RectTransform>();
    rt->anchorAt(anchor);
    rt->pivot = anchor;
    rt->sizeDelta = size;
    rt->anchoredPosition = position;
    return rt;
}

inline Image* addImage(RectTransform* rt, Color c = Color::white()) {
    auto* img = rt->gameObject().addComponent<Image>();
    img->color = c;
    return img;
}

/// The rectangle as placed on the canvas (axis-aligned bounds).
inline UiRect canvasBounds(const RectTransform& rt) {
    const UiRect& r = rt.rect();
    const Vec2 a = rt.canvasMatrix().apply(r.min());
    const Vec2 b = rt.canvasMatrix().apply(r.max());
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

} // namespace cs::test
