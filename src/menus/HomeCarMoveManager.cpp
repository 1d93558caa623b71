#include "menus/HomeCarMoveManager.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace cs {

void HomeCarMoveManager::start() {
    started_ = true;
    engine().routines().start(*this, spawnCars());
}

void HomeCarMoveManager::onEnable() {
    // The first run starts with the scene; a routine ends when its object is put away.
    if (started_) {
        engine().routines().start(*this, spawnCars());
    }
}

Routine HomeCarMoveManager::spawnCars() {
    for (;;) {
        Engine& e = engine();
        const int point = e.random().range(1, 3);
        GameObject* at = static_cast<size_t>(point) <= CarDestroyer.size()
                             ? CarDestroyer[static_cast<size_t>(point - 1)].get()
                             : nullptr;
        if (at != nullptr && !CarList.empty()) {
            const TemplateId t =
                CarList[static_cast<size_t>(e.random().range(0, static_cast<int>(CarList.size())))];
            if (GameObject* car = e.templates().spawn(t, at)) {
                // The template's own placement, taken as a place under the spawn point.
                Transform& placed = car->transform();
                const Vec3 local = placed.position();
                const float heading = placed.rotation();
                placed.setLocalPosition(local);
                placed.setLocalRotation(heading);
                car->setName("HomeCar");
                RunCar = car;
            }
        }
        // Whole seconds, 10 to 13 on the long road and 10 to 14 on the short one.
        const int wait = isLongRoad ? e.random().range(10, 14) : e.random().range(10, 15);
        co_await WaitSeconds{static_cast<double>(wait)};
    }
}

void HomeCarMoveManager::update() {
    if (GameObject* car = RunCar.get()) {
        Transform& t = car->transform();
        // Scaled by frame time: at 0.02 s a frame the car moves 0.1 units along its own up
        // direction.
        const Vec2 step = t.up() * (kSpeed * static_cast<float>(engine().time().deltaTime()));
        t.translate({step.x, step.y, 0.0f});
    }
}

} // namespace cs
