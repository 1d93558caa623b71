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
    // No garage button shows while the car is on its way, and the level would run on behind
    // the garage: the key opens it only on the home screen or at the level's end.
    if (!g->gameObject().activeSelf() && MyGameManager::levelBeingDriven()) {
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
