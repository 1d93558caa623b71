#include "road/RoadPainter.h"

#include "platform/core/GameObject.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/render/WorldPainter.h"
#include "road/RoadSurface.h"

#include <algorithm>
#include <cmath>

namespace cs {

namespace {
Vec2 normalOf(Vec2 a, Vec2 b) {
    const Vec2 d = (b - a).normalized();
    return {-d.y, d.x};
}
// Pieces meet on the grid's headings; a sampled curve's end chord is a few degrees off, so
// its end is squared to the heading and no wedge of grass shows at the joint.
Vec2 squared(Vec2 n) {
    constexpr float kNearlyAxis = 0.98f; // within about 11 degrees
    if (std::fabs(n.x) > kNearlyAxis) {
        return {n.x > 0.0f ? 1.0f : -1.0f, 0.0f};
    }
    if (std::fabs(n.y) > kNearlyAxis) {
        return {0.0f, n.y > 0.0f ? 1.0f : -1.0f};
    }
    return n;
}
void quad(Vec2 p0, Vec2 p1, Vec2 p2, Vec2 p3, Vec2 uv, std::vector<ImageVertex>& out) {
    out.push_back({p0, uv});
    out.push_back({p1, uv});
    out.push_back({p2, uv});
    out.push_back({p0, uv});
    out.push_back({p2, uv});
    out.push_back({p3, uv});
}
} // namespace

const RoadSurface* RoadPainter::surface() const {
    const GameObject* piece = gameObject().parent();
    return piece != nullptr ? piece->getComponent<RoadSurface>() : nullptr;
}

void RoadPainter::band(const std::vector<Vec2>& line, float halfWidth, Vec2 uv,
                       std::vector<ImageVertex>& out) {
    const size_t n = line.size();
    if (n < 2) {
        return;
    }
    // Normals averaged at the joints keep the band closed around bends. Bands are drawn
    // every frame: the buffer stays.
    static thread_local std::vector<Vec2> normals;
    normals.resize(n);
    for (size_t i = 0; i < n; ++i) {
        if (i == 0 || i + 1 == n) {
            normals[i] =
                squared(i == 0 ? normalOf(line[0], line[1]) : normalOf(line[n - 2], line[n - 1]));
            continue;
        }
        const Vec2 before = normalOf(line[i - 1], line[i]);
        const Vec2 after = normalOf(line[i], line[i + 1]);
        Vec2 m = (before + after).normalized();
        const float c = m.dot(after);
        normals[i] = c > 0.3f ? m * (1.0f / c) : after;
    }
    for (size_t i = 0; i + 1 < n; ++i) {
        const Vec2 a = line[i], b = line[i + 1];
        const Vec2 na = normals[i] * halfWidth, nb = normals[i + 1] * halfWidth;
        quad(a - na, b - nb, b + nb, a + na, uv, out);
    }
}

void RoadPainter::dashes(const std::vector<Vec2>& line, float halfWidth, float dash, float gap,
                         Vec2 uv, std::vector<ImageVertex>& out) {
    // Dashes start half a gap in, so pieces joined end to end keep the rhythm.
    const float cycle = dash + gap;
    const float first = gap * 0.5f;
    float at = 0.0f; // arc length where the segment starts
    for (size_t i = 0; i + 1 < line.size(); ++i) {
        const Vec2 a = line[i], b = line[i + 1];
        const float len = (b - a).length();
        if (len <= 1e-6f) {
            continue;
        }
        const Vec2 dir = (b - a) / len;
        const Vec2 nrm{-dir.y * halfWidth, dir.x * halfWidth};
        for (int k = std::max(0, static_cast<int>(std::floor((at - first) / cycle)));; ++k) {
            const float ds = first + static_cast<float>(k) * cycle;
            if (ds >= at + len) {
                break;
            }
            const float from = std::max(ds, at) - at;
            const float to = std::min(ds + dash, at + len) - at;
            if (to > from) {
                const Vec2 p = a + dir * from, q = a + dir * to;
                quad(p - nrm, q - nrm, q + nrm, p + nrm, uv, out);
            }
        }
        at += len;
    }
}

void RoadPainter::draw(WorldPainter& p) {
    const SpriteFrame* white = p.atlas().find("ui/white");
    if (white == nullptr) {
        return;
    }
    const RoadSurface* s = ownLine.empty() ? surface() : nullptr;
    const GameObject* frame = &gameObject();
    float width = ownWidth;
    if (s != nullptr) {
        line_.clear();
        for (const Vec3& v : s->centreLine) {
            line_.push_back(v.xy());
        }
        width = s->width;
        // The band is in the piece's axes; this object sits at the piece's origin.
        frame = gameObject().parent();
    } else {
        line_ = ownLine;
    }
    if (line_.size() < 2) {
        return;
    }
    const Vec2 uv = (white->uv0 + white->uv1) * 0.5f;
    const Affine2 m = p.toOutput(*frame);
    std::vector<ImageVertex>& v = p.scratch();
    v.clear();
    band(line_, width * 0.5f + kerbWidth, uv, v);
    p.drawVertices(*white, m, v, kerbColor);
    v.clear();
    band(line_, width * 0.5f, uv, v);
    p.drawVertices(*white, m, v, color);
    v.clear();
    dashes(line_, dashWidth * 0.5f, dashLength, dashGap, uv, v);
    p.drawVertices(*white, m, v, lineColor);
}

} // namespace cs
