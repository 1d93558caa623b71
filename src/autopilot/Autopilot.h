#pragma once

#include "autopilot/Planner.h"
#include "autopilot/Sight.h"
#include "platform/core/Engine.h"
#include "platform/core/Ref.h"

#include <cstdint>
#include <vector>

namespace cs {

class Camera2D;
class GameObject;
class InputSystem;

/// Drives the player's car as a careful player would, from what the screen shows. At the
/// end of each physics step's frame it hands the scene near the screen to its `Sight`, which
/// keeps only what a player sees, and holds or lifts the finger as the `Planner` decides
/// from that sight. It only holds and lifts; taps and the back key stay with the input script.
class Autopilot : public EngineSystem {
public:
    Autopilot(Engine& engine, InputSystem& input);
    ~Autopilot() override;
    Autopilot(const Autopilot&) = delete;
    Autopilot& operator=(const Autopilot&) = delete;

    void frameEnd() override;

    /// The sight's name for an object.
    static std::uintptr_t idOf(const void* object);
    /// A traffic car or train as the sight takes it in; false for one without a box or one
    /// drawn over a fly-over's deck, which passes above the road.
    static bool bodyOf(const GameObject& car, Sight::Thing& body);

private:
    Engine& engine_;
    InputSystem& input_;
    Sight sight_;
    Planner planner_;
    Ref<Camera2D> camera_;
    // The scene handed to the sight, kept from step to step with room for its crossings.
    Sight::Scene scene_;
    std::vector<Sight::Place> spareCrossings_;
    // The physics time of the last plan.
    double plannedAt_ = -1.0;
};

} // namespace cs
