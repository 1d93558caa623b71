#pragma once

#include "platform/math/Vec2.h"

#include <array>
#include <cstdint>
#include <vector>

namespace cs {

/// What a player sees of the road this frame: the camera's view less the banner at the
/// bottom and the top bar. It is handed the whole scene near the screen each frame and keeps
/// only what shows in that area: the road up to its edge, the part of each car or train that
/// is in it (with the speed it was seen to move at, frame to frame), the crossings whose
/// lanes show and, on a railway, the barriers in it. The planner reads nothing else.
class Sight {
public:
    /// An axis-aligned rectangle of the world.
    struct Area {
        Vec2 centre;
        Vec2 half;
        bool contains(Vec2 p) const;
    };
    /// The visible area of a view with its middle at `eye` and `halfHeight` half high, on a
    /// canvas 1080 wide and `canvasHeight` high (1920 on a 9:16 screen).
    static Area visibleArea(Vec2 eye, float halfHeight, float canvasHeight = 1920.0f);
    /// Heights on the canvas hidden by the banner and by the top bar, pixels.
    static constexpr float kBannerPixels = 150.0f;
    static constexpr float kTopBarPixels = 180.0f;

    // --- What lies in the scene, handed in each frame.
    /// A car or a train: its place, the way its nose points, its box (width, length) and the
    /// offset of the box's middle along its nose. `id` tells the same body frame to frame.
    struct Thing {
        std::uintptr_t id = 0;
        Vec2 at;
        Vec2 nose{0.0f, 1.0f};
        Vec2 size;
        float offset = 0.0f;
    };
    /// A barrier arm of a railway crossing: where its hinge is and whether it is lowered.
    struct Arm {
        Vec2 at;
        bool down = false;
    };
    /// A crossing: its middle on the road, the way its cross road runs, what it carries.
    struct Place {
        enum class Kind { Road, TwoWayRoad, Rails, Bridge };
        std::uintptr_t id = 0;
        Kind kind = Kind::Road;
        Vec2 middle;
        Vec2 across{1.0f, 0.0f};
        std::vector<Arm> arms;
    };
    struct Scene {
        /// Physics time of the frame.
        double time = 0.0;
        Vec2 eye;
        float halfHeight = 8.0f;
        float canvasHeight = 1920.0f;
        float speed = 0.0f;
        float step = 0.02f;
        /// The road ahead from the car's middle, as far as it is laid.
        std::vector<Vec2> road;
        std::vector<Thing> bodies;
        std::vector<Place> crossings;
    };

    // --- What the planner reads.
    /// A body in sight: the middle of its visible part, which way its nose points and how
    /// fast it was seen to move that way (give or take `spread`, wide until it has been
    /// timed), the visible part's size (width, length), and whether more of it lies beyond
    /// the edge behind it.
    struct Body {
        Vec2 at;
        Vec2 nose;
        float speed = 0.0f;
        float spread = 0.0f;
        Vec2 size;
        bool tailHidden = false;
    };
    /// A lane across the road on which traffic may come from beyond the screen: its middle
    /// line through `origin`, the way its traffic drives, half the width of its widest body,
    /// their top speed, and how many units upstream of `origin` are known to hold no body
    /// besides what is in sight (a railway's open barriers). It runs `reach` either way
    /// of `origin`, the ends of its cross road.
    struct Lane {
        Vec2 origin;
        Vec2 way;
        float halfWidth = 0.0f;
        float speed = 0.0f;
        float clearFor = 0.0f;
        float reach = 18.0f;
        /// A railway whose barriers are down with no train in sight.
        bool trainComing = false;
    };

    /// Buffers are kept from frame to frame: a sight that has looked a while allocates
    /// nothing more.
    Sight();
    /// Takes in this frame's scene.
    void look(const Scene& scene);
    /// Forgets what was seen (a new scene).
    void forget();

    Area area;
    /// The car's speed and its physics step, and the road ahead from the car's middle up to
    /// the edge of the area.
    float speed = 0.0f;
    float step = 0.02f;
    std::vector<Vec2> road;
    std::vector<Body> bodies;
    std::vector<Lane> lanes;

    /// The lanes of a two-way cross road either side of its middle, the widest car and
    /// train, the longest car (the truck): anything longer is a train.
    static constexpr float kLaneOffset = 0.8f;
    static constexpr float kCarHalfWidth = 0.6f;
    static constexpr float kTrainHalfWidth = 0.65f;
    static constexpr float kLongestCar = 3.0f;
    static constexpr float kTrainLength = 11.75f;
    /// Traffic drives at 4 to 6: until a body has been timed it may be anywhere between, and
    /// what comes from beyond the screen is taken to come at the fastest. A timed body may
    /// still slow a little behind another.
    static constexpr float kSlowest = 4.0f;
    static constexpr float kUnknownSpeed = 6.0f;
    static constexpr float kTimedSpread = 0.3f;
    /// Open barriers mean no train is this near the crossing.
    static constexpr float kBarrierReach = 16.0f;

private:
    struct Sighting {
        double time = 0.0;
        Vec2 at;
    };
    /// A body's last few sightings, oldest first, and the speed they time it at.
    struct Trail {
        std::uintptr_t id = 0;
        std::array<Sighting, 6> sightings{};
        size_t count = 0;
        float speed = -1.0f; // not timed yet
    };
    /// On a one-lane cross road, the ways its traffic was seen to drive (1: along its
    /// across axis, 2: against it).
    struct Ways {
        std::uintptr_t id = 0;
        int ways = 0;
    };
    void addLanes(const Place& place);
    int& waysOf(std::uintptr_t id);

    // Kept from frame to frame, sorted by id: the trails of the bodies in sight last frame,
    // and this frame's, built in the spare buffer and swapped in.
    std::vector<Trail> trails_;
    std::vector<Trail> nextTrails_;
    std::vector<Ways> ways_;
};

} // namespace cs
