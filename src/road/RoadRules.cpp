#include "road/RoadRules.h"

#include <algorithm>
#include <initializer_list>

namespace cs {

namespace {

bool oneOf(int v, std::initializer_list<int> set) {
    return std::find(set.begin(), set.end(), v) != set.end();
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
        return (L - 1) / 10 + 1;
    }
    if (L <= 130) {
        return 0;
    }
    // From level 121 on the thirteen cities take ten levels each, over and over.
    const int m = (L - 1) % 130;
    return m >= 120 ? 0 : m / 10 + 1;
}

int RoadRules::LastLocationOfLevel(int L) {
    return (L == 5 || L == 12 || (L > 10 && L % 10 == 0)) ? 1 : 0;
}

bool RoadRules::takesConnector(int kind) {
    return connectorFor(kind) >= 0;
}

int RoadRules::connectorFor(int kind) {
    switch (kind) {
    case 4:
    case 7:
        return 8;
    case 5:
    case 16:
        return 10;
    case 6:
    case 27:
        return 11;
    case 19:
    case 21:
        return 9;
    default:
        return -1;
    }
}

bool RoadRules::busyCode(int c) {
    return within(c, 5, 25) || within(c, 28, 32);
}

bool RoadRules::crowdingKind(int k) {
    return oneOf(k, {12, 13, 17, 20, 22, 23, 24, 25, 26, 33, 34, 35, 36, 37, 38, 39, 40, 41});
}

bool RoadRules::plateCurve(int k) {
    return oneOf(k, {4, 5, 6, 7, 16, 19, 21, 27, 42, 43, 44, 45});
}

bool RoadRules::crowdedNeighbour(int k) {
    return oneOf(k, {20, 33, 34, 35, 36, 37, 38, 39, 46, 47});
}

bool RoadRules::turningBefore(int k) {
    return oneOf(k, {4, 5, 6, 7, 12, 13, 16, 17, 19, 21, 22, 23, 24, 25, 26, 27, 42, 43, 44, 45});
}

bool RoadRules::platesAnyway(int k) {
    return oneOf(k, {14, 15, 18, 20, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39});
}

} // namespace cs
