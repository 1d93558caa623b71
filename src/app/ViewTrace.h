#pragma once

#include "platform/core/Engine.h"
#include "platform/core/Ref.h"

#include <cstddef>
#include <cstdint>
#include <map>

namespace cs {

class Camera2D;

/// The trace's `view` events: when a traffic car or train comes into the player's view (the
/// camera's view less the banner and the top bar, as the autopilot's sight has it, by the
/// part of it that shows), when a railway's lowered barrier does, and, when a body hits the
/// car, since when it had been in view. They tell whether a crash could have been seen
/// coming.
class ViewTrace : public EngineSystem {
public:
    explicit ViewTrace(Engine& engine);
    ~ViewTrace() override;
    ViewTrace(const ViewTrace&) = delete;
    ViewTrace& operator=(const ViewTrace&) = delete;

    void frameEnd() override;

private:
    Engine& engine_;
    Ref<Camera2D> camera_;
    // Each body in view by its object, with the time it came into view.
    std::map<std::uintptr_t, double> inView_;
    // The railway crossings with a lowered barrier in view, by their number.
    std::map<int, bool> loweredInView_;
    size_t hitsSeen_ = 0;
    double lookedAt_ = -1.0;
};

} // namespace cs
