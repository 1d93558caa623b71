#pragma once

#include "platform/core/Component.h"

namespace cs {

/// Spins every direct child (a police car's light beams) about its own centre.
class PoliceCarLightControl : public Component {
public:
    /// Degrees a second.
    float speed = 10.0f;

protected:
    void update() override;
};

} // namespace cs
