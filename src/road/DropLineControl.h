#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/render/Sprite.h"

#include <vector>

namespace cs {

class IndexControl;

/// The place where a passenger gets out; the level's last one shows its destination.
class DropLineControl : public Component {
public:
    /// Entry 0 goes with the platform moved back (side 1), entry 1 with it moved ahead.
    std::vector<ObjectRef> GardenList;
    /// Shelter pictures to choose from.
    std::vector<Sprite> shadeSprites = std::vector<Sprite>(4);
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

    /// How far along the road the platform moves to its side.
    static constexpr float kPlatformShift = 0.65f;

protected:
    /// Picks the side of the platform and the shelter's picture. Done as the line starts,
    /// once the whole road is laid, so these draws leave the road's own layout as it is.
    void start() override;
    /// Shows the destination's current picture and name, whatever dressed it last.
    void update() override;
};

} // namespace cs
