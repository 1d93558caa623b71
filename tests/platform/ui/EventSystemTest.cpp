/*
 * Sends presses, moves and releases to an event system over a small UI scene and checks which
 * object receives them. The base fixture builds a canvas and counts the clicks of a corner button;
 * the derived one adds a scrolling strip whose pages hold such a button, so that presses and drags
 * compete. Canvas points have y growing upwards and window points have it growing downwards. A
 * frame is run after building a scene, before the first press.
 */
#include "UiTestScene.h"

#include "../core/EngineFixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

namespace cs::test {
namespace {

/// Writes every pointer hook it gets, as a component without a handler mark would.
class PointerLog : public Component {
public:
    // The log is borrowed and several components may write to it, each under its own name, so it
    // has to outlive the pointer events sent to them.
    explicit PointerLog(std::vector<std::string>* log, std::string name)
        : log_(log), name_(std::move(name)) {}
    void onPointerDown(const PointerEvent&) override { note("down"); }
    void onPointerUp(const PointerEvent&) override { note("up"); }
    void onPointerClick(const PointerEvent&) override { note("click"); }
    void onBeginDrag(const PointerEvent&) override { note("begin"); }
    void onDrag(const PointerEvent&) override { note("drag"); }
    void onEndDrag(const PointerEvent&) override { note("end"); }

private:
    void note(const char* what) { log_->push_back(name_ + ":" + what); }
    std::vector<std::string>* log_;
    std::string name_;
};

class EventSystemTest : public EngineTest {
protected:
    // The event system and the canvas are built as members, so both are ready before a derived
    // SetUp runs.
    EventSystem events{world()};
    GameObject* canvas = makeCanvas(world());
    int clicks = 0;

