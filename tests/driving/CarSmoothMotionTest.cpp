/*
 * Measures how evenly the car appears to move on screen at a given frame rate. A full game is run
 * without a window; a small engine system records placements after each fixed step, as drawing
 * would, and each frame's blended position is compared with the one before. The test runs this
 * with a plain blend and with the smoothest one, and compares the worst frame of each.
 */
#include "content/GameScenes.h"
#include "content/SceneData.h"
#include "driving/TargetWalker.h"
#include "game/GameManager.h"
#include "game/ProgressKeys.h"
#include "platform/audio/NullAudio.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Interpolate.h"
#include "platform/store/SqliteStore.h"
#include "road/CrossingControl.h"
#include "road/GenerateRoad.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace cs::test {
namespace {

// What drawing does after each fixed step: the blends take the new placements.
class BlendRecorder final : public EngineSystem {
public:
    // Adds itself to the engine here and takes itself out in the destructor, so the engine has to
    // outlive it. In drivenAt it is declared after the engine and is therefore destroyed first.
    explicit BlendRecorder(Engine& e) : engine_(e) { e.addSystem(this); }
    ~BlendRecorder() override { engine_.removeSystem(this); }
    void fixedStep(double) override {
        engine_.world().forEachActiveComponent([](Component& c) {
            if (auto* i = dynamic_cast<Interpolate*>(&c); i != nullptr && !i->follow) {
                i->record();
            }
        });
    }

private:
    Engine& engine_;
};

// A ratio of 1 is perfectly even motion and 0 is a frame in which the picture stood still. The
// large starting value remains if no frame was judged.
struct Motion {
    float slowest = 1e9f; // the shortest frame's move against its neighbours' average
    int frames = 0;
};

// Level 44 holds a curve before its first pick-up; with the lines taken away the car runs
// the whole road at full speed, through curves and straights.
Motion drivenAt(double hz, int smoothSteps) {
    SqliteStore store;
    std::string error;
    EXPECT_TRUE(store.open(":memory:", error)) << error;
    SceneData data;
    const std::string assets = std::string(CURBSIDE_SOURCE_DIR) + "/assets";
    EXPECT_TRUE(SceneData::load(assets + "/data", assets + "/sprites", data, error)) << error;
    NullAudio audio;
    EngineConfig config;
    config.deterministic = true;
    config.frameStep = 1.0 / hz;
    Motion m;
    {
        // The store and the sound are declared outside this scope because the engine holds
        // pointers to them until it is gone.
        Engine engine(config);
        engine.services().store = &store;
        engine.services().audio = &audio;
        PhysicsWorld physics(engine);
        BlendRecorder blends(engine);
        store.setInt(ProgressKeys::CurrentLevel, 44);
        GameScenes::registerAll(engine, &data);
        engine.start(GameScenes::kGame);
        engine.tick();
        TargetWalker* car = GameManager::Instance->Car.get();
        auto* blend = car->gameObject().getComponent<Interpolate>();
        blend->smoothSteps = smoothSteps;
        for (const char* tag : {"PickUp", "Drop", "Stop"}) {
            for (GameObject* o : engine.world().findAllWithTag(tag)) {
                o->getComponent<BoxCollider2D>()->setEnabled(false);
            }
        }
        // The road alone: no traffic to crash into.
        for (int segment = 0; segment < GenerateRoad::kSegmentCount; ++segment) {
            for (const Ref<CrossingControl>& c :
                 *GameManager::Instance->RG->segmentCrossings(segment)) {
                c->destoryTheCrossingCar();
            }
        }
        car->TouchDetected = true;
        // The first touch sets the standing car off.
        for (int i = 0; i < 10 && !car->m_running; ++i) {
            engine.tick();
        }
        EXPECT_TRUE(car->m_running);
        std::vector<float> moves;
        Vec2 last = car->transform().position().xy();
        while (car->m_running && !car->LevelComplete) {
            engine.tick();
            // Takes the blended position between fixed steps, which is what a viewer would see,
            // rather than the body's own position.
            const Vec2 drawn = blend->drawnPosition(static_cast<float>(engine.time().fixedAlpha()));
            // Any frame off full speed empties the list, so what remains is the last unbroken run
            // at full speed. Speeding up or slowing down would otherwise look like uneven motion.
            if (car->m_speed == car->m_MaxSpeed) {
                moves.push_back(Vec2::distance(drawn, last));
            } else {
                moves.clear();
            }
            last = drawn;
        }
        // At 60 Hz this is 12 frames, a window of 25; at 144 Hz it is 28, a window of 57. Frames
        // without a full window are left out, so 60 moves at 60 Hz give 36 judged frames, 12 to
        // 47.
        const int around = static_cast<int>(hz / 5.0); // a fifth of a second either side
        for (int i = around; i + around < static_cast<int>(moves.size()); ++i) {
            float sum = 0.0f;
            for (int j = i - around; j <= i + around; ++j) {
                sum += moves[static_cast<size_t>(j)];
            }
            // The average includes the frame itself. One move of 0.025 among 24 of 0.05 averages
            // 0.049 and gives about 0.51.
            m.slowest = std::min(m.slowest, moves[static_cast<size_t>(i)] /
                                                (sum / static_cast<float>(2 * around + 1)));
            ++m.frames;
        }
        engine.shutdown();
    }
    return m;
}

TEST(CarSmoothMotion, AtFullSpeedNoFrameStallsAt60Or144Hertz) {
    for (const double hz : {60.0, 144.0}) {
        const Motion plain = drivenAt(hz, 1);
        const Motion smooth = drivenAt(hz, Interpolate::kMaxSmoothSteps);
        // Needed before the last check: with no frames judged, slowest would still be 1e9 and pass
        // as smooth.
        ASSERT_GT(smooth.frames, 100) << hz;
        // Shows that the measurement does detect a stall, without which the smooth result would
        // prove little.
        EXPECT_LT(plain.slowest, 0.1f) << "a plain blend stalls at the road's points, " << hz;
        EXPECT_GT(smooth.slowest, 0.6f) << hz << " Hz";
    }
}

} // namespace
} // namespace cs::test
