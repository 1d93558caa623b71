/*
 * Draws pictures into a hidden window and reads the pixels back, to check that trimming, reading
 * ahead and dropping idle pages do not change what is seen. Each test writes PNGs into its own
 * temporary folder, loads or lays out an atlas from it, then compares renderings or watches the
 * page count and the frames' texture pointers. Loading leaves picture pages unread; find and
 * resolve bring them in, describe does not, and endFrame lets idle ones go.
 */
#include "RenderTestKit.h"

#include "platform/render/CanvasPainter.h"
#include "platform/render/TextDrawer.h"
#include "platform/render/WorldPainter.h"
#include "platform/ui/ImageGeometry.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <thread>

namespace cs::test {
namespace {

// The build step that cuts and rewrites every rasterised sprite.
int fastPng(const std::string& in, const std::string& out, const std::string& flags) {
    // The output folder may not exist yet: the first call in a test is what creates "set".
    std::filesystem::create_directories(std::filesystem::path(out).parent_path());
    std::string command = "\"";
    // The tool is looked up beside the binary named by CURBSIDE_BINARY. Paths are quoted so that
    // spaces survive the shell, and the flags stay unquoted so that they are read as options.
    command += (std::filesystem::path(CURBSIDE_BINARY).parent_path() / "curbside_fastpng").string();
    command += "\" \"" + in + "\" \"" + out + "\" " + flags + " 2>/dev/null";
    return std::system(command.c_str());
}

// A soft-edged disc off the middle of a wide clear margin, its colour varying across it.
uint32_t disc(int x, int y) {
    // Alpha is full up to about 7.8 pixels from the centre (11 - 255 / 80) and reaches zero at 11,
    // so visible pixels span x 28 to 49 and y 10 to 31.
    const float d = std::hypot(static_cast<float>(x) - 38.5f, static_cast<float>(y) - 20.5f);
    const int alpha = std::clamp(static_cast<int>((11.0f - d) * 80.0f), 0, 255);
    // Within a 64 x 48 picture the channels stay inside a byte: red peaks at 120 + 63 * 2 = 246
    // and green at 40 + 47 * 4 = 228.
    return static_cast<uint32_t>(alpha) << 24 | static_cast<uint32_t>(120 + x * 2) << 16 |
           static_cast<uint32_t>(40 + y * 4) << 8 | 0x60u;
}

// Opens the window and renderer but leaves the atlas empty, because each test must write its
// pictures before loading them.
class SpriteAtlasCutTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        Window::Config c;
        c.width = 540;
        c.height = 960;
        c.hidden = true;
        ASSERT_TRUE(window.open(c, error)) << error;
        ASSERT_TRUE(renderer.open(window, false, error)) << error;
    }
    // Renders one frame on a known background and returns its pixels. The flush comes before the
    // read-back so that queued drawing is included.
    std::vector<uint32_t> drawn(const std::function<void()>& draw) {
        renderer.clear(Color::rgb(0x808890));
        draw();
        renderer.flush();
        std::vector<uint32_t> px;
        EXPECT_TRUE(renderer.readPixels(px));
        return px;
    }

    // Members are destroyed in reverse order: the atlas goes before the renderer and window, and
    // the folder is removed last.
    TempDir dir;
    Window window;
    Renderer renderer;
    SpriteAtlas atlas;
};

