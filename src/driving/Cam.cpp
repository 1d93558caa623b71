#include "driving/Cam.h"

#include "driving/TargetWalker.h"
#include "platform/core/Engine.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/Camera2D.h"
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
    offset = {-xoff, -yoff, kDepth};
    followCamera = true;
    followed_ = true;
}

float Cam::framedHeight(float carY, float halfHeight, float fromTop) {
    return carY + halfHeight * (2.0f * fromTop - 1.0f);
}

void Cam::frameStart() {
    const GameObject* c = car();
    const auto* camera = gameObject().getComponent<Camera2D>();
    if (!startLine_) {
        startLine_ = world().findWithTag("Start");
    }
    const GameObject* line = startLine_.get();
    if (c == nullptr || camera == nullptr || line == nullptr) {
        return;
    }
    const auto* lineBox = line->getComponent<BoxCollider2D>();
    const auto* carBox = c->getComponent<BoxCollider2D>();
    if (lineBox == nullptr || carBox == nullptr) {
        return;
    }
    // The car drives up to the line: it meets it as the front of its box reaches the foot
    // of the line's.
    const float lineScale = line->transform().lossyScale().y;
    const float carScale = c->transform().lossyScale().y;
    const float foot = line->transform().position().y +
                       (lineBox->offset().y - 0.5f * lineBox->size().y) * lineScale;
    const float front = (carBox->offset().y + 0.5f * carBox->size().y) * carScale;
    Vec3 at = transform().position();
    at.y = framedHeight(foot - front, camera->orthographicSize, carFromTop);
    transform().setPosition(at);
}

void Cam::lateUpdate() {
    if (!followCamera) {
        // Until the start line, whatever moved the line or the car or changed the view's
        // height (a long screen) on the way.
        if (!followed_) {
            frameStart();
        }
        return;
    }
    if (const GameObject* c = car()) {
        transform().setPosition(c->transform().position() + offset);
    }
}

} // namespace cs
