#pragma once

class SceneData;

namespace cs {

class Engine;

/// Registers the application's scenes: 0, the start scene, and 1, "Game".
class GameScenes {
public:
    static constexpr int kStart = 0;
    static constexpr int kGame = 1;
    /// `data`, the checked scene data, must outlive the engine (null in some tests).
    static void registerAll(Engine& engine, const SceneData* data = nullptr);

private:
    static void buildStart(Engine& engine);
};

} // namespace cs
