/*
 * Draws one sprite, going from the cheap questions to the costly one: visible alpha, known size
 * and pivot, box on the screen, and only then the pixels. What passes goes to the painter as a
 * plain frame or as 9-slice vertices.
 */
#include "platform/render/SpriteRenderer.h"

#include "platform/render/SpriteAtlas.h"
#include "platform/render/WorldPainter.h"

namespace cs {

void SpriteRenderer::draw(WorldPainter& p) {
    if (color.a <= 0.0f) {
        return;
    }
    // The picture's size and pivot come before its pixels: one off the screen is not read.
    const SpriteFrame* f = p.atlas().describe(sprite);
    if (f == nullptr) {
        return;
    }
    // A size with only one side set is taken as it stands, so the other side stays zero.
    const Vec2 s = (size.x != 0.0f || size.y != 0.0f) ? size : f->worldSize();
    const Vec2 min{-f->pivot.x * s.x, -f->pivot.y * s.y};
    const Vec2 max{min.x + s.x, min.y + s.y};
    const Affine2 m = p.toOutput(gameObject());
    if (p.outside(m, min, max) || (f = p.atlas().resolve(sprite)) == nullptr) {
        return;
    }
    if (drawMode == DrawMode::Sliced && f->sliced) {
        std::vector<ImageVertex>& v = p.scratch();
        v.clear();
        ImageGeometry::sliced({min.x, min.y, s.x, s.y},
                              {static_cast<float>(f->width), static_cast<float>(f->height)},
                              f->slice, 1.0f / SpriteAtlas::kPixelsPerUnit, v);
        if (flipX || flipY) {
            for (ImageVertex& q : v) {
                // Mirrors positions about the middle of the box and leaves texture coordinates
                // alone: between -1 and 3, x = 0 moves to 2.
                q.pos.x = flipX ? (min.x + max.x) - q.pos.x : q.pos.x;
                q.pos.y = flipY ? (min.y + max.y) - q.pos.y : q.pos.y;
            }
        }
        p.drawVertices(*f, m, v, color);
        return;
    }
    p.drawFrame(*f, m, min, max, color, flipX, flipY);
}

} // namespace cs
