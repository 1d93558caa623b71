#include "platform/physics/PhysicsLayers.h"

namespace cs {

namespace {
struct NamedLayer {
    int index;
    std::string_view name;
};
// "EnemyCar" is the traffic layer the warning rays look for.
constexpr NamedLayer kNames[] = {
    {PhysicsLayers::kDefault, "Default"},
    {PhysicsLayers::kEnemyCar, "EnemyCar"},
};
} // namespace

int PhysicsLayers::nameToLayer(std::string_view name) {
    for (const NamedLayer& n : kNames) {
        if (n.name == name) {
            return n.index;
        }
    }
    return -1;
}

std::string_view PhysicsLayers::layerToName(int layer) {
    for (const NamedLayer& n : kNames) {
        if (n.index == layer) {
            return n.name;
        }
    }
    return {};
}

LayerMask PhysicsLayers::maskOf(std::initializer_list<std::string_view> names) {
    LayerMask mask = 0;
    for (std::string_view name : names) {
        const int layer = nameToLayer(name);
        if (layer >= 0) {
            mask |= bit(layer);
        }
    }
    return mask;
}

} // namespace cs
