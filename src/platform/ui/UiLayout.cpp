/*
 * Places interface trees in canvas pixels and flattens their active graphics into one list in
 * drawing order. build() gathers the canvases, drops the nested ones, sorts the rest and walks
 * each tree depth first, handing the parent's rectangle, matrix and clip down to the children.
 * raycast() reads the finished list backwards, so its answers reflect the last build(). The list
 * holds plain pointers, so it must be rebuilt or cleared before a listed graphic goes away.
 */
#include "platform/ui/UiLayout.h"

#include "platform/core/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/RectClip.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>

namespace cs {

namespace {

UiRect canvasRect() {
    return {-Canvas::kWidth * 0.5f, -Canvas::height() * 0.5f, Canvas::kWidth, Canvas::height()};
}
// Moves the centred rectangle so that canvas pixels start at 0: the left edge at -kWidth / 2 lands
// on 0 and the right edge on kWidth.
Affine2 canvasMatrix() {
    return Affine2::translation({Canvas::kWidth * 0.5f, Canvas::height() * 0.5f});
}

// Returns the first match in component order. Only the component's own enabled flag is tested, not
// whether its object is active.
template <class T> T* enabledComponent(const GameObject& obj) {
    for (const auto& c : obj.components()) {
        if (!c->destroyed() && c->enabled()) {
            if (auto* t = dynamic_cast<T*>(c.get())) {
                return t;
            }
        }
    }
    return nullptr;
}

} // namespace

bool UiLayout::isRootCanvas(const Canvas& c) {
    for (GameObject* o = c.gameObject().parent(); o != nullptr; o = o->parent()) {
        if (enabledComponent<Canvas>(*o) != nullptr) {
            return false;
        }
    }
    return true;
}

bool UiLayout::drawsBefore(const Canvas& a, const Canvas& b) {
    const bool aOver = a.renderMode == Canvas::RenderMode::Overlay;
    const bool bOver = b.renderMode == Canvas::RenderMode::Overlay;
    if (aOver != bOver) {
        return !aOver;
    }
    if (a.sortingOrder != b.sortingOrder) {
        return a.sortingOrder < b.sortingOrder;
    }
    // std::sort does not keep equal elements in order, so the serial settles ties and stacking
    // stays the same from build to build.
    return a.serial() < b.serial();
}

void UiLayout::clear() {
    items_.clear();
    batches_.clear();
}

void UiLayout::build(World& world, const CanvasPlacement& placement) {
    clear();
    canvasScratch_.clear();
    world.forEachActiveComponent([this](Component& c) {
        if (auto* canvas = dynamic_cast<Canvas*>(&c)) {
            canvasScratch_.push_back(canvas);
        }
    });
    // A nested canvas is reached by the walk from its root; a batch of its own would list its
    // graphics twice.
    std::erase_if(canvasScratch_, [](const Canvas* c) { return !isRootCanvas(*c); });
    std::sort(canvasScratch_.begin(), canvasScratch_.end(),
              [](const Canvas* a, const Canvas* b) { return drawsBefore(*a, *b); });
    for (Canvas* canvas : canvasScratch_) {
        Transform& t = canvas->transform();
        // Only the depth survives a build; position in the plane, rotation and scale are
        // overwritten.
        const float z = t.position().z;
        t.setPosition({placement.center.x, placement.center.y, z});
        t.setRotation(0.0f);
        t.setLocalScale({placement.worldPerPixel, placement.worldPerPixel, 1.0f});
        UiCanvasBatch batch;
        batch.canvas = canvas;
        batch.first = items_.size();
        layoutCanvas(canvas->gameObject(), &items_);
        // Batches are contiguous slices: if the list held 5 items before this canvas and 8 after,
        // first is 5 and count is 3.
        batch.count = items_.size() - batch.first;
        batches_.push_back(batch);
    }
}

// The temporary layout only lends its scratch storage. The lasting effect is on the RectTransforms
// in the tree, which are placed as the walk passes them.
void UiLayout::layoutTree(GameObject& canvasObject) {
    UiLayout layout;
    layout.layoutCanvas(canvasObject, nullptr);
}

void UiLayout::layoutCanvas(GameObject& obj, std::vector<UiDrawItem>* out) {
    // The canvas object itself: the reference area, centred on its own origin.
    if (out != nullptr) {
        for (const auto& c : obj.components()) {
            if (auto* g = dynamic_cast<Graphic*>(c.get());
                g != nullptr && g->isActiveAndEnabled()) {
                out->push_back({g, canvasMatrix(), canvasRect(), {}, false});
            }
        }
    }
    for (GameObject* child : obj.children()) {
        walk(*child, canvasRect(), canvasMatrix(), {}, false, out);
    }
}

void UiLayout::walk(GameObject& obj, const UiRect& parentRect, const Affine2& parentMatrix,
                    UiRect clip, bool clipped, std::vector<UiDrawItem>* out) {
    // The whole subtree is skipped, so RectTransforms below an inactive object are not placed
    // again here.
    if (!obj.activeInHierarchy()) {
        return;
    }
    UiRect rect;
    Affine2 matrix;
    if (RectTransform* rt = obj.getComponent<RectTransform>()) {
        rt->place(parentRect, parentMatrix);
        rect = rt->rect();
        matrix = rt->canvasMatrix();
    } else {
        // A plain object inside the interface: its transform, and the parent's rectangle.
        const Transform& t = obj.transform();
        const Vec3 p = t.localPosition(), s = t.localScale();
        matrix = parentMatrix * Affine2::trs({p.x, p.y}, t.localRotation(), {s.x, s.y});
        // Restates the parent's rectangle relative to this object: a left edge at -100 with the
        // object at 30 becomes -130, and adding the 30 back gives -100. Only the offset is undone;
        // the object's rotation and scale still act on it.
        rect = {parentRect.x - p.x, parentRect.y - p.y, parentRect.w, parentRect.h};
    }
    if (out != nullptr) {
        for (const auto& c : obj.components()) {
            if (auto* g = dynamic_cast<Graphic*>(c.get());
                g != nullptr && g->isActiveAndEnabled()) {
                out->push_back({g, matrix, rect, clip, clipped});
            }
        }
    }
    if (const GridLayoutGroup* grid = enabledComponent<GridLayoutGroup>(obj)) {
        // Arranged before the children are walked; a nested grid reuses the list later.
        gridScratch_.clear();
        for (GameObject* child : obj.children()) {
            if (child->activeSelf()) {
                if (RectTransform* crt = child->getComponent<RectTransform>()) {
                    gridScratch_.push_back(crt);
                }
            }
        }
        grid->arrange(rect, gridScratch_);
    }
    if (enabledComponent<RectClip>(obj) != nullptr) {
        // The object's own graphics were listed above with the outer clip, so this one binds only
        // its descendants. It is the upright box around the rectangle, even if that is rotated.
        // Nested clips narrow each other: 0 to 100 and 60 to 160 leave 60 to 100. Being passed by
        // value, it does not leak to siblings.
        const UiRect box = matrix.bounds(rect);
        clip = clipped ? UiRect::intersect(clip, box) : box;
        clipped = true;
    }
    for (GameObject* child : obj.children()) {
        walk(*child, rect, matrix, clip, clipped, out);
    }
}

Graphic* UiLayout::raycast(Vec2 p) const {
    for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
        const UiDrawItem& item = *it;
        if (!item.graphic->raycastTarget) {
            continue;
        }
        if (item.clipped && !item.clip.contains(p)) {
            continue;
        }
        // A matrix collapsed by a zero scale has no inverse, so the point could not be taken back
        // into the graphic's space.
        if (!item.matrix.invertible()) {
            continue;
        }
        // Testing in the graphic's own space keeps the hit area exact when it is rotated, where an
        // upright box in canvas pixels would be too large.
        if (item.rect.contains(item.matrix.inverse().apply(p))) {
            return item.graphic;
        }
    }
    return nullptr;
}

} // namespace cs
