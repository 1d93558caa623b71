/*
 * Tests FontCache, which draws strings into shared texture pages and also measures them. The
 * fixture lays out thirty labels on a canvas, and drawWith renders that same scene with whichever
 * cache it is given, so two pictures can be compared pixel for pixel. The other tests call the
 * cache directly for widths and for strings too large for a page.
 */
#include "RenderTestKit.h"

#include "../core/EngineFixture.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace cs::test {
namespace {

class FontCacheTest : public EngineTest {
protected:
    void SetUp() override {
        writeSolidPng(dir.file("dot.png"), 4, 4, 0xffffffff);
        std::string error;
        ASSERT_TRUE(view.open(540, 960, dir.path(), error)) << error;
        GameObject* canvas = world().createObject("Canvas");
        canvas->addComponent<Canvas>();
        for (int i = 0; i < 30; ++i) {
            GameObject* o = world().createObject("Label", canvas);
            auto* rt = o->addComponent<RectTransform>();
            rt->anchorAt({0, 1});
            rt->pivot = {0, 1};
            // Three columns and ten rows: label 4 is in column 1 and row 1, at (370, -80) from the
            // top-left corner.
            rt->anchoredPosition = {20.0f + static_cast<float>(i % 3) * 350.0f,
                                    -20.0f - static_cast<float>(i / 3) * 60.0f};
            rt->sizeDelta = {340, 60};
            auto* t = o->addComponent<Text>();
            // The numbers run from 100 to 303 without a repeat, so the cache has to hold thirty
            // different strings.
            t->text = "LABEL " + std::to_string(100 + i * 7);
            t->fontSize = 40;
            t->alignment = Alignment::MiddleLeft;
        }
    }
    std::vector<uint32_t> drawWith(FontCache& fonts) {
        // Lives only for this call, so the two caches are drawn by separate render systems, one
        // after the other. The pixels are returned as a copy because the next read replaces them.
        RenderSystem system(engine, view.renderer, view.atlas, fonts);
        frames(1);
        view.read();
        return view.pixels;
    }

    TempDir dir;
    OffscreenView view;
};

TEST_F(FontCacheTest, RecyclingFullPagesMidFrameDrawsTheSamePicture) {
    const std::vector<uint32_t> roomy = drawWith(view.fonts);
    EXPECT_EQ(view.fonts.pageCount(), 1);

    // Pages that hold a few labels each: the frame has to recycle them while drawing.
    FontCache cramped;
    std::string error;
    ASSERT_TRUE(cramped.open(view.renderer.sdl(), FontCache::kDefaultFont, error)) << error;
    // Set before the first string is drawn, so all of this cache's pages are small.
    cramped.setPageSize(128);
    const std::vector<uint32_t> tight = drawWith(cramped);
    // The count stops at four pages, too few for all the labels at once, so space used earlier in
    // the frame is reused. A label drawn from space already taken over would change the picture.
    EXPECT_EQ(cramped.pageCount(), 4);
    size_t differ = 0, ink = 0;
    for (size_t i = 0; i < roomy.size(); ++i) {
        differ += (roomy[i] & 0xffffff) != (tight[i] & 0xffffff) ? 1 : 0;
        ink += (roomy[i] & 0xffffff) != 0 ? 1 : 0;
    }
    // Guards the comparison below: two blank pictures would also be equal.
    EXPECT_GT(ink, 3000u);
    EXPECT_EQ(differ, 0u);
}

TEST_F(FontCacheTest, WidthsStayThoseOfTheStringDrawnAcrossSizesAndManyStrings) {
    FontCache& fonts = view.fonts;
    const float wide = fonts.width("WWW", 40);
    EXPECT_EQ(fonts.width("WWW", 40), wide) << "measured again";
    EXPECT_GT(fonts.width("WWW", 80), wide * 1.5f) << "another size is another width";
    EXPECT_LT(fonts.width("iii", 40), wide);
    EXPECT_EQ(fonts.width("", 40), 0.0f);
    EXPECT_EQ(fonts.width("WWW", 1), fonts.width("WWW", FontCache::kMinPixels)) << "clamped";
    // A counting label measures a new string each frame: old ones go, answers stay right.
    for (int i = 0; i < 5000; ++i) {
        fonts.width(std::to_string(i), 40);
    }
    // Compared exactly: whether the width was kept or measured again after 5000 other strings, it
    // must be the same number.
    EXPECT_EQ(fonts.width("WWW", 40), wide);
    const FontCache::Texture* drawn = fonts.text("WWW", 40);
    ASSERT_NE(drawn, nullptr);
    EXPECT_NEAR(static_cast<float>(drawn->w), wide, 2.0f) << "the measure is what is drawn";
}

TEST_F(FontCacheTest, StringsLargerThanAPageGetTheirOwnTexture) {
    FontCache fonts;
    std::string error;
    ASSERT_TRUE(fonts.open(view.renderer.sdl(), FontCache::kDefaultFont, error)) << error;
    fonts.setPageSize(64);
    const FontCache::Texture* big = fonts.text("A LONG LINE OF TEXT", 60);
    ASSERT_NE(big, nullptr);
    EXPECT_GT(big->w, 64);
    // The texture stands outside the pages, so no page is opened for it.
    EXPECT_EQ(fonts.pageCount(), 0);
    EXPECT_EQ(fonts.text("", 60), nullptr);
    // The same string at the same size is drawn once.
    const FontCache::Texture* again = fonts.text("A LONG LINE OF TEXT", 60);
    EXPECT_EQ(again->texture, big->texture);
    // Neither the empty string nor the repeated request has added an entry.
    EXPECT_EQ(fonts.cachedStrings(), 1u);
}

} // namespace
} // namespace cs::test
