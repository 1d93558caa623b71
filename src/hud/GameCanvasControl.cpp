#include "hud/GameCanvasControl.h"

#include "driving/TargetWalker.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"

namespace cs {

void GameCanvasControl::TouchDetected() {
    if (!permitTouching) {
        return;
    }
    if (TargetWalker* car = Car.get()) {
        car->TouchDetected = true;
    }
}

void GameCanvasControl::NotTouching() {
    if (!permitTouching) {
        return;
    }
    if (TargetWalker* car = Car.get()) {
        car->TouchDetected = false;
    }
}

void GameCanvasControl::update() {
    const Input* input = engine().services().input;
    if (input == nullptr) {
        return;
    }
    if (input->pressedThisFrame()) {
        TouchDetected();
    }
    if (input->releasedThisFrame()) {
        NotTouching();
    }
}

void GameCanvasControl::onApplicationPause(bool paused) {
    if (paused) {
        permitTouching = false;
        if (TargetWalker* car = Car.get()) {
            car->TouchDetected = false;
        }
    } else {
        permitTouching = true;
    }
}

} // namespace cs
