#pragma once

#include "platform/math/Vec3.h"
#include "road/RoadVocabulary.h"

#include <vector>

namespace cs {

/// Which way the road runs on the screen.
enum class Heading { Up, Right, Down, Left };

/// One node of a piece's centre line with its Bezier handles, in the piece's own axes.
struct ShapeNode {
    Vec3 position;
    Vec3 handleIn;
    Vec3 handleOut;
};

/// The geometry of one road kind. The piece's own axes are the entry heading turned to
/// "up", with the piece's position (its origin) on the centre line: the middle of a
/// straight, the middle of a curve's arc, the apex of a U-turn.
struct PieceShape {
    int kind = 0;
    Heading enter = Heading::Up;
    Heading leave = Heading::Up;
    /// Entry first, exit last (open path).
    std::vector<ShapeNode> nodes;
    int segmentsPerCurve = 1;
    bool connector = false;
    /// Offsets of fixed name plates (curves and bends), in the piece's own axes.
    std::vector<Vec3> platePoints;
    /// Rotation of the piece in degrees: its own "up" turned to the entry heading.
    float rotation() const;
    /// Piece-axes vector in world axes.
    Vec3 toWorld(Vec3 v) const;
    Vec3 entry() const { return nodes.front().position; }
    Vec3 exit() const { return nodes.back().position; }
    /// A dense centre line in the piece's own axes.
    std::vector<Vec3> centreLine(int samplesPerCurve) const;
    /// The centre-line direction at the piece's position, as a rotation in degrees.
    float headingAtOrigin() const;
};

/// The road kinds 0 to 48 and their shapes. Each kind is entered and left in the headings
/// the level catalogue expects; curves are quarter turns and bends are U-turns whose size,
/// side and straight lead let every catalogue level lie without the road running over itself.
class RoadShapes {
public:
    static constexpr int kKindCount = RoadKind::kCount;
    static constexpr float kStraightLength = 8.32f;
    static constexpr float kConnectorLength = 2.08f;
    static constexpr float kRoadWidth = 3.0f;

    static const PieceShape& shape(int kind);
    static float headingRotation(Heading h);
    /// Rotates a vector given in up-facing axes to face h.
    static Vec3 turn(Vec3 v, Heading h);
};

} // namespace cs
