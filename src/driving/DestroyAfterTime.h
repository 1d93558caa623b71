#pragma once

#include "platform/core/Component.h"

namespace cs {

/// Removes its object a fixed time after the object becomes active.
class DestroyAfterTime : public Component {
public:
    /// Seconds of game time.
    float duration = 5.0f;

    void DestroyAfter();

protected:
    void onEnable() override;
};

} // namespace cs
