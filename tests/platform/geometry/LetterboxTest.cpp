/*
 * Checks how Letterbox fits a canvas 1080 units wide into a screen of any shape, and how points
 * map between the two. Screens wider than 9:16 get side bars and a canvas height of 1920; longer
 * ones use the full width and a taller canvas. The tests compare a table of sizes, then corners,
 * round trips and points inside the bars.
 */
#include "platform/geometry/Letterbox.h"

#include <gtest/gtest.h>

namespace cs {
namespace {

struct LetterboxCase {
    const char* name;
    int w, h;
    Letterbox::View view;
    float canvasHeight;
};

TEST(Letterbox, WideScreensGetBarsAndLongOnesATallerCanvas) {
    // On the tablet the view is 2048 * 9 / 16 = 1152 wide, leaving bars of (1536 - 1152) / 2 =
    // 192. On the landscape screen 607.5 rounds to 608, yet the canvas height stays 1920, although
    // dividing 1080 by the rounded scale would give about 1918.4.
    const LetterboxCase cases[] = {
        {"reference 9:16", 1080, 1920, {0, 0, 1080, 1920}, 1920},
        {"default window", 540, 960, {0, 0, 540, 960}, 1920},
        {"tall phone 9:19.5", 1080, 2340, {0, 0, 1080, 2340}, 2340},
        {"tall window", 540, 1170, {0, 0, 540, 1170}, 2340},
        {"tablet 3:4", 1536, 2048, {192, 0, 1152, 2048}, 1920},
        {"landscape desktop", 1920, 1080, {656, 0, 608, 1080}, 1920},
        {"square, odd bar", 1001, 1000, {219, 0, 563, 1000}, 1920},
        {"tiny", 1, 1, {0, 0, 1, 1}, 1920},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Letterbox lb(c.w, c.h);
        EXPECT_EQ(lb.view().x, c.view.x);
        EXPECT_EQ(lb.view().y, c.view.y);
        EXPECT_EQ(lb.view().w, c.view.w);
        EXPECT_EQ(lb.view().h, c.view.h);
        EXPECT_FLOAT_EQ(lb.canvasScale(), static_cast<float>(c.view.w) / 1080.0f);
        EXPECT_NEAR(lb.canvasHeight(), c.canvasHeight, 0.01f);
    }
}

TEST(Letterbox, MapsCanvasCornersToViewCornersAndBack) {
    for (auto [w, h] : {std::pair{540, 960}, {1080, 2340}, {1536, 2048}, {1920, 1080}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        const Letterbox lb(w, h);
        const auto& v = lb.view();
        // Canvas y is up, pixels y down: the canvas origin is the view's bottom-left.
        const Vec2 bottomLeft = lb.canvasToPixel({0, 0});
        EXPECT_FLOAT_EQ(bottomLeft.x, static_cast<float>(v.x));
        EXPECT_FLOAT_EQ(bottomLeft.y, static_cast<float>(v.y + v.h));
        const Vec2 topRight = lb.canvasToPixel({1080, lb.canvasHeight()});
        EXPECT_FLOAT_EQ(topRight.x, static_cast<float>(v.x + v.w));
        EXPECT_FLOAT_EQ(topRight.y, static_cast<float>(v.y));
        // The last point lies left of the canvas, so the mappings must not clamp if it is to
        // survive the round trip.
        for (Vec2 p : {Vec2{0, 0}, Vec2{540, 960}, Vec2{1000, 37}, Vec2{-50, 2000}}) {
            const Vec2 back = lb.pixelToCanvas(lb.canvasToPixel(p));
            EXPECT_NEAR(back.x, p.x, 1e-3);
            EXPECT_NEAR(back.y, p.y, 1e-3);
        }
    }
}

TEST(Letterbox, BarsMapOutsideTheCanvas) {
    const Letterbox lb(1536, 2048); // bars left and right
    // The view spans pixels 192 to 1344 at scale 1152 / 1080, so pixel 10 maps to about -171 and
    // pixel 1530 to about 1254, on either side of the canvas.
    EXPECT_LT(lb.pixelToCanvas({10, 1024}).x, 0.0f);
    EXPECT_GT(lb.pixelToCanvas({1530, 1024}).x, 1080.0f);
    const Letterbox tall(1080, 2340); // no bars: the top of the screen is the canvas top
    EXPECT_NEAR(tall.pixelToCanvas({540, 0}).y, 2340.0f, 1e-3f);
    EXPECT_NEAR(tall.pixelToCanvas({540, 2340}).y, 0.0f, 1e-3f);
}

} // namespace
} // namespace cs
