#pragma once

#include "platform/math/Vec3.h"

#include <vector>

namespace cs {

/// A chain of cubic Bezier curves: control points P0 P1 P2 P3 P4 ... where every third
/// point is on the curve and the two between are its handles.
class BezierPath {
public:
    int SEGMENTS_PER_CURVE = 10;
    std::vector<Vec3> controlPoints;
    int curveCount = 0;

    /// Replaces the control points with a copy and recounts the curves.
    void SetControlPoints(const std::vector<Vec3>& points);
    const std::vector<Vec3>& GetControlPoints() const { return controlPoints; }

    /// Samples every curve at SEGMENTS_PER_CURVE steps: the first curve also gives its
    /// start point, so curve j ends at sample (j + 1) * SEGMENTS_PER_CURVE.
    std::vector<Vec3> GetDrawingPoints() const;

    static Vec3 CalculateBezierPoint(float t, Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3);
};

} // namespace cs
