#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Signal.h"
#include "platform/math/Color.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerEvent.h"

namespace cs {

/// A pressable control: a click (press and release over it without a drag) calls the
/// onClick listeners while it is interactable. Its target graphic (the Graphic of its own
/// object unless set) is tinted while pressed or not interactable.
class Button : public Component, public PointerPressHandler {
public:
    bool interactable = true;
    Signal<> onClick;
    Ref<Graphic> targetGraphic;
    Color normalTint = Color::white();
    Color pressedTint{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledTint{0.8f, 0.8f, 0.8f, 1.0f};

    bool pressed() const { return pressed_; }
    /// Calls the listeners as a click would (interactable or not).
    void click() { onClick.emit(); }

    void onPointerDown(const PointerEvent& e) override;
    void onPointerUp(const PointerEvent& e) override;
    void onPointerClick(const PointerEvent& e) override;

protected:
    void start() override { applyTint(); }
    void lateUpdate() override { applyTint(); }
    void onDisable() override;

private:
    void applyTint();
    Graphic* target() const;
    bool pressed_ = false;
};

} // namespace cs
