#include "platform/render/TrailRenderer.h"

#include "platform/render/PictureClip.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/render/WorldPainter.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace cs {

void TrailRenderer::draw(WorldPainter& p) {
    const double now = p.time();
    const Affine2 world = p.worldMatrix(gameObject());
    const Vec2 head{world.tx, world.ty};
    size_t aged = 0;
    while (aged < points_.size() && now - points_[aged].born >= time) {
        ++aged;
    }
    points_.erase(points_.begin(), points_.begin() + static_cast<std::ptrdiff_t>(aged));
    if (emitting &&
        (points_.empty() || Vec2::distance(points_.back().position, head) >= minVertexDistance)) {
        points_.push_back({head, now});
    }
    // The ribbon runs through the laid points and on to where the object is now.
    static thread_local std::vector<Point> line;
    line.reserve(kRoom + 1);
    line.assign(points_.begin(), points_.end());
    if (emitting && !line.empty() && Vec2::distance(line.back().position, head) > 1e-4f) {
        line.push_back({head, now});
    }
    const size_t n = line.size();
    if (n < 2 || time <= 0.0f) {
        return;
    }
    const SpriteFrame* f = sprite.empty() ? &p.atlas().white() : p.atlas().resolve(sprite);
    if (f == nullptr) {
        f = &p.atlas().white();
    }
    // Kept from frame to frame, with room for a long trail from the start.
    static thread_local std::vector<int> idx;
    idx.reserve(6 * kRoom);
    idx.clear();
    for (size_t i = 0; i + 1 < n; ++i) {
        const int a = static_cast<int>(2 * i);
        idx.insert(idx.end(), {a, a + 1, a + 3, a, a + 3, a + 2});
    }
    // A picture the atlas stores cut is drawn through the clip, from fractions of it.
    static thread_local std::vector<SDL_Vertex> strip;
    strip.reserve(2 * kRoom);
    const bool whole = f->whole();
    if (!whole) {
        strip.resize(2 * n);
    }
    SDL_Vertex* v = whole ? p.renderer().beginTriangles(f->texture, static_cast<int>(2 * n),
                                                        idx.data(), static_cast<int>(idx.size()))
                          : strip.data();
    const Affine2& out = p.outputFromWorld();
    for (size_t i = 0; i < n; ++i) {
        const Vec2 prev = line[i == 0 ? 0 : i - 1].position;
        const Vec2 next = line[i + 1 < n ? i + 1 : n - 1].position;
        Vec2 dir = (next - prev).normalized();
        if (dir.x == 0.0f && dir.y == 0.0f) {
            dir = {0.0f, 1.0f};
        }
        const Vec2 side{-dir.y, dir.x};
        const float age = std::clamp(static_cast<float>((now - line[i].born) / time), 0.0f, 1.0f);
        const float half = 0.5f * (startWidth + (endWidth - startWidth) * age);
        const SDL_Color c = Renderer::toSdl(colorOverAge.evaluate(age));
        const float u = static_cast<float>(i) / static_cast<float>(n - 1);
        const Vec2 l = out.apply(line[i].position + side * half);
        const Vec2 r = out.apply(line[i].position - side * half);
        const Vec2 uvL = whole ? f->uvAt({u, 1.0f}) : Vec2{u, 1.0f};
        const Vec2 uvR = whole ? f->uvAt({u, 0.0f}) : Vec2{u, 0.0f};
        v[2 * i] = {{l.x, l.y}, c, {uvL.x, uvL.y}};
        v[2 * i + 1] = {{r.x, r.y}, c, {uvR.x, uvR.y}};
    }
    if (!whole) {
        PictureClip::draw(p.renderer(), *f, strip.data(), idx.data(), static_cast<int>(idx.size()));
    }
}

} // namespace cs
