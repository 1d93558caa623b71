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
    if (car != car_) {
        car_ = car;
        // A finished level stays the run's result; a new scene after a crash counts afresh.
        if (finished_) {
            return;
        }
        level_ = store_.getInt(ProgressKeys::CurrentLevel) - (car->LevelComplete ? 1 : 0);
        crashed_ = false;
    }
    if (finished_) {
        return;
    }
    passengers_ = car->MenDropped;
    finished_ = car->LevelComplete;
    // A second chance takes the crash back.
    crashed_ = !finished_ && car->GameOver;
}

std::string RunOutcome::result() const {
    if (finished_) {
        return "finished";
    }
    return crashed_ ? "crashed" : "timeout";
}

} // namespace cs
