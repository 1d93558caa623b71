/*
 * Claims the single Instance slot on awake and gives it up on destroy.
 */
#include "menus/HomePanelCanvasControl.h"

#include "platform/core/SingleInstance.h"

namespace cs {

void HomePanelCanvasControl::awake() {
    keepSingleInstance(this, Instance);
}

void HomePanelCanvasControl::onDestroy() {
    releaseSingleInstance(this, Instance);
}

} // namespace cs
