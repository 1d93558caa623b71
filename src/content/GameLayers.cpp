/*
 * Gives the layer of traffic cars and trains its readable name.
 */
#include "content/GameLayers.h"

#include "platform/physics/PhysicsLayers.h"

namespace cs {

void GameLayers::nameAll(PhysicsLayers& layers) {
    layers.setName(kEnemyCar, "EnemyCar");
}

} // namespace cs
