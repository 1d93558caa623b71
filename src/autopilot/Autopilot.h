#pragma once

#include "autopilot/Planner.h"
#include "autopilot/Sight.h"
#include "platform/core/Engine.h"
#include "platform/core/Ref.h"

#include <vector>

namespace cs {

class Camera2D;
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
