#include "platform/render/WorldPainter.h"

#include "platform/core/GameObject.h"
#include "platform/render/CanvasPainter.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteAtlas.h"

#include <algorithm>
#include <functional>

namespace cs {

void WorldPainter::begin(const Affine2& outputFromWorld, float pixelsPerUnit, double time) {
    outputFromWorld_ = outputFromWorld;
    pixelsPerUnit_ = pixelsPerUnit;
    time_ = time;
}

namespace {
bool before(const std::pair<const GameObject*, Affine2>& e, const GameObject* obj) {
    return std::less<const GameObject*>()(e.first, obj);
}
} // namespace

Affine2& Corrections::operator[](const GameObject* obj) {
    auto it = std::lower_bound(entries_.begin(), entries_.end(), obj, before);
    if (it == entries_.end() || it->first != obj) {
        it = entries_.insert(it, {obj, Affine2{}});
    }
    return it->second;
}

const Affine2* Corrections::find(const GameObject* obj) const {
    auto it = std::lower_bound(entries_.begin(), entries_.end(), obj, before);
    return it != entries_.end() && it->first == obj ? &it->second : nullptr;
}

Affine2 WorldPainter::worldMatrixOf(const GameObject& obj) {
    Affine2 m;
    for (const GameObject* o = &obj; o != nullptr; o = o->parent()) {
        const Transform& t = o->transform();
        const Vec3 p = t.localPosition(), s = t.localScale();
        // Each parent multiplies on the left, so a point goes through the object's own transform
        // first and the root's last. A child at x = 2 under an unrotated parent at x = 10 with
        // scale 3 lands at 10 + 3 * 2 = 16. The z of position and scale is dropped.
        m = Affine2::trs({p.x, p.y}, t.localRotation(), {s.x, s.y}) * m;
    }
    return m;
}

Affine2 WorldPainter::worldMatrix(const GameObject& obj) const {
    const Affine2 m = worldMatrixOf(obj);
    if (corrections_.empty()) {
        return m;
    }
    for (const GameObject* o = &obj; o != nullptr; o = o->parent()) {
        if (const Affine2* c = corrections_.find(o)) {
            return *c * m;
        }
    }
    return m;
}

bool WorldPainter::covered() const {
    return renderer_.discarding();
}

bool WorldPainter::misses(const Affine2& toOutput, Vec2 min, Vec2 max, Vec2 areaMin, Vec2 areaMax) {
    // Under rotation any corner can become an extreme, so all four are mapped. The test uses their
    // upright bounding box: a turned rectangle near a corner of the area may be kept although it
    // misses.
    const Vec2 c[4] = {toOutput.apply({min.x, min.y}), toOutput.apply({max.x, min.y}),
                       toOutput.apply({max.x, max.y}), toOutput.apply({min.x, max.y})};
    Vec2 lo = c[0], hi = c[0];
    for (const Vec2& p : c) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    // Squashed flat (an object scaled to nothing) it covers no pixel. Otherwise a pixel of
    // slack: filtering at the edge may still reach the first row inside.
    return hi.x <= lo.x || hi.y <= lo.y || hi.x < areaMin.x - 1.0f || lo.x > areaMax.x + 1.0f ||
           hi.y < areaMin.y - 1.0f || lo.y > areaMax.y + 1.0f;
}

void WorldPainter::drawFrame(const SpriteFrame& f, const Affine2& toOutput, Vec2 min, Vec2 max,
                             Color color, bool flipX, bool flipY) {
    // Flipping swaps texture coordinates and leaves the corners alone: with flipX, u runs from 1
    // to 0 across the same rectangle.
    const float u0 = flipX ? 1.0f : 0.0f, u1 = 1.0f - u0;
    const float v0 = flipY ? 1.0f : 0.0f, v1 = 1.0f - v0;
    if (!f.whole()) {
        // Only the stored part: the rest of the picture is clear.
        Vec2 f0{u0, v0}, f1{u1, v1};
        // All four arguments are local copies that are read again below, so the quad follows what
        // crop leaves in them and the caller's rectangle is unaffected.
        if (!f.crop(min, max, f0, f1)) {
            return;
        }
        const Vec2 pos[4] = {toOutput.apply({min.x, min.y}), toOutput.apply({max.x, min.y}),
                             toOutput.apply({max.x, max.y}), toOutput.apply({min.x, max.y})};
        const Vec2 uv[4] = {f.uvAt({f0.x, f0.y}), f.uvAt({f1.x, f0.y}), f.uvAt({f1.x, f1.y}),
                            f.uvAt({f0.x, f1.y})};
        renderer_.quad(f.texture, pos, uv, Renderer::toSdl(color));
        return;
    }
    const Vec2 pos[4] = {toOutput.apply({min.x, min.y}), toOutput.apply({max.x, min.y}),
                         toOutput.apply({max.x, max.y}), toOutput.apply({min.x, max.y})};
    const Vec2 uv[4] = {f.uvAt({u0, v0}), f.uvAt({u1, v0}), f.uvAt({u1, v1}), f.uvAt({u0, v1})};
    renderer_.quad(f.texture, pos, uv, Renderer::toSdl(color));
}

void WorldPainter::drawVertices(const SpriteFrame& f, const Affine2& toOutput,
                                const std::vector<ImageVertex>& vertices, Color color) {
    CanvasPainter::emit(renderer_, f, toOutput, vertices, color);
}

} // namespace cs
