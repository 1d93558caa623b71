#include "BenchHarness.h"
#include "LevelSession.h"

#include "app/RunOutcome.h"
#include "driving/TargetWalker.h"
#include "game/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/physics/PhysicsWorld.h"
#include "road/GenerateRoad.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <vector>

namespace cs::bench {

namespace {

// Level 59 lays the most crossings (21).
constexpr int kBusiest = 59;
// A level in the middle of the catalogue.
constexpr int kMedian = 30;

// Every crossing of the busiest level sending its traffic at once, the car standing at the
// start: the frames that hold one fixed step, once the traffic has filled the roads.
bool busiestStep() {
    return withLevelSession("traffic", kBusiest, [](GameSession& session) {
        Engine& engine = session.engine();
        session.start();
        engine.tick();
        engine.tick();
        const GameManager* manager = GameManager::Instance;
        GenerateRoad* roads = manager != nullptr ? manager->RG.get() : nullptr;
        const PhysicsWorld* physics = PhysicsWorld::of(engine);
        if (roads == nullptr || physics == nullptr) {
            std::printf("traffic: the game scene laid no road\n");
            return false;
        }
        for (int segment = 1; segment < GenerateRoad::kSegmentCount; ++segment) {
            roads->SpawnCarForSegment(segment);
        }
        // Long enough for the pools to fill and the first cars to leave.
        while (engine.time().time() < 20.0) {
            engine.tick();
        }
        const size_t cars = roads->EnemyCarsContainer->children().size();
        std::vector<double> ms;
        while (ms.size() < 1500) {
            const uint64_t before = physics->stepCount();
            const auto t0 = std::chrono::steady_clock::now();
            engine.tick();
            const auto t1 = std::chrono::steady_clock::now();
            if (physics->stepCount() == before + 1) {
                ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
            }
        }
        std::sort(ms.begin(), ms.end());
        return report("a fixed step of level 59 with all its traffic (" + std::to_string(cars) +
                          " cars and trains)",
                      ms[ms.size() / 2], 1.0 / 10.0);
    });
}

// A headless autopilot run of a level: game seconds per wall-clock second.
bool autopilotSpeed(int level, double target) {
    const std::string dataDir = bench::scratchDir("autopilot").string();
    bool ok = false;
    {
        Options o;
        o.command = Options::Command::Headless;
        o.dataDir = dataDir;
        o.autopilot = true;
        o.level = level;
        GameSession session(o);
        std::string error;
        if (!session.open(error)) {
            std::printf("autopilot: %s\n", error.c_str());
            return false;
        }
        Engine& engine = session.engine();
        session.start();
        const auto t0 = std::chrono::steady_clock::now();
        while (!session.outcome().decided() && engine.time().time() < 600.0) {
            engine.tick();
        }
        const double wall =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        const double game = engine.time().time();
        const double times = wall > 0.0 ? game / wall : 0.0;
        ok = times >= target;
        std::printf("%-58s %8.1f s in %6.3f s = %7.0fx real time  target >= %.0fx  %s\n",
                    ("autopilot on level " + std::to_string(level) + " (" +
                     session.outcome().result() + ")")
                        .c_str(),
                    game, wall, times, target, ok ? "ok" : "UNDER");
    }
    std::filesystem::remove_all(dataDir);
    return ok;
}

} // namespace

bool trafficBenchmarks() {
    std::printf("traffic\n");
    bool ok = busiestStep();
    ok = autopilotSpeed(kMedian, 300.0) && ok;
    ok = autopilotSpeed(kBusiest, 150.0) && ok;
    return ok;
}

} // namespace cs::bench
