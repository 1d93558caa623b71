#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace cs {

class GameCanvasControl;
class GameManager;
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
    /// The objects a road is laid with.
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

    /// The level objects of a game scene, as its coordinator made them.
    static Level levelOf(const GameManager& manager);
    /// The level laid by `level.roads`, described as one JSON object.
    static nlohmann::json describe(const Level& level);
    /// Writes the level the game scene has laid to `target`, or to standard output for
    /// "-". False with a message when the file cannot be written.
    static bool write(const GameManager& manager, const std::string& target, std::string& error);
};

} // namespace cs
