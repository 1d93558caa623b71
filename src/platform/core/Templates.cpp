/*
 * Registers named object builders and runs them on demand to spawn objects into the world. A
 * TemplateId is the entry's position plus one, which leaves 0 for no template; entries are only
 * appended here, so ids stay valid. Both spawn() forms look up the builder first, then build and
 * place the object between beginBuild() and endBuild().
 */
#include "platform/core/Templates.h"

#include "platform/core/Check.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

#include <string>

namespace cs {

// The size is read after the push, so the first template, at entries_[0], gets id 1. Names are not
// compared here; find() returns the earliest match.
TemplateId TemplateRegistry::add(std::string name, Builder builder) {
    entries_.push_back({std::move(name), std::move(builder)});
    return TemplateId{static_cast<uint32_t>(entries_.size())};
}

// If the name is taken, the earlier builder stays and the new one is dropped.
TemplateId TemplateRegistry::addOnce(std::string name, Builder builder) {
    const TemplateId existing = find(name);
    return existing ? existing : add(std::move(name), std::move(builder));
}

TemplateId TemplateRegistry::find(std::string_view name) const {
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].name == name) {
            return TemplateId{static_cast<uint32_t>(i + 1)};
        }
    }
    return {};
}

// Id 0 and ids past the end both give the empty name, without a check report.
const std::string& TemplateRegistry::name(TemplateId t) const {
    static const std::string none;
    return (t.id == 0 || t.id > entries_.size()) ? none : entries_[t.id - 1].name;
}

const TemplateRegistry::Builder* TemplateRegistry::builder(TemplateId t) const {
    // The null id is an accepted input and skips the check below, which is for ids beyond the
    // registered count.
    if (t.id == 0) {
        return nullptr;
    }
    if (!CURBSIDE_CHECK(t.id <= entries_.size(),
                        "templates: no template with id " + std::to_string(t.id) + " (" +
                            std::to_string(entries_.size()) + " registered)")) {
        return nullptr;
    }
    return &entries_[t.id - 1].builder;
}

GameObject* TemplateRegistry::spawn(TemplateId t, GameObject* parent) {
    const Builder* build = builder(t);
    if (build == nullptr) {
        return nullptr;
    }
    world_.beginBuild();
    GameObject* root = (*build)(world_);
    // A builder may return null; parenting is then skipped, but endBuild() still has to match
    // beginBuild().
    if (root != nullptr && parent != nullptr) {
        root->setParent(parent, true);
    }
    world_.endBuild();
    return root;
}

GameObject* TemplateRegistry::spawn(TemplateId t, Vec3 position, float rotation,
                                    GameObject* parent) {
    const Builder* build = builder(t);
    if (build == nullptr) {
        return nullptr;
    }
    world_.beginBuild();
    GameObject* root = (*build)(world_);
    if (root != nullptr) {
        if (parent != nullptr) {
            root->setParent(parent, true);
        }
        // Position and rotation are written after parenting, so setParent() cannot alter them
        // afterwards.
        root->transform().setPosition(position);
        root->transform().setRotation(rotation);
    }
    world_.endBuild();
    return root;
}

} // namespace cs
