#pragma once

// The words a level is written in. A level is two parallel lists of numbers: the road kind
// of each piece and the crossing code of what the piece carries. These names stand for
// those numbers; the catalogue keeps the numbers themselves. docs/road-vocabulary.md has
// the table.

namespace cs {

/// Road kinds, an index into the road builder's piece templates. A name gives the family
/// and the headings the piece is entered and left in. Where two kinds of one family share
/// their headings, "Via" tells the side a bend swings out to. "Spare" kinds are in no level.
namespace RoadKind {

enum Kind : int {
    StraightUp = 0,
    StraightDown = 1,
    StraightRight = 2,
    StraightLeft = 3,
    CurveUpRight = 4,
    CurveRightUp = 5,
    CurveLeftUp = 6,
    CurveUpLeft = 7,
    ConnectorUp = 8,
    ConnectorDown = 9,
    ConnectorRight = 10,
    ConnectorLeft = 11,
    BendLeftRightViaTop = 12,
    BendRightLeftViaTop = 13,
    OpenCurveUpRight = 14,
    OpenCurveUpLeft = 15,
    CurveRightDown = 16,
    BendDownUpViaRight = 17,
    SpareOpenCurveDownLeft = 18,
    CurveDownLeft = 19,
    OpenBendUpDownViaLeft = 20,
    CurveDownRight = 21,
    BendLeftRightViaBottom = 22,
    BendRightLeftViaBottom = 23,
    BendDownUpViaLeft = 24,
    BendUpDownViaRight = 25,
    BendUpDownViaLeft = 26,
    CurveLeftDown = 27,
    OpenCurveRightDown = 28,
    OpenCurveRightUp = 29,
    SpareOpenCurveLeftDown = 30,
    OpenCurveDownRight = 31,
    OpenCurveLeftUp = 32,
    OpenBendUpDownViaRight = 33,
    OpenBendLeftRight = 34,
    SpareOpenBendDownUp = 35,
    SpareOpenBendUpDown = 36,
    OpenBendRightLeft = 37,
    OpenBendDownUp = 38,
    SpareOpenBendLeftRight = 39,
    CrowdingCurveUpRight = 40,
    CrowdingCurveUpLeft = 41,
    DirectCurveUpLeft = 42,
    DirectCurveUpRight = 43,
    DirectCurveLeftUp = 44,
    SpareDirectCurveRightDown = 45,
    CrossingStraightRight = 46,
    CrossingStraightLeft = 47,
    CrossingStraightUp = 48,
};

inline constexpr int kCount = 49;

/// What the road builder treats alike. Curves are quarter turns, bends U-turns.
enum class Family {
    /// Kinds 0 to 3: carry stop lines, decorations, side plates and most crossings.
    Straight,
    /// Short straights laid before a connector curve; never carry name plates.
    Connector,
    /// Quarter turns that get a connector in front unless they follow one of themselves.
    Curve,
    /// Quarter turns that show their fixed plates even right after another turn.
    OpenCurve,
    /// Quarter turns beside which a straight shows no plate.
    CrowdingCurve,
    /// Quarter turns without a connector, plated like the connector curves.
    DirectCurve,
    /// U-turns after which a turn shows its fixed plates only when its code asks.
    Bend,
    /// U-turns that show their fixed plates even after another turn, and take the plates
    /// of a curve beside them.
    OpenBend,
    /// Straights with a crossing of their own.
    OwnCrossing,
    /// Not a road kind.
    NotAKind,
};

constexpr Family familyOf(int kind) {
    switch (kind) {
    case StraightUp:
    case StraightDown:
    case StraightRight:
    case StraightLeft:
        return Family::Straight;
    case ConnectorUp:
    case ConnectorDown:
    case ConnectorRight:
    case ConnectorLeft:
        return Family::Connector;
    case CurveUpRight:
    case CurveRightUp:
    case CurveLeftUp:
    case CurveUpLeft:
    case CurveRightDown:
    case CurveDownLeft:
    case CurveDownRight:
    case CurveLeftDown:
        return Family::Curve;
    case OpenCurveUpRight:
    case OpenCurveUpLeft:
    case SpareOpenCurveDownLeft:
    case OpenCurveRightDown:
    case OpenCurveRightUp:
    case SpareOpenCurveLeftDown:
    case OpenCurveDownRight:
    case OpenCurveLeftUp:
        return Family::OpenCurve;
    case CrowdingCurveUpRight:
    case CrowdingCurveUpLeft:
        return Family::CrowdingCurve;
    case DirectCurveUpLeft:
    case DirectCurveUpRight:
    case DirectCurveLeftUp:
    case SpareDirectCurveRightDown:
        return Family::DirectCurve;
    case BendLeftRightViaTop:
    case BendRightLeftViaTop:
    case BendDownUpViaRight:
    case BendLeftRightViaBottom:
    case BendRightLeftViaBottom:
    case BendDownUpViaLeft:
    case BendUpDownViaRight:
    case BendUpDownViaLeft:
        return Family::Bend;
    case OpenBendUpDownViaLeft:
    case OpenBendUpDownViaRight:
    case OpenBendLeftRight:
    case SpareOpenBendDownUp:
    case SpareOpenBendUpDown:
    case OpenBendRightLeft:
    case OpenBendDownUp:
    case SpareOpenBendLeftRight:
        return Family::OpenBend;
    case CrossingStraightRight:
    case CrossingStraightLeft:
    case CrossingStraightUp:
        return Family::OwnCrossing;
    default:
        return Family::NotAKind;
    }
}

constexpr bool isStraight(int kind) {
    return kind >= StraightUp && kind <= StraightLeft;
}

constexpr bool isConnector(int kind) {
    return kind >= ConnectorUp && kind <= ConnectorLeft;
}

constexpr bool hasOwnCrossing(int kind) {
    return kind >= CrossingStraightRight && kind <= CrossingStraightUp;
}

} // namespace RoadKind

/// Crossing codes: what the road builder puts on the piece at the same place in the level.
/// Codes 6 to 38 (railway crossing and fly-over among them) lay the crossing template of
/// the same number.
namespace CrossingCode {

enum Code : int {
    Nothing = 0,
    /// Templates VerticalFirst and VerticalSecond in turn; on kinds 0 and 1.
    VerticalCrossing = 1,
    /// Templates HorizontalFirst and HorizontalSecond in turn; on kinds 2, 3 and 10.
    HorizontalCrossing = 2,
    PickUpLine = 3,
    /// Also closes the current traffic segment.
    DropLine = 4,
    /// Template Bend, moved off the apex of kinds 12 and 13.
    BendCrossing = 5,
    FirstNumbered = 6,
    /// Keeps name plates off its piece, as does the fly-over.
    RailwayCrossing = 37,
    FlyOver = 38,
    LastNumbered = 38,
    /// Template 39 or 40 at random; on kind 0.
    RandomCrossingUp = 39,
    /// Template 41 or 42 at random; on kind 3.
    RandomCrossingLeft = 40,
    /// Nothing, and no name plate on this piece.
    NoPlates = 75,
    /// Nothing; lets a turn that follows a turn show its fixed plates.
    CurvePlates = 76,
    /// A roadside decoration on a straight; no name plate.
    Decoration = 80,
    /// The decoration with a crossing of its own, on a vertical straight; no name plate.
    SideStreet = 81,
};

} // namespace CrossingCode

/// Entries of the road builder's crossing templates that a code does not name by number.
namespace CrossingTemplate {
enum : int {
    VerticalFirst = 0,
    VerticalSecond = 1,
    HorizontalFirst = 2,
    HorizontalSecond = 3,
    Bend = 4,
    /// Template 39, or 40.
    RandomUpFirst = 39,
    /// Template 41, or 42.
    RandomLeftFirst = 41,
    kCount = 43,
};
} // namespace CrossingTemplate

/// Entries of the pick-up line templates, by the heading of the road they lie on and, on a
/// road heading up, the side their bench stands.
namespace PickUpTemplate {
enum : int { UpLeft = 0, UpRight = 1, Leftward = 2, Rightward = 3, Downward = 4, kCount = 5 };
} // namespace PickUpTemplate

/// Entries of the drop line templates, named the same way (in another order).
namespace DropTemplate {
enum : int { UpLeft = 0, UpRight = 1, Rightward = 2, Downward = 3, Leftward = 4, kCount = 5 };
} // namespace DropTemplate

/// Entries of the decoration templates: two for vertical straights, two for horizontal
/// ones (the builder turns each to either side) and the side street.
namespace DecorationTemplate {
enum : int {
    VerticalFirst = 0,
    VerticalSecond = 1,
    HorizontalFirst = 2,
    HorizontalSecond = 3,
    SideStreet = 4,
    kCount = 5,
};
} // namespace DecorationTemplate

/// How a level's final stretch leaves the last piece, as a destination asks for it.
namespace FinalStretch {
enum Placement : int { Straight = 0, RandomTurn = 1, TurnRight = 2, TurnLeft = 3 };
} // namespace FinalStretch

} // namespace cs
