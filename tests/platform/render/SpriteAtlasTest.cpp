/*
 * Tests a sprite atlas against real files and real pixels: pictures are written to a temporary
 * folder, loaded into texture pages, looked up by name, drawn into a hidden window and read back
 * for comparison. The fixture gives each test its own folder, window, renderer and empty atlas, so
 * nothing carries over between tests. Settings such as the page size and the plain fill are made
 * before the load they should affect. A frame is taken through find() before its texture is used,
 * since that is what brings its page in.
 */
#include "RenderTestKit.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <random>

namespace cs::test {
namespace {

// The window is a fixed 540 x 960, and the 540 returns as the row length wherever a test indexes
// the pixels itself, so the two must change together.
class SpriteAtlasTest : public ::testing::Test {
protected:
    // A failed ASSERT here makes the test framework skip the test body, so no test runs without an
    // open window and renderer.
    void SetUp() override {
        std::string error;
        Window::Config c;
        c.width = 540;
        c.height = 960;
        c.hidden = true;
        ASSERT_TRUE(window.open(c, error)) << error;
        ASSERT_TRUE(renderer.open(window, false, error)) << error;
    }
    /// Draws a frame as a w x h quad at (x, y) in screen pixels.
    void drawFrame(const SpriteFrame& f, float x, float y, float w, float h) {
        const Vec2 pos[4] = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
        // Texture corners go in the same order as the positions: top left, top right, bottom
        // right, bottom left. A mismatch would mirror or twist the picture.
        const Vec2 uv[4] = {f.uv0, {f.uv1.x, f.uv0.y}, f.uv1, {f.uv0.x, f.uv1.y}};
        renderer.quad(f.texture, pos, uv, SDL_Color{255, 255, 255, 255});
    }
    // Reads the whole window back on every call and drops the alpha byte. Tests that look at many
    // pixels of one picture call readPixels once instead.
    uint32_t pixel(int x, int y) {
        std::vector<uint32_t> px;
        EXPECT_TRUE(renderer.readPixels(px));
        return px[static_cast<size_t>(y) * 540 + static_cast<size_t>(x)] & 0xffffff;
    }

