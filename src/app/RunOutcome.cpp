#include "app/RunOutcome.h"

#include "driving/TargetWalker.h"
#include "game/ProgressKeys.h"
#include "platform/store/KeyValueStore.h"

namespace cs {

RunOutcome::RunOutcome(Engine& engine, const KeyValueStore& store)
    : engine_(engine), store_(store) {
    engine_.addSystem(this);
}

RunOutcome::~RunOutcome() {
    engine_.removeSystem(this);
}

void RunOutcome::frameEnd() {
    const TargetWalker* car = TargetWalker::Inst;
    if (car == nullptr) {
        return;
    }
    const int scene = engine_.scenes().loadCount();
    if (car != car_ || scene != carScene_) {
        car_ = car;
        carScene_ = scene;
        carLevel_ = store_.getInt(ProgressKeys::CurrentLevel) - (car->LevelComplete ? 1 : 0);
    }
    const bool finished = car->LevelComplete;
    // A second chance takes the crash back.
    const bool crashed = !finished && car->GameOver;
    // A finished level stays the run's result until a later one is decided; a new scene
    // after a crash counts afresh.
    if (finished_ && !finished && !crashed) {
        return;
    }
    level_ = carLevel_;
    passengers_ = car->MenDropped;
    finished_ = finished;
    crashed_ = crashed;
}

std::string RunOutcome::result() const {
    if (finished_) {
        return "finished";
    }
    return crashed_ ? "crashed" : "timeout";
}

} // namespace cs
