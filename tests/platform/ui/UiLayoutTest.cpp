/*
 * Checks how interface rectangles are resolved on a 1080 x 1920 canvas with its origin at the
 * bottom left, and how the resulting items are ordered for drawing and hit-testing. Tests build a
 * small tree, run a frame so the components start, and then build the layout; rectangles, matrices
 * and the item list are read after that. Changes to transforms need another build before the
 * canvas results follow.
 */
#include "UiTestScene.h"

#include "../core/EngineFixture.h"
#include "platform/render/Camera2D.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiLayout.h"

#include <gtest/gtest.h>

namespace cs::test {
namespace {

// Adds one layout that a test can build repeatedly, so state carried from one build to the next is
// covered too.
class UiLayoutTest : public EngineTest {
protected:
    UiLayout layout;
    // Uses the default placement; a test that needs a camera's placement has to run the frame and
    // the build itself.
    void build() {
        frames(1); // components start, so the canvases are found
        layout.build(world(), CanvasPlacement{});
    }
};

void expectRect(const UiRect& got, const UiRect& want) {
    EXPECT_NEAR(got.x, want.x, 1e-3);
    EXPECT_NEAR(got.y, want.y, 1e-3);
    EXPECT_NEAR(got.w, want.w, 1e-3);
    EXPECT_NEAR(got.h, want.h, 1e-3);
}

// The size is the anchor span plus sizeDelta, and the position offsets the pivot from the anchor.
// Top-right inset: the pivot lands at (1060, 1890), and taking off 200 x 100 gives (860, 1790).
// Stretched: 1080 - 40 = 1040 wide, with 20 left on each side.
TEST_F(UiLayoutTest, AnchorsPivotAndOffsetsPlaceRectsOnTheCanvas) {
    struct Case {
        const char* name;
        Vec2 anchorMin, anchorMax, pivot, position, sizeDelta;
        UiRect want;
    };
    const Case cases[] = {
        {"centred",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {100, 100},
         {490, 910, 100, 100}},
        {"top-right corner, inset",
         {1, 1},
         {1, 1},
         {1, 1},
         {-20, -30},
         {200, 100},
         {860, 1790, 200, 100}},
        {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 100}, {10, 20, 100, 100}},
        {"stretched with a margin",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {-40, -40},
         {20, 20, 1040, 1880}},
        {"top bar", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 150}, {0, 1770, 1080, 150}},
        {"centre pivot at a corner anchor",
         {0, 1},
         {0, 1},
         {0.5f, 0.5f},
         {0, 0},
         {100, 50},
         {-50, 1895, 100, 50}},
    };
    GameObject* canvas = makeCanvas(world());
    std::vector<RectTransform*> rects;
    // The rectangles are siblings on one canvas, so this also shows that they don't push each
    // other around.
    for (const Case& c : cases) {
        auto* rt = world().createObject(c.name, canvas)->addComponent<RectTransform>();
        rt->anchorMin = c.anchorMin;
        rt->anchorMax = c.anchorMax;
        rt->pivot = c.pivot;
        rt->anchoredPosition = c.position;
        rt->sizeDelta = c.sizeDelta;
        rects.push_back(rt);
    }
    build();
    for (size_t i = 0; i < rects.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        expectRect(canvasBounds(*rects[i]), cases[i].want);
    }
}

TEST_F(UiLayoutTest, ChildrenFollowTheirParentsScaleAndRotation) {
    GameObject* canvas = makeCanvas(world());
    RectTransform* panel = makeRect(world(), canvas, "Panel", {0.5f, 0.5f}, {400, 400});
    RectTransform* child =
        makeRect(world(), &panel->gameObject(), "Child", {0.5f, 0.5f}, {20, 20}, {50, 0});
    // The panel's centre is at (540, 960), so doubling its scale takes the child's offset from 50
    // to 100 and its width from 20 to 40.
    panel->transform().setLocalScale({2, 2, 1});
    build();
    EXPECT_NEAR(child->canvasCenter().x, 540 + 100, 1e-3);
    EXPECT_NEAR(child->canvasCenter().y, 960, 1e-3);
    EXPECT_NEAR(canvasBounds(*child).w, 40, 1e-3);

    // Scale goes back to 1 so that the rotation is measured alone: a quarter turn
    // counter-clockwise carries the offset (50, 0) to (0, 50).
    panel->transform().setLocalScale({1, 1, 1});
    panel->transform().setLocalRotation(90.0f);
    build();
    EXPECT_NEAR(child->canvasCenter().x, 540, 1e-3);
    EXPECT_NEAR(child->canvasCenter().y, 960 + 50, 1e-3);
    // The turned child spans 1000 to 1020 in y, so 1015 hits; (590, 960) is where its centre would
    // be without the rotation.
    EXPECT_TRUE(child->containsCanvasPoint({540, 1015}));
    EXPECT_FALSE(child->containsCanvasPoint({590, 960}));
}

TEST_F(UiLayoutTest, ChildRectsComeFromTheParentRect) {
    GameObject* canvas = makeCanvas(world());
    RectTransform* panel = makeRect(world(), canvas, "Panel", {0, 0}, {600, 300}, {100, 100});
    auto* inner =
        world().createObject("Inner", &panel->gameObject())->addComponent<RectTransform>();
    // The anchors span the panel's right half, 300 x 300 starting at (400, 100). A sizeDelta of
    // -20 takes 10 off each side, leaving 280 x 280 at (410, 110).
    inner->anchorMin = {0.5f, 0};
    inner->anchorMax = {1, 1};
    inner->sizeDelta = {-20, -20};
    build();
    expectRect(canvasBounds(*inner), {100 + 300 + 10, 100 + 10, 280, 280});
}

