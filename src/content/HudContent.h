#pragma once

class SceneData;

namespace cs {

class GameCanvasControl;
class TemplateRegistry;
class World;

/// The play screen's interface at 1080 x 1920: top bar with the progress bar, city name and
/// cash; the city panel; the order panel; the level-end panel; and the fade overlay. The
/// display gets every reference it drives, and the cities' and orders' data.
class HudContent {
public:
    static void build(World& world, TemplateRegistry& templates, GameCanvasControl& hud,
                      const SceneData* data);
};

} // namespace cs
