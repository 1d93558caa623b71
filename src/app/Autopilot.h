#pragma once

#include "platform/core/Engine.h"
#include "platform/core/Ref.h"
#include "platform/math/Vec2.h"

#include <map>
#include <vector>

namespace cs {

class Camera2D;
class CrossingControl;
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
    /// A lane that crosses the road, on which traffic may come from beyond the screen: its
    /// middle line through `origin`, the way its traffic drives, half the width of its
    /// widest body, their top speed, and how many units upstream of `origin` are known to
    /// hold no body besides what the screen shows (a railway's open barriers).
    struct Lane {
        Vec2 origin;
        Vec2 way;
        float halfWidth = 0.0f;
        float speed = 0.0f;
        float clearFor = 0.0f;
    };
    /// What the screen shows at this moment: its middle and half extents. The camera
    /// follows the car, so the view at any later moment is this one moved with the car.
    struct View {
        Vec2 eye;
        Vec2 half;
    };
    /// The car's way ahead, as points from its position, its speed and the length of its
    /// steps, seconds.
    struct Plan {
        std::vector<Vec2> road;
        float speed = 0.0f;
        float step = 0.02f;
    };
    /// What the autopilot has read of a crossing in this scene: what it carries across the
    /// road (read once), and on a one-lane cross road the ways its traffic has been seen to
    /// drive (1: along the crossing's x axis, 2: against it).
    struct Crossing {
        enum class Kind { Unknown, Road, Rails, Bridge };
        Kind kind = Kind::Unknown;
        int ways = 0;
    };
    /// How long to lift the finger before holding again so that the car passes clear of
    /// the traffic in view, and of what may yet come into view on the lanes it crosses,
    /// seconds: 0 means hold now; negative when no plan is clear.
    static float liftTime(const Plan& plan, const std::vector<Body>& traffic,
                          const std::vector<Lane>& lanes, const View& view);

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
    std::map<const CrossingControl*, Crossing> crossings_;
    Ref<Camera2D> camera_;
    // The physics time of the last plan.
    double plannedAt_ = -1.0;
};

} // namespace cs
