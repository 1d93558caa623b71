#include "menus/GarageShortcut.h"

#include "menus/GarageControl.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"

namespace cs {

void GarageShortcut::update() {
    const Input* input = engine().services().input;
    GarageControl* g = garage.get();
    if (input != nullptr && g != nullptr && input->shortcutPressed(kName)) {
        g->open();
    }
}

} // namespace cs
