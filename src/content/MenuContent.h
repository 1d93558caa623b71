#pragma once

namespace cs {

class Engine;
class GameCanvasControl;
class GameManager;
class GameObject;
class World;

/// The menus of the game scene at 1080 x 1920: the home screen with its side columns, tap
/// picture, settings strip and quick menu, the decorative cars on the home picture's road,
/// the overlays (dimmer, exit confirmation, rate panel, pause panel, gift panel), the
/// run-long consent windows, and the rate panel's buttons on the level-end panel.
class MenuContent {
public:
    static void build(Engine& engine, GameCanvasControl& hud, GameManager& manager,
                      GameObject& camera);
    /// The privacy page that the data window's link opens (CURBSIDE_PRIVACY_PAGE), empty
    /// when there is none: the link is then not shown.
    static const char* privacyPage();
};

} // namespace cs
