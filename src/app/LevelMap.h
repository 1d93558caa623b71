#pragma once

#include "app/WindowedGame.h"

#include <string>
#include <vector>

namespace cs {

class Engine;
class GameObject;
class GameSession;

/// `curbside --headless --map FILE`: the whole laid level in one picture, for review.
class LevelMap {
public:
    /// Lays the stored level in the session's game scene and draws all of it to a PNG.
    static bool render(GameSession& session, const std::string& file, std::string& error);
    /// A hidden 1080 x 1920 window drawn offscreen, as the pictures of a level are made.
    static WindowedGameConfig offscreenPortrait();

    /// Moves the main camera so that it shows the whole laid road and the destination;
    /// false with a message when there is no road or camera.
    static bool frameWholeLevel(Engine& engine, std::string& error);
    /// Hides every canvas (the home panel, the play screen's display, its panels) and the
    /// camera's ground picture, which covers only the screens around where the camera was;
    /// gives back what it hid, for showInterface.
    static std::vector<GameObject*> hideInterface(Engine& engine);
    static void showInterface(const std::vector<GameObject*>& hidden);
};

} // namespace cs
