#include "BenchHarness.h"
#include "LevelSession.h"

#include "app/GameSession.h"
#include "app/Options.h"
#include "content/GameScenes.h"
#include "game/GameManager.h"
#include "game/ProgressKeys.h"
#include "platform/core/Engine.h"
#include "road/GenerateRoad.h"

#include <chrono>
#include <filesystem>

namespace cs::bench {

namespace {
using Clock = std::chrono::steady_clock;

size_t laidPieces() {
    const GameManager* manager = GameManager::Instance;
    const GenerateRoad* roads = manager != nullptr ? manager->RG.get() : nullptr;
    return roads != nullptr ? roads->gameObject().children().size() : 0;
}
} // namespace

bool levelBenchmarks() {
    std::printf("level\n");
    return withLevelSession("level", 60, [](GameSession& session) {
        bool ok = true;
        Engine& engine = session.engine();

        // The road builder marks its own start and end in the log; time the span between them.
        Clock::time_point began;
        std::vector<double> buildMs;
        engine.log().addSink([&](std::string_view line) {
            if (line == "DrawRoad Called") {
                began = Clock::now();
            } else if (line == "DrawRoad Called End") {
                buildMs.push_back(
                    std::chrono::duration<double, std::milli>(Clock::now() - began).count());
            }
        });
        session.start();
        for (int i = 0; i < 3 && laidPieces() == 0; ++i) {
            engine.tick();
        }
        const size_t pieces = laidPieces();
        if (pieces == 0) {
            std::printf("level: the game scene laid no road\n");
            return false;
        }
        // A reload is the frame that tears the scene down, builds it afresh and lays the road.
        const double reloadMs = medianMs([&] {
            engine.scenes().load(GameScenes::kGame);
            engine.tick();
        });
        const bool relaid = laidPieces() == pieces;
        std::sort(buildMs.begin(), buildMs.end());
        const double build = buildMs.empty() ? 0.0 : buildMs[buildMs.size() / 2];
        if (!relaid) {
            std::printf("level: a reload did not lay the same road again\n");
            return false;
        }
        // The longest levels (59 and 60) are laid well within a frame: an eighth of one.
        ok = report("laying catalogue level 60 (" + std::to_string(pieces) + " pieces)", build,
                    1.0 / 8);
        ok = report("reloading the game scene at level 60", reloadMs, 1.0 / 8) && ok;
        return ok;
    });
}

} // namespace cs::bench
