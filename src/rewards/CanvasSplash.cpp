/*
 * Hides the splash object and can choose its picture by screen shape, taking a missing screen for
 * a phone.
 */
#include "rewards/CanvasSplash.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/services/Screen.h"

namespace cs {

void CanvasSplash::LoadGame() {
    gameObject().setActive(false);
}

void CanvasSplash::SetSplash() {
    const Screen* screen = engine().services().screen;
    const int w = screen ? screen->width() : 0;
    const int h = screen ? screen->height() : 0;
    // The cast keeps the fraction: 1920 / 1080 is 1.78, a phone, but integer division would give
    // 1, a tablet. Zero width is never divided by.
    const bool tablet = w > 0 && static_cast<double>(h) / w < 1.5;
    if (GameObject* o = iPadSplash.get()) {
        o->setActive(tablet);
    }
    if (GameObject* o = iPhoneSplash.get()) {
        o->setActive(!tablet);
    }
    if (GameObject* o = SecondSplash.get()) {
        o->setActive(true);
    }
}

} // namespace cs