    // Members are destroyed in reverse order: the atlas first, then the renderer whose textures it
    // uses, then the window, and the folder last.
    TempDir dir;
    Window window;
    Renderer renderer;
    SpriteAtlas atlas;
};

// The seeded generator repeats the same sizes on every run with the same standard library, so a
// packing failure can be reproduced.
TEST_F(SpriteAtlasTest, PacksManySpritesIntoPagesWithoutOverlap) {
    std::mt19937 rng(5);
    std::uniform_int_distribution<int> side(3, 70);
    std::map<std::string, std::tuple<int, int, uint32_t>> made;
    for (int i = 0; i < 300; ++i) {
        const std::string name = "set-" + std::to_string(i % 7) + "/sprite-" + std::to_string(i);
        const int w = side(rng), h = side(rng);
        // No two of the 300 colours are equal, so a frame showing another's picture is noticed.
        // Red and green only repeat after 256 steps, and there blue differs: sprites 0 and 256
        // both have red 0 and green 0, but blue 255 and 199.
        const uint32_t colour = 0xff000000u | (static_cast<uint32_t>(i * 97 % 256) << 16) |
                                (static_cast<uint32_t>(i * 31 % 256) << 8) |
                                static_cast<uint32_t>(255 - i % 200);
        writeSolidPng(dir.file(name + ".png"), w, h, colour);
        made[name] = {w, h, colour};
    }
    writeSolidPng(dir.file("wide.png"), 400, 20, 0xff123456); // wider than a page
    atlas.setPageSize(256);
    std::string error;
    ASSERT_TRUE(atlas.load(renderer.sdl(), dir.path(), "", error)) << error;
    EXPECT_EQ(atlas.frames().size(), 301u);
    // Sides average 36.5, so 300 pictures cover roughly 400,000 texels, about six pages of 256 x
    // 256. More than three is thus a loose bound that does not depend on how tightly they pack.
    EXPECT_GT(atlas.pageCount(), 3);

    for (const auto& [name, want] : made) {
        const SpriteFrame* f = atlas.find(name);
        ASSERT_NE(f, nullptr) << name;
        EXPECT_EQ(f->width, std::get<0>(want));
        EXPECT_EQ(f->height, std::get<1>(want));
    }
    // No two pictures of a page share a texel, counting each one's edge ring. (Pages are
    // read when first asked for: ask for every one.)
    for (const SpriteFrame& f : atlas.frames()) {
        // The checks below group frames by texture and ask for its size, so every page must be
        // present first.
        ASSERT_NE(atlas.find(f.name)->texture, nullptr) << f.name;
    }
    int w = 0, h = 0;
    for (const SpriteFrame& a : atlas.frames()) {
        SDL_QueryTexture(a.texture, nullptr, nullptr, &w, &h);
        // Texture coordinates times the page size give texels, and one more on each side takes in
        // the ring. A picture starting at texel 1 has its outer edge at 0, which is the least the
        // page allows.
        const float ax0 = a.uv0.x * w - 1, ax1 = a.uv1.x * w + 1, ay0 = a.uv0.y * h - 1,
                    ay1 = a.uv1.y * h + 1;
        EXPECT_GE(ax0, -0.01f);
        EXPECT_GE(ay0, -0.01f);
        EXPECT_LE(ax1, static_cast<float>(w) + 0.01f);
        EXPECT_LE(ay1, static_cast<float>(h) + 0.01f);
        for (const SpriteFrame& b : atlas.frames()) {
            if (&a == &b || a.texture != b.texture) {
                continue;
            }
            const float bx0 = b.uv0.x * w - 1, bx1 = b.uv1.x * w + 1, by0 = b.uv0.y * h - 1,
                        by1 = b.uv1.y * h + 1;
            // Two boxes overlap only if each starts before the other ends on both axes. The 0.01
            // absorbs rounding and lets rings touch: with one ending at 12 and the next starting
            // at 12, 12 < 11.99 is false.
            ASSERT_FALSE(ax0 < bx1 - 0.01f && bx0 < ax1 - 0.01f && ay0 < by1 - 0.01f &&
                         by0 < ay1 - 0.01f)
                << a.name << " overlaps " << b.name;
        }
    }
    // Each picture reads back in its own colour when drawn from its page.
    int shown = 0;
    for (const auto& [name, want] : made) {
        // Each picture costs a full read of the window, so the first 40 in name order stand for
        // the rest.
        if (shown == 40) {
            break;
        }
        renderer.clear(Color::black());
        drawFrame(*atlas.find(name), 100, 100, 40, 40);
        EXPECT_EQ(pixel(120, 120), std::get<2>(want) & 0xffffff) << name;
        ++shown;
    }
    renderer.clear(Color::black());
    // Drawn at its own size, one screen pixel a texel, and sampled in the middle.
    drawFrame(*atlas.find("wide"), 0, 0, 400, 20);
    EXPECT_EQ(pixel(200, 10), 0x123456u);
}

TEST_F(SpriteAtlasTest, EdgesOfShapesDoNotDarken) {
    // A red square in a transparent margin, blown up over white: blending must never bring
    // in the black of the transparent pixels.
    writePng(dir.file("dot.png"), 16, 16, [](int x, int y) {
        return x >= 4 && x < 12 && y >= 4 && y < 12 ? 0xffff0000u : 0x00000000u;
    });
    std::string error;
    ASSERT_TRUE(atlas.load(renderer.sdl(), dir.path(), "", error)) << error;
    renderer.clear(Color::white());
    // Sixteen pixels become 320, a scale of 20, so the red square covers 80 to 240 each way and
    // its edges spread over many screen pixels.
    drawFrame(*atlas.find("dot"), 0, 0, 320, 320);
    std::vector<uint32_t> px;
    ASSERT_TRUE(renderer.readPixels(px));
    for (int x = 0; x < 320; ++x) {
        // Screen row 160 is picture row 8, inside the square's rows 4 to 11, so the scan crosses
        // its left and right edges.
        const uint32_t p = px[160 * 540 + static_cast<size_t>(x)];
        // Red and white both have a full red channel, so any correct blend of them keeps 255. Were
        // black stored in the margin, a filtered point halfway across the edge would have red 127
        // at half alpha, giving about 191 over white.
        EXPECT_GE((p >> 16) & 0xff, 250u) << "x " << x << " " << hex(p);
    }
}

TEST_F(SpriteAtlasTest, TransparentPixelsTakeTheColourOfTheirVisibleNeighbours) {
    // Transparent (with a colour of their own) but for a red and a blue pixel.
    const uint32_t clear = 0x00abcdefu;
    writePng(dir.file("pair.png"), 7, 3, [clear](int x, int y) {
        return y == 1 && x == 1 ? 0xffff0000u : y == 1 && x == 3 ? 0xff0000ffu : clear;
    });
    std::string error;
    ASSERT_TRUE(atlas.load(renderer.sdl(), dir.path(), "", error)) << error;
    const SpriteFrame& f = *atlas.find("pair");
    // Copied straight onto black, one screen pixel a texel, the ring included: what is read
    // back is the colour stored in the page.
    int pw = 0, ph = 0;
    SDL_QueryTexture(f.texture, nullptr, nullptr, &pw, &ph);
    // Without blending the stored colour is written whatever its alpha, which makes the colour of
    // transparent texels visible.
    SDL_SetTextureBlendMode(f.texture, SDL_BLENDMODE_NONE);
    const Vec2 texel{1.0f / static_cast<float>(pw), 1.0f / static_cast<float>(ph)};
    // One texel further out on each side turns the 7 x 3 picture into 9 x 5 texels, matching the 9
    // x 5 pixel quad below.
    const Vec2 a = f.uv0 - texel, b = f.uv1 + texel;
    const Vec2 pos[4] = {{10, 10}, {19, 10}, {19, 15}, {10, 15}};
    const Vec2 uv[4] = {a, {b.x, a.y}, b, {a.x, b.y}};
    renderer.clear(Color::black());
    renderer.quad(f.texture, pos, uv, SDL_Color{255, 255, 255, 255});
    std::vector<uint32_t> px;
    ASSERT_TRUE(renderer.readPixels(px));
    const auto at = [&](int x, int y) { // picture coordinates; -1 and 7 are the ring
        return px[static_cast<size_t>(11 + y) * 540 + static_cast<size_t>(11 + x)] & 0xffffff;
    };
    const uint32_t red = 0xff0000, blue = 0x0000ff, both = 0x7f007f, own = clear & 0xffffff;
    // Column 0 touches only red and column 4 only blue. Column 2 touches both and takes their
    // average, 255 / 2 = 127 or 0x7f. Columns 5 and 6 have no visible neighbour and keep their own
    // colour. Both visible pixels sit in the middle row, so the rows above and below see the same
    // neighbours.
    const uint32_t want[7] = {red, red, both, blue, blue, own, own}; // the same on every row
    for (int y = -1; y <= 3; ++y) {
        for (int x = -1; x <= 7; ++x) {
            // The clamp expects the ring to repeat the nearest edge pixel: x -1 compares with
            // column 0 and x 7 with column 6.
            EXPECT_EQ(hex(at(x, y)), hex(want[std::clamp(x, 0, 6)])) << x << ", " << y;
        }
    }
}

TEST_F(SpriteAtlasTest, PicturesStoredOtherwiseLoadAlike) {
    // Not every picture comes from the build's RGBA files: an RGB one, and one that is a
    // bitmap inside (the loader goes by the content, so its PNG header cannot be read).
    SDL_Surface* rgb = SDL_CreateRGBSurfaceWithFormat(0, 12, 5, 24, SDL_PIXELFORMAT_RGB24);
    ASSERT_NE(rgb, nullptr);
    SDL_FillRect(rgb, nullptr, SDL_MapRGB(rgb->format, 0x20, 0x80, 0xc0));
    ASSERT_EQ(IMG_SavePNG(rgb, dir.file("rgb.png").c_str()), 0);
    // The surface is reused: the first file is already saved, so refilling it gives the second its
    // own colour.
    SDL_FillRect(rgb, nullptr, SDL_MapRGB(rgb->format, 0xc0, 0x40, 0x10));
    ASSERT_EQ(SDL_SaveBMP(rgb, dir.file("bitmap.png").c_str()), 0);
    SDL_FreeSurface(rgb);
    writeSolidPng(dir.file("rgba.png"), 30, 9, 0xff336699);
    std::string error;
    ASSERT_TRUE(atlas.load(renderer.sdl(), dir.path(), "", error)) << error;
    struct Case {
        const char* name;
        int w, h;
        uint32_t colour;
    };
    const Case cases[] = {
        {"rgb", 12, 5, 0x2080c0},
        {"bitmap", 12, 5, 0xc04010},
        {"rgba", 30, 9, 0x336699},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SpriteFrame* f = atlas.find(c.name);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->width, c.w);
        EXPECT_EQ(f->height, c.h);
        renderer.clear(Color::black());
        drawFrame(*f, 100, 100, 40, 40);
        EXPECT_EQ(hex(pixel(120, 120)), hex(c.colour));
    }
}

TEST_F(SpriteAtlasTest, SlicesAndPivotsComeFromTheSlicesFile) {
    writeSolidPng(dir.file("ui/panel.png"), 64, 48, 0xffffffff);
    writeSolidPng(dir.file("car.png"), 32, 64, 0xffffffff);
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before load reads it.
    std::ofstream(dir.file("slices.json"))
        << R"({"ui/panel": {"slice": [10, 12, 14, 16]}, "car": {"pivot": [0.5, 0.25]}})";
    std::string error;
    ASSERT_TRUE(atlas.load(renderer.sdl(), dir.path(), "", error)) << error;
    const SpriteFrame* panel = atlas.find("ui/panel");
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->sliced);
    // Copied into vectors so that the four values are compared, not the address of the array.
    EXPECT_EQ(std::vector<float>(panel->slice, panel->slice + 4),
              (std::vector<float>{10, 12, 14, 16}));
    EXPECT_EQ(atlas.find("car")->pivot, Vec2(0.5f, 0.25f));
    EXPECT_FALSE(atlas.find("car")->sliced);
    // 32 x 64 pixels come out as 0.25 x 0.5, that is 128 pixels to a world unit.
    EXPECT_EQ(atlas.find("car")->worldSize(), Vec2(0.25f, 0.5f));
}

