#pragma once

#include "platform/math/Color.h"
#include "platform/render/Drawable.h"
#include "platform/ui/ImageGeometry.h"

#include <vector>

namespace cs {

class RoadSurface;

/// Draws a road piece's asphalt along its centre line: light kerbs, the dark road and a
/// dashed white centre line. Sits on the piece's "Asphalt" child; `color` is the asphalt's
/// colour (the scene's road colour tints it). A side road that bends away draws the line it
/// is given instead, in its own object's axes.
class RoadPainter : public Drawable {
public:
    /// When set, drawn instead of the piece's centre line.
    std::vector<Vec2> ownLine;
    float ownWidth = 3.0f;
    Color color = Color::rgb(0x3b3f47);
    Color kerbColor = Color::rgb(0xd9dcd3);
    Color lineColor = Color::rgb(0xf4f4ee);
    float kerbWidth = 0.22f;
    float dashLength = 0.7f;
    float dashGap = 0.7f;
    float dashWidth = 0.14f;

    void draw(WorldPainter& painter) override;

private:
    /// Triangles of a band `halfWidth` either side of the line (piece axes).
    static void band(const std::vector<Vec2>& line, float halfWidth, Vec2 uv,
                     std::vector<ImageVertex>& out);
    static void dashes(const std::vector<Vec2>& line, float halfWidth, float dash, float gap,
                       Vec2 uv, std::vector<ImageVertex>& out);
    const RoadSurface* surface() const;
    std::vector<Vec2> line_;
};

} // namespace cs
