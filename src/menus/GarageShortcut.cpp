#include "menus/GarageShortcut.h"

#include "hud/GameCanvasControl.h"
#include "menus/GarageControl.h"
#include "menus/MyGameManager.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"

namespace cs {

void GarageShortcut::update() {
    const Input* input = engine().services().input;
    GarageControl* g = garage.get();
    if (input == nullptr || g == nullptr || !input->shortcutPressed(kName)) {
        return;
    }
    // The key stands for the garage button: no such button shows while the car is on its
    // way (the level would run on behind the garage), and a dialog or panel that is up
    // keeps presses from it. So the key opens the garage only on the home screen or at the
    // level's end, with nothing over them.
    const MyGameManager* menus = MyGameManager::Inst;
    if (!g->gameObject().activeSelf() &&
        (MyGameManager::levelBeingDriven() || (menus != nullptr && menus->overlayOpen()))) {
        return;
    }
    // As the garage button does, so the home panel makes way.
    if (GameCanvasControl* hud = GameCanvasControl::Instance;
        hud != nullptr && !g->gameObject().activeSelf()) {
        hud->OnGarageButtonpressed();
    } else {
        g->open();
    }
}

} // namespace cs
