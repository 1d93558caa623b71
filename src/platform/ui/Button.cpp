/*
 * Turns pointer events into a pressed state, a tint on the target graphic and an onClick signal.
 */
#include "platform/ui/Button.h"

#include "platform/core/GameObject.h"

namespace cs {

Graphic* Button::target() const {
    if (Graphic* g = targetGraphic.get()) {
        return g;
    }
    return gameObject().getComponent<Graphic>();
}

void Button::applyTint() {
    if (Graphic* g = target()) {
        // Not being interactable outranks being pressed.
        g->tint = !interactable ? disabledTint : pressed_ ? pressedTint : normalTint;
    }
}

void Button::onPointerDown(const PointerEvent& /*e*/) {
    pressed_ = interactable;
    applyTint();
}

void Button::onPointerUp(const PointerEvent& /*e*/) {
    pressed_ = false;
    applyTint();
}

void Button::onPointerClick(const PointerEvent& /*e*/) {
    if (interactable && isActiveAndEnabled()) {
        onClick.emit();
    }
}

void Button::onDisable() {
    // Drops a press in progress, so the button does not look held when it is enabled again.
    pressed_ = false;
    applyTint();
}

} // namespace cs
