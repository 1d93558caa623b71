/*
 * Times a drag over the garage strip and, on release, turns it into the page that GarageControl
 * then scrolls to. The garage's dragging flag is shared: it runs the timer here and holds back the
 * garage's own scrolling.
 */
#include "menus/DragControl.h"

#include "menus/GarageControl.h"
#include "menus/MenuFeedback.h"
#include "platform/core/Engine.h"

namespace cs {

void DragControl::onDrag(const PointerEvent&) {
    if (GarageControl* garage = GaC.get()) {
        garage->dragging = true;
    }
}

void DragControl::update() {
    GarageControl* garage = GaC.get();
    if (garage != nullptr && garage->dragging) {
        dragTimer += static_cast<float>(engine().time().deltaTime());
    }
}

void DragControl::onEndDrag(const PointerEvent& e) {
    GarageControl* garage = GaC.get();
    if (garage != nullptr && garage->startComplete && !garage->disableScrolling) {
        garage->dragging = false;
        int page = 0;
        if (dragTimer > kFlickSeconds) {
            page = garage->GetCurrentSubPanelNumber(false, 0);
        } else {
            // The finger moving left brings the next page in.
            const int direction = e.pressPosition.x - e.position.x > 0.0f ? 1 : -1;
            // Pressed at x 300 and released at x 200, the difference is 100 and the direction 1,
            // so page 2 becomes page 3.
            page = garage->GetCurrentSubPanelNumber(true, direction);
        }
        garage->SelectedSubPanelNumber = page;
        MenuFeedback::haptic(engine(), HapticKind::Light);
    }
    dragTimer = 0.0f;
}

} // namespace cs
