#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/PointerEvent.h"

namespace cs {

class GarageControl;

/// Swipes over the garage strip: a drag held longer than 0.3 s settles on the nearest page,
/// a quicker one (a flick) moves one page in the finger's direction.
class DragControl : public Component, public PointerDragHandler {
public:
    static constexpr float kFlickSeconds = 0.3f;
    Ref<GarageControl> GaC;
    float dragTimer = 0.0f;

    void onDrag(const PointerEvent& e) override;
    void onEndDrag(const PointerEvent& e) override;

protected:
    void update() override;
};

} // namespace cs
