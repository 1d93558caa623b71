#include "BenchHarness.h"
#include "LevelSession.h"

#include "driving/TargetWalker.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <chrono>
#include <vector>

namespace cs::bench {

// The car driven down the largest level under a held finger, its lines taken away so it runs
// the whole road: the frames that hold one fixed step (the car's step, the physics step, the
// camera's follow and the rest of the scene's frame).
bool carBenchmarks() {
    std::printf("car\n");
    return withLevelSession("car", 60, [](GameSession& session) {
        Engine& engine = session.engine();
        session.start();
        engine.tick();
        engine.tick();
        TargetWalker* car = TargetWalker::Inst;
        const PhysicsWorld* physics = PhysicsWorld::of(engine);
        if (car == nullptr || physics == nullptr) {
            std::printf("car: the game scene made no car\n");
            return false;
        }
        for (const char* tag : {"PickUp", "Drop", "Stop"}) {
            for (GameObject* line : engine.world().findAllWithTag(tag)) {
                line->getComponent<BoxCollider2D>()->setEnabled(false);
            }
        }
        car->TouchDetected = true;
        std::vector<double> ms;
        while (car->m_running && ms.size() < 20000) {
            const uint64_t before = physics->stepCount();
            const auto t0 = std::chrono::steady_clock::now();
            engine.tick();
            const auto t1 = std::chrono::steady_clock::now();
            if (physics->stepCount() == before + 1) {
                ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
            }
        }
        if (ms.empty() || !car->LevelComplete) {
            std::printf("car: the car did not drive level 60 to its finish\n");
            return false;
        }
        std::sort(ms.begin(), ms.end());
        return report("a frame with one fixed step, car and camera on level 60 (" +
                          std::to_string(ms.size()) + " steps)",
                      ms[ms.size() / 2], 1.0 / 50.0);
    });
}

} // namespace cs::bench
