#pragma once

#include "platform/core/Signal.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace cs {

class Engine;

/// Scenes by build index and name. A load request takes effect at the start of the next
/// frame: every object not marked persistent is destroyed, the scene's builder runs, then
/// `loaded` fires.
class SceneManager {
public:
    using Builder = std::function<void(Engine&)>;

    void add(int index, std::string name, Builder builder);
    /// Requests a load; the latest request before the next frame wins.
    void load(int index);
    void load(std::string_view name);
    bool pending() const { return pending_ >= 0; }

    int activeIndex() const { return active_; }
    const std::string& activeName() const;
    int indexOf(std::string_view name) const;
    /// Number of loads carried out so far.
    int loadCount() const { return loads_; }

    Signal<int, const std::string&> loaded;

private:
    friend class Engine;
    struct Scene {
        int index;
        std::string name;
        Builder builder;
    };
    const Scene* scene(int index) const;
    /// Carries out the pending request, if any (the engine calls it at frame start).
    bool apply(Engine& engine);
    void loadNow(Engine& engine, int index);

    std::vector<Scene> scenes_;
    int pending_ = -1;
    int active_ = -1;
    int loads_ = 0;
};

} // namespace cs
