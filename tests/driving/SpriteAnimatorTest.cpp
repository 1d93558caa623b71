#include "../platform/core/EngineFixture.h"

#include "driving/SpriteAnimator.h"
#include "driving/SpriteDisabler.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"

#include <cmath>

namespace cs::test {

class SpriteAnimatorTest : public EngineTest {
protected:
    SpriteAnimator* figure(float fps) {
        GameObject* o = world().createObject("Figure");
        sprite = o->addComponent<SpriteRenderer>();
        sprite->sprite = Sprite("stand");
        auto* a = o->addComponent<SpriteAnimator>();
        a->sprites = {"w0", "w1", "w2", "w3"};
        a->FPS = fps;
        frames(1);
        return a;
    }
    SpriteRenderer* sprite = nullptr;
};

// Frames change on the first frame after each period; a stop shows the standing sprite on
// the next frame, and the next walk goes on with the frame after the last one shown.
TEST_F(SpriteAnimatorTest, WalkCycleAtItsFrameRate) {
    struct Case {
        float fps;
        int framesPerChange; // at 60 frames a second
    };
    const Case cases[] = {{6.0f, 10}, {4.0f, 15}, {12.0f, 5}};
    for (const Case& c : cases) {
        SpriteAnimator* a = figure(c.fps);
        a->PlayWalkingAnimation();
        // The first step runs at once and turns the frame.
        EXPECT_EQ(sprite->sprite.name(), "w0");
        std::vector<int> changes;
        std::string shown = sprite->sprite.name();
        for (int f = 1; f <= 6 * c.framesPerChange; ++f) {
            frames(1);
            if (sprite->sprite.name() != shown) {
                shown = sprite->sprite.name();
                changes.push_back(f);
            }
        }
        ASSERT_GE(changes.size(), 5u) << c.fps;
        for (size_t i = 1; i < changes.size(); ++i) {
            const int gap = changes[i] - changes[i - 1];
            // A period of whole frames may land a rounding either side.
            EXPECT_GE(gap, c.framesPerChange) << c.fps;
            EXPECT_LE(gap, c.framesPerChange + 1) << c.fps;
        }
        const std::string last = sprite->sprite.name();
        a->StopWalkingAnimation();
        frames(1);
        EXPECT_EQ(sprite->sprite.name(), "stand") << c.fps;
        EXPECT_FALSE(a->set);
        a->PlayWalkingAnimation();
        const char next = static_cast<char>('0' + (last[1] - '0' + 1) % 4);
        EXPECT_EQ(sprite->sprite.name(), std::string("w") + next) << c.fps;
        world().destroyNonPersistent();
        frames(1);
    }
}

// A second play before a stop has been seen runs two stepping routines: twice the pace.
TEST_F(SpriteAnimatorTest, PlayingTwiceDoublesThePace) {
    SpriteAnimator* a = figure(6.0f);
    a->PlayWalkingAnimation();
    frames(3);
    a->PlayWalkingAnimation();
    int changes = 0;
    std::string shown = sprite->sprite.name();
    for (int f = 0; f < 60; ++f) {
        frames(1);
        changes += sprite->sprite.name() != shown ? 1 : 0;
        shown = sprite->sprite.name();
    }
    EXPECT_GE(changes, 11);
    EXPECT_LE(changes, 13);
}

class SpriteDisablerTest : public EngineTest {
protected:
    GameObject* marker(Vec3 at, Vec3 scale, bool popAtCar, bool bobY) {
        GameObject* o = world().createObject("Marker");
        o->transform().setLocalPosition(at);
        o->transform().setLocalScale(scale);
        o->addComponent<SpriteRenderer>()->sprite = Sprite("ring");
        auto* box = o->addComponent<BoxCollider2D>();
        box->setTrigger(true);
        box->setSize({1.0f, 1.0f});
        auto* d = o->addComponent<SpriteDisabler>();
        d->disableOnColllide = popAtCar;
        d->UpdownAnimationY = bobY;
        return o;
    }
    void carArrives(Vec3 at, const char* tag = "Car") {
        GameObject* c = world().createObject("Car");
        c->setTag(tag);
        c->transform().setPosition(at);
        c->addComponent<Rigidbody2D>()->setBodyType(BodyType::Kinematic);
        c->addComponent<BoxCollider2D>()->setSize({1.0f, 2.0f});
    }
    PhysicsWorld physics{engine};
};

// A marker smaller than a unit settles at half a unit across as the car reaches it; any
// other grows by 1.6; both fade out.
TEST_F(SpriteDisablerTest, PopsAndFadesAtTheCar) {
    struct Case {
        Vec3 scale;
        Vec3 popped;
    };
    const Case cases[] = {{{0.8f, 0.8f, 1.0f}, {0.5f, 0.5f, 0.625f}},
                          {{1.2f, 1.2f, 1.0f}, {1.92f, 1.92f, 1.6f}},
                          {{1.0f, 1.0f, 1.0f}, {1.6f, 1.6f, 1.6f}},
                          {{0.4f, 0.8f, 1.0f}, {0.5f, 1.0f, 1.25f}}};
    for (const Case& c : cases) {
        GameObject* m = marker({}, c.scale, true, false);
        frames(2);
        EXPECT_TRUE(m->getComponent<SpriteRenderer>()->enabled());
        carArrives({});
        runUntil(engine.time().time() + 0.6);
        const Vec3 s = m->transform().localScale();
        EXPECT_NEAR(s.x, c.popped.x, 1e-4f);
        EXPECT_NEAR(s.y, c.popped.y, 1e-4f);
        EXPECT_NEAR(s.z, c.popped.z, 1e-4f);
        EXPECT_NEAR(m->getComponent<SpriteRenderer>()->alpha(), 0.0f, 1e-4f);
        world().destroyNonPersistent();
        frames(1);
    }
}

// A marker that does not pop is hidden from the start and only bobs; the car leaves it be.
TEST_F(SpriteDisablerTest, BobbingMarkerIsHiddenAndIgnoresTheCar) {
    struct Case {
        float y;
        float far; // the other end of its bob
    };
    const Case cases[] = {{1.0f, 1.3f}, {-1.0f, -1.3f}};
    for (const Case& c : cases) {
        GameObject* m = marker({0.0f, c.y, 0.0f}, Vec3::one(), false, true);
        frames(1);
        EXPECT_FALSE(m->getComponent<SpriteRenderer>()->enabled());
        carArrives({0.0f, c.y, 0.0f});
        float lo = 1e9f, hi = -1e9f;
        for (int f = 0; f < 120; ++f) {
            frames(1);
            lo = std::min(lo, m->transform().localPosition().y);
            hi = std::max(hi, m->transform().localPosition().y);
        }
        EXPECT_NEAR(std::min(c.y, c.far), lo, 0.02f);
        EXPECT_NEAR(std::max(c.y, c.far), hi, 0.02f);
        EXPECT_EQ(m->transform().localScale(), Vec3::one());
        world().destroyNonPersistent();
        frames(1);
    }
}

// Only the car makes a marker pop.
TEST_F(SpriteDisablerTest, OtherObjectsLeaveItBe) {
    GameObject* m = marker({}, Vec3::one(), true, false);
    frames(1);
    carArrives({}, "EnemyCar");
    frames(40);
    EXPECT_EQ(m->transform().localScale(), Vec3::one());
    EXPECT_EQ(m->getComponent<SpriteRenderer>()->alpha(), 1.0f);
}

} // namespace cs::test