    /// A 200 x 100 button at the top-right corner, 20 in and 30 down.
    Button* cornerButton(GameObject* parent) {
        RectTransform* rt = makeRect(world(), parent, "Button", {1, 1}, {200, 100}, {-20, -30});
        addImage(rt);
        auto* b = rt->gameObject().addComponent<Button>();
        b->onClick.connect([this] { ++clicks; });
        return b;
    }
    // Press and release share one point and one id, which makes a full click when a button lies
    // there.
    void tap(Vec2 canvasPoint, int id = 0) {
        events.pointerDownCanvas(canvasPoint, id);
        events.pointerUpCanvas(canvasPoint, id);
    }
};

// The canvas is 1080 x 1920 here. The button's right edge is 20 in and its top 30 down, so half
// its size further gives (960, 1840).
const Vec2 kButtonCentre{1080 - 20 - 100, 1920 - 30 - 50};

TEST_F(EventSystemTest, CornerButtonIsHitWhereTheWindowShowsIt) {
    cornerButton(canvas);
    frames(1);
    struct Window {
        const char* name;
        int w, h;
    };
    for (const Window& win : {Window{"9:16", 540, 960}, Window{"9:19.5", 1080, 2340},
                              Window{"3:4", 1536, 2048}, Window{"HiDPI 9:16", 1080, 1920}}) {
        SCOPED_TRACE(win.name);
        const Letterbox lb(win.w, win.h);
        events.setLetterbox(lb);
        // The canvas height is shared by all canvases, not held by this one, so it has to follow
        // each window before the press and be put back after the loop.
        Canvas::setHeight(lb.canvasHeight()); // a long window lays the canvas out taller
        const auto& v = lb.view();
        // k is window pixels per canvas pixel. With a view 540 wide it is 0.5, and the centre lies
        // 60 left of and 40 below the view's top-right corner.
        const float k = static_cast<float>(v.w) / 1080.0f;
        // The button's centre lies (120, 80) canvas pixels in from the view's top-right corner.
        const Vec2 centre{static_cast<float>(v.x + v.w) - 120.0f * k,
                          static_cast<float>(v.y) + 80.0f * k};
        clicks = 0;
        events.pointerDown(centre);
        events.pointerUp(centre);
        EXPECT_EQ(clicks, 1);
        // Just outside its left edge, and the window's top-left pixel (the canvas corner or a
        // bar), nothing is pressed.
        for (Vec2 miss : {Vec2{centre.x - 101.0f * k, centre.y}, Vec2{1.0f, 1.0f}}) {
            events.pointerDown(miss);
            events.pointerUp(miss);
        }
        EXPECT_EQ(clicks, 1);
    }
    // Left at another height, later tests would lay out their canvases differently and
    // kButtonCentre would no longer fit.
    Canvas::setHeight(Canvas::kHeight);
}

TEST_F(EventSystemTest, OverlayAboveAButtonTakesThePress) {
    Button* button = cornerButton(canvas);
    RectTransform* overlayRect = makeRect(world(), canvas, "Overlay", {0.5f, 0.5f}, {0, 0});
    overlayRect->stretch();
    Image* overlay = addImage(overlayRect, {0, 0, 0, 0.5f});
    frames(1);

    tap(kButtonCentre);
    // The overlay has no click handler, yet it swallows the press: the topmost hit decides, and
    // the search does not go on to what lies beneath.
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(button->pressed());
    EXPECT_EQ(events.raycast(kButtonCentre), overlay);

    overlay->raycastTarget = false; // a picture only: presses go through
    tap(kButtonCentre);
    EXPECT_EQ(clicks, 1);

    overlay->raycastTarget = true;
    overlayRect->gameObject().setActive(false); // closed overlay
    tap(kButtonCentre);
    EXPECT_EQ(clicks, 2);
}

TEST_F(EventSystemTest, OverlayCanvasOrderDecidesWhatIsOnTop) {
    cornerButton(canvas);
    GameObject* popup = makeCanvas(world(), 10, "Popup");
    RectTransform* dim = makeRect(world(), popup, "Dim", {0.5f, 0.5f}, {0, 0});
    dim->stretch();
    addImage(dim);
    frames(1);
    tap(kButtonCentre);
    EXPECT_EQ(clicks, 0);
    // No frame runs before the next tap, so the order has to be read at the time of the press.
    popup->getComponent<Canvas>()->sortingOrder = -10; // now under the button's canvas
    tap(kButtonCentre);
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, PressOnALabelReachesItsButton) {
    Button* b = cornerButton(canvas);
    RectTransform* label = makeRect(world(), &b->gameObject(), "Label", {0.5f, 0.5f}, {180, 80});
    auto* text = label->gameObject().addComponent<Text>();
    text->text = "GO";
    text->raycastTarget = true; // the label itself is hit; the press climbs to its button
    frames(1);
    // The label is 180 x 80 in the middle of the button, so it covers the centre point and is the
    // first thing hit.
    EXPECT_EQ(events.raycast(kButtonCentre), text);
    events.pointerDownCanvas(kButtonCentre);
    EXPECT_TRUE(b->pressed());
    // The pressed tint shows as soon as the press arrives, without waiting for a frame.
    EXPECT_EQ(b->gameObject().getComponent<Image>()->tint, b->pressedTint);
    events.pointerUpCanvas(kButtonCentre);
    EXPECT_FALSE(b->pressed());
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, EveryComponentOfThePressedObjectHearsThePress) {
    std::vector<std::string> log;
    Button* b = cornerButton(canvas);
    b->gameObject().addComponent<PointerLog>(&log, "b");
    frames(1);
    tap(kButtonCentre);
    // The release is reported before the click.
    EXPECT_EQ(log, (std::vector<std::string>{"b:down", "b:up", "b:click"}));
}

TEST_F(EventSystemTest, ReleaseAwayFromTheButtonIsNoClick) {
    std::vector<std::string> log;
    Button* b = cornerButton(canvas);
    b->gameObject().addComponent<PointerLog>(&log, "b");
    frames(1);
    events.pointerDownCanvas(kButtonCentre);
    events.pointerMoveCanvas({100, 100});
    events.pointerUpCanvas({100, 100});
    EXPECT_EQ(clicks, 0);
    // The log has no drag entries although the pointer went far: having the drag hooks does not by
    // itself make an object the target of a drag.
    EXPECT_EQ(log, (std::vector<std::string>{"b:down", "b:up"}));
}

TEST_F(EventSystemTest, ButtonThatIsNotInteractableDoesNotClick) {
    Button* b = cornerButton(canvas);
    b->interactable = false;
    frames(1);
    // Unlike the pressed tint, a change of interactable is given a frame before the tint is
    // checked.
    EXPECT_EQ(b->gameObject().getComponent<Image>()->tint, b->disabledTint);
    tap(kButtonCentre);
    EXPECT_EQ(clicks, 0);
    b->interactable = true;
    frames(1);
    EXPECT_EQ(b->gameObject().getComponent<Image>()->tint, b->normalTint);
    tap(kButtonCentre);
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, ClickHandlerMayDestroyItsButton) {
    Button* b = cornerButton(canvas);
    GameObject* obj = &b->gameObject();
    // The object is destroyed while its own click is still being delivered, so the event system
    // has to get through the rest of the release without relying on it.
    b->onClick.connect([this, obj] { world().destroy(obj); });
    frames(1);
    tap(kButtonCentre);
    EXPECT_EQ(clicks, 1);
    frames(1);
    // The button is gone by now, so this tap finds nothing and the count stays at 1.
    tap(kButtonCentre);
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, PointersAreTrackedApart) {
    Button* b = cornerButton(canvas);
    std::vector<std::string> log;
    b->gameObject().addComponent<PointerLog>(&log, "b");
    frames(1);
    events.pointerDownCanvas(kButtonCentre, 1);
    events.pointerDownCanvas({100, 100}, 2);
    EXPECT_EQ(events.pressedObject(1), &b->gameObject());
    // The second pointer landed on bare canvas, so it holds nothing, and its release must not end
    // the first pointer's press.
    EXPECT_EQ(events.pressedObject(2), nullptr);
    events.pointerUpCanvas({100, 100}, 2);
    EXPECT_EQ(clicks, 0);
    events.pointerUpCanvas(kButtonCentre, 1);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"b:down", "b:up", "b:click"}));
}

