/*
 * Turns a list of control points into evenly stepped samples along joined cubic curves.
 */
#include "road/BezierPath.h"

namespace cs {

void BezierPath::SetControlPoints(const std::vector<Vec3>& points) {
    controlPoints = points;
    // Neighbouring curves share an end point: 7 points give (7 - 1) / 3 = 2 curves. Leftover
    // points are not counted, so 6 give 1.
    curveCount = (static_cast<int>(controlPoints.size()) - 1) / 3;
}

std::vector<Vec3> BezierPath::GetDrawingPoints() const {
    std::vector<Vec3> out;
    const int count = static_cast<int>(controlPoints.size());
    const int steps = SEGMENTS_PER_CURVE;
    if (count < 4 || steps < 1) {
        return out;
    }
    out.reserve(static_cast<size_t>(((count - 1) / 3) * steps + 1));
    for (int i = 0; i < count - 3; i += 3) {
        const Vec3 p0 = controlPoints[static_cast<size_t>(i)];
        const Vec3 p1 = controlPoints[static_cast<size_t>(i + 1)];
        const Vec3 p2 = controlPoints[static_cast<size_t>(i + 2)];
        const Vec3 p3 = controlPoints[static_cast<size_t>(i + 3)];
        if (i == 0) {
            out.push_back(CalculateBezierPoint(0.0f, p0, p1, p2, p3));
        }
        // Starts at 1 because step 0 is the previous curve's end, already in the list. Two curves
        // of 10 steps thus give 21 samples, not 22.
        for (int s = 1; s <= steps; ++s) {
            const float t = static_cast<float>(s) / static_cast<float>(steps);
            out.push_back(CalculateBezierPoint(t, p0, p1, p2, p3));
        }
    }
    return out;
}

Vec3 BezierPath::CalculateBezierPoint(float t, Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3) {
    const float u = 1.0f - t;
    const float uu = u * u;
    const float tt = t * t;
    // The weights sum to 1; at t = 0.5 they are 0.125, 0.375, 0.375 and 0.125.
    return p0 * (uu * u) + p1 * (3.0f * uu * t) + p2 * (3.0f * u * tt) + p3 * (tt * t);
}

} // namespace cs
