#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Vec2.h"
#include "platform/math/Vec3.h"

namespace cs {

/// Lays the background map's picture endlessly under the camera: the map (the object this
/// sits on, with its picture) and its eight copies round it (its children) stay a whole
/// number of tiles from where the level placed the map, on the tile nearest the camera. So
/// the ground scrolls with the road, and the camera's shift of the map at the level's start
/// decides which stretch of it each level shows.
class MapTiles : public Component {
public:
    /// What it keeps covered.
    ObjectRef camera;
    /// One tile of the picture, in world units.
    Vec2 tile{16.0f, 40.0f};

    /// Where the tile under `at` stands, for a map placed at `origin`.
    static Vec3 tileUnder(Vec3 origin, Vec2 tile, Vec3 at);

protected:
    void start() override;
    void lateUpdate() override;

private:
    Vec3 origin_;
};

} // namespace cs
