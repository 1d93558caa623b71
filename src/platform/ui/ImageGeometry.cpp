/*
 * Turns a rectangle and a fill or border setting into triangles with matching sprite coordinates.
 * The results are appended to the caller's list, which is not cleared here. Simple, sliced and
 * linear shapes are made of quads, while the radial one is a fan around the centre. Partial fills
 * cut positions and sprite coordinates by the same share, so the picture is cropped rather than
 * squeezed.
 */
#include "platform/ui/ImageGeometry.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace cs {

namespace {

constexpr float kPi = 3.14159265358979323846f;

// An empty or inverted area adds nothing, so sliced can pass patches of zero width or height. Both
// triangles run counter-clockwise with y up.
void quad(std::vector<ImageVertex>& out, Vec2 p0, Vec2 p1, Vec2 uv0, Vec2 uv1) {
    if (p1.x - p0.x <= 0.0f || p1.y - p0.y <= 0.0f) {
        return;
    }
    const ImageVertex bl{{p0.x, p0.y}, {uv0.x, uv0.y}};
    const ImageVertex br{{p1.x, p0.y}, {uv1.x, uv0.y}};
    const ImageVertex tr{{p1.x, p1.y}, {uv1.x, uv1.y}};
    const ImageVertex tl{{p0.x, p1.y}, {uv0.x, uv1.y}};
    out.insert(out.end(), {bl, br, tr, bl, tr, tl});
}

/// Angle in degrees, counter-clockwise from +x, of each fill origin.
float originAngle(FillOrigin o) {
    switch (o) {
    case FillOrigin::Right:
        return 0.0f;
    case FillOrigin::Top:
        return 90.0f;
    case FillOrigin::Left:
        return 180.0f;
    case FillOrigin::Bottom:
        break;
    }
    return 270.0f;
}

/// Where a ray from the centre of the square [-1, 1]^2 at `degrees` leaves it.
Vec2 onSquare(float degrees) {
    const float r = degrees * kPi / 180.0f;
    const float c = std::cos(r), s = std::sin(r);
    // Dividing by the larger part puts it on the edge: 30 degrees, about (0.87, 0.5), becomes (1,
    // 0.58). It can't be zero, as sine and cosine never vanish together.
    const float m = std::max(std::fabs(c), std::fabs(s));
    return {c / m, s / m};
}

float wrap360(float a) {
    a = std::fmod(a, 360.0f);
    // The remainder keeps the sign of its input, so -45 has to become 315.
    return a < 0.0f ? a + 360.0f : a;
}

} // namespace

void ImageGeometry::simple(const UiRect& r, std::vector<ImageVertex>& out) {
    quad(out, r.min(), r.max(), {0, 0}, {1, 1});
}

void ImageGeometry::sliced(const UiRect& r, Vec2 px, const float insets[4], float unitsPerPixel,
                           std::vector<ImageVertex>& out) {
    if (px.x <= 0.0f || px.y <= 0.0f) {
        return;
    }
    const float l = insets[0], t = insets[1], rt = insets[2], b = insets[3];
    float bl = l * unitsPerPixel, bt = t * unitsPerPixel, br = rt * unitsPerPixel,
          bb = b * unitsPerPixel;
    // A rect narrower than its two borders shows them shrunk alike, never overlapping.
    if (bl + br > r.w && bl + br > 0.0f) {
        // Borders of 30 and 10 in a width of 20 get k = 0.5 and become 15 and 5. The middle column
        // is then empty.
        const float k = r.w / (bl + br);
        bl *= k;
        br *= k;
    }
    if (bt + bb > r.h && bt + bb > 0.0f) {
        const float k = r.h / (bt + bb);
        bt *= k;
        bb *= k;
    }
    const std::array<float, 4> xs{r.x, r.x + bl, r.x + r.w - br, r.x + r.w};
    const std::array<float, 4> ys{r.y, r.y + bb, r.y + r.h - bt, r.y + r.h};
    // Taken from the unshrunk insets, so a squeezed corner still shows its whole part of the
    // sprite. The top inset is measured from 1 because v points up.
    const std::array<float, 4> us{0.0f, l / px.x, 1.0f - rt / px.x, 1.0f};
    const std::array<float, 4> vs{0.0f, b / px.y, 1.0f - t / px.y, 1.0f};
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            quad(out, {xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i], vs[j]},
                 {us[i + 1], vs[j + 1]});
        }
    }
}

void ImageGeometry::radial360(const UiRect& r, float amount, FillOrigin origin, bool clockwise,
                              std::vector<ImageVertex>& out) {
    // Written as a negation so that NaN also draws nothing.
    if (!(amount > 0.0f)) {
        return;
    }
    if (amount >= 1.0f) {
        simple(r, out);
        return;
    }
    const float start = originAngle(origin);
    const float sweep = amount * 360.0f;
    const float dir = clockwise ? -1.0f : 1.0f;

    // The outline of the swept part: start ray, the square's corners inside the sweep in
    // order, end ray.
    std::array<float, 6> along{};
    int n = 0;
    along[n++] = 0.0f;
    std::array<float, 4> corners{};
    for (int k = 0; k < 4; ++k) {
        // Corner angles become distances from the start ray in the turning direction. From Top,
        // clockwise, they sort to 45, 135, 225 and 315; an amount of 0.25 sweeps 90 degrees, so
        // only 45 joins and two triangles result. Without that corner, a straight edge would cut
        // it off.
        corners[k] = wrap360(dir * (45.0f + 90.0f * static_cast<float>(k) - start));
    }
    std::sort(corners.begin(), corners.end());
    for (float c : corners) {
        if (c > 0.0f && c < sweep) {
            along[n++] = c;
        }
    }
    along[n++] = sweep;

    const Vec2 half{r.w * 0.5f, r.h * 0.5f};
    const Vec2 mid = r.center();
    auto vertex = [&](Vec2 u) {
        // Angles are taken on the square and stretched afterwards, so corner rays meet the
        // rectangle's corners whatever its proportions.
        return ImageVertex{{mid.x + u.x * half.x, mid.y + u.y * half.y},
                           {(u.x + 1.0f) * 0.5f, (u.y + 1.0f) * 0.5f}};
    };
    const ImageVertex centre = vertex({0.0f, 0.0f});
    for (int i = 0; i + 1 < n; ++i) {
        const ImageVertex p = vertex(onSquare(start + dir * along[i]));
        const ImageVertex q = vertex(onSquare(start + dir * along[i + 1]));
        out.insert(out.end(), {centre, p, q});
    }
}

void ImageGeometry::linear(const UiRect& r, float amount, bool vertical, bool fromEnd,
                           std::vector<ImageVertex>& out) {
    const float a = std::clamp(amount, 0.0f, 1.0f);
    if (a <= 0.0f) {
        return;
    }
    Vec2 p0 = r.min(), p1 = r.max(), uv0{0, 0}, uv1{1, 1};
    if (!vertical) {
        // For a width of 200 and an amount of 0.25, the quad starts 150 in and its u at 0.75.
        if (fromEnd) {
            p0.x = r.x + r.w * (1.0f - a);
            uv0.x = 1.0f - a;
        } else {
            p1.x = r.x + r.w * a;
            uv1.x = a;
        }
    } else if (fromEnd) {
        p0.y = r.y + r.h * (1.0f - a);
        uv0.y = 1.0f - a;
    } else {
        p1.y = r.y + r.h * a;
        uv1.y = a;
    }
    quad(out, p0, p1, uv0, uv1);
}

} // namespace cs
