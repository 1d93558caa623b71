/*
 * Converts between world units and canvas units for a view centred on the object's position. Both
 * point mappings use the same ratio of canvas height to twice `orthographicSize` on x and y, so
 * each undoes the other as long as that size is not zero.
 */
#include "platform/render/Camera2D.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/Canvas.h"

namespace cs {

Camera2D* Camera2D::main(World& world) {
    Camera2D* best = nullptr;
    world.forEachActiveComponent([&best](Component& c) {
        if (auto* cam = dynamic_cast<Camera2D*>(&c)) {
            // Equal depths go to the lower serial, so the choice does not depend on the order in
            // which the world visits its components.
            if (best == nullptr || cam->depth > best->depth ||
                (cam->depth == best->depth && cam->serial() < best->serial())) {
                best = cam;
            }
        }
    });
    return best;
}

Vec2 Camera2D::position() const {
    return transform().position().xy();
}

Vec2 Camera2D::visibleSize() const {
    const float h = 2.0f * orthographicSize;
    return {h * Canvas::kWidth / Canvas::height(), h};
}

Vec2 Camera2D::worldToCanvas(Vec2 w) const {
    const float k = Canvas::height() / (2.0f * orthographicSize);
    const Vec2 c = position();
    return {Canvas::kWidth * 0.5f + (w.x - c.x) * k, Canvas::height() * 0.5f + (w.y - c.y) * k};
}

Vec2 Camera2D::canvasToWorld(Vec2 p) const {
    const float k = (2.0f * orthographicSize) / Canvas::height();
    const Vec2 c = position();
    return {c.x + (p.x - Canvas::kWidth * 0.5f) * k, c.y + (p.y - Canvas::height() * 0.5f) * k};
}

CanvasPlacement Camera2D::canvasPlacement() const {
    return {position(), 2.0f * orthographicSize / Canvas::height()};
}

} // namespace cs
