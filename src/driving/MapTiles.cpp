#include "driving/MapTiles.h"

#include "platform/core/GameObject.h"
#include "platform/render/SpriteRenderer.h"

#include <cmath>

namespace cs {

Vec3 MapTiles::tileUnder(Vec3 origin, Vec2 tile, Vec3 at) {
    const float across = tile.x > 0.0f ? std::round((at.x - origin.x) / tile.x) : 0.0f;
    const float along = tile.y > 0.0f ? std::round((at.y - origin.y) / tile.y) : 0.0f;
    return {origin.x + across * tile.x, origin.y + along * tile.y, origin.z};
}

void MapTiles::start() {
    // The camera has placed the map by now (it shifts it as it wakes).
    origin_ = transform().position();
    // The copies draw at the map's own order, whatever the camera gave it.
    if (const auto* picture = gameObject().getComponent<SpriteRenderer>()) {
        for (GameObject* copy : gameObject().children()) {
            if (auto* r = copy->getComponent<SpriteRenderer>()) {
                r->sortingOrder = picture->sortingOrder;
            }
        }
    }
    lateUpdate();
}

void MapTiles::lateUpdate() {
    if (const GameObject* cam = camera.get()) {
        const Vec3 at = tileUnder(origin_, tile, cam->transform().position());
        if (at.x != transform().position().x || at.y != transform().position().y) {
            transform().setPosition(at);
        }
    }
}

} // namespace cs
