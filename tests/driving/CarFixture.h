#pragma once

#include "../platform/core/EngineFixture.h"

#include "../support/FakeHaptics.h"
#include "content/CarTemplates.h"
#include "driving/Cam.h"
#include "driving/CarEngineSimulator.h"
#include "driving/TargetWalker.h"
#include "hud/AudioManager.h"
#include "hud/GameCanvasControl.h"
#include "platform/audio/EngineSound.h"
#include "platform/audio/NullAudio.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/store/SqliteStore.h"
#include "road/FollowPath.h"
#include "road/NodePath.h"
#include "road/PathPoints.h"

#include <string>
#include <vector>

namespace cs::test {

/// The car template on a straight road running up the y axis from the origin, with
/// physics, an in-memory store, the sound player and a camera; lines are trigger strips
/// across the road at chosen heights.
class CarTest : public EngineTest {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(store.open(":memory:", error)) << error;
        Services& s = engine.services();
        s.store = &store;
        s.audio = &audio;
        s.haptics = &haptics;
        for (const char* clip :
             {"CarCrash", "Finish", "PickUp", "DropOff", "Money", "DoorOpen", "DoorClose"}) {
            audio.declareClip(clip);
        }
        engine.trace().capture([this](const std::string& line) { trace.push_back(line); });
        cars = CarTemplates::registerAll(engine.templates());
    }

    // The sound and the store go before the engine: let the objects go while they stand.
    void TearDown() override { engine.shutdown(); }

    /// Lays a straight road of `pieces` pieces, each `length` long, and makes the car,
    /// the camera and the sound player; the car starts at the road's foot.
    void build(int pieces = 1, float length = 60.0f) {
        World& w = world();
        roads = w.createObject("Roads");
        for (int i = 0; i < pieces; ++i) {
            GameObject* piece = w.createObject("Road", roads);
            GameObject* pathObject = w.createObject("Path", piece);
            auto* path = pathObject->addComponent<FollowPath>();
            path->setLoop(false);
            path->segmentsForCurve = 1;
            for (float y : {length * static_cast<float>(i), length * static_cast<float>(i + 1)}) {
                GameObject* node = w.createObject("Node", pathObject);
                node->transform().setPosition({0.0f, y, 0.0f});
                auto* handles = node->addComponent<NodePath>();
                handles->handler1 = {0.0f, y - 1.0f, 0.0f};
                handles->handler2 = {0.0f, y + 1.0f, 0.0f};
                path->points.emplace_back(node);
            }
            piece->addComponent<PathPoints>()->m_pathController = path;
        }
        GameObject* camera = w.createObject("Main Camera");
        camera->setTag("MainCamera");
        camera->transform().setPosition({0.0f, 6.0f, -10.0f});
        cam = camera->addComponent<Cam>();
        GameObject* soundObject = w.createObject("Audio Manager");
        sound = soundObject->addComponent<AudioManager>();
        GameObject* carEngine = CarTemplates::buildEngine(w);
        sound->carEngineSimulator = carEngine->getComponent<CarEngineSimulator>();
        sound->resm = carEngine->getComponent<EngineSound>();
        hud = w.createObject("Game Canvas")->addComponent<GameCanvasControl>();

        GameObject* carObject = engine.templates().spawn(cars.car);
        car = carObject->getComponent<TargetWalker>();
        car->Roads = roads;
        carObject->transform().setPosition({0.0f, 0.0f, 0.0f});
        cam->Car = car;
        sound->Car = car;
        hud->Car = car;
        frames(1);
    }

    /// A trigger strip across the road at height y.
    GameObject* line(const char* tag, float y) {
        GameObject* o = world().createObject(std::string(tag) + " Line");
        o->setTag(tag);
        o->transform().setPosition({0.0f, y, 0.0f});
        auto* box = o->addComponent<BoxCollider2D>();
        box->setTrigger(true);
        box->setSize({3.0f, 0.25f});
        return o;
    }

    /// Removes every object, for the next case of a table.
    void clearWorld() {
        world().destroyNonPersistent();
        frames(1);
    }

    /// Ticks frames until n more fixed steps have run.
    void steps(int n) {
        const uint64_t target = physics.stepCount() + static_cast<uint64_t>(n);
        while (physics.stepCount() < target) {
            engine.tick();
        }
    }
    /// Steps until the condition holds; false if it does not within `limit` steps.
    template <class F> bool stepUntil(F done, int limit = 5000) {
        for (int i = 0; i < limit; ++i) {
            if (done()) {
                return true;
            }
            steps(1);
        }
        return done();
    }

    int played(const std::string& name) const {
        int n = 0;
        for (const NullAudio::Played& p : audio.played) {
            n += p.name == name ? 1 : 0;
        }
        return n;
    }
    int traced(const std::string& fragment) const {
        int n = 0;
        for (const std::string& l : trace) {
            n += l.find(fragment) != std::string::npos ? 1 : 0;
        }
        return n;
    }
    /// Skid marks made so far, on the car or left on the road.
    int skidMarks() const { return traced("\"ev\":\"skid\",\"mark\":\"laid\""); }
    int pulses(HapticKind kind) const {
        int n = 0;
        for (HapticKind k : haptics.pulses) {
            n += k == kind ? 1 : 0;
        }
        return n;
    }
    float carY() const { return car->transform().position().y; }

    SqliteStore store;
    NullAudio audio;
    FakeHaptics haptics;
    std::vector<std::string> trace;
    PhysicsWorld physics{engine};
    CarTemplates::Set cars;
    GameObject* roads = nullptr;
    Cam* cam = nullptr;
    AudioManager* sound = nullptr;
    GameCanvasControl* hud = nullptr;
    TargetWalker* car = nullptr;
};

} // namespace cs::test
