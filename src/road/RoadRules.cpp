/*
 * Answers questions about level numbers, road kinds and crossing codes for laying a road. Nothing
 * is stored here, so the order of calls does not matter.
 */
#include "road/RoadRules.h"

#include "road/RoadVocabulary.h"

#include <algorithm>
#include <initializer_list>

namespace cs {

using namespace RoadKind;

namespace {

bool inFamily(int kind, std::initializer_list<Family> families) {
    return std::find(families.begin(), families.end(), familyOf(kind)) != families.end();
}

bool within(int v, int lo, int hi) {
    return v >= lo && v <= hi;
}

} // namespace

int RoadRules::CityIndexOfLevel(int L) {
    if (L <= 5) {
        return 0;
    }
    if (L <= 12) {
        return 1;
    }
    if (L <= 20) {
        return 2;
    }
    if (L <= 120) {
        // Ten levels a city: 21 gives 3, 120 gives 12.
        return (L - 1) / 10 + 1;
    }
    if (L <= 130) {
        return 0;
    }
    // From level 121 on the thirteen cities take ten levels each, over and over.
    const int m = (L - 1) % 130;
    // Level 131 has m 0 and gives city 1, 250 has m 119 and gives 12, 251 has m 120 and gives 0.
    return m >= 120 ? 0 : m / 10 + 1;
}

int RoadRules::LastLocationOfLevel(int L) {
    // 1 on the last level of a city's run: 5, 12, 20, 30 and so on. Level 10 is left out because
    // city 1 runs to 12.
    return (L == 5 || L == 12 || (L > 10 && L % 10 == 0)) ? 1 : 0;
}

bool RoadRules::takesConnector(int kind) {
    return connectorFor(kind) >= 0;
}

// Both turns out of one heading share a connector; -1 stands for none, which is what
// takesConnector tests.
int RoadRules::connectorFor(int kind) {
    switch (kind) {
    case CurveUpRight:
    case CurveUpLeft:
        return ConnectorUp;
    case CurveRightUp:
    case CurveRightDown:
        return ConnectorRight;
    case CurveLeftUp:
    case CurveLeftDown:
        return ConnectorLeft;
    case CurveDownLeft:
    case CurveDownRight:
        return ConnectorDown;
    default:
        return -1;
    }
}

// Both ends of a range count; 26 and 27 lie in the gap and are not busy.
bool RoadRules::busyCode(int c) {
    // From 6 on a code is a template number, so the set stays in numbers.
    return within(c, CrossingCode::BendCrossing, 25) || within(c, 28, 32);
}

bool RoadRules::takesTurnPlates(int c) {
    return c == CrossingCode::BendCrossing || within(c, 19, 25) || within(c, 33, 36);
}

bool RoadRules::crowdingKind(int k) {
    return inFamily(k, {Family::Bend, Family::OpenBend, Family::CrowdingCurve});
}

bool RoadRules::plateCurve(int k) {
    return inFamily(k, {Family::Curve, Family::DirectCurve});
}

bool RoadRules::crowdedNeighbour(int k) {
    return inFamily(k, {Family::OpenBend}) || k == CrossingStraightRight ||
           k == CrossingStraightLeft;
}

// Wider than plateCurve by the Bend family.
bool RoadRules::turningBefore(int k) {
    return inFamily(k, {Family::Curve, Family::Bend, Family::DirectCurve});
}

bool RoadRules::platesAnyway(int k) {
    return inFamily(k, {Family::OpenCurve, Family::OpenBend});
}

} // namespace cs
