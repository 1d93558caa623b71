#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace cs {

/// A set of physics layers, one bit per layer index.
using LayerMask = uint32_t;

/// The physics layers, 0..31, and their names: 0 is "Default", the game names the others it
/// uses. An object's layer is `GameObject::layer()`; indices outside 0..31 count as
/// "Default" everywhere in physics.
class PhysicsLayers {
public:
    static constexpr int kCount = 32;
    static constexpr int kDefault = 0;
    static constexpr LayerMask kAll = 0xFFFFFFFFu;

    PhysicsLayers();

    /// Names (or renames) layer 1..31. False, changing nothing, for Default or an index out of
    /// range, an empty name, or a name another layer already has.
    bool setName(int layer, std::string_view name);
    /// Index of a named layer, or -1 for an unknown name.
    int nameToLayer(std::string_view name) const;
    /// Name of a layer, or "" for an index without a name.
    std::string_view layerToName(int layer) const;
    /// Mask of the named layers; unknown names add nothing.
    LayerMask maskOf(std::initializer_list<std::string_view> names) const;
    LayerMask maskOf(std::string_view name) const { return maskOf({name}); }

    /// The index physics uses for `layer` (out-of-range indices become Default).
    static constexpr int clamp(int layer) {
        return layer >= 0 && layer < kCount ? layer : kDefault;
    }
    static constexpr LayerMask bit(int layer) { return LayerMask{1} << clamp(layer); }

private:
    std::array<std::string, kCount> names_;
};

} // namespace cs
