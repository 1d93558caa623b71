#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace cs {

/// A set of physics layers, one bit per layer index.
using LayerMask = uint32_t;

/// The named physics layers. An object's layer is `GameObject::layer()`; indices outside
/// 0..31 count as "Default" everywhere in physics.
class PhysicsLayers {
public:
    static constexpr int kCount = 32;
    static constexpr int kDefault = 0;
    static constexpr int kEnemyCar = 8;
    static constexpr LayerMask kAll = 0xFFFFFFFFu;

    /// Index of a named layer, or -1 for an unknown name.
    static int nameToLayer(std::string_view name);
    /// Name of a layer, or "" for an index without a name.
    static std::string_view layerToName(int layer);
    /// The index physics uses for `layer` (out-of-range indices become Default).
    static constexpr int clamp(int layer) {
        return layer >= 0 && layer < kCount ? layer : kDefault;
    }
    static constexpr LayerMask bit(int layer) { return LayerMask{1} << clamp(layer); }
    /// Mask of the named layers; unknown names add nothing.
    static LayerMask maskOf(std::initializer_list<std::string_view> names);
    static LayerMask maskOf(std::string_view name) { return maskOf({name}); }
};

} // namespace cs
