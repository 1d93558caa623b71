/*
 * Checks the triangles generated for partly filled and nine-patch images. The radial tests probe
 * the output through two helpers, one asking whether a point is covered and one summing area, so
 * they don't depend on how the shape is cut into triangles. The sliced and linear tests do rely on
 * vertex order: six vertices per patch, with the patch's minimum corner at index 0 and its maximum
 * corner at index 2. Coordinates have y going up.
 */
#include "platform/ui/ImageGeometry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace cs {
namespace {

// Twice the signed area of triangle a, b, c: positive when c lies to the left of the line from a
// to b, zero when the three are in line.
float cross(Vec2 a, Vec2 b, Vec2 c) {
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

// Reads the vertices as a plain triangle list, three per triangle, and accepts either winding. A
// point on an edge counts as covered, so probe points should stay clear of the fill's boundaries.
bool covers(const std::vector<ImageVertex>& tris, Vec2 p) {
    for (size_t i = 0; i + 2 < tris.size(); i += 3) {
        const float d1 = cross(tris[i].pos, tris[i + 1].pos, p);
        const float d2 = cross(tris[i + 1].pos, tris[i + 2].pos, p);
        const float d3 = cross(tris[i + 2].pos, tris[i].pos, p);
        // A point is outside exactly when the three signs disagree; zeros side with either sign.
        const bool neg = d1 < 0 || d2 < 0 || d3<0, pos = d1> 0 || d2 > 0 || d3 > 0;
        if (!(neg && pos)) {
            return true;
        }
    }
    return false;
}

// Adds absolute areas, so triangles of opposite winding don't cancel out. Overlapping triangles
// would be counted twice, which makes the sum reveal overlaps as well as gaps.
float area(const std::vector<ImageVertex>& tris) {
    float a = 0;
    for (size_t i = 0; i + 2 < tris.size(); i += 3) {
        a += std::fabs(cross(tris[i].pos, tris[i + 1].pos, tris[i + 2].pos)) * 0.5f;
    }
    return a;
}

const UiRect kSquare{0, 0, 100, 100};

// The two points are in kSquare coordinates, with the centre at (50, 50); they lie on either side
// of a boundary the sweep has to respect.
struct RadialCase {
    const char* name;
    float amount;
    FillOrigin origin;
    bool clockwise;
    Vec2 inside;
    Vec2 outside;
};

// Three quarters clockwise from the right passes the bottom, the left and the top, leaving the
// upper right open: (25, 90) is covered and (75, 90) is not. The 0.02 sliver spans 7.2 degrees,
// and (2, 51) is about 1.2 degrees above the starting line.
TEST(ImageGeometry, RadialFillSweepsFromItsOriginInItsDirection) {
    const RadialCase cases[] = {
        {"quarter from top, clockwise: upper right",
         0.25f,
         FillOrigin::Top,
         true,
         {75, 90},
         {25, 90}},
        {"quarter from top, clockwise stops at 3 o'clock",
         0.25f,
         FillOrigin::Top,
         true,
         {95, 55},
         {95, 45}},
        {"quarter from top, counter-clockwise: upper left",
         0.25f,
         FillOrigin::Top,
         false,
         {25, 90},
         {75, 90}},
        {"half from top, clockwise: right half", 0.5f, FillOrigin::Top, true, {90, 10}, {10, 50}},
        {"three quarters from right, clockwise",
         0.75f,
         FillOrigin::Right,
         true,
         {25, 90},
         {75, 90}},
        {"eighth from bottom, clockwise: lower left",
         0.125f,
         FillOrigin::Bottom,
         true,
         {40, 5},
         {60, 5}},
        {"sliver from left, clockwise, just above",
         0.02f,
         FillOrigin::Left,
         true,
         {2, 51},
         {2, 49}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<ImageVertex> v;
        ImageGeometry::radial360(kSquare, c.amount, c.origin, c.clockwise, v);
        EXPECT_TRUE(covers(v, c.inside));
        EXPECT_FALSE(covers(v, c.outside));
    }
}

TEST(ImageGeometry, RadialFillAreaGrowsWithTheAmountAndMatchesAtEighths) {
    // Below any possible area, so the empty result at amount 0 passes the first comparison.
    float last = -1.0f;
    for (int i = 0; i <= 100; ++i) {
        const float amount = static_cast<float>(i) / 100.0f;
        std::vector<ImageVertex> v;
        ImageGeometry::radial360(kSquare, amount, FillOrigin::Top, true, v);
        const float a = area(v);
        // Between eighths the area doesn't grow evenly with the angle in a square, so here it is
        // checked just for not shrinking, with a little room for rounding.
        EXPECT_GE(a, last - 1e-2f) << "amount " << amount;
        last = a;
    }
    // Each eighth of a turn from the top sweeps one of the square's eight equal triangles.
    for (int k = 0; k <= 8; ++k) {
        std::vector<ImageVertex> v;
        // The rectangle is off the origin to show that position doesn't affect the area. Each
        // eighth is a triangle of base 30 and height 30, so 450; three eighths give 1350.
        ImageGeometry::radial360({10, 20, 60, 60}, static_cast<float>(k) / 8.0f, FillOrigin::Top,
                                 true, v);
        EXPECT_NEAR(area(v), 3600.0f * static_cast<float>(k) / 8.0f, 0.5f) << k << "/8";
    }
}

TEST(ImageGeometry, RadialFillOutOfRangeAmounts) {
    // NaN is listed because each ordered comparison with it is false, so a plain test for amount
    // <= 0 would let it through.
    for (float amount : {0.0f, -0.5f, std::nanf("")}) {
        std::vector<ImageVertex> v;
        ImageGeometry::radial360(kSquare, amount, FillOrigin::Top, true, v);
        EXPECT_TRUE(v.empty()) << amount;
    }
    for (float amount : {1.0f, 1.5f}) {
        std::vector<ImageVertex> v;
        ImageGeometry::radial360(kSquare, amount, FillOrigin::Top, true, v);
        // Amounts above 1 give the full square and don't wrap round: 1.5 is not a half turn.
        EXPECT_NEAR(area(v), 10000.0f, 1e-2f) << amount;
    }
}

TEST(ImageGeometry, RadialFillTexturePointsFollowPositions) {
    // On a stretched rect the picture is swept in its own square: uv is the point's place.
    const UiRect r{100, 50, 400, 100};
    std::vector<ImageVertex> v;
    ImageGeometry::radial360(r, 0.6f, FillOrigin::Top, true, v);
    ASSERT_FALSE(v.empty());
    for (const ImageVertex& q : v) {
        // A vertex at x 300 must have uv.x (300 - 100) / 400 = 0.5.
        EXPECT_NEAR(q.uv.x, (q.pos.x - r.x) / r.w, 1e-5);
        EXPECT_NEAR(q.uv.y, (q.pos.y - r.y) / r.h, 1e-5);
    }
}

TEST(ImageGeometry, SlicedKeepsBordersAndStretchesTheMiddle) {
    const float insets[4] = {16, 8, 24, 4}; // left, top, right, bottom in sprite pixels
    std::vector<ImageVertex> v;
    ImageGeometry::sliced({0, 0, 300, 200}, {64, 64}, insets, 1.0f, v);
    // Nine patches of two triangles each, 54 vertices, ordered from the bottom row up and left to
    // right; the centre is therefore patch 4.
    ASSERT_EQ(v.size(), 9u * 6u);
    // Bottom-left patch: left border wide, bottom border high, the sprite's corner.
    EXPECT_EQ(v[0].pos, Vec2(0, 0));
    // Exact comparison works because these sums and divisions by 64 have exact float values.
    EXPECT_EQ(v[2].pos, Vec2(16, 4));
    EXPECT_EQ(v[2].uv, Vec2(16.0f / 64, 4.0f / 64));
    // Centre patch: from the inner corners, with the sprite's middle.
    const ImageVertex* centre = &v[4 * 6];
    EXPECT_EQ(centre[0].pos, Vec2(16, 4));
    EXPECT_EQ(centre[2].pos, Vec2(300 - 24, 200 - 8));
    // The right and top insets are measured back from the far edges: 1 - 24/64 = 0.625 and 1 -
    // 8/64 = 0.875.
    EXPECT_EQ(centre[2].uv, Vec2(1.0f - 24.0f / 64, 1.0f - 8.0f / 64));
}

TEST(ImageGeometry, SlicedBordersShrinkTogetherInASmallRect) {
    const float insets[4] = {30, 30, 30, 30};
    std::vector<ImageVertex> v;
    ImageGeometry::sliced({0, 0, 40, 100}, {100, 100}, insets, 1.0f, v);
    // Too narrow for 60 units of border: both sides shrink to 20 and the middle column goes.
    float maxLeftColumn = 0;
    for (const ImageVertex& q : v) {
        // Picks the left column by texture position, since its border ends at 30 of 100 sprite
        // pixels; the right column starts at 0.7. The small margin absorbs rounding.
        if (q.uv.x <= 0.3f + 1e-6f) {
            maxLeftColumn = std::max(maxLeftColumn, q.pos.x);
        }
        EXPECT_GE(q.pos.x, 0.0f);
        EXPECT_LE(q.pos.x, 40.0f);
    }
    EXPECT_FLOAT_EQ(maxLeftColumn, 20.0f);
    // Two columns by three rows remain: the height of 100 still holds both 30 unit borders, so the
    // middle row stays.
    EXPECT_EQ(v.size(), 6u * 6u);
}

TEST(ImageGeometry, SlicedWorldSpriteUsesUnitsPerPixel) {
    const float insets[4] = {32, 32, 32, 32};
    std::vector<ImageVertex> v;
    // With 1/128 unit per pixel, a 32 pixel border becomes 0.25 units.
    ImageGeometry::sliced({0, 0, 4, 2}, {128, 128}, insets, 1.0f / 128.0f, v);
    EXPECT_EQ(v[2].pos, Vec2(0.25f, 0.25f));
}

TEST(ImageGeometry, LinearFillCropsFromTheChosenSide) {
    struct Case {
        bool vertical, fromEnd;
        Vec2 min, max, uvMin, uvMax;
    };
    const Case cases[] = {
        {false, false, {0, 0}, {30, 100}, {0, 0}, {0.3f, 1}},
        {false, true, {70, 0}, {100, 100}, {0.7f, 0}, {1, 1}},
        {true, false, {0, 0}, {100, 30}, {0, 0}, {1, 0.3f}},
        {true, true, {0, 70}, {100, 100}, {0, 0.7f}, {1, 1}},
    };
    for (const Case& c : cases) {
        std::vector<ImageVertex> v;
        // Positions and uv are cut by the same share, so the picture is cropped and not squeezed.
        // From the end, 0.3 keeps 70 to 100 and uv 0.7 to 1.
        ImageGeometry::linear(kSquare, 0.3f, c.vertical, c.fromEnd, v);
        ASSERT_EQ(v.size(), 6u);
        EXPECT_NEAR(v[0].pos.x, c.min.x, 1e-4);
        EXPECT_NEAR(v[0].pos.y, c.min.y, 1e-4);
        EXPECT_NEAR(v[2].pos.x, c.max.x, 1e-4);
        EXPECT_NEAR(v[2].pos.y, c.max.y, 1e-4);
        EXPECT_NEAR(v[0].uv.x, c.uvMin.x, 1e-5);
        EXPECT_NEAR(v[0].uv.y, c.uvMin.y, 1e-5);
        EXPECT_NEAR(v[2].uv.x, c.uvMax.x, 1e-5);
        EXPECT_NEAR(v[2].uv.y, c.uvMax.y, 1e-5);
    }
    std::vector<ImageVertex> none;
    ImageGeometry::linear(kSquare, 0.0f, false, false, none);
    EXPECT_TRUE(none.empty());
}

} // namespace
} // namespace cs
