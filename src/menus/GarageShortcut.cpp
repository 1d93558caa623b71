#include "menus/GarageShortcut.h"

#include "hud/GameCanvasControl.h"
#include "menus/GarageControl.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"

namespace cs {

void GarageShortcut::update() {
    const Input* input = engine().services().input;
    GarageControl* g = garage.get();
    if (input != nullptr && g != nullptr && input->shortcutPressed(kName)) {
        // As the garage button does, so the home panel makes way.
        if (GameCanvasControl* hud = GameCanvasControl::Instance;
            hud != nullptr && !g->gameObject().activeSelf()) {
            hud->OnGarageButtonpressed();
        } else {
            g->open();
        }
    }
}

} // namespace cs
