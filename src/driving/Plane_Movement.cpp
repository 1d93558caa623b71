#include "driving/Plane_Movement.h"

#include "driving/PlaneController.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace cs {

void Plane_Movement::awake() {
    // Counted from when the plane is made, so one made just as the finish switches the
    // spawner off goes as well.
    world().destroy(&gameObject(), kLifetime);
}

void Plane_Movement::start() {
    Random& random = engine().random();
    speed = random.range(3, 6);
    if (const PlaneController* controller = PlaneController::Inst) {
        // Forward is the picture's up: -90 heads right, +90 left, each within 45 degrees.
        const int heading = controller->Side == 1 ? random.range(-134, -44) : random.range(45, 135);
        transform().setRotation(static_cast<float>(heading));
    }
}

void Plane_Movement::update() {
    const float step = static_cast<float>(speed * engine().time().deltaTime());
    const Vec2 forward = transform().up();
    transform().translate({forward.x * step, forward.y * step, 0.0f});
}

} // namespace cs
