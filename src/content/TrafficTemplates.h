#pragma once

#include "platform/core/Templates.h"

#include <vector>

namespace cs {

/// Traffic cars, the truck and the train: bodies on the "EnemyCar" layer, tagged
/// "EnemyCar", each with a soft shadow under it.
class TrafficTemplates {
public:
    struct Set {
        /// Every car kind a spawner may use, the truck last.
        std::vector<TemplateId> cars;
        TemplateId train;
    };

    /// Registers the templates once; later calls find them.
    static Set registerAll(TemplateRegistry& registry);
    /// The set already registered (empty before registerAll).
    static Set find(const TemplateRegistry& registry);

    static constexpr int kCarKinds = 11;
    /// Length of the train, engine and wagons, in world units.
    static constexpr float kTrainLength = 4.25f + 2.0f * 3.75f;
};

} // namespace cs
