#pragma once

#include <cstdint>

namespace cs {

class GameObject;
class World;

/// The trees and houses a road piece brings along, on its own ground only: beside a
/// straight within half the distance to a parallel road, inside the bend of a turn. Lines,
/// crossings and decorations clear what stands in their way (RoadsideClearance).
class PieceScenery {
public:
    /// Plants the scenery of a piece of `kind` under a "Scenery" child of `piece`; `seed`
    /// picks one of the looks, so neighbouring pieces of one kind differ.
    static GameObject* plant(World& w, GameObject* piece, int kind, uint32_t seed);

    /// How far from a straight's centre line scenery may reach: just short of halfway to
    /// the road of a U-turn's other leg.
    static constexpr float kStraightReach = 4.1f;
    /// The gap kept between the kerb and any scenery.
    static constexpr float kKerbGap = 0.15f;
};

} // namespace cs
