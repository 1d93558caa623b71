/*
 * Draws small scenes into an offscreen view and checks the pixels that come back. The suite writes
 * its own plain pictures to a temporary folder, so the colour expected at a point is known
 * exactly. A test places sprites, interface images or labels, calls render(), which ticks the
 * engine for one frame and reads the view, and then samples by pixel, world point or canvas point.
 * Letterbox supplies the canvas mapping, while world points assume the 540 x 960 view. Text is
 * judged by counting bright pixels in a box, since glyph shapes are not fixed here.
 */
#include "RenderTestKit.h"

#include "../core/EngineFixture.h"
#include "platform/render/Camera2D.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextMesh.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <fstream>
#include <functional>

namespace cs::test {
namespace {

// Alpha is in the top byte. Pixels read back from the view are compared without it, hence the mask
// 0xffffff in the tests.
constexpr uint32_t kRed = 0xffff0000, kGreen = 0xff00ff00, kBlue = 0xff0000ff, kWhite = 0xffffffff;

/// A 540 x 960 view of a small world: camera at the origin with size 8 (60 pixels a unit).
class RenderSceneTest : public EngineTest {
protected:
    // Runs once per suite, and the derived interface suite inherits it, so the folder is made anew
    // for that suite after the first has deleted its own.
    static void SetUpTestSuite() {
        dir = new TempDir();
        writeSolidPng(dir->file("solid/red.png"), 128, 128, kRed);
        writeSolidPng(dir->file("solid/green.png"), 128, 128, kGreen);
        writeSolidPng(dir->file("solid/blue.png"), 64, 64, kBlue);
        writeSolidPng(dir->file("solid/white.png"), 64, 64, kWhite);
        writeSolidPng(dir->file("emoji/emoji-00.png"), 64, 64, 0xffffd000);
        // Left half red, right half blue.
        writePng(dir->file("split.png"), 128, 64, [](int x, int) { return x < 64 ? kRed : kBlue; });
        // A dark 16-pixel frame round a light middle.
        writePng(dir->file("ui/panel.png"), 64, 64, [](int x, int y) {
            const bool edge = x < 16 || y < 16 || x >= 48 || y >= 48;
            return edge ? 0xff202080u : 0xffe0e0e0u;
        });
        // Opaque but for a clear hole in the middle.
        writePng(dir->file("cover/holed.png"), 64, 64, [](int x, int y) {
            return x >= 24 && x < 40 && y >= 24 && y < 40 ? 0x00000000u : kGreen;
        });
        writeSolidPng(dir->file("cover/green.png"), 64, 64, kGreen);
        // The slice borders equal the 16-pixel frame drawn in ui/panel, so colour tells border
        // from middle. The temporary stream closes at the end of the statement, so the file is
        // complete before a view opens the folder.
        std::ofstream(dir->file("slices.json")) << R"({"ui/panel": {"slice": [16, 16, 16, 16]}})";
    }
    static void TearDownTestSuite() {
        delete dir;
        dir = nullptr;
    }

    void SetUp() override {
        std::string error;
        ASSERT_TRUE(view.open(540, 960, dir->path(), error)) << error;
        // Made after the view is open, because it is handed the view's renderer, atlas and fonts.
        system = std::make_unique<RenderSystem>(engine, view.renderer, view.atlas, view.fonts);
        GameObject* camObj = world().createObject("Camera");
        camera = camObj->addComponent<Camera2D>();
        camera->backgroundColor = Color::black();
    }
    // The render system goes first, while the engine and the view it was given are still there.
    void TearDown() override { system.reset(); }
    // Swaps the view for one of another size under a living world: objects and the camera pointer
    // stay valid. The render system is dropped before the view closes and made again after it
    // opens.
    void reopen(int w, int h) {
        system.reset();
        view.close();
        std::string error;
        ASSERT_TRUE(view.open(w, h, dir->path(), error)) << error;
        system = std::make_unique<RenderSystem>(engine, view.renderer, view.atlas, view.fonts);
    }

