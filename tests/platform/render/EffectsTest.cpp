/*
 * Runs the engine frame by frame with an offscreen 540 x 960 view and checks interpolation, trails
 * and particles by the pixels or counts they leave. The fixture opens the view, builds a
 * RenderSystem on it and adds a camera with a black background, so any pixel that is not zero was
 * drawn by the effect under test. One world unit is 60 pixels and the world origin falls on pixel
 * (270, 480). A test sets up its object, runs frames, then calls view.read before it looks at
 * pixels.
 */
#include "RenderTestKit.h"

#include "../core/EngineFixture.h"
#include "platform/render/Camera2D.h"
#include "platform/render/Interpolate.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TrailRenderer.h"

namespace cs::test {
namespace {

/// Moves its object one unit right every fixed step.
class StepMover : public Component {
protected:
    void fixedUpdate() override { transform().translate({1, 0, 0}); }
};

/// Keeps its object at a fixed offset from a target after every update (a follow camera).
class Follow : public Component {
public:
    // Has to be set before the first lateUpdate, which dereferences it.
    GameObject* target = nullptr;
    Vec3 offset{0, 0, -10};

protected:
    // Works from the target's real position, not from the blended one it is drawn at. The camera
    // test needs this difference.
    void lateUpdate() override { transform().setPosition(target->transform().position() + offset); }
};

/// Moves its object a set step every frame.
class FrameMover : public Component {
public:
    Vec3 step{0.1f, 0, 0};

protected:
    void update() override { transform().translate(step); }
};

class EffectsTest : public EngineTest {
protected:
    // The pictures are written once and shared by all tests of the suite, which read them through
    // the static dir.
    static void SetUpTestSuite() {
        dir = new TempDir();
        writeSolidPng(dir->file("solid/blue.png"), 64, 64, 0xff0000ff);
        writeSolidPng(dir->file("solid/white.png"), 128, 128, 0xffffffff);
    }
    static void TearDownTestSuite() {
        delete dir;
        dir = nullptr;
    }
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(view.open(540, 960, dir->path(), error)) << error;
        system = std::make_unique<RenderSystem>(engine, view.renderer, view.atlas, view.fonts);
        cameraObj = world().createObject("Camera");
        cameraObj->addComponent<Camera2D>()->backgroundColor = Color::black();
    }
    // The render system goes first, while the engine and view it was built on still exist.
    void TearDown() override { system.reset(); }

    /// Left and right screen columns of lit pixels on a row, or (-1, -1).
    std::pair<int, int> litSpan(int row) const {
        int lo = -1, hi = -1;
        for (int x = 0; x < 540; ++x) {
            if (view.pixel(x, row) != 0) {
                lo = lo < 0 ? x : lo;
                hi = x;
            }
        }
        // Gaps do not matter: this is the first and last lit column, whatever lies between them.
        return {lo, hi};
    }
    float drawnCentreX(int row = 480) const {
        auto [lo, hi] = litSpan(row);
        // The last column is included, hence the + 1: a sprite on columns 255 to 284 has its
        // centre at (255 + 284 + 1) / 2 = 270.
        return lo < 0 ? -1.0f : (static_cast<float>(lo) + static_cast<float>(hi) + 1.0f) / 2.0f;
    }