TEST_F(SpriteAtlasCutTest, CutPicturesDrawLikeWholeOnesEveryWayTheyAreDrawn) {
    writePng(dir.file("source.png"), 64, 48, disc);
    // Both files come from one source and differ only in the --trim flag, so any difference in the
    // drawing comes from the cut.
    ASSERT_EQ(fastPng(dir.file("source.png"), dir.file("set/whole.png"), ""), 0);
    ASSERT_EQ(fastPng(dir.file("source.png"), dir.file("set/cut.png"), "--trim"), 0);
    std::string error;
    ASSERT_TRUE(atlas.load(renderer.sdl(), dir.file("set"), "", error)) << error;
    const SpriteFrame* whole = atlas.find("whole");
    const SpriteFrame* cut = atlas.find("cut");
    ASSERT_NE(whole, nullptr);
    ASSERT_NE(cut, nullptr);
    // The cut one keeps the size it is drawn at but stores only round the disc.
    EXPECT_EQ(cut->width, 64);
    EXPECT_EQ(cut->height, 48);
    EXPECT_TRUE(whole->whole());
    EXPECT_FALSE(cut->whole());
    // The visible disc needs about 22 x 22 of the 64 x 48 pixels, or 0.16 of the area, which
    // leaves room for a border below the 0.3 limit.
    EXPECT_LT((cut->keep1.x - cut->keep0.x) * (cut->keep1.y - cut->keep0.y), 0.3f);

    FontCache fonts;
    TextDrawer text(fonts, atlas);
    WorldPainter painter(renderer, atlas, text, fonts);
    const Affine2 big = Affine2::trs({270, 480}, 20.0f, {6.0f, -6.0f}); // y up, turned
    const UiRect rect{-32, -24, 64, 48};
    std::vector<ImageVertex> v;
    struct Case {
        const char* how;
        std::function<void(const SpriteFrame&)> draw;
    };
    const Case cases[] = {
        {"a quad",
         [&](const SpriteFrame& f) {
             painter.drawFrame(f, big, {-32, -24}, {32, 24}, Color::white());
         }},
        {"a flipped quad",
         [&](const SpriteFrame& f) {
             painter.drawFrame(f, big, {-32, -24}, {32, 24}, Color::white(), true, true);
         }},
        {"a radial fill",
         [&](const SpriteFrame& f) {
             // The vertex list is shared by the cases and drawn twice in each, so it is emptied
             // before it is filled.
             v.clear();
             ImageGeometry::radial360(rect, 0.62f, FillOrigin::Top, true, v);
             CanvasPainter::emit(renderer, f, big, v, Color::white());
         }},
        {"a slice grid",
         [&](const SpriteFrame& f) {
             v.clear();
             const float insets[4] = {20, 10, 12, 16};
             // The 100 x 60 target is larger than the 64 x 48 picture, so the grid has to stretch
             // parts of it, and its cell borders are independent of where the picture was cut.
             ImageGeometry::sliced({-50, -30, 100, 60}, {64, 48}, insets, 1.0f, v);
             CanvasPainter::emit(renderer, f, big, v, Color::white());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        const std::vector<uint32_t> a = drawn([&] { c.draw(*whole); });
        const std::vector<uint32_t> b = drawn([&] { c.draw(*cut); });
        ASSERT_EQ(a.size(), b.size());
        int off = 0, shown = 0;
        for (size_t i = 0; i < a.size(); ++i) {
            // A difference of up to 2 per channel is allowed for rounding, but not a single pixel
            // may exceed it.
            off += near(a[i], b[i], 2) ? 0 : 1;
            // Counting pixels that differ from the background keeps two blank frames from passing
            // as equal. Enlarged six times, the full disc covers roughly 13,700 pixels, well over
            // the minimum.
            shown += (a[i] & 0xffffff) != 0x808890 ? 1 : 0;
        }
        EXPECT_GT(shown, 2000) << "the picture is drawn at all";
        EXPECT_EQ(off, 0);
    }
}

// Laid out and read ahead on another thread (while the window opens), then given the
// renderer: every picture draws exactly as when read at its first draw; one that could not
// be read ahead is read again when drawn and said to be broken then.
TEST_F(SpriteAtlasCutTest, PagesReadAheadDrawAsPagesReadWhenDrawn) {
    writePng(dir.file("set/a/disc.png"), 64, 48, disc);
    writeSolidPng(dir.file("set/a/solid.png"), 20, 30, 0xff3366ccu);
    writeSolidPng(dir.file("set/b/other.png"), 16, 16, 0xffcc3366u);
    std::string error;
    ASSERT_TRUE(atlas.load(renderer.sdl(), dir.file("set"), "", error)) << error;
    SpriteAtlas early;
    std::thread away([&] {
        ASSERT_TRUE(early.layOut(dir.file("set"), "", error)) << error;
        // No folder called "missing" was written, so this also covers a request that matches
        // nothing. Folder b is left out, so b/other takes the path of being read when drawn.
        early.readAhead({"a", "missing"});
        // SDL did not create this thread, so its thread-local SDL data has to be released by hand
        // before the thread ends.
        SDL_TLSCleanup();
    });
    // Joining first means the layout is finished before the main thread looks at the atlas or
    // attaches the renderer.
    away.join();
    EXPECT_EQ(early.residentPages(), 0) << "no texture before the renderer";
    ASSERT_TRUE(early.attach(renderer.sdl(), error)) << error;
    EXPECT_EQ(early.residentPages(), 1) << "the plain-fill patch";
    const Affine2 at{2.0f, 0.0f, 0.0f, -2.0f, 270.0f, 480.0f};
    FontCache fonts;
    TextDrawer text(fonts, atlas);
    for (const char* name : {"a/disc", "a/solid", "b/other"}) {
        SCOPED_TRACE(name);
        const auto draw = [&](const SpriteAtlas& from) {
            return drawn([&] {
                WorldPainter painter(renderer, from, text, fonts);
                const SpriteFrame* f = from.find(name);
                ASSERT_NE(f, nullptr);
                painter.drawFrame(*f, at, {-40, -30}, {40, 30}, Color::white());
            });
        };
        const std::vector<uint32_t> read = draw(atlas), ahead = draw(early);
        // Equality is exact here, unlike in the trimming test, because both atlases hold the same
        // files and are drawn with the same geometry.
        EXPECT_EQ(read, ahead);
    }

    // Broken between the layout and its first draw.
    SpriteAtlas broken;
    // The layout is made while the files are still valid, so a/solid is already a known picture
    // when its contents are replaced.
    ASSERT_TRUE(broken.layOut(dir.file("set"), "", error)) << error;
    { std::ofstream(dir.file("set/a/solid.png"), std::ios::trunc) << "not a picture"; }
    broken.readAhead({"a"});
    ASSERT_TRUE(broken.attach(renderer.sdl(), error)) << error;
    ::testing::internal::CaptureStderr();
    // Capturing starts after attach, so the message has to come from this call. Asking for a/disc
    // reports a/solid, which shows that the lookup reads its neighbour too.
    ASSERT_NE(broken.find("a/disc"), nullptr);
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("a/solid"), std::string::npos);
}

// A picture's size and pivot are known before its pixels: asking for them (to see whether it
// is on the screen at all) reads no page.
TEST_F(SpriteAtlasCutTest, DescribingAPictureReadsNoPage) {
    writeSolidPng(dir.file("set/a/one.png"), 32, 24, 0xff3366ccu);
    std::string error;
    ASSERT_TRUE(atlas.load(renderer.sdl(), dir.file("set"), "", error)) << error;
    const Sprite one("a/one");
    const SpriteFrame* f = atlas.describe(one);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->width, 32);
    EXPECT_EQ(f->height, 24);
    EXPECT_EQ(f->texture, nullptr);
    // The one resident page is the plain-fill patch; describing the picture added nothing.
    EXPECT_EQ(atlas.residentPages(), 1);
    // The texture is filled into the existing frame, so a pointer obtained from describe sees it
    // after resolve.
    EXPECT_EQ(atlas.resolve(one), f) << "the same frame, now with its page";
    EXPECT_NE(f->texture, nullptr);
    EXPECT_EQ(atlas.residentPages(), 2);
    EXPECT_EQ(atlas.describe(Sprite("a/none")), nullptr);
}

