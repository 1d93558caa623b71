#include "driving/ManSpawner.h"

#include "hud/GameCanvasControl.h"

namespace cs {

void ManSpawner::SpawnMen() {
    // The passenger figures themselves are not made yet; the lines are kept for them.
    ++spawnRequests_;
    if (GameCanvasControl* hud = GCC.get()) {
        hud->ActivateGameCanvas();
    }
}

} // namespace cs
