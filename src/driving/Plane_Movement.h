#pragma once

#include "platform/core/Component.h"

namespace cs {

/// One aeroplane: picks a speed and a heading across the screen from the side its
/// controller chose, flies straight ahead and is gone after five seconds.
class Plane_Movement : public Component {
public:
    static constexpr double kLifetime = 5.0;
    /// World units a second.
    int speed = 0;

protected:
    void awake() override;
    void start() override;
    void update() override;
};

} // namespace cs
