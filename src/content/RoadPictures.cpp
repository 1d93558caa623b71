/*
 * Measures the free ground beside a road and gives objects their sprites; add places a new child,
 * then leaves its picture to dress.
 */
#include "content/RoadPictures.h"

#include "platform/core/World.h"
#include "platform/render/SpriteRenderer.h"
#include "road/RoadSurface.h"

namespace cs {

float RoadPictures::roomBeside(const std::vector<Vec3>& centreLine, Vec2 p) {
    // The edge is 3.0 / 2 + 0.22 = 1.72, so a point 4 from the line has 2.28 left.
    return RoadSurface::nearestOn(centreLine, p).distance - kRoadEdge;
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
    // Local to the parent, so scenery laid out in a piece's own axes turns with it.
    o->transform().setLocalPosition(at);
    o->transform().setLocalRotation(rotation);
    dress(o, sprite, size, order);
    return o;
}

} // namespace cs