    static TempDir* dir;
    OffscreenView view;
    std::unique_ptr<RenderSystem> system;
    GameObject* cameraObj = nullptr;
};

TempDir* EffectsTest::dir = nullptr;

TEST_F(EffectsTest, InterpolatedObjectsDrawBetweenTheirLastTwoSteps) {
    GameObject* car = world().createObject("Car");
    car->transform().setPosition({-4, 0, 0});
    car->addComponent<SpriteRenderer>()->sprite = "solid/blue";
    car->addComponent<StepMover>();
    car->addComponent<Interpolate>();
    // Lets a few steps pass first, so that there are two recorded positions to blend between.
    frames(3);
    int blended = 0;
    for (int i = 0; i < 6; ++i) {
        frames(1);
        view.read();
        const float alpha = static_cast<float>(engine.time().fixedAlpha());
        const float x = car->transform().position().x;
        // The car moves one unit a step, so its previous position is x - 1 and the blend adds
        // alpha of the way. With x = 0 and alpha = 0.5 it is drawn at -0.5, which is column 240.
        const float expected = 270.0f + 60.0f * (x - 1.0f + alpha);
        EXPECT_NEAR(drawnCentreX(), expected, 1.0f) << "frame " << i << " alpha " << alpha;
        // Counts the frames that really fall between steps; with alpha near 0 throughout, the
        // check above would show little about blending.
        blended += alpha > 0.1f ? 1 : 0;
    }
    EXPECT_GE(blended, 3); // most frames fall between steps

    // Without the marker it shows where it is.
    car->getComponent<Interpolate>()->setEnabled(false);
    frames(1);
    view.read();
    EXPECT_NEAR(drawnCentreX(), 270.0f + 60.0f * car->transform().position().x, 1.0f);
}

TEST_F(EffectsTest, MovedOutsideTheStepsShowsAtOnce) {
    GameObject* car = world().createObject("Car");
    car->transform().setPosition({-4, 0, 0});
    car->addComponent<SpriteRenderer>()->sprite = "solid/blue";
    car->addComponent<StepMover>();
    car->addComponent<Interpolate>();
    frames(4);
    car->transform().setPosition({1, 0, 0}); // a teleport between frames
    // With the mover off no step changes the position again, so the car must be drawn at exactly
    // 1, not somewhere on the way from its old place.
    car->getComponent<StepMover>()->setEnabled(false);
    frames(1);
    view.read();
    EXPECT_NEAR(drawnCentreX(), 270.0f + 60.0f, 1.0f);
}

TEST_F(EffectsTest, CameraFollowingAnInterpolatedCarKeepsItSteady) {
    GameObject* car = world().createObject("Car");
    car->transform().setPosition({-4, 0, 0});
    car->addComponent<SpriteRenderer>()->sprite = "solid/blue";
    car->addComponent<StepMover>();
    car->addComponent<Interpolate>();
    auto* follow = cameraObj->addComponent<Follow>();
    follow->target = car;
    follow->offset = {1, 0, -10}; // the car sits one unit left of the centre
    // Ties the camera's blend to the car's, so both are shifted by the same amount. A camera drawn
    // at its real position would see the car slip back by up to one step, 60 pixels, depending on
    // alpha.
    cameraObj->addComponent<Interpolate>()->follow = car;
    frames(3);
    for (int i = 0; i < 5; ++i) {
        frames(1);
        view.read();
        // One unit left of the camera is column 210 in each frame, however far the car has
        // travelled.
        EXPECT_NEAR(drawnCentreX(), 270.0f - 60.0f, 1.0f) << "frame " << i;
    }
}

TEST_F(EffectsTest, TrailFollowsThePathAndFadesWithAge) {
    GameObject* o = world().createObject("Car");
    o->transform().setPosition({-4, 0, 0});
    auto* trail = o->addComponent<TrailRenderer>();
    trail->time = 0.5f;
    trail->startWidth = trail->endWidth = 0.5f;
    trail->colorOverAge = ColorGradient(Color::rgb(0xff0000), Color::rgb(0x0000ff));
    o->addComponent<FrameMover>()->step = {0.1f, 0, 0}; // 6 units a second
    // Fifty frames of 0.1 cover about 5 units, more than the 3 units the trail can keep, so its
    // tail has already begun to expire.
    frames(50);
    view.read();
    const float x = o->transform().position().x;
    auto px = [&](float wx) { return view.pixel(static_cast<int>(270 + wx * 60), 480); };
    // Young parts are red, old ones bluer; older than half a second (3 units) are gone.
    const uint32_t young = px(x - 0.3f), old = px(x - 2.6f);
    EXPECT_GT((young >> 16) & 0xff, 200u) << hex(young);
    EXPECT_GT(old & 0xff, 150u) << hex(old);
    EXPECT_LT((old >> 16) & 0xff, 80u) << hex(old);
    EXPECT_EQ(px(x - 3.5f), 0u);
    // Half a unit wide: 30 pixels tall.
    int tall = 0;
    for (int y = 440; y < 520; ++y) {
        tall += view.pixel(static_cast<int>(270 + (x - 1) * 60), y) != 0 ? 1 : 0;
    }
    EXPECT_NEAR(tall, 30, 2);

    // The object goes on moving but lays no new points. Forty frames are about 0.67 s, longer than
    // the 0.5 s a point lives, so both the picture and the point list must be empty.
    trail->emitting = false;
    frames(40);
    view.read();
    EXPECT_EQ(litSpan(480).first, -1);
    EXPECT_EQ(trail->pointCount(), 0u);
}

TEST_F(EffectsTest, ParticleBurstsLiveTheirLifetime) {
    GameObject* o = world().createObject("Money");
    auto* ps = o->addComponent<ParticleSystem>();
    // Each burst is a time and a count. Both fall within the duration of 0.28, and equal ends of
    // the lifetime range make each particle live exactly half a second.
    ps->bursts = {{0.0f, 30}, {0.25f, 10}};
    ps->lifetime = {0.5f, 0.5f};
    ps->duration = 0.28f;
    ps->destroyWhenDone = true;
    // The effect destroys its own object, so the last check goes through a reference that turns
    // false, not through a raw pointer. After that ps must not be used.
    ObjectRef ref = o;
    frames(1);
    EXPECT_EQ(ps->particleCount(), 30);
    runUntil(0.3);
    // Both bursts are out and none has died: 30 + 10. Emission ended at 0.28, yet the particles
    // live on.
    EXPECT_EQ(ps->particleCount(), 40);
    EXPECT_FALSE(ps->isPlaying());
    runUntil(0.52);
    // The first 30 died at 0.5; the 10 born at about 0.25 last until about 0.75.
    EXPECT_EQ(ps->particleCount(), 10);
    runUntil(0.8);
    EXPECT_FALSE(ref); // every particle gone: the effect removed itself
}

TEST_F(EffectsTest, ParticlesEmitOverTimeAndCanBeStopped) {
    GameObject* o = world().createObject("Smoke");
    auto* ps = o->addComponent<ParticleSystem>();
    // Leaves the rate as the only source, so half a second at 60 a second gives about 30.
    ps->bursts.clear();
    ps->rateOverTime = 60.0f;
    ps->lifetime = {5, 5};
    ps->duration = 10.0f;
    runUntil(0.5);
    EXPECT_NEAR(ps->particleCount(), 30, 1);
    // A plain stop ends emission but keeps living particles, which have 5 s to live; stop(true)
    // also removes them at once.
    ps->stop();
    runUntil(1.0);
    EXPECT_NEAR(ps->particleCount(), 30, 1);
    ps->stop(true);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->alive());
}

