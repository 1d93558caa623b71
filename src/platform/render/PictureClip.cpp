/*
 * Cuts a picture's triangles to the rectangle keep0..keep1 that the frame stores, then turns their
 * picture coordinates into page coordinates with uvAt(). cut() does the geometry, clipping against
 * one side at a time, and draw() copies its result into the renderer's vertex space. The working
 * buffers are per thread and keep their storage between calls.
 */
#include "platform/render/PictureClip.h"

#include "platform/render/Renderer.h"
#include "platform/render/SpriteAtlas.h"

#include <cmath>

namespace cs {

namespace {

// Position, colour and texture coordinates all move linearly, so a cut piece looks just as it did
// within the full triangle. Colours round to the nearest step: halfway from 0 to 255 is 128.
SDL_Vertex between(const SDL_Vertex& a, const SDL_Vertex& b, float t) {
    const auto mix = [t](Uint8 x, Uint8 y) {
        return static_cast<Uint8>(std::lround(static_cast<float>(x) +
                                              (static_cast<float>(y) - static_cast<float>(x)) * t));
    };
    SDL_Vertex v;
    v.position = {a.position.x + (b.position.x - a.position.x) * t,
                  a.position.y + (b.position.y - a.position.y) * t};
    v.color = {mix(a.color.r, b.color.r), mix(a.color.g, b.color.g), mix(a.color.b, b.color.b),
               mix(a.color.a, b.color.a)};
    v.tex_coord = {a.tex_coord.x + (b.tex_coord.x - a.tex_coord.x) * t,
                   a.tex_coord.y + (b.tex_coord.y - a.tex_coord.y) * t};
    return v;
}

/// Keeps the side of a polygon where `side(v)` >= 0.
template <class Side>
void keep(std::vector<SDL_Vertex>& poly, std::vector<SDL_Vertex>& scratch, Side side) {
    // Walks the edges, including the closing one from last to first, and builds the result in
    // `scratch`, which must be a different vector from `poly`. An empty polygon stays empty.
    scratch.clear();
    const size_t n = poly.size();
    for (size_t i = 0; i < n; ++i) {
        const SDL_Vertex& a = poly[i];
        const SDL_Vertex& b = poly[(i + 1) % n];
        const float da = side(a), db = side(b);
        if (da >= 0.0f) {
            scratch.push_back(a);
        }
        // The edge crosses the line only when the signs differ, so the divisor is never zero. With
        // da 0.2 and db -0.6 the crossing lies at 0.2 / 0.8 = 0.25 of the way.
        if ((da >= 0.0f) != (db >= 0.0f)) {
            scratch.push_back(between(a, b, da / (da - db)));
        }
    }
    poly.swap(scratch);
}

} // namespace

void PictureClip::cut(const SpriteFrame& f, const SDL_Vertex* vertices, const int* indices,
                      int indexCount, std::vector<SDL_Vertex>& out) {
    // Applied last, since keep0 and keep1 are compared with coordinates that are still fractions
    // of the picture.
    const auto mapped = [&f](SDL_Vertex v) {
        const Vec2 uv = f.uvAt({v.tex_coord.x, v.tex_coord.y});
        v.tex_coord = {uv.x, uv.y};
        return v;
    };
    const bool whole = f.whole();
    const auto inside = [&f](const SDL_Vertex& v) {
        return v.tex_coord.x >= f.keep0.x && v.tex_coord.x <= f.keep1.x &&
               v.tex_coord.y >= f.keep0.y && v.tex_coord.y <= f.keep1.y;
    };
    // Kept from call to call: pictures are cut every frame.
    static thread_local std::vector<SDL_Vertex> poly, scratch;
    for (int i = 0; i + 2 < indexCount; i += 3) {
        const SDL_Vertex& a = vertices[indices[i]];
        const SDL_Vertex& b = vertices[indices[i + 1]];
        const SDL_Vertex& c = vertices[indices[i + 2]];
        // The kept area is a rectangle, so a triangle with all three corners inside needs no
        // cutting.
        if (whole || (inside(a) && inside(b) && inside(c))) {
            out.push_back(mapped(a));
            out.push_back(mapped(b));
            out.push_back(mapped(c));
            continue;
        }
        poly.assign({a, b, c});
        keep(poly, scratch, [&f](const SDL_Vertex& v) { return v.tex_coord.x - f.keep0.x; });
        keep(poly, scratch, [&f](const SDL_Vertex& v) { return f.keep1.x - v.tex_coord.x; });
        keep(poly, scratch, [&f](const SDL_Vertex& v) { return v.tex_coord.y - f.keep0.y; });
        keep(poly, scratch, [&f](const SDL_Vertex& v) { return f.keep1.y - v.tex_coord.y; });
        // The cut polygon is still convex, so a fan from its first corner fills it: 5 corners give
        // 3 triangles, fewer than 3 give none. Writing k + 1 < size avoids the unsigned wrap that
        // size - 1 would have on an empty polygon.
        for (size_t k = 1; k + 1 < poly.size(); ++k) {
            out.push_back(mapped(poly[0]));
            out.push_back(mapped(poly[k]));
            out.push_back(mapped(poly[k + 1]));
        }
    }
}

void PictureClip::draw(Renderer& renderer, const SpriteFrame& f, const SDL_Vertex* vertices,
                       const int* indices, int indexCount) {
    static thread_local std::vector<SDL_Vertex> out;
    static thread_local std::vector<int> sequence;
    out.clear();
    cut(f, vertices, indices, indexCount, out);
    const int n = static_cast<int>(out.size());
    if (n == 0) {
        return;
    }
    // Holds 0, 1, 2 and so on, and only grows; its first n entries serve any draw of n vertices,
    // as cut() shares none between triangles.
    while (static_cast<int>(sequence.size()) < n) {
        sequence.push_back(static_cast<int>(sequence.size()));
    }
    SDL_Vertex* to = renderer.beginTriangles(f.texture, n, sequence.data(), n);
    std::copy(out.begin(), out.end(), to);
}

} // namespace cs
