/*
 * Checks the play screen's small widgets: the shortened cash figure, the count-up, the cash label,
 * the passenger bar and the driving timer. The two formulas run first as plain static calls over
 * tables of cases, with no scene. The other tests share a fixture that opens an in-memory store
 * and a silent audio service before any widget exists, then build one widget by hand, change its
 * inputs and run frames. The count-up test ties the two halves together by calling the static step
 * again to predict what the component shows.
 */
#include "../platform/core/EngineFixture.h"
#include "../platform/ui/UiTestScene.h"

#include "driving/TargetWalker.h"
#include "game/ProgressKeys.h"
#include "hud/AudioManager.h"
#include "hud/CashAnimation.h"
#include "hud/CashDisplay.h"
#include "hud/ProgresBarControl.h"
#include "hud/TimerManager.h"
#include "platform/audio/NullAudio.h"
#include "platform/store/SqliteStore.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/Text.h"

#include <climits>

namespace cs::test {
namespace {

// Thousands begin above 10000, not at it, and halves round up: 10250 is 10.25 thousand and shows
// 10.3K, where rounding to even would give 10.2K. There is no larger unit, so 999999 rounds to
// 1000.0K.
TEST(ShortCash, PlainUpToTenThousandThenThousandsWithOneDecimal) {
    struct Case {
        int cash;
        const char* shown;
    };
    for (const Case c :
         {Case{0, "0"}, Case{999, "999"}, Case{1000, "1000"}, Case{10000, "10000"},
          Case{10001, "10.0K"}, Case{10050, "10.1K"}, Case{10250, "10.3K"}, Case{10350, "10.4K"},
          Case{12345, "12.3K"}, Case{999999, "1000.0K"}, Case{INT_MAX, "2147484.0K"}}) {
        EXPECT_EQ(CashDisplay::shortCash(c.cash), c.shown) << c.cash;
    }
}

// One step is the gap × 7.5 × the frame's seconds, cut to a whole number, at least one and never
// past the target. Without that least step a gap of 5 would give 0.6, cut to 0, and the count
// would stop short.
TEST(CashCount, ClosesSevenAndAHalfTimesTheGapASecondAndAtLeastOneAFrame) {
    const float dt = 1.0f / 60.0f;
    struct Case {
        int32_t current, end;
        float dt;
        int32_t next;
    };
    for (const Case c : {
             Case{0, 1000, dt, 125},   // 1000 × 7.5 / 60
             Case{125, 1000, dt, 234}, // 875 × 0.125 = 109.4, cut to 109
             Case{0, 5, dt, 1},        // less than one: one
             Case{4, 5, dt, 5},        // the last one
             Case{0, 0, dt, 0},        // nothing to count
             Case{7, 3, dt, 3},        // a lower target is taken at once
             Case{0, 100, 1.0f, 100},  // a long frame does not overshoot
         }) {
        EXPECT_EQ(CashAnimation::next(c.current, c.end, c.dt), c.next)
            << c.current << " -> " << c.end;
    }
    // The top of the range neither overflows nor overshoots.
    EXPECT_GT(CashAnimation::next(0, INT_MAX, dt), 0);
    // The gap is 1, so the least step lands exactly on the top of the range.
    EXPECT_EQ(CashAnimation::next(INT_MAX - 1, INT_MAX, dt), INT_MAX);
}

// The services must be in place before a test adds a widget, so SetUp registers them and the tests
// only create components.
class WidgetTest : public EngineTest {
protected:
    void SetUp() override {
        std::string error;
        // A failed open leaves SetUp here, so the engine is never handed a store that did not
        // open.
        ASSERT_TRUE(store.open(":memory:", error)) << error;
        engine.services().store = &store;
        engine.services().audio = &audio;
        audio.declareClip("MoneyCollect");
        world().createObject("Audio Manager")->addComponent<AudioManager>();
    }
    SqliteStore store;
    NullAudio audio;
    // Made while the fixture is constructed, so it exists before SetUp; the base class is built
    // first, which is why the world can be used here.
    GameObject* canvas = makeCanvas(world());
};

// Nothing tells the label about the second write; one frame is enough for it to read the store
// again.
TEST_F(WidgetTest, CashLabelFollowsTheStoreEveryFrame) {
    store.setInt(ProgressKeys::Cash, 12345);
    RectTransform* rt = makeRect(world(), canvas, "Cash", {0.5f, 0.5f}, {200, 80});
    auto* label = rt->gameObject().addComponent<Text>();
    auto* display = rt->gameObject().addComponent<CashDisplay>();
    display->cashText = label;
    frames(1);
    EXPECT_EQ(label->text, "12.3K");
    store.setInt(ProgressKeys::Cash, 250);
    frames(1);
    EXPECT_EQ(label->text, "250");
}

// The target is left at its default for the first frame. The single sound in the list at the end
// shows that raising the target twice does not start the sound again.
TEST_F(WidgetTest, CountUpPlaysItsSoundOnceAndFollowsARaisedTarget) {
    RectTransform* rt = makeRect(world(), canvas, "Earned", {0.5f, 0.5f}, {200, 80});
    auto* label = rt->gameObject().addComponent<Text>();
    auto* count = rt->gameObject().addComponent<CashAnimation>();
    frames(1);
    EXPECT_EQ(label->text, " 0") << "a zero target still shows and sounds";
    ASSERT_EQ(audio.played.size(), 1u);
    EXPECT_EQ(audio.played[0].name, "MoneyCollect");
    EXPECT_FLOAT_EQ(audio.played[0].volume, 0.5f);

    count->endValue = 1000;
    frames(3);
    // At a sixtieth of a second per frame the three steps run 125, 234, 329, so the count is well
    // short of 1000 when the target is raised.
    const int32_t midway = count->currentValue;
    EXPECT_GT(midway, 0);
    EXPECT_LT(midway, 1000);
    count->endValue = 2000;
    frames(1);
    // From 329 the gap to 2000 is 1671; an eighth of it, cut, is 208, giving 537. A restart from
    // zero would show 250.
    EXPECT_EQ(count->currentValue, CashAnimation::next(midway, 2000, 1.0f / 60.0f))
        << "goes on from the number shown";
    frames(200);
    EXPECT_EQ(label->text, " 2000");
    EXPECT_EQ(audio.played.size(), 1u);
}

// The seven segments start hidden, and starting the bar shows as many as there are passengers and
// picks a cell width for that number. The scene's own width must survive for six passengers.
TEST_F(WidgetTest, BarHasOneSegmentPerPassengerColouredByProgress) {
    RectTransform* bar = makeRect(world(), canvas, "Bar", {0.5f, 1.0f}, {600, 60});
    addImage(bar);
    auto* grid = bar->gameObject().addComponent<GridLayoutGroup>();
    const Vec2 sceneCell{70.0f, 53.0f};
    grid->cellSize = sceneCell;
    for (int i = 0; i < 7; ++i) {
        RectTransform* seg = makeRect(world(), &bar->gameObject(), "Segment", {0, 1}, {10, 10});
        addImage(seg);
        seg->gameObject().setActive(false);
    }
    auto* control = bar->gameObject().addComponent<ProgresBarControl>();
    auto* car = world().createObject("Car")->addComponent<TargetWalker>();
    control->Car = car;
    frames(1);

    struct Case {
        int passengers;
        float width;
    };
    for (const Case c : {Case{1, 500}, Case{2, 215}, Case{3, 145}, Case{4, 108}, Case{5, 85},
                         Case{6, sceneCell.x}}) {
        // Put back each round, because the six-passenger case expects the scene's width and would
        // otherwise see the 85 left by the round before.
        grid->cellSize = sceneCell;
        // Empty references will do, as only the length of the list matters here. The counts rise,
        // so the last segment checked is one that no earlier round needed.
        car->MenToPickUpList.assign(static_cast<size_t>(c.passengers), ObjectRef());
        control->StartProgressBarActivity();
        EXPECT_FLOAT_EQ(grid->cellSize.x, c.width) << c.passengers;
        EXPECT_TRUE(bar->gameObject().child(c.passengers - 1)->activeSelf());
    }

    // Two picked up and one dropped: the drop colour takes segment 0, segment 1 keeps the pick-up
    // colour and segment 2 is still idle. The flag tells a drop from a pick-up.
    car->menPicked = 2;
    control->ProgressBarActivity(false);
    car->MenDropped = 1;
    control->ProgressBarActivity(true);
    auto colour = [&](int i) { return bar->gameObject().child(i)->getComponent<Image>()->color; };
    EXPECT_EQ(colour(0), control->DropColor);
    EXPECT_EQ(colour(1), control->PickUpColor);
    EXPECT_EQ(colour(2), control->idleColor);

    // No frame runs before the checks, so the fade has to take effect within the call.
    control->FadeProgressPanel();
    EXPECT_FLOAT_EQ(colour(0).a, 0.0f);
    EXPECT_FLOAT_EQ(bar->gameObject().getComponent<Image>()->alpha(), 0.0f);
}

TEST_F(WidgetTest, DrivingTimeAddsUpInRealTimeAcrossScenes) {
    auto* timer = world().createObject("Timer")->addComponent<TimerManager>();
    frames(1);
    // Held by a Ref because the second timer is destroyed during the next frame; the Ref then
    // tests false, where a plain pointer would dangle.
    const Ref<TimerManager> copy = world().createObject("Timer")->addComponent<TimerManager>();
    frames(1);
    EXPECT_FALSE(copy) << "the first instance stays";
    EXPECT_EQ(TimerManager::Instance, timer);

    // With game time stopped, only a timer that reads real time can reach the figures below.
    engine.time().setTimeScale(0.0);
    timer->recordTime();
    frames(60);
    timer->IncreaseTime();
    EXPECT_NEAR(timer->AdTimer, 1.0f, 1e-3f) << "a paused game still counts";
    frames(30);
    // The mark is still 90 frames back, so 1.5 s is added to the 1.0 s already there, which makes
    // 2.5.
    timer->IncreaseTime(); // no new mark: the time since the previous one
    EXPECT_NEAR(timer->AdTimer, 2.5f, 1e-3f);

    // Time out of focus goes to its own counter: 120 frames between the two calls are 2 s.
    timer->onApplicationFocus(false);
    frames(120);
    timer->onApplicationFocus(true);
    EXPECT_NEAR(timer->PauseTimer, 2.0f, 1e-3f);
}

} // namespace
} // namespace cs::test
