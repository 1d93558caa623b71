#pragma once

#include <nlohmann/json.hpp>

#include <string>

class SceneData;

namespace cs {

class Engine;
class GameCanvasControl;
class GameObject;
class GenerateRoad;
class LastDestinationControl;
class LevelGenerator;
class LocationGenerator;
class ManSpawner;

/// Writes a built level as one JSON object (`--dump-road FILE|-`), for checking a level's
/// layout outside the game.
class RoadDump {
public:
    /// The objects a road is laid with, as the game scene's set-up makes them.
    struct Level {
        LevelGenerator* catalogue = nullptr;
        GenerateRoad* roads = nullptr;
        LastDestinationControl* destination = nullptr;
        LocationGenerator* locations = nullptr;
        GameCanvasControl* hud = nullptr;
        ManSpawner* spawner = nullptr;
        GameObject* startLine = nullptr;
        GameObject* finishLine = nullptr;
    };

    /// Makes and wires the level objects in the engine's world, registering the road
    /// templates when they are not there yet. Scene data, when given, supplies the kinds of
    /// final stretch and the destinations' names and places.
    static Level makeLevel(Engine& engine, const SceneData* data);
    /// The level laid by `level.roads`, described as one JSON object.
    static nlohmann::json describe(const Level& level);
    /// Lays the stored level ("CurrentLevel") and writes it to `target`, or to standard
    /// output for "-". False with a message when the file cannot be written.
    static bool write(Engine& engine, const SceneData* data, const std::string& target,
                      std::string& error);
};

} // namespace cs
