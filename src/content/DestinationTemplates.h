#pragma once

#include "platform/core/Templates.h"

#include <vector>

namespace cs {

class GameObject;
class TextMesh;
class World;

/// The objects that name places: the roadside name plate, the level's destination with its
/// picture and plate, and the fireworks that go up over a landmark.
class DestinationTemplates {
public:
    static constexpr int kFireworks = 3;

    static GameObject* buildLocationPoint(World& w);
    static GameObject* buildLastDestination(World& w);
    /// Registers the firework bursts once; their handles in picture order.
    static std::vector<TemplateId> registerFireworks(TemplateRegistry& registry);
    /// A place name on the ground reads wherever it lands: moved in rather than cut at the
    /// view's sides, faded out before the top bar and the banner, with a light halo.
    static void keepReadable(TextMesh& text);
};

} // namespace cs