TEST_F(UiLayoutTest, MovingTheTransformMovesTheAnchoredPosition) {
    GameObject* canvas = makeCanvas(world());
    RectTransform* rt = makeRect(world(), canvas, "Button", {1, 1}, {200, 100}, {-20, -30});
    // This first build puts the anchored position into the transform; the move below is a
    // difference from that.
    build();
    // A position tween works on the transform; the layout takes the move over.
    Vec3 p = rt->transform().localPosition();
    rt->transform().setLocalPosition({p.x - 100, p.y + 5, p.z});
    build();
    // The transform's move is added to the old offsets: -20 - 100 = -120 and -30 + 5 = -25.
    EXPECT_NEAR(rt->anchoredPosition.x, -120, 1e-3);
    EXPECT_NEAR(rt->anchoredPosition.y, -25, 1e-3);
    expectRect(canvasBounds(*rt), {760, 1795, 200, 100});
}

TEST_F(UiLayoutTest, InterfaceObjectsHaveWorldPositionsInFrontOfTheCamera) {
    GameObject* camObj = world().createObject("Camera");
    camObj->transform().setPosition({3, 4, -10});
    auto* cam = camObj->addComponent<Camera2D>();
    // Half the visible height, so the view is 16 units high.
    cam->orthographicSize = 8;
    GameObject* canvas = makeCanvas(world());
    RectTransform* rt = makeRect(world(), canvas, "Button", {0.5f, 0.5f}, {100, 100}, {120, -240});
    frames(1);
    // The camera's placement maps the canvas into the world around the camera at (3, 4).
    layout.build(world(), cam->canvasPlacement());
    // 1920 canvas pixels span the 16 visible units: 120 px is one unit.
    const Vec3 at = rt->transform().position();
    // The offset (120, -240) pixels is (1, -2) units, giving (4, 2).
    EXPECT_NEAR(at.x, 4.0f, 1e-4);
    EXPECT_NEAR(at.y, 2.0f, 1e-4);
    // The way back must return the canvas point: 540 + 120 = 660 and 960 - 240 = 720.
    const Vec2 back = cam->worldToCanvas(at.xy());
    EXPECT_NEAR(back.x, 660, 1e-3);
    EXPECT_NEAR(back.y, 720, 1e-3);
}

// The rectangles share the canvas centre, so one point hits them all and the result depends on
// order alone. The canvas with order 5 is created first to show that sorting order, not creation
// order, decides.
TEST_F(UiLayoutTest, DrawOrderIsHierarchyOrderThenCanvasOrder) {
    GameObject* top = makeCanvas(world(), 5, "Top");
    GameObject* low = makeCanvas(world(), -1, "Low");
    RectTransform* a = makeRect(world(), top, "A", {0.5f, 0.5f}, {10, 10});
    RectTransform* a1 = makeRect(world(), &a->gameObject(), "A1", {0.5f, 0.5f}, {10, 10});
    RectTransform* b = makeRect(world(), top, "B", {0.5f, 0.5f}, {10, 10});
    RectTransform* l = makeRect(world(), low, "L", {0.5f, 0.5f}, {10, 10});
    RectTransform* hidden = makeRect(world(), top, "Hidden", {0.5f, 0.5f}, {10, 10});
    Image* ia = addImage(a);
    Image* ia1 = addImage(a1);
    auto* tb = b->gameObject().addComponent<Text>();
    Image* il = addImage(l);
    addImage(hidden);
    hidden->gameObject().setActive(false);
    Image* off = addImage(makeRect(world(), top, "Off", {0.5f, 0.5f}, {10, 10}));
    // A disabled component on an active object must be left out just like the inactive object
    // above.
    off->setEnabled(false);
    build();
    std::vector<Graphic*> order;
    for (const UiDrawItem& item : layout.items()) {
        order.push_back(item.graphic);
    }
    // Later items are drawn on top: the low canvas first, then each parent before its children and
    // siblings in creation order.
    EXPECT_EQ(order, (std::vector<Graphic*>{il, ia, ia1, tb}));
    EXPECT_EQ(layout.raycast({540, 960}), ia1); // labels let presses through by default
    // There is no build after this, so the ray test has to read the flag when it is called.
    tb->raycastTarget = true;
    EXPECT_EQ(layout.raycast({540, 960}), tb);
}

TEST_F(UiLayoutTest, CanvasesDrawnWithTheWorldComeBeforeOverlays) {
    GameObject* overlay = makeCanvas(world(), -100, "Overlay");
    GameObject* withWorld = makeCanvas(world(), 50, "WithWorld");
    // The sorting orders, 50 against -100, would give the opposite result, so this shows that the
    // render mode is compared first.
    withWorld->getComponent<Canvas>()->renderMode = Canvas::RenderMode::WithWorld;
    GameObject* nested = makeCanvas(world(), 1000, "Nested");
    nested->setParent(overlay);
    build();
    ASSERT_EQ(layout.canvases().size(), 2u); // the nested canvas is part of its parent's
    EXPECT_EQ(&layout.canvases()[0].canvas->gameObject(), withWorld);
    EXPECT_EQ(&layout.canvases()[1].canvas->gameObject(), overlay);
}

} // namespace
} // namespace cs::test
