/*
 * Maps layer indices to unique names and back, and builds bit masks from names.
 */
#include "platform/physics/PhysicsLayers.h"

namespace cs {

PhysicsLayers::PhysicsLayers() {
    names_[kDefault] = "Default";
}

bool PhysicsLayers::setName(int layer, std::string_view name) {
    if (layer <= kDefault || layer >= kCount || name.empty()) {
        return false;
    }
    const int holder = nameToLayer(name);
    // Giving a layer the name it already has is allowed.
    if (holder >= 0 && holder != layer) {
        return false;
    }
    names_[static_cast<size_t>(layer)] = name;
    return true;
}

int PhysicsLayers::nameToLayer(std::string_view name) const {
    // Unnamed layers hold empty strings, so an empty name would otherwise match the first of them.
    if (name.empty()) {
        return -1;
    }
    for (int i = 0; i < kCount; ++i) {
        if (names_[static_cast<size_t>(i)] == name) {
            return i;
        }
    }
    return -1;
}

std::string_view PhysicsLayers::layerToName(int layer) const {
    if (layer < 0 || layer >= kCount) {
        return {};
    }
    return names_[static_cast<size_t>(layer)];
}

LayerMask PhysicsLayers::maskOf(std::initializer_list<std::string_view> names) const {
    LayerMask mask = 0;
    for (std::string_view name : names) {
        const int layer = nameToLayer(name);
        if (layer >= 0) {
            // With "Default" and a layer 3 named, the mask is 1 | 8 = 9.
            mask |= bit(layer);
        }
    }
    return mask;
}

} // namespace cs
