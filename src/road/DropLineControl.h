#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <vector>

namespace cs {

class IndexControl;

/// The place where a passenger gets out; the level's last one shows its destination.
class DropLineControl : public Component {
public:
    std::vector<ObjectRef> GardenList;
    ObjectRef Shade;
    ObjectRef Platfrom;
    /// Reference point; on the final drop line it anchors the destination.
    ObjectRef DropPoint;
    ObjectRef joiningPath;
    ObjectRef LastMonumentSprite;
    ObjectRef Ltext;
    Ref<IndexControl> IG;
    /// Position among the level's drop lines, from 0; set by the road builder.
    int IndexNumber = 0;
    int SideRnd = 0;

    /// Hands IndexNumber on to the marker.
    void setIndex();
    /// Makes this the level's final drop line: the shelter gives way to the destination's
    /// picture, and the destination itself is only shown through this line.
    void SpawnLastPosition();

protected:
    /// Shows the destination's current picture and name, whatever dressed it last.
    void update() override;
};

} // namespace cs
