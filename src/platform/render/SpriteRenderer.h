#pragma once

#include "platform/math/Color.h"
#include "platform/math/Vec2.h"
#include "platform/render/Drawable.h"
#include "platform/render/Sprite.h"

namespace cs {

/// A sprite in the world at its object's placement, 128 pixels to the unit, centred on the
/// sprite's pivot.
class SpriteRenderer final : public Drawable {
public:
    enum class DrawMode {
        Simple,
        /// Stretched to `size` keeping the 9-slice borders at their pixel size.
        Sliced,
    };

    Sprite sprite;
    Color color = Color::white();
    bool flipX = false;
    bool flipY = false;
    DrawMode drawMode = DrawMode::Simple;
    /// World size to draw at; zero means the sprite's own size.
    Vec2 size{};

    float alpha() const { return color.a; }
    void setAlpha(float a) { color.a = a; }

    void draw(WorldPainter& painter) override;
};

} // namespace cs
