#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <vector>

namespace cs {

class IndexControl;

/// The waiting place of one passenger beside the road.
class PickUpLineControl : public Component {
public:
    Ref<IndexControl> IC;
    /// Position among the level's pick-up lines, from 0; set by the road builder.
    int IndexNumber = 0;
    ObjectRef Banch;
    std::vector<ObjectRef> Treeassets;

    /// Hands IndexNumber on to the marker.
    void setIndex();

protected:
    /// Tints the bench in the level's line colour and grows three of the trees.
    void start() override;
};

} // namespace cs
