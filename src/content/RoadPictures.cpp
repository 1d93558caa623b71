#include "content/RoadPictures.h"

#include "platform/core/World.h"
#include "platform/render/SpriteRenderer.h"

#include <algorithm>
#include <limits>

namespace cs {

float RoadPictures::roomBeside(const std::vector<Vec3>& centreLine, Vec2 p) {
    float nearest = std::numeric_limits<float>::max();
    for (size_t i = 0; i + 1 < centreLine.size(); ++i) {
        const Vec2 a = centreLine[i].xy(), ab = centreLine[i + 1].xy() - a;
        const float t = std::clamp((p - a).dot(ab) / std::max(ab.dot(ab), 1e-6f), 0.0f, 1.0f);
        nearest = std::min(nearest, Vec2::distance(p, a + ab * t));
    }
    return nearest - kRoadEdge;
}

SpriteRenderer* RoadPictures::dress(GameObject* o, const std::string& sprite, Vec2 size,
                                    int order) {
    auto* picture = o->addComponent<SpriteRenderer>();
    picture->sprite = Sprite(sprite);
    picture->size = size;
    picture->sortingOrder = order;
    return picture;
}

GameObject* RoadPictures::add(World& w, GameObject* parent, const std::string& name,
                              const std::string& sprite, Vec3 at, Vec2 size, int order,
                              float rotation) {
    GameObject* o = w.createObject(name, parent);
    o->transform().setLocalPosition(at);
    o->transform().setLocalRotation(rotation);
    dress(o, sprite, size, order);
    return o;
}

} // namespace cs