    SpriteRenderer* sprite(const std::string& name, Vec2 at, int order = 0) {
        GameObject* o = world().createObject(name);
        o->transform().setPosition({at.x, at.y, 0});
        auto* s = o->addComponent<SpriteRenderer>();
        // One string names both the object and its picture, which is the file's path without its
        // extension.
        s->sprite = name;
        s->sortingOrder = order;
        return s;
    }
    /// Runs a frame (which draws) and reads the picture back.
    void render() {
        frames(1);
        view.read();
    }
    uint32_t at(int x, int y) const { return view.pixel(x, y); }
    /// The pixel at a world point.
    uint32_t atWorld(Vec2 w) const {
        // World y goes up and pixel y goes down from the centre (270, 480): the point (2, 3) is
        // pixel (390, 300). The camera's position is left out, so once the camera has moved the
        // argument is an offset from it.
        return at(static_cast<int>(270 + w.x * 60), static_cast<int>(480 - w.y * 60));
    }

    static TempDir* dir;
    OffscreenView view;
    std::unique_ptr<RenderSystem> system;
    Camera2D* camera = nullptr;
};

TempDir* RenderSceneTest::dir = nullptr;

TEST_F(RenderSceneTest, SpritesLandWhereTheCameraSeesThem) {
    sprite("solid/red", {0, 0});
    sprite("solid/green", {2, 3});
    render();
    EXPECT_EQ(at(270, 480), kRed & 0xffffff);
    EXPECT_EQ(atWorld({2, 3}), kGreen & 0xffffff);
    // One unit wide: 60 pixels, so 35 pixels off centre is background.
    EXPECT_EQ(at(270 + 25, 480), kRed & 0xffffff);
    EXPECT_EQ(at(270 + 35, 480), 0u);

    // With the camera on the green sprite, the red one at the origin lies at (-2, -3) from the
    // centre of the view.
    camera->transform().setPosition({2, 3, -10});
    render();
    EXPECT_EQ(at(270, 480), kGreen & 0xffffff);
    EXPECT_EQ(atWorld({-2, -3}), kRed & 0xffffff);
}

TEST_F(RenderSceneTest, DrawOrderIsSortingOrderThenCreation) {
    SpriteRenderer* red = sprite("solid/red", {0, 0}, 1);
    SpriteRenderer* blue = sprite("solid/blue", {0, 0}, 0);
    render();
    EXPECT_EQ(at(270, 480), kRed & 0xffffff);
    // From order 1, above blue at 0, down to below it; creation order counts only between equals.
    red->sortingOrder = -1;
    render();
    EXPECT_EQ(at(270, 480), kBlue & 0xffffff);
    blue->sortingOrder = -1; // equal orders: the later made is on top
    render();
    EXPECT_EQ(at(270, 480), kBlue & 0xffffff);
    // Two ways to hide a sprite, through its object and through the component, and both must leave
    // plain background.
    red->gameObject().setActive(false);
    blue->setEnabled(false);
    render();
    EXPECT_EQ(at(270, 480), 0u);
}

TEST_F(RenderSceneTest, ColourAlphaFlipAndRotation) {
    SpriteRenderer* white = sprite("solid/white", {-2, 0});
    // Half of full red over the black background is about 0x80, compared with a tolerance because
    // the blend may round either way.
    white->color = {1, 0, 0, 0.5f};
    sprite("split", {0, 2});
    SpriteRenderer* flipped = sprite("split", {0, 0});
    flipped->flipX = true;
    SpriteRenderer* turned = sprite("split", {0, -2});
    turned->transform().setRotation(90.0f);
    render();
    EXPECT_TRUE(near(atWorld({-2, 0}), 0x800000)) << hex(atWorld({-2, 0}));
    // The split picture is one unit wide, so a quarter unit from its centre is the middle of a
    // coloured half, well away from the seam.
    EXPECT_EQ(atWorld({-0.25f, 2}), kRed & 0xffffff);
    EXPECT_EQ(atWorld({0.25f, 2}), kBlue & 0xffffff);
    EXPECT_EQ(atWorld({-0.25f, 0}), kBlue & 0xffffff);
    EXPECT_EQ(atWorld({0.25f, 0}), kRed & 0xffffff);
    // A quarter turn counter-clockwise takes the left (red) half down.
    EXPECT_EQ(atWorld({0, -2.25f}), kRed & 0xffffff);
    EXPECT_EQ(atWorld({0, -1.75f}), kBlue & 0xffffff);
    // The picture is 1 by 0.5 units. Upright it is just 0.25 to each side of its centre, so 0.4 is
    // background, though it would be covered without the turn.
    EXPECT_EQ(atWorld({0.4f, -2.0f}), 0u);
}

TEST_F(RenderSceneTest, ChildSpritesFollowTheirParent) {
    SpriteRenderer* parent = sprite("solid/red", {1, 1});
    GameObject* child = world().createObject("Child", &parent->gameObject());
    child->transform().setLocalPosition({2, 0, 0});
    child->addComponent<SpriteRenderer>()->sprite = "solid/blue";
    parent->transform().setLocalScale({2, 2, 1});
    parent->transform().setRotation(90.0f);
    render();
    // (2, 0) scaled by 2 and turned a quarter: (0, 4) from the parent.
    EXPECT_EQ(atWorld({1, 5}), kBlue & 0xffffff);
    // At 0.9 units from the parent's centre this point is outside the half unit of an unscaled
    // sprite and inside the full unit of a doubled one.
    EXPECT_EQ(atWorld({1.9f, 1}), kRed & 0xffffff); // the parent is 2 units wide now
}

TEST_F(RenderSceneTest, SlicedWorldSpriteKeepsItsBorder) {
    SpriteRenderer* s = sprite("ui/panel", {0, 0});
    s->drawMode = SpriteRenderer::DrawMode::Sliced;
    // Four by two units are 240 x 120 pixels, so the left edge is at x 150 and the top at y 420.
    // The samples lie 3 pixels inside an edge, 12 pixels inside, and 5 pixels outside.
    s->size = {4, 2};
    render();
    // The 16-pixel border is 1/8 unit (7.5 screen pixels) at any size.
    EXPECT_TRUE(near(at(270 - 120 + 3, 480), 0x202080)) << hex(at(153, 480));
    EXPECT_TRUE(near(at(270 - 120 + 12, 480), 0xe0e0e0)) << hex(at(162, 480));
    EXPECT_TRUE(near(at(270, 480 - 60 + 3), 0x202080));
    EXPECT_EQ(at(270 - 125, 480), 0u);
}

/// An interface image anchored at the top-right corner, 200 x 100 canvas pixels, 20 in and
/// 30 down.
class RenderInterfaceTest : public RenderSceneTest {
protected:
    GameObject* canvasObj = nullptr;
    void SetUp() override {
        RenderSceneTest::SetUp();
        canvasObj = world().createObject("Canvas");
        canvasObj->addComponent<Canvas>();
    }
    Image* image(Vec2 anchor, Vec2 size, Vec2 pos, Color c, GameObject* parent = nullptr) {
        GameObject* o = world().createObject("Image", parent ? parent : canvasObj);
        auto* rt = o->addComponent<RectTransform>();
        rt->anchorAt(anchor);
        // Pivot and anchor are the same point, so the position is the gap between that point of
        // the image and the same point of its parent. Anchor (1, 1) with position (-20, -30) puts
        // the top-right corner 20 in and 30 down.
        rt->pivot = anchor;
        rt->sizeDelta = size;
        rt->anchoredPosition = pos;
        auto* img = o->addComponent<Image>();
        img->color = c;
        return img;
    }
    /// The pixel at a canvas point.
    uint32_t atCanvas(Vec2 c) const {
        // The letterbox is asked on each call, so the mapping stays right after a reopen with
        // another window shape.
        const Vec2 p = view.renderer.letterbox().canvasToPixel(c);
        return at(static_cast<int>(p.x), static_cast<int>(p.y));
    }
};

TEST_F(RenderInterfaceTest, CornerButtonSitsInTheViewCornerOfEveryWindowShape) {
    image({1, 1}, {200, 100}, {-20, -30}, Color::rgb(0xff00ff));
    struct Shape {
        const char* name;
        int w, h;
    };
    for (const Shape& s :
         {Shape{"9:16", 540, 960}, Shape{"9:19.5", 540, 1170}, Shape{"3:4", 720, 960}}) {
        SCOPED_TRACE(s.name);
        reopen(s.w, s.h); // the offscreen driver keeps a window's first size: a new one
        ASSERT_EQ(view.renderer.outputWidth(), s.w);
        render();
        // A long window has a taller canvas, so the corner is still the window's corner.
        const float top = view.renderer.letterbox().canvasHeight();
        // The canvas is 1080 wide. At 540 x 1170 one pixel is two canvas units, giving 2340; at
        // 720 x 960 the height stays 1920 and the view is 540 pixels wide, with bars at the sides.
        EXPECT_NEAR(top, s.h == 1170 ? 2340.0f : 1920.0f, 0.01f);
        EXPECT_EQ(atCanvas({960, top - 80}), 0xff00ffu);
        // The image spans x 860 to 1060 and y from top - 130 to top - 30. This point is 5 units
        // inside its left and upper edges; the next three are outside to the left, to the right
        // and above.
        EXPECT_EQ(atCanvas({1080 - 20 - 195, top - 30 - 5}), 0xff00ffu);
        EXPECT_EQ(atCanvas({1080 - 20 - 205, top - 80}), 0u);
        EXPECT_EQ(atCanvas({1080 - 10, top - 80}), 0u);
        EXPECT_EQ(atCanvas({960, top - 20}), 0u);
        // Bars outside the view stay black even with a coloured camera background.
        camera->backgroundColor = Color::rgb(0x336699);
        render();
        const auto& v = view.renderer.letterbox().view();
        // A window of the view's own shape has no bars, so the middle of a bar and a point 2
        // pixels inside the view are compared only where there is one.
        if (v.x > 0) {
            EXPECT_EQ(at(v.x / 2, s.h / 2), 0u);
            EXPECT_EQ(at(v.x + 2, s.h / 2), 0x336699u);
        }
        if (v.y > 0) {
            EXPECT_EQ(at(s.w / 2, v.y / 2), 0u);
            EXPECT_EQ(at(s.w / 2, v.y + 2), 0x336699u);
        }
        // The next shape expects black around the button, so the colour must not carry over.
        camera->backgroundColor = Color::black();
    }
}

TEST_F(RenderInterfaceTest, InterfaceDrawsOverTheWorldUnlessDrawnWithIt) {
    sprite("solid/red", {0, 0}, 100);
    // In its default mode the canvas lies over the world whatever the orders are; even a sprite of
    // order 100 stays under it.
    image({0.5f, 0.5f}, {60, 60}, {0, 0}, Color::rgb(0x00ff00));
    render();
    EXPECT_EQ(at(270, 480), 0x00ff00u);
    Canvas* canvas = canvasObj->getComponent<Canvas>();
    canvas->renderMode = Canvas::RenderMode::WithWorld;
    canvas->sortingOrder = 50;
    render();
    EXPECT_EQ(at(270, 480), 0xff0000u); // the sprite's order 100 is above the canvas's 50
    canvas->sortingOrder = 100;         // equal: the canvas after the sprites
    render();
    EXPECT_EQ(at(270, 480), 0x00ff00u);
}

TEST_F(RenderInterfaceTest, AnOpaquePanelOverTheWholeViewHidesWhatIsUnderIt) {
    // A red sprite over the whole view, on a page of its own folder.
    sprite("solid/red", {0, 0})->gameObject().transform().setLocalScale({20, 20, 1});
    GameObject* hidden = world().createObject("Hidden label", canvasObj);
    hidden->addComponent<RectTransform>()->sizeDelta = {800, 200};
    hidden->addComponent<Text>()->text = "UNDER THE PANEL";
    Image* panel = image({0.5f, 0.5f}, {0, 0}, {0, 0}, Color::rgb(0x336699));
    auto* panelRect = panel->gameObject().getComponent<RectTransform>();
    // Anchored to all four sides, so sizeDelta now counts as a difference from the parent's size
    // and zero covers the whole canvas.
    panelRect->stretch();
    image({0.5f, 0.5f}, {100, 100}, {0, 200}, Color::rgb(0xffff00));
    auto redShows = [&] {
        for (size_t i = 0; i < view.pixels.size(); ++i) {
            const uint32_t p = view.pixels[i];
            // Red must exceed green by more than 0x40. The panel (0x33, 0x66), yellow and white do
            // not pass, while red under half-clear white, about (0xff, 0x80), does.
            if (((p >> 16) & 0xff) > ((p >> 8) & 0xff) + 0x40) {
                return true;
            }
        }
        return false;
    };
    // Both counts are taken before anything is drawn, so a later change comes from the drawing.
    const int before = view.atlas.residentPages();
    const size_t strings = view.fonts.cachedStrings();
    render();
    EXPECT_EQ(view.fonts.cachedStrings(), strings) << "a hidden label's string is not made";
    EXPECT_EQ(at(270, 480), 0x336699u);
    EXPECT_EQ(atCanvas({540, 1160}), 0xffff00u) << "what comes after the panel still shows";
    EXPECT_EQ(view.atlas.residentPages(), before) << "the hidden sprite's page is not read for it";
    render();
    EXPECT_EQ(view.atlas.residentPages(), before + 1) << "but comes in the next frame";
    EXPECT_FALSE(redShows());

    struct Case {
        const char* what;
        std::function<void()> change;
        bool hides;
    };
    const Case cases[] = {
        {"a plain fill", [] {}, true},
        {"translucent", [&] { panel->color.a = 0.5f; }, false},
        {"short of the edges",
         [&] {
             // With stretched anchors this is 8 less than the parent both ways: a gap of 4 canvas
             // units, or 2 pixels, at each side, through which the red sprite shows.
             panelRect->sizeDelta = {-8, -8};
         },
         false},
        {"turned", [&] { panel->gameObject().transform().setLocalRotation(1.0f); }, false},
        {"a picture with a hole", [&] { panel->sprite = "cover/holed"; }, false},
        {"an opaque picture", [&] { panel->sprite = "cover/green"; }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The panel is shared by the cases, so each property a case may change is put back first.
        // White leaves a picture's own colours untinted.
        panel->color = Color::white();
        panel->sprite = {};
        panelRect->sizeDelta = {0, 0};
        panel->gameObject().transform().setLocalRotation(0.0f);
        c.change();
        // The first frame reads a picture's pixels; the second knows whether it hides.
        render();
        render();
        EXPECT_EQ(redShows(), !c.hides);
    }
}

TEST_F(RenderInterfaceTest, LaterSiblingsDrawOverEarlierOnes) {
    Image* under = image({0.5f, 0.5f}, {300, 300}, {0, 0}, Color::rgb(0x0000ff));
    image({0.5f, 0.5f}, {100, 100}, {0, 0}, Color::rgb(0xffff00));
    render();
    EXPECT_EQ(atCanvas({540, 960}), 0xffff00u);
    // This point is 100 from the centre, inside the 150 half-width of the blue image and outside
    // the 50 of the yellow one.
    EXPECT_EQ(atCanvas({540 + 100, 960}), 0x0000ffu);
    // Moves the blue image behind its sibling in the list, so it is drawn later and covers the
    // smaller one completely.
    under->gameObject().setSiblingIndex(1);
    render();
    EXPECT_EQ(atCanvas({540, 960}), 0x0000ffu);
}

TEST_F(RenderInterfaceTest, RadialFillShowsTheSweptShare) {
    Image* ring = image({0.5f, 0.5f}, {400, 400}, {0, 0}, Color::white());
    ring->sprite = "solid/white";
    ring->type = Image::Type::Filled;
    struct Case {
        float amount;
        std::vector<Vec2> lit, dark;
    };
    const Vec2 c{540, 960};
    // One point in each quarter, inside the image's half-size of 200 and clear of the lines
    // between quarters, so edge rounding cannot sway the result. Lit quarters are added clockwise
    // from the top.
    const Vec2 upperRight = c + Vec2{100, 150}, lowerRight = c + Vec2{100, -150};
    const Vec2 lowerLeft = c + Vec2{-100, -150}, upperLeft = c + Vec2{-100, 150};
    const Case cases[] = {
        {0.0f, {}, {upperRight, lowerRight, lowerLeft, upperLeft}},
        {0.25f, {upperRight}, {lowerRight, lowerLeft, upperLeft}},
        {0.5f, {upperRight, lowerRight}, {lowerLeft, upperLeft}},
        {0.75f, {upperRight, lowerRight, lowerLeft}, {upperLeft}},
        {1.0f, {upperRight, lowerRight, lowerLeft, upperLeft}, {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.amount);
        ring->fillAmount = k.amount;
        render();
        for (Vec2 p : k.lit) {
            EXPECT_EQ(atCanvas(p), 0xffffffu);
        }
        for (Vec2 p : k.dark) {
            EXPECT_EQ(atCanvas(p), 0u);
        }
    }
}

TEST_F(RenderInterfaceTest, SlicedImageKeepsItsBorderAtEverySize) {
    Image* panel = image({0.5f, 0.5f}, {600, 300}, {0, 0}, Color::white());
    panel->sprite = "ui/panel";
    panel->type = Image::Type::Sliced;
    for (Vec2 size : {Vec2{600, 300}, Vec2{900, 1200}}) {
        panel->gameObject().getComponent<RectTransform>()->sizeDelta = size;
        render();
        // At width 600 the samples are at x 246 and 300. A picture merely stretched would have a
        // border of 600 * 16 / 64 = 150 units, and the second sample would be dark as well.
        const float left = 540 - size.x / 2;
        // Border 16 canvas pixels (8 screen pixels here) wide whatever the panel's size.
        EXPECT_TRUE(near(atCanvas({left + 6, 960}), 0x202080)) << hex(atCanvas({left + 6, 960}));
        EXPECT_TRUE(near(atCanvas({left + 60, 960}), 0xe0e0e0)) << hex(atCanvas({left + 60, 960}));
        EXPECT_TRUE(near(atCanvas({540, 960 + size.y / 2 - 6}), 0x202080));
    }
}

/// Bright pixels (any channel above half) in a canvas-space box, and their mean x.
struct Ink {
    int count = 0;
    float meanX = 0;
    // Starting values that the first bright pixel replaces on both sides. With no ink they stay as
    // they are, so they mean something only when count is above zero.
    int minX = 1 << 30, maxX = -1;
};

Ink inkIn(const OffscreenView& v, const Letterbox& lb, UiRect box, uint32_t mask = 0xffffff) {
    // Canvas y goes up, so the box's upper edge gives the first pixel row. In the 540 x 960 view
    // the box {140, 860, 800, 200} becomes columns 70 to 469 and rows 430 to 529, the far edges
    // left out.
    const Vec2 a = lb.canvasToPixel({box.x, box.y + box.h}),
               b = lb.canvasToPixel({box.x + box.w, box.y});
    Ink ink;
    double sum = 0;
    for (int y = static_cast<int>(a.y); y < static_cast<int>(b.y); ++y) {
        for (int x = static_cast<int>(a.x); x < static_cast<int>(b.x); ++x) {
            const uint32_t p = v.pixel(x, y) & mask;
            // One channel above half is enough, so coloured text counts too while faint glyph
            // edges do not.
            if (((p >> 16) & 0xff) > 128 || ((p >> 8) & 0xff) > 128 || (p & 0xff) > 128) {
                ++ink.count;
                sum += x;
                ink.minX = std::min(ink.minX, x);
                ink.maxX = std::max(ink.maxX, x);
            }
        }
    }
    // An empty box gives a mean of 0 instead of a division by zero.
    ink.meanX = ink.count > 0 ? static_cast<float>(sum / ink.count) : 0.0f;
    return ink;
}

TEST_F(RenderInterfaceTest, LabelsDrawInsideTheirRectAsAligned) {
    GameObject* o = world().createObject("Label", canvasObj);
    auto* rt = o->addComponent<RectTransform>();
    rt->sizeDelta = {800, 200};
    auto* label = o->addComponent<Text>();
    label->text = "LEVEL 5";
    label->fontSize = 80;
    label->alignment = Alignment::MiddleLeft;
    render();
    const Letterbox& lb = view.renderer.letterbox();
    // The label's own rect: 800 x 200 around the canvas centre (540, 960) starts at (140, 860).
    // The two boxes after it cover the canvas below and above, 10 units clear of it.
    const Ink left = inkIn(view, lb, {140, 860, 800, 200});
    EXPECT_GT(left.count, 300);
    EXPECT_EQ(inkIn(view, lb, {0, 0, 1080, 850}).count, 0);
    EXPECT_EQ(inkIn(view, lb, {0, 1070, 1080, 850}).count, 0);
    label->alignment = Alignment::MiddleRight;
    render();
    const Ink right = inkIn(view, lb, {140, 860, 800, 200});
    // The same glyphs are drawn at another offset, where smoothing may tip some edge pixels over
    // the threshold, so a tenth either way is allowed.
    EXPECT_NEAR(right.count, left.count, left.count / 10);
    EXPECT_GT(right.meanX - left.meanX, 100.0f);

    // An inline picture shows in its own colours; the text's colour tints only the glyphs.
    label->text = "A <sprite=0>";
    label->color = Color::rgb(0x00ffff);
    label->alignment = Alignment::MiddleCenter;
    render();
    int yellow = 0, cyan = 0;
    for (int y = 430; y < 530; ++y) {
        for (int x = 0; x < 540; ++x) {
            // If the label's cyan tinted the picture too, its red channel would drop to zero and
            // no pixel would be near 0xffd000.
            yellow += near(at(x, y), 0xffd000, 20) ? 1 : 0;
            cyan += near(at(x, y), 0x00ffff, 20) ? 1 : 0;
        }
    }
    EXPECT_GT(yellow, 200);
    EXPECT_GT(cyan, 50);
}

TEST_F(RenderInterfaceTest, ALabelOnAPanelScaledToNothingIsMadeOnlyOnceItGrows) {
    GameObject* panel = world().createObject("Panel", canvasObj);
    panel->addComponent<RectTransform>()->sizeDelta = {800, 200};
    // Zero in one direction is enough to leave the label no area, though its height is unchanged.
    panel->transform().setLocalScale({0, 1, 1});
    GameObject* o = world().createObject("Label", panel);
    o->addComponent<RectTransform>()->sizeDelta = {800, 200};
    auto* label = o->addComponent<Text>();
    label->text = "POPPING IN";
    label->fontSize = 80;
    const size_t strings = view.fonts.cachedStrings();
    render();
    EXPECT_EQ(view.fonts.cachedStrings(), strings);
    panel->transform().setLocalScale({1, 1, 1});
    render();
    // Exactly one new string, so the count shows that the label was made in this frame and not in
    // the earlier one.
    EXPECT_EQ(view.fonts.cachedStrings(), strings + 1);
    EXPECT_GT(inkIn(view, view.renderer.letterbox(), {140, 860, 800, 200}).count, 300);
}

TEST_F(RenderInterfaceTest, WorldTextAppearsAtItsObject) {
    GameObject* o = world().createObject("Cash");
    o->transform().setPosition({-2, -4, 0});
    auto* t = o->addComponent<TextMesh>();
    t->text = "+250";
    t->fontSize = 0.8f;
    render();
    const Letterbox& lb = view.renderer.letterbox();
    // Around (-2, -4): canvas (540 - 240, 960 - 480).
    const Ink ink = inkIn(view, lb, {300 - 200, 480 - 60, 400, 120});
    EXPECT_GT(ink.count, 100);
    // The middle of the ink's extent is used because the mean would lean towards the denser
    // glyphs. World x -2 is 120 pixels left of the centre at 270.
    EXPECT_NEAR((ink.minX + ink.maxX) / 2.0f, 270 - 120, 3);
    EXPECT_EQ(inkIn(view, lb, {0, 700, 1080, 1220}).count, 0);
    t->setAlpha(0.0f);
    render();
    EXPECT_EQ(inkIn(view, lb, {0, 0, 1080, 1920}).count, 0);
}

// A world label by the screen's side moves in rather than being cut, and one in the bands
// kept for the interface's bars fades out instead of running under them.
TEST_F(RenderInterfaceTest, WorldTextStaysWhollyInsideTheViewAndOutOfItsBands) {
    struct Case {
        const char* name;
        Vec2 at;
        Alignment alignment;
        bool shows;
    };
    const Letterbox& lb = view.renderer.letterbox();
    // The same 0.25 given to keepInside below, turned into pixels at 60 to the unit: 15.
    const float margin = 0.25f * 60.0f; // pixels of the 540-wide view
    // The view reaches 4.5 units to each side, so the first two labels start 0.9 from an edge and
    // are aligned to run out over it.
    for (const Case c : {Case{"off the left", {-3.6f, 0}, Alignment::MiddleRight, true},
                         Case{"off the right", {3.6f, 0}, Alignment::MiddleLeft, true},
                         Case{"under the top bar", {0, 7.0f}, Alignment::MiddleCenter, false},
                         Case{"over the banner", {0, -7.2f}, Alignment::MiddleCenter, false}}) {
        SCOPED_TRACE(c.name);
        GameObject* o = world().createObject("Place");
        o->transform().setPosition({c.at.x, c.at.y, 0});
        auto* t = o->addComponent<TextMesh>();
        t->text = "Riverside Workshop";
        t->fontSize = 0.5f;
        t->alignment = c.alignment;
        t->keepInside = 0.25f;
        t->clearTop = 0.28f;
        t->clearBottom = 0.15f;
        render();
        const Ink ink = inkIn(view, lb, {0, 0, 1080, 1920});
        if (c.shows) {
            EXPECT_GT(ink.count, 100);
            // Two pixels of slack allow for smoothed glyph edges.
            EXPECT_GE(ink.minX, margin - 2);
            EXPECT_LE(ink.maxX, 540 - margin + 2);
        } else {
            EXPECT_EQ(ink.count, 0);
        }
        // Removed at once, so that its ink is not counted in the picture of the next case.
        world().destroyImmediate(o);
    }
}

TEST_F(RenderSceneTest, ScreenshotWritesWhatWasDrawn) {
    sprite("solid/red", {0, 0});
    sprite("split", {1, -3});
    frames(1);
    view.read();
    const std::string path = dir->file("shot.png");
    std::string error;
    ASSERT_TRUE(view.renderer.screenshot(path, error)) << error;
    SDL_Surface* raw = IMG_Load(path.c_str());
    ASSERT_NE(raw, nullptr);
    // The loader picks a format to suit the file; converting lets a pixel be read as one 32-bit
    // value with alpha on top.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(raw);
    ASSERT_EQ(s->w, 540);
    ASSERT_EQ(s->h, 960);
    int differ = 0;
    for (int y = 0; y < s->h; ++y) {
        // Pitch is in bytes and may be more than four times the width, so the row is found by
        // bytes before the cast.
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) +
                                                            y * s->pitch);
        for (int x = 0; x < s->w; ++x) {
            differ += (row[x] & 0xffffff) != view.pixel(x, y) ? 1 : 0;
            EXPECT_EQ(row[x] >> 24, 0xffu);
            // More than three differences settle the result, so from then on a row is left after
            // its first pixel.
            if (differ > 3) {
                break;
            }
        }
    }
    SDL_FreeSurface(s);
    EXPECT_EQ(differ, 0);
}

} // namespace
} // namespace cs::test