/// A strip of five full-width pages with a button at the top-right of the first.
class ScrollStripTest : public EventSystemTest {
protected:
    ScrollRect* strip = nullptr;
    RectTransform* content = nullptr;
    Button* pageButton = nullptr;
    std::vector<std::string> log;
    // The strip is 800 high around y = 960, so its top is at 1360 and the button's centre 80 below
    // that. The first page ends at x = 1080, which puts the centre at 960.
    const Vec2 buttonCentre{960, 960 + 400 - 80};

    void SetUp() override {
        RectTransform* view = makeRect(world(), canvas, "Strip", {0.5f, 0.5f}, {1080, 800});
        // The image is fully transparent but still has to catch presses: the content and the page
        // get no image here, so a drag that starts beside the button relies on this one.
        addImage(view, {0, 0, 0, 0});
        strip = view->gameObject().addComponent<ScrollRect>();
        view->gameObject().addComponent<PointerLog>(&log, "strip");
        content = makeRect(world(), &view->gameObject(), "Content", {0, 0.5f}, {5400, 800});
        strip->content = content;
        RectTransform* page =
            makeRect(world(), &content->gameObject(), "Page", {0, 0.5f}, {1080, 800});
        pageButton = cornerButton(&page->gameObject());
        pageButton->gameObject().addComponent<PointerLog>(&log, "button");
        frames(1);
    }
};

TEST_F(ScrollStripTest, NormalisedPositionPlacesTheContent) {
    EXPECT_NEAR(strip->horizontalNormalizedPosition(), 0.0f, 1e-5);
    strip->setHorizontalNormalizedPosition(0.5f);
    // The content is 5400 wide in a view of 1080, so 4320 pixels are hidden, and half of them to
    // the left puts its edge at -2160.
    EXPECT_NEAR(canvasBounds(*content).x, -2160.0f, 1e-2);
    EXPECT_NEAR(strip->horizontalNormalizedPosition(), 0.5f, 1e-5);
    for (float p : {0.0f, 0.25f, 0.75f, 1.0f}) {
        strip->setHorizontalNormalizedPosition(p);
        EXPECT_NEAR(strip->horizontalNormalizedPosition(), p, 1e-5) << p;
        EXPECT_NEAR(canvasBounds(*content).x, -4320.0f * p, 1e-2) << p;
    }
}

