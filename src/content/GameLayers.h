#pragma once

namespace cs {

class PhysicsLayers;

/// The physics layers the game names; the engine knows only "Default".
class GameLayers {
public:
    /// "EnemyCar": every traffic car and train, the layer the warning rays look along.
    static constexpr int kEnemyCar = 8;

    static void nameAll(PhysicsLayers& layers);
};

} // namespace cs
