#pragma once

namespace cs {

/// The fixed rules the road builder lays a level by: which city and destination a stored
/// level has, which curves take a connector, and which kinds and codes keep name plates
/// away from a piece.
class RoadRules {
public:
    /// City index 0 to 12 of a stored level.
    static int CityIndexOfLevel(int storedLevel);
    /// 1 when the stored level is the last of its city (it ends at the city's landmark).
    static int LastLocationOfLevel(int storedLevel);

    /// The curves that get a connector in front unless they follow one of themselves.
    static bool takesConnector(int kind);
    /// The connector kind laid before such a curve (8 to 11), or -1.
    static int connectorFor(int kind);

    /// Codes whose crossings crowd a straight piece and its neighbours.
    static bool busyCode(int code);
    /// Codes that, on the piece after a turn, take the turn's fixed plates away.
    static bool takesTurnPlates(int code);
    /// Kinds beside which a straight piece shows no name plate.
    static bool crowdingKind(int kind);
    /// Curves whose fixed plates give way to a bend or crossing piece beside them ...
    static bool plateCurve(int kind);
    /// ... and those neighbours.
    static bool crowdedNeighbour(int kind);
    /// A turn after one of these kinds shows its fixed plates only when its code asks ...
    static bool turningBefore(int kind);
    /// ... unless it is one of these.
    static bool platesAnyway(int kind);
};

} // namespace cs
