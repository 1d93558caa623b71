#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <string>
#include <vector>

namespace cs {

/// The roadside trees of a road piece: marks them so that the objects laid beside the road
/// can clear them, and on a "STATE" piece takes two of them away at random.
class TreeManagerStateRoad : public Component {
public:
    std::vector<ObjectRef> RandomTree;
    /// The piece's scenery type; "STATE" thins its trees.
    std::string RoadType;

protected:
    void start() override;
};

} // namespace cs
