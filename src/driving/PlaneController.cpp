/*
 * Runs an endless routine that keeps this object beside the car and sometimes spawns a plane
 * there. Side is set before the spawn and stays unchanged for initTime seconds, which lets the new
 * plane read it when choosing its heading.
 */
#include "driving/PlaneController.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace cs {

namespace {
// Just beyond the side of the screen.
constexpr float kSideOffset = 6.0f;
} // namespace

void PlaneController::start() {
    CarRef = world().findWithTag("Car");
    startRoutine(Spawner());
}

void PlaneController::onDestroy() {
    // A newer controller may have taken over Inst, so it is cleared just when it still points
    // here.
    if (Inst == this) {
        Inst = nullptr;
    }
}

Routine PlaneController::Spawner() {
    Engine& e = engine();
    for (;;) {
        Side = e.random().range(1, 3);
        // Side 1 gives -1 or 0 and side 2 gives -2 to 1; subtracted from y, they put the plane
        // between one unit below the car and two above it.
        const int k = e.random().range(-Side, Side);
        if (GameObject* car = CarRef.get()) {
            const Vec3 at = car->transform().position();
            const float x = Side == 1 ? at.x - kSideOffset : at.x + kSideOffset;
            transform().setPosition({x, at.y - static_cast<float>(k), 0.0f});
        }
        if (e.random().range(0, 3) == 0) {
            Plane1 = e.templates().spawn(planePrefab, transform().position(), 0.0f, &gameObject());
        }
        co_await WaitSeconds{initTime};
    }
}

} // namespace cs
