#pragma once

namespace cs {

class Engine;

/// Registers the application's scenes: 0, the start scene, and 1, "Game".
class GameScenes {
public:
    static constexpr int kStart = 0;
    static constexpr int kGame = 1;
    static void registerAll(Engine& engine);

private:
    static void buildStart(Engine& engine);
    static void buildGame(Engine& engine);
};

} // namespace cs
