/*
 * Keeps the camera at a fixed distance from the car. StartFollowCamera measures the gap once and
 * sets followCamera; lateUpdate then places the camera from the car's position for as long as the
 * flag stays set.
 */
#include "driving/Cam.h"

#include "driving/TargetWalker.h"
#include "platform/core/Engine.h"
#include "platform/render/SpriteRenderer.h"

namespace cs {

void Cam::awake() {
    thisCam = &gameObject();
    thisCar = car();
    if (GameObject* m = map.get()) {
        if (auto* picture = m->getComponent<SpriteRenderer>()) {
            picture->sortingOrder = -10;
        }
        // The map is moved before it is switched on, so it does not jump in view.
        const float shift = engine().random().range(-kMapShift, kMapShift);
        m->transform().translate({0.0f, shift, 0.0f});
        m->setActive(true);
    }
}

// The coordinator hands over the car after the camera woke.
GameObject* Cam::car() {
    if (!thisCar) {
        if (TargetWalker* c = Car.get()) {
            thisCar = &c->gameObject();
        }
    }
    return thisCar.get();
}

void Cam::StartFollowCamera() {
    const GameObject* c = car();
    if (c == nullptr) {
        return;
    }
    const Vec3 carAt = c->transform().position();
    const Vec3 camAt = transform().position();
    xoff = carAt.x - camAt.x;
    yoff = carAt.y - camAt.y;
    // With the car at y = -3 and the camera at 0, yoff is -3 and the camera stays 3 above the car.
    offset = {-xoff, -yoff, kDepth};
    followCamera = true;
}

void Cam::lateUpdate() {
    if (!followCamera) {
        return;
    }
    if (const GameObject* c = car()) {
        transform().setPosition(c->transform().position() + offset);
    }
}

} // namespace cs
