#pragma once

#include "platform/math/Vec2.h"
#include "platform/render/ColorGradient.h"
#include "platform/render/Drawable.h"
#include "platform/render/Sprite.h"

#include <vector>

namespace cs {

/// A ribbon left behind a moving object (skid marks): points dropped as it moves, each
/// fading out `time` seconds of game time after it was laid. Width and colour follow the
/// age of the ribbon, from the newest point (start) to the oldest (end).
class TrailRenderer : public Drawable {
public:
    /// Points a trail holds without growing its buffers (made with the trail).
    static constexpr size_t kRoom = 512;

    TrailRenderer() { points_.reserve(kRoom); }

    float time = 1.0f;
    float startWidth = 0.2f;
    float endWidth = 0.2f;
    ColorGradient colorOverAge;
    /// Drawn along the ribbon; a plain colour without one.
    Sprite sprite;
    /// A new point once the object has moved this far from the last one.
    float minVertexDistance = 0.1f;
    /// Lays new points while set; the laid ones still age out.
    bool emitting = true;

    void clear() { points_.clear(); }
    size_t pointCount() const { return points_.size(); }

    void draw(WorldPainter& painter) override;

protected:
    void onDisable() override { points_.clear(); }

private:
    struct Point {
        Vec2 position;
        double born;
    };
    std::vector<Point> points_; ///< oldest first
};

} // namespace cs
