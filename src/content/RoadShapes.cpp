#include "content/RoadShapes.h"

#include "road/BezierPath.h"

#include <array>

namespace cs {

namespace {

// Handle length of a cubic Bezier quarter circle, per unit of radius.
constexpr float kArc = 0.5522847f;

enum class Form { Straight, Connector, Quarter, UTurn };

// One row per kind. Quarter: size = radius. UTurn: size = distance between the two lanes,
// side +1 turns clockwise (to the driver's right) and -1 anticlockwise, lead = a straight
// stretch before the turn (positive) or after it (negative).
struct KindRow {
    int kind;
    Heading enter;
    Heading leave;
    Form form;
    float size = 0.0f;
    int side = 1;
    float lead = 0.0f;
};

namespace K = RoadKind;
constexpr Heading U = Heading::Up;
constexpr Heading R = Heading::Right;
constexpr Heading D = Heading::Down;
constexpr Heading L = Heading::Left;
constexpr float kQuarter = 4.16f;
// Connector-led turns out of a long straight swing wider.
constexpr float kWideQuarter = 6.24f;
constexpr float kLanes = 8.32f;
constexpr float kNarrowLanes = 6.24f;

// Sizes and sides were chosen by laying every catalogue level (and every kind of final
// stretch) and keeping at least a metre between pieces that do not join.
const std::array<KindRow, RoadShapes::kKindCount> kRows = {{
    {K::StraightUp, U, U, Form::Straight},
    {K::StraightDown, D, D, Form::Straight},
    {K::StraightRight, R, R, Form::Straight},
    {K::StraightLeft, L, L, Form::Straight},
    {K::CurveUpRight, U, R, Form::Quarter, kWideQuarter},
    {K::CurveRightUp, R, U, Form::Quarter, kQuarter},
    {K::CurveLeftUp, L, U, Form::Quarter, kQuarter},
    {K::CurveUpLeft, U, L, Form::Quarter, kWideQuarter},
    {K::ConnectorUp, U, U, Form::Connector},
    {K::ConnectorDown, D, D, Form::Connector},
    {K::ConnectorRight, R, R, Form::Connector},
    {K::ConnectorLeft, L, L, Form::Connector},
    {K::BendLeftRightViaTop, L, R, Form::UTurn, kLanes, 1},
    {K::BendRightLeftViaTop, R, L, Form::UTurn, kLanes, -1},
    {K::OpenCurveUpRight, U, R, Form::Quarter, kQuarter},
    {K::OpenCurveUpLeft, U, L, Form::Quarter, kQuarter},
    {K::CurveRightDown, R, D, Form::Quarter, kQuarter},
    {K::BendDownUpViaRight, D, U, Form::UTurn, kLanes, -1},
    {K::SpareOpenCurveDownLeft, D, L, Form::Quarter, kQuarter},
    {K::CurveDownLeft, D, L, Form::Quarter, kQuarter},
    {K::OpenBendUpDownViaLeft, U, D, Form::UTurn, kLanes, -1},
    {K::CurveDownRight, D, R, Form::Quarter, kQuarter},
    {K::BendLeftRightViaBottom, L, R, Form::UTurn, kNarrowLanes, -1, 2.08f},
    // Turns via the bottom: levels 42 and 56 head down soon after it.
    {K::BendRightLeftViaBottom, R, L, Form::UTurn, kLanes, 1, 2.08f},
    {K::BendDownUpViaLeft, D, U, Form::UTurn, kLanes, 1},
    {K::BendUpDownViaRight, U, D, Form::UTurn, kLanes, 1},
    {K::BendUpDownViaLeft, U, D, Form::UTurn, kLanes, -1},
    {K::CurveLeftDown, L, D, Form::Quarter, kQuarter},
    {K::OpenCurveRightDown, R, D, Form::Quarter, kQuarter},
    {K::OpenCurveRightUp, R, U, Form::Quarter, kQuarter},
    {K::SpareOpenCurveLeftDown, L, D, Form::Quarter, kQuarter},
    {K::OpenCurveDownRight, D, R, Form::Quarter, kQuarter},
    {K::OpenCurveLeftUp, L, U, Form::Quarter, kQuarter},
    {K::OpenBendUpDownViaRight, U, D, Form::UTurn, kLanes, 1},
    {K::OpenBendLeftRight, L, R, Form::UTurn, kLanes, 1},
    {K::SpareOpenBendDownUp, D, U, Form::UTurn, kLanes, -1},
    {K::SpareOpenBendUpDown, U, D, Form::UTurn, kLanes, 1},
    {K::OpenBendRightLeft, R, L, Form::UTurn, kLanes, -1},
    {K::OpenBendDownUp, D, U, Form::UTurn, kLanes, -1},
    {K::SpareOpenBendLeftRight, L, R, Form::UTurn, kLanes, 1},
    {K::CrowdingCurveUpRight, U, R, Form::Quarter, kQuarter},
    {K::CrowdingCurveUpLeft, U, L, Form::Quarter, kQuarter},
    {K::DirectCurveUpLeft, U, L, Form::Quarter, kQuarter},
    {K::DirectCurveUpRight, U, R, Form::Quarter, kQuarter},
    {K::DirectCurveLeftUp, L, U, Form::Quarter, kQuarter},
    {K::SpareDirectCurveRightDown, R, D, Form::Quarter, kQuarter},
    {K::CrossingStraightRight, R, R, Form::Straight},
    {K::CrossingStraightLeft, L, L, Form::Straight},
    {K::CrossingStraightUp, U, U, Form::Straight},
}};

Heading clockwise(Heading h) {
    switch (h) {
    case Heading::Up:
        return Heading::Right;
    case Heading::Right:
        return Heading::Down;
    case Heading::Down:
        return Heading::Left;
    default:
        return Heading::Up;
    }
}

ShapeNode straightNode(Vec3 at, float handle) {
    return {at, at - Vec3{0.0f, handle, 0.0f}, at + Vec3{0.0f, handle, 0.0f}};
}

// Nodes in entry axes (entry at the origin, heading up) and the point that becomes the
// piece's position.
struct Draft {
    std::vector<ShapeNode> nodes;
    Vec3 origin;
    std::vector<Vec3> plates;
};

Draft straight(float length) {
    Draft d;
    d.nodes = {straightNode({0.0f, 0.0f}, length / 3.0f),
               straightNode({0.0f, length}, length / 3.0f)};
    d.origin = {0.0f, length * 0.5f};
    return d;
}

Draft quarter(float radius, float s) {
    Draft d;
    const float h = kArc * radius;
    const Vec3 end{s * radius, radius};
    d.nodes = {straightNode({0.0f, 0.0f}, h),
               {end, end - Vec3{s * h, 0.0f}, end + Vec3{s * h, 0.0f}}};
    // The middle of the arc as drawn: the Bezier point at t = 1/2.
    d.origin = BezierPath::CalculateBezierPoint(0.5f, d.nodes[0].position, d.nodes[0].handleOut,
                                                d.nodes[1].handleIn, d.nodes[1].position);
    // Outside the bend, clear of the asphalt.
    d.plates = {{-s * 6.8f, radius + 1.0f}};
    return d;
}

Draft uTurn(float lanes, float s, float lead) {
    Draft d;
    const float r = lanes * 0.5f;
    const float h = kArc * r;
    const float base = lead > 0.0f ? lead : 0.0f;
    if (lead > 0.0f) {
        d.nodes.push_back(straightNode({0.0f, 0.0f}, lead / 3.0f));
        d.nodes.push_back({{0.0f, lead}, {0.0f, lead * 2.0f / 3.0f}, {0.0f, lead + h}});
    } else {
        d.nodes.push_back(straightNode({0.0f, 0.0f}, h));
    }
    const Vec3 apex{s * r, base + r};
    d.nodes.push_back({apex, apex - Vec3{s * h, 0.0f}, apex + Vec3{s * h, 0.0f}});
    const Vec3 back{s * lanes, base};
    if (lead < 0.0f) {
        d.nodes.push_back({back, back + Vec3{0.0f, h}, back + Vec3{0.0f, lead / 3.0f}});
        const Vec3 end{s * lanes, lead};
        d.nodes.push_back({end, end - Vec3{0.0f, lead / 3.0f}, end + Vec3{0.0f, lead / 3.0f}});
    } else {
        d.nodes.push_back({back, back + Vec3{0.0f, h}, back - Vec3{0.0f, h}});
    }
    d.origin = apex;
    d.plates = {{s * r, base + r + 3.0f}};
    return d;
}

PieceShape make(const KindRow& row) {
    Draft d;
    switch (row.form) {
    case Form::Straight:
        d = straight(RoadShapes::kStraightLength);
        break;
    case Form::Connector:
        d = straight(RoadShapes::kConnectorLength);
        break;
    case Form::Quarter:
        d = quarter(row.size, row.leave == clockwise(row.enter) ? 1.0f : -1.0f);
        break;
    case Form::UTurn:
        d = uTurn(row.size, static_cast<float>(row.side), row.lead);
        break;
    }
    PieceShape shape;
    shape.kind = row.kind;
    shape.enter = row.enter;
    shape.leave = row.leave;
    shape.connector = row.form == Form::Connector;
    // Each sampled point costs the car a step, so straights get one segment and turns
    // only as many as a smooth line needs.
    const bool straightOnly = row.form == Form::Straight || row.form == Form::Connector;
    shape.segmentsPerCurve = straightOnly ? 1 : 6;
    for (ShapeNode n : d.nodes) {
        n.position -= d.origin;
        n.handleIn -= d.origin;
        n.handleOut -= d.origin;
        shape.nodes.push_back(n);
    }
    for (const Vec3& p : d.plates) {
        shape.platePoints.push_back(p - d.origin);
    }
    return shape;
}

const std::array<PieceShape, RoadShapes::kKindCount>& all() {
    static const std::array<PieceShape, RoadShapes::kKindCount> shapes = [] {
        std::array<PieceShape, RoadShapes::kKindCount> out;
        for (const KindRow& row : kRows) {
            out[static_cast<size_t>(row.kind)] = make(row);
        }
        return out;
    }();
    return shapes;
}

} // namespace

const PieceShape& RoadShapes::shape(int kind) {
    const int k = (kind < 0 || kind >= kKindCount) ? 0 : kind;
    return all()[static_cast<size_t>(k)];
}

float RoadShapes::headingRotation(Heading h) {
    switch (h) {
    case Heading::Up:
        return 0.0f;
    case Heading::Right:
        return -90.0f;
    case Heading::Down:
        return 180.0f;
    default:
        return 90.0f;
    }
}

Vec3 RoadShapes::turn(Vec3 v, Heading h) {
    switch (h) {
    case Heading::Up:
        return v;
    case Heading::Right:
        return {v.y, -v.x, v.z};
    case Heading::Down:
        return {-v.x, -v.y, v.z};
    default:
        return {-v.y, v.x, v.z};
    }
}

float PieceShape::rotation() const {
    return RoadShapes::headingRotation(enter);
}

Vec3 PieceShape::toWorld(Vec3 v) const {
    return RoadShapes::turn(v, enter);
}

std::vector<Vec3> PieceShape::centreLine(int samplesPerCurve) const {
    BezierPath bezier;
    bezier.SEGMENTS_PER_CURVE = samplesPerCurve;
    std::vector<Vec3> control;
    control.reserve(nodes.size() * 3);
    for (size_t i = 0; i < nodes.size(); ++i) {
        if (i > 0) {
            control.push_back(nodes[i].handleIn);
        }
        control.push_back(nodes[i].position);
        if (i + 1 < nodes.size()) {
            control.push_back(nodes[i].handleOut);
        }
    }
    bezier.SetControlPoints(control);
    return bezier.GetDrawingPoints();
}

float PieceShape::headingAtOrigin() const {
    const float base = rotation();
    if (enter == leave) {
        return base;
    }
    if (nodes.size() == 2) {
        return base + (leave == clockwise(enter) ? -45.0f : 45.0f);
    }
    // A U-turn: at its apex (the node at the origin) the road runs across the entry
    // heading, towards the side it turns to.
    for (const ShapeNode& n : nodes) {
        if (n.position.xy().length() < 1e-4f) {
            return base + (n.handleOut.x >= 0.0f ? -90.0f : 90.0f);
        }
    }
    return base;
}

} // namespace cs
