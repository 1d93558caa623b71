#include "driving/ManSpawner.h"

namespace cs {

void ManSpawner::SpawnMen() {
    // The passenger figures themselves are not made yet; the lines are kept for them.
    ++spawnRequests_;
}

} // namespace cs
