#pragma once

#include "platform/core/Templates.h"

namespace cs {

class GameObject;
class World;

/// The player car and what it leaves behind: skid marks, the money burst and the fare text.
class CarTemplates {
public:
    struct Set {
        TemplateId car;
        TemplateId skidMark;
        TemplateId moneyParticle;
        TemplateId cashText;
    };

    /// Registers the templates once; later calls find them.
    static Set registerAll(TemplateRegistry& registry);
    /// The car's engine: its speed and sound, for the sound player.
    static GameObject* buildEngine(World& w);

    /// The car's drawing order: over the road, its lines and the plates, under a fly-over.
    static constexpr int kCarOrder = 7;
};

} // namespace cs
