#pragma once

#include "platform/core/Engine.h"
#include "platform/core/Ref.h"
#include "platform/math/Vec2.h"

#include <vector>

namespace cs {

class Camera2D;
class InputSystem;

/// Drives the player's car as a careful player would, from what the screen shows: the road
/// ahead inside the camera's view and the traffic and trains in it. At the end of each
/// frame it plans the next seconds (hold now, or lift and hold again a little later) and
/// holds or lifts the finger for the next frame. It only holds and lifts; taps and the back
/// key stay with the input script.
class Autopilot : public EngineSystem {
public:
    Autopilot(Engine& engine, InputSystem& input);
    ~Autopilot() override;
    Autopilot(const Autopilot&) = delete;
    Autopilot& operator=(const Autopilot&) = delete;

    void frameEnd() override;

    /// A body seen on screen: where it is, which way its nose points and how fast it moves
    /// that way, and its size (width, length) with the offset of its middle along its nose.
    struct Body {
        Vec2 at;
        Vec2 nose;
        float speed = 0.0f;
        Vec2 size;
        float offset = 0.0f;
    };
    /// The car's way ahead, as points from its position, and its speed.
    struct Plan {
        std::vector<Vec2> road;
        float speed = 0.0f;
    };
    /// How long to lift the finger before holding again so that the car passes clear of
    /// the traffic in view, and if it can of what may yet come into view, seconds: 0 means
    /// hold now; negative when no plan is clear.
    static float liftTime(const Plan& plan, const std::vector<Body>& traffic,
                          const std::vector<Body>& unseen);

private:
    struct Sighting {
        double time = 0.0;
        Vec2 at;
    };
    struct Seen {
        ObjectRef object;
        std::vector<Sighting> trail;
        float speed = 0.0f;
    };

    Engine& engine_;
    InputSystem& input_;
    std::vector<Seen> seen_;
    Ref<Camera2D> camera_;
};

} // namespace cs
