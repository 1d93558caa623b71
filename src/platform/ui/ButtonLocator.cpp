/*
 * Picks a named, interactable button out of the world's active components and reports the middle
 * of its rectangle. Each match has its canvas laid out before it is measured. The last qualifying
 * match visited wins, and the output point stays untouched when there is none.
 */
#include "platform/ui/ButtonLocator.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"

#include <cmath>

namespace cs {

namespace {
// Canvas pixels a pressable button covers at least.
constexpr float kMinArea = 1.0f;

// Cross product of the two mapped edges at one corner, so rotation leaves the area alone and a
// zero scale on either axis gives 0.
float canvasArea(const RectTransform& rt) {
    const UiRect& r = rt.rect();
    const Affine2& m = rt.canvasMatrix();
    const Vec2 o = m.apply(r.min());
    const Vec2 x = m.apply({r.max().x, r.min().y}) - o;
    const Vec2 y = m.apply({r.min().x, r.max().y}) - o;
    return std::fabs(x.x * y.y - x.y * y.x);
}
} // namespace

bool ButtonLocator::centre(World& world, std::string_view name, Vec2& canvasPoint) {
    RectTransform* found = nullptr;
    world.forEachActiveComponent([&](Component& c) {
        auto* button = dynamic_cast<Button*>(&c);
        if (button == nullptr || !button->interactable || button->gameObject().name() != name) {
            return;
        }
        auto* rt = button->gameObject().getComponent<RectTransform>();
        if (rt == nullptr) {
            return;
        }
        rt->refreshLayout();
        if (rt->laidOut() && canvasArea(*rt) >= kMinArea) {
            found = rt;
        }
    });
    if (found == nullptr) {
        return false;
    }
    canvasPoint = found->canvasCenter();
    return true;
}

} // namespace cs