TEST_F(ScrollStripTest, DragTakesThePressOverAndScrolls) {
    events.pointerDownCanvas(buttonCentre);
    events.pointerMoveCanvas(buttonCentre - Vec2{5, 0}); // under the threshold: still a press
    EXPECT_TRUE(pageButton->pressed());
    events.pointerMoveCanvas(buttonCentre - Vec2{60, 0});
    // Once the drag begins, the button is let go while the pointer is still down, so the later
    // release cannot click it.
    EXPECT_FALSE(pageButton->pressed());
    events.pointerMoveCanvas(buttonCentre - Vec2{432, 0});
    events.pointerUpCanvas(buttonCentre - Vec2{432, 0});
    EXPECT_EQ(clicks, 0);
    // The button's release comes before the strip's begin. The move by 60 gives both the begin and
    // the first drag, the move to 432 gives the second, and the move by 5 leaves no entry.
    EXPECT_EQ(log, (std::vector<std::string>{"button:down", "button:up", "strip:begin",
                                             "strip:drag", "strip:drag", "strip:end"}));
    // The content followed the finger: 432 of 4320 hidden pixels.
    EXPECT_NEAR(strip->horizontalNormalizedPosition(), 0.1f, 1e-4);
}

TEST_F(ScrollStripTest, SmallWobbleStillClicks) {
    events.pointerDownCanvas(buttonCentre);
    // Six pixels on each axis make a move of about 8.5, which still has to count as a press.
    events.pointerMoveCanvas(buttonCentre + Vec2{6, -6});
    events.pointerUpCanvas(buttonCentre + Vec2{6, -6});
    EXPECT_EQ(clicks, 1);
    EXPECT_NEAR(strip->horizontalNormalizedPosition(), 0.0f, 1e-6);
}

TEST_F(ScrollStripTest, ContentStaysWithinItsBounds) {
    events.pointerDownCanvas({300, 960});
    events.pointerMoveCanvas({900, 960}); // dragging right at the start: nothing to show
    // The content stops hard at its edge and is not pulled past it, even while the finger is still
    // down.
    EXPECT_NEAR(strip->horizontalNormalizedPosition(), 0.0f, 1e-6);
    events.pointerUpCanvas({900, 960});
    strip->setHorizontalNormalizedPosition(1.0f);
    events.pointerDownCanvas({900, 960});
    // The same at the other end: a drag of 800 pixels to the left changes nothing, as no content
    // is left to show.
    events.pointerMoveCanvas({100, 960});
    EXPECT_NEAR(strip->horizontalNormalizedPosition(), 1.0f, 1e-6);
    events.pointerUpCanvas({100, 960});
}

TEST_F(ScrollStripTest, SwitchedOffScrollingIgnoresDrags) {
    strip->horizontal = false;
    events.pointerDownCanvas({900, 960});
    events.pointerMoveCanvas({100, 960});
    events.pointerUpCanvas({100, 960});
    EXPECT_NEAR(strip->horizontalNormalizedPosition(), 0.0f, 1e-6);
}

TEST_F(ScrollStripTest, FlickGlidesOnAndStopsAtTheEnd) {
    events.pointerDownCanvas({900, 960});
    for (int i = 1; i <= 6; ++i) {
        // A frame passes before each move, so the drag has a duration and the strip can work out a
        // speed: 60 pixels per frame, 360 in all.
        frames(1);
        events.pointerMoveCanvas({900.0f - 60.0f * static_cast<float>(i), 960});
    }
    events.pointerUpCanvas({540, 960});
    const float released = strip->horizontalNormalizedPosition();
    frames(10);
    const float later = strip->horizontalNormalizedPosition();
    // The finger is up, so further movement can only come from the glide.
    EXPECT_GT(later, released);
    // Long enough for the glide to die out or reach the end. The speed must then be exactly zero,
    // not merely small.
    frames(600);
    EXPECT_LE(strip->horizontalNormalizedPosition(), 1.0f + 1e-5f);
    EXPECT_EQ(strip->velocity.x, 0.0f);
    // Placing it by hand stops a glide at once.
    events.pointerDownCanvas({900, 960});
    events.pointerMoveCanvas({300, 960});
    events.pointerUpCanvas({300, 960});
    // The release just above leaves the content free to glide. Setting the position has to cancel
    // that, or the five frames would carry it away from 0.25.
    strip->setHorizontalNormalizedPosition(0.25f);
    frames(5);
    EXPECT_NEAR(strip->horizontalNormalizedPosition(), 0.25f, 1e-5);
}

} // namespace
} // namespace cs::test
