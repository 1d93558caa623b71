#pragma once

namespace cs {

class GameObject;
class World;

/// The objects that name places: the roadside name plate and the level's destination.
class DestinationTemplates {
public:
    static GameObject* buildLocationPoint(World& w);
    static GameObject* buildLastDestination(World& w);
};

} // namespace cs