TEST_F(SpriteAtlasTest, BadSlicesFileIsRefusedWithItsFault) {
    writeSolidPng(dir.file("ui/panel.png"), 64, 48, 0xffffffff);
    struct Case {
        const char* json;
        const char* says;
    };
    // In the fourth case the first and third numbers are opposite borders: 40 + 30 = 70 exceeds
    // the sprite's size, although each alone would fit. The last case is cut off in mid-object and
    // gets the same message as a file whose top level is an array.
    const Case cases[] = {
        {R"({"ui/missing": {"slice": [1, 1, 1, 1]}})", "\"ui/missing\": no such sprite"},
        {R"({"ui/panel": {"slice": [1, 1, 1]}})", "four whole numbers"},
        {R"({"ui/panel": {"slice": [1.5, 1, 1, 1]}})", "four whole numbers"},
        {R"({"ui/panel": {"slice": [40, 1, 30, 1]}})", "does not fit the sprite's 64x48"},
        {R"({"ui/panel": {"slice": [-1, 1, 1, 1]}})", "does not fit"},
        {R"({"ui/panel": {"pivot": "middle"}})", "\"pivot\" must be two numbers"},
        {R"({"ui/panel": [1, 2]})", "expected an object"},
        {R"([1, 2])", "expected a JSON object"},
        {R"({"ui/panel": )", "expected a JSON object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        const std::string path = dir.file("bad-slices.json");
        // Opening the stream again empties the file, so each case is read alone.
        std::ofstream(path) << c.json;
        std::string error;
        EXPECT_FALSE(atlas.load(renderer.sdl(), dir.path(), path, error));
        // The message must name the file as well as the fault, so that whoever edits it knows
        // where to look.
        EXPECT_NE(error.find(path), std::string::npos) << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        // A refused load leaves no frames behind, not even those of pictures that were fine.
        EXPECT_TRUE(atlas.empty());
    }
}

TEST_F(SpriteAtlasTest, MissingFolderOrBrokenPictureIsAnError) {
    std::string error;
    EXPECT_FALSE(atlas.load(renderer.sdl(), dir.file("nowhere"), "", error));
    EXPECT_NE(error.find("nowhere"), std::string::npos);
    std::ofstream(dir.file("broken.png")) << "not a picture";
    // The folder exists now, so this load gets as far as the picture; the message must name that
    // file, not the folder of the call before.
    EXPECT_FALSE(atlas.load(renderer.sdl(), dir.path(), "", error));
    EXPECT_NE(error.find("broken.png"), std::string::npos) << error;
}

TEST_F(SpriteAtlasTest, SpritesFindTheirFrameAgainAfterAReload) {
    writeSolidPng(dir.file("a.png"), 8, 8, 0xffff0000);
    writeSolidPng(dir.file("b.png"), 8, 8, 0xff00ff00);
    std::string error;
    ASSERT_TRUE(atlas.load(renderer.sdl(), dir.path(), "", error)) << error;
    // Made once and kept across both loads, so whatever it remembers of the first atlas must not
    // be used on the second.
    const Sprite b("b");
    EXPECT_EQ(atlas.resolve(b), atlas.find("b"));
    EXPECT_EQ(atlas.resolve(Sprite("zzz")), nullptr);
    EXPECT_EQ(atlas.resolve(Sprite()), nullptr);
    writeSolidPng(dir.file("0-first.png"), 8, 8, 0xff0000ff); // shifts the frames along
    ASSERT_TRUE(atlas.load(renderer.sdl(), dir.path(), "", error)) << error;
    ASSERT_NE(atlas.resolve(b), nullptr);
    // Compared by name, since a position kept from the first load could now belong to another
    // sprite, such as "a".
    EXPECT_EQ(atlas.resolve(b)->name, "b");
}

// Plain fills take the middle of the named white picture, on its folder's page (kept even
// when nothing else of it is drawn), so they share a call with that page; without such a
// picture, or with one not wholly opaque, they keep a page of their own.
TEST_F(SpriteAtlasTest, PlainFillsDrawFromTheNamedWhitePictureOnItsPage) {
    writeSolidPng(dir.file("ui/white.png"), 16, 16, 0xffffffff);
    writeSolidPng(dir.file("ui/button.png"), 40, 20, 0xff2040c0);
    writeSolidPng(dir.file("ui/veil.png"), 16, 16, 0x80ffffff);
    struct Case {
        const char* name;
        const char* fill;
        bool onPage;
    };
    const Case cases[] = {
        {"an opaque white picture", "ui/white", true},
        {"a name the atlas lacks", "ui/none", false},
        {"a see-through picture", "ui/veil", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before the load, which is when the fill is chosen; each round loads the same folder
        // again with another name.
        atlas.setPlainFill(c.fill);
        std::string error;
        ASSERT_TRUE(atlas.load(renderer.sdl(), dir.path(), "", error)) << error;
        SDL_Texture* page = atlas.find("ui/button")->texture;
        // Checks both ways: the fill must share the button's page in the first case and must not
        // in the other two.
        EXPECT_EQ(atlas.white().texture == page, c.onPage);
        EXPECT_TRUE(atlas.white().opaque);
        // Runs kIdleFrames + 2 times with nothing drawn, long enough for an unused page to pass
        // the idle limit. The fill must still have its texture afterwards.
        for (int i = 0; i <= SpriteAtlas::kIdleFrames + 1; ++i) {
            atlas.endFrame();
        }
        ASSERT_NE(atlas.white().texture, nullptr);
        renderer.clear(Color::rgb(0x000000));
        // Fetched again after the idle frames, so the quad uses the fill as it stands now.
        const SpriteFrame& w = atlas.white();
        const Vec2 pos[4] = {{10, 10}, {30, 10}, {30, 30}, {10, 30}};
        const Vec2 uv[4] = {w.uv0, w.uv0, w.uv1, w.uv1};
        // White multiplied by the tint is the tint itself, so reading back exactly 0x3090e0 shows
        // that the sampled texels are pure white and opaque.
        renderer.quad(w.texture, pos, uv, SDL_Color{0x30, 0x90, 0xe0, 255});
        EXPECT_EQ(pixel(20, 20), 0x3090e0u);
    }
}

} // namespace
} // namespace cs::test