TEST_F(SpriteAtlasCutTest, PagesComeWhenDrawnAndGoWhenIdle) {
    writeSolidPng(dir.file("set/a/one.png"), 32, 32, 0xff3366ccu);
    writeSolidPng(dir.file("set/b/two.png"), 32, 32, 0xffcc3366u);
    writeSolidPng(dir.file("source.png"), 16, 16, 0xff22aa44u);
    ASSERT_EQ(fastPng(dir.file("source.png"), dir.file("set/c/alone.png"), "--alone"), 0);
    // Same source and same flag as the file before, so even identical contents must not end up
    // sharing a texture.
    ASSERT_EQ(fastPng(dir.file("source.png"), dir.file("set/c/other.png"), "--alone"), 0);
    std::string error;
    ASSERT_TRUE(atlas.load(renderer.sdl(), dir.file("set"), "", error)) << error;
    // Only the plain-fill patch is there before anything is drawn.
    EXPECT_EQ(atlas.residentPages(), 1);
    const Sprite one("a/one");
    ASSERT_NE(atlas.resolve(one), nullptr);
    EXPECT_EQ(atlas.residentPages(), 2);
    EXPECT_EQ(atlas.frames()[0].name, "a/one");
    EXPECT_EQ(atlas.find("b/two") != nullptr, true);
    // Three pages: the plain-fill patch, the one for folder a and the one for folder b.
    EXPECT_EQ(atlas.residentPages(), 3);
    // Pictures marked to stand alone each have a page.
    EXPECT_NE(atlas.find("c/alone")->texture, atlas.find("c/other")->texture);

    // Drawn every frame, "a" stays; the others go once idle long enough.
    for (int i = 0; i <= SpriteAtlas::kIdleFrames + 1; ++i) {
        // Resolving before each endFrame counts as use and keeps this page from ageing. The loop
        // runs kIdleFrames + 2 times, enough to pass the limit for the untouched pages.
        atlas.resolve(one);
        atlas.endFrame();
    }
    EXPECT_EQ(atlas.residentPages(), 2);
    EXPECT_EQ(atlas.frames()[1].texture, nullptr) << atlas.frames()[1].name;
    // The same number of frames without a resolve, so the page for a/one goes as well.
    for (int i = 0; i <= SpriteAtlas::kIdleFrames + 1; ++i) {
        atlas.endFrame();
    }
    EXPECT_EQ(atlas.residentPages(), 1);
    // What remains is the patch alone, 6 x 6 pixels at four bytes each, or 144 bytes.
    EXPECT_EQ(atlas.residentBytes(), static_cast<size_t>(6 * 6 * 4));

    // Asked for again, a page is read back and draws as before.
    const SpriteFrame* f = atlas.resolve(one);
    ASSERT_NE(f, nullptr);
    ASSERT_NE(f->texture, nullptr);
    const std::vector<uint32_t> px = drawn([&] {
        const Vec2 pos[4] = {{100, 100}, {140, 100}, {140, 140}, {100, 140}};
        // The texture corners follow the same order round the square as the positions, starting at
        // uv0.
        const Vec2 uv[4] = {f->uv0, {f->uv1.x, f->uv0.y}, f->uv1, {f->uv0.x, f->uv1.y}};
        renderer.quad(f->texture, pos, uv, SDL_Color{255, 255, 255, 255});
    });
    // Samples the middle of the square from 100 to 140, at row 120 of a 540 wide image, away from
    // filtered edges. Comparing as hex text makes a failure readable as a colour.
    EXPECT_EQ(hex(px[120 * 540 + 120] & 0xffffff), hex(0x3366cc));
}

} // namespace
} // namespace cs::test
