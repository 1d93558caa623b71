#pragma once

#include "platform/core/Templates.h"

namespace cs {

class GameObject;
class TemplateRegistry;
class World;

/// The aeroplanes that now and then cross the screen during a level.
class PlaneTemplates {
public:
    /// The plane: its picture, a turning propeller and a shadow on the ground.
    static TemplateId registerPlane(TemplateRegistry& registry);
    /// The plane spawner, switched off until the start line switches it on.
    static GameObject* buildController(World& w, TemplateId plane);
};

} // namespace cs
