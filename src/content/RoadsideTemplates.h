#pragma once

namespace cs {

class GameObject;
class World;

/// Builders of what the road carries: crossings, pick-up and drop lines and roadside
/// decorations. Trigger areas are children named and tagged as the car, the passengers and
/// the traffic expect them; pictures hang on those children or beside them, and each
/// template clears the piece scenery out of its way (RoadsideClearance).
class RoadsideTemplates {
public:
    static GameObject* buildCrossing(World& w, int index);
    /// Gives a road piece (kinds 46 to 48) a crossing of its own.
    static void dressOwnCrossing(World& w, GameObject* piece);
    static GameObject* buildPickUpLine(World& w, int entry);
    static GameObject* buildDropLine(World& w, int entry);
    static GameObject* buildDecoration(World& w, int entry);

    static const char* pickUpLineName(int entry);
    static const char* dropLineName(int entry);
    static const char* decorationName(int entry);
    /// The road kind a crossing template is laid out for (its sign and cross road follow
    /// that piece's direction at its position).
    static int crossingHostKind(int index);
};

} // namespace cs