TEST_F(EffectsTest, ParticleSizeAndColourFollowTheirLife) {
    GameObject* o = world().createObject("Spark");
    o->transform().setPosition({0, 0, 0});
    auto* ps = o->addComponent<ParticleSystem>();
    ps->sprite = "solid/white";
    ps->bursts = {{0.0f, 1}};
    ps->lifetime = {1, 1};
    ps->speed = {2, 2};
    // Without spread, and with fixed speed, size and lifetime, the particle's path is exact: 2
    // units a second for 0.5 s is one unit up.
    ps->spreadAngle = 0; // straight up the object's up
    ps->startSize = {1, 1};
    ps->startRotation = {0, 0};
    ps->sizeOverLife = FloatCurve(1.0f, 0.0f);
    ps->colorOverLife = ColorGradient(Color::white(), Color{1, 1, 1, 0});
    runUntil(0.5);
    view.read();
    // Half way: one unit up, half the size (30 pixels) and half the alpha.
    const uint32_t mid = view.pixel(270, 480 - 60);
    EXPECT_TRUE(near(mid, 0x808080, 8)) << hex(mid);
    const auto span = litSpan(480 - 60);
    EXPECT_NEAR(span.second - span.first + 1, 30, 2);
    // The particle now covers 0.75 to 1.25 units above the origin, so the place where it was born
    // is dark again.
    EXPECT_EQ(view.pixel(270, 480), 0u);
}

} // namespace
} // namespace cs::test
