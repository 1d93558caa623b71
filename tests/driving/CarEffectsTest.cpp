/*
 * Runs four small car components inside a live engine and compares the resulting transforms with
 * values worked out by hand. Each test builds its objects, attaches the component, advances the
 * engine by frames or to a given time, and reads the objects back. Frames are counted at 60 to the
 * second, so 60 frames apply one second's worth of a rate. Cases in one test share the same world
 * and its running clock, so times are taken relative to the start of each case.
 */
#include "../platform/core/EngineFixture.h"

#include "driving/DestroyAfterTime.h"
#include "driving/PoliceCarLightControl.h"
#include "driving/Rotate.h"
#include "driving/ShadowControl.h"
#include "platform/core/Ref.h"
#include "platform/render/SpriteRenderer.h"

#include <cmath>
#include <numbers>

namespace cs::test {
namespace {

constexpr float kNear = 1e-4f;

using CarEffects = EngineTest;

// The shadow wears the car's picture, lies square to the car and falls 0.175 below it on
// the screen whichever way the car points.
TEST_F(CarEffects, ShadowFallsAFixedWorldOffsetBelowTheCar) {
    GameObject* car = world().createObject("Car");
    car->addComponent<SpriteRenderer>()->sprite = Sprite("cars/video-3");
    GameObject* shadow = world().createObject("Shadow", car);
    shadow->addComponent<SpriteRenderer>()->sprite = Sprite("cars/normal-0");
    // Starts with the wrong picture and a crooked angle, so the checks below pass only if the
    // component corrects both.
    shadow->transform().setLocalRotation(30.0f);
    car->addComponent<ShadowControl>()->CarShadow = shadow;
    frames(1);
    EXPECT_EQ(shadow->getComponent<SpriteRenderer>()->sprite.name(), "cars/video-3");
    EXPECT_EQ(shadow->transform().localRotation(), 0.0f);

    struct Case {
        Vec3 at;
        float heading;
    };
    // The shadow is the car's child, so a constant local offset would swing round with it. At
    // (3.5, -2) heading 90 the shadow must be at (3.5, -2.175); a local (0, -0.175) would put it
    // at (3.675, -2) instead.
    for (const Case c : {Case{{0, 0, 0}, 0}, Case{{3.5f, -2, 0}, 90}, Case{{-7, 40, 2}, 180},
                         Case{{1, 1, 0}, -37}}) {
        car->transform().setPosition(c.at);
        car->transform().setRotation(c.heading);
        frames(1);
        const Vec3 s = shadow->transform().position();
        EXPECT_NEAR(s.x, c.at.x, kNear) << c.heading;
        EXPECT_NEAR(s.y, c.at.y - 0.175f, kNear) << c.heading;
        EXPECT_NEAR(s.z, 0.0f, kNear) << c.heading;
        EXPECT_NEAR(shadow->transform().rotation(), c.heading, kNear) << "turns with the car";
    }
}

// Each beam turns about its own centre at `speed`; the light bar itself and anything deeper
// stay put.
TEST_F(CarEffects, PoliceLightsSpinEachDirectChild) {
    for (const float speed : {10.0f, 240.0f, -90.0f}) {
        GameObject* bar = world().createObject("Lights");
        bar->transform().setLocalRotation(5.0f);
        GameObject* red = world().createObject("Red", bar);
        GameObject* blue = world().createObject("Blue", bar);
        blue->transform().setLocalRotation(180.0f);
        blue->transform().setLocalPosition({0.3f, 0, 0});
        GameObject* deeper = world().createObject("Glint", blue);
        auto* lights = bar->addComponent<PoliceCarLightControl>();
        EXPECT_EQ(lights->speed, 10.0f) << "the default";
        lights->speed = speed;
        // One second of turning, so the change in angle equals the speed. Angles are not wrapped:
        // at 240 the blue light, which starts at 180, must read 420.
        frames(60);
        EXPECT_NEAR(red->transform().localRotation(), speed, 0.01f);
        EXPECT_NEAR(blue->transform().localRotation(), 180.0f + speed, 0.01f);
        EXPECT_EQ(blue->transform().localPosition(), (Vec3{0.3f, 0, 0}));
        EXPECT_EQ(deeper->transform().localRotation(), 0.0f);
        EXPECT_EQ(bar->transform().localRotation(), 5.0f);
        world().destroyImmediate(bar);
    }
}

// 100 degrees a second about the upright axis: seen from above the picture narrows to
// nothing at 90 degrees, shows its back at 180 and is whole again after 3.6 s.
TEST_F(CarEffects, RotateTurnsAboutTheUprightAxisAtAHundredDegreesASecond) {
    GameObject* o = world().createObject("Spinner");
    o->transform().setLocalRotation(30.0f);
    o->transform().setLocalScale({2.0f, 1.5f, 1.0f});
    auto* spin = o->addComponent<Rotate>();
    double seconds = 0.0;
    for (const double until : {0.5, 0.9, 1.8, 3.6}) {
        // Only the frames still missing are run: 30, 24, 54 and 108. Rounding matters because a
        // difference such as 0.9 - 0.5 is not exact in binary, and a plain cast could lose a
        // frame.
        frames(static_cast<int>(std::lround((until - seconds) * 60.0)));
        seconds = until;
        const float degrees = static_cast<float>(100.0 * until);
        EXPECT_NEAR(spin->angle.y, degrees, 0.01f);
        // The tilt the object had at the start is carried in z and must survive the spin.
        EXPECT_EQ(spin->angle.z, 30.0f);
        // The turn is shown by scaling x with the cosine: from 2.0 it goes to about 1.29 at 50
        // degrees, 0 at 90, -2 (mirrored) at 180 and back to 2 at 360.
        const float width = 2.0f * std::cos(degrees * std::numbers::pi_v<float> / 180.0f);
        EXPECT_NEAR(o->transform().localScale().x, width, 1e-3f) << until;
        EXPECT_EQ(o->transform().localScale().y, 1.5f);
        EXPECT_EQ(o->transform().localRotation(), 30.0f);
    }
}

TEST_F(CarEffects, DestroyAfterTimeRemovesTheObjectItsDurationAfterItBecomesActive) {
    struct Case {
        float duration;
        double activatedAt; // seconds after the object was made, switched off
    };
    for (const Case c : {Case{5.0f, 0.0}, Case{0.5f, 0.0}, Case{1.25f, 2.0}}) {
        const double made = engine.time().time();
        GameObject* o = world().createObject("Burst");
        // Switched off before the timer is added, so the countdown cannot begin until the test
        // activates the object.
        o->setActive(false);
        auto* timer = o->addComponent<DestroyAfterTime>();
        EXPECT_EQ(timer->duration, 5.0f) << "the default";
        timer->duration = c.duration;
        const ObjectRef ref(o);
        runUntil(made + c.activatedAt);
        // In the third case 2 s pass against a duration of 1.25 s, so a timer counting from
        // creation would already have removed the object.
        ASSERT_TRUE(ref) << "an inactive object waits";
        o->setActive(true);
        // Read from the clock rather than computed, so the window of 0.05 s either side is
        // measured from the actual moment of activation.
        const double from = engine.time().time();
        runUntil(from + c.duration - 0.05);
        EXPECT_TRUE(ref) << c.duration;
        runUntil(from + c.duration + 0.05);
        EXPECT_FALSE(ref) << c.duration;
    }
}

} // namespace
} // namespace cs::test
