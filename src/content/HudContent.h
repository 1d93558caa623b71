#pragma once

class SceneData;

namespace cs {

class GameCanvasControl;
class GameObject;
class World;

/// The play screen's interface at 1080 x 1920: top bar with the progress bar, city name and
/// cash; the city panel; the order panel; the level-end panel; and the fade overlay. The
/// display gets every reference it drives, and the cities' and orders' data.
class HudContent {
public:
    static void build(World& world, GameCanvasControl& hud, const SceneData* data);
    /// The double-money effects: a burst of notes and the floating amount.
    static GameObject* buildMoneyBurst(World& world);
    static GameObject* buildMoneyText(World& world);
};

} // namespace cs
