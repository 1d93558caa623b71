#pragma once

#include "platform/core/Component.h"
#include "platform/math/Color.h"
#include "platform/math/Vec2.h"
#include "platform/ui/UiLayout.h"

namespace cs {

class World;

/// An orthographic camera looking down at the xy plane from its object's position.
/// `orthographicSize` is half the visible height in world units; the view is 9:16, so the
/// visible width is 9/8 of the size. The main camera is the enabled one with the highest
/// depth (the first made among equals).
class Camera2D : public Component {
public:
    float orthographicSize = 8.0f;
    Color backgroundColor = Color::rgb(0x4a8c3f);
    int depth = 0;

    /// The camera the world is drawn with, or nullptr.
    static Camera2D* main(World& world);

    Vec2 position() const;
    Vec2 visibleSize() const;
    /// A world point as a point of the 1080 x 1920 canvas (origin bottom-left), and back.
    Vec2 worldToCanvas(Vec2 world) const;
    Vec2 canvasToWorld(Vec2 canvas) const;
    /// Where canvases sit so that interface objects have matching world positions.
    CanvasPlacement canvasPlacement() const;
};

} // namespace cs
