#pragma once

#include "platform/math/Vec3.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace cs {

class GameObject;
class World;

/// A registered template; the null template spawns nothing. An id that was never
/// registered is a programming error (a failed check).
struct TemplateId {
    uint32_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const TemplateId&) const = default;
};

/// Object templates: named builders that create an object tree at its authored placement.
/// Spawning builds the tree in one go (awake hooks run once it is complete) and, with a
/// parent, attaches it keeping the authored world placement.
class TemplateRegistry {
public:
    using Builder = std::function<GameObject*(World&)>;

    explicit TemplateRegistry(World& world) : world_(world) {}

    TemplateId add(std::string name, Builder builder);
    /// The template of this name, registered with `builder` if there is none yet (scene
    /// builds run again on every reload).
    TemplateId addOnce(std::string name, Builder builder);
    /// The template with this name, or the null template.
    TemplateId find(std::string_view name) const;
    const std::string& name(TemplateId t) const;
    size_t size() const { return entries_.size(); }

    GameObject* spawn(TemplateId t, GameObject* parent = nullptr);
    /// Spawns, then moves the copy to a world position and rotation.
    GameObject* spawn(TemplateId t, Vec3 position, float rotation, GameObject* parent = nullptr);

private:
    struct Entry {
        std::string name;
        Builder builder;
    };
    /// The template's builder; nothing for the null template or (a failed check) an id
    /// that was never registered.
    const Builder* builder(TemplateId t) const;

    World& world_;
    std::vector<Entry> entries_;
};

} // namespace cs
