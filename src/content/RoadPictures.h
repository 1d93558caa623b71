#pragma once

#include "content/RoadShapes.h"
#include "platform/math/Vec2.h"
#include "platform/math/Vec3.h"

#include <string>
#include <vector>

namespace cs {

class GameObject;
class SpriteRenderer;
class World;

/// Pictures of the road and what stands beside it, and the drawing orders that stack them:
/// the road at the bottom, painted lines on it, then the ground beside it, then street
/// furniture and trees; only a fly-over's deck goes over the cars.
class RoadPictures {
public:
    /// The road pieces' own painter.
    static constexpr int kRoad = -10;
    /// A piece's own trees and houses: under any side road or rail that runs over them.
    static constexpr int kPieceScenery = -9;
    static constexpr int kSideRoad = -8;
    /// Junction patches and rails, over both roads they join.
    static constexpr int kJunction = -7;
    static constexpr int kPaint = -6;
    static constexpr int kGround = -5;
    static constexpr int kStreet = -3;
    static constexpr int kTree = -2;
    static constexpr int kSign = -1;
    /// Plates and the destination's monument sit at 4 and 5; cars above them.
    static constexpr int kMonument = 4;
    static constexpr int kText = 5;
    /// Over the player's car, under the fly-over traffic (drawn at 11 and 12).
    static constexpr int kBridge = 10;

    /// Half the asphalt with its kerb, as the road painter draws them.
    static constexpr float kRoadEdge = RoadShapes::kRoadWidth * 0.5f + 0.22f;

    /// How far `p` is from the kerb's outer edge along a centre line (negative: on the road).
    static float roomBeside(const std::vector<Vec3>& centreLine, Vec2 p);

    /// Gives an object its picture, drawn at `size` world units.
    static SpriteRenderer* dress(GameObject* o, const std::string& sprite, Vec2 size, int order);
    /// A new child carrying a picture.
    static GameObject* add(World& w, GameObject* parent, const std::string& name,
                           const std::string& sprite, Vec3 at, Vec2 size, int order,
                           float rotation = 0.0f);
};

} // namespace cs
