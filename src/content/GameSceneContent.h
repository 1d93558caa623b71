#pragma once

class SceneData;

namespace cs {

class Engine;
class GameCanvasControl;
class LastDestinationControl;
class LocationGenerator;

/// What the game scene is made of: its working-object templates, the camera, the play-screen
/// display with the cities' names, the sound player, and the coordinator that builds the
/// level.
class GameSceneContent {
public:
    /// Builds the game scene's objects; `data` (the checked scene data) may be null in tests.
    static void build(Engine& engine, const SceneData* data);
    /// Gives the destination and the display the configured cities and destinations.
    static void configureDestinations(LastDestinationControl& d, GameCanvasControl& hud,
                                      const SceneData& data);
    /// Gives the name plates' parent every city's place names and their icons.
    static void configureLocations(LocationGenerator& generator, const SceneData& data);
};

} // namespace cs
