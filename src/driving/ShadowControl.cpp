/*
 * Dresses a separate shadow object in the car's sprite once at start, then places it at a world
 * offset from the car every frame. Without a shadow object both steps do nothing.
 */
#include "driving/ShadowControl.h"

#include "platform/core/GameObject.h"
#include "platform/render/SpriteRenderer.h"

namespace cs {

void ShadowControl::start() {
    GameObject* shadow = CarShadow.get();
    if (shadow == nullptr) {
        return;
    }
    const SpriteRenderer* own = gameObject().getComponent<SpriteRenderer>();
    SpriteRenderer* picture = shadow->getComponent<SpriteRenderer>();
    if (own != nullptr && picture != nullptr) {
        picture->sprite = own->sprite;
    }
    shadow->transform().setLocalRotation(0.0f);
}

// Placing the shadow in the late update lets movement made in this frame's ordinary updates count,
// so the shadow does not trail behind. The offset is added in world axes and is not turned with
// the car.
void ShadowControl::lateUpdate() {
    GameObject* shadow = CarShadow.get();
    if (shadow == nullptr) {
        return;
    }
    const Vec3 at = transform().position();
    shadow->transform().setPosition({at.x + offset.x, at.y + offset.y, 0.0f});
}

} // namespace cs
