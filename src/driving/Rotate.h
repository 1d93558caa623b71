#pragma once

#include "platform/core/Component.h"
#include "platform/math/Vec3.h"

namespace cs {

/// Turns an object about its upright (y) axis at 100 degrees a second. Seen from above, the
/// turn shows as the picture narrowing and widening across its x axis.
class Rotate : public Component {
public:
    static constexpr float kDegreesPerSecond = 100.0f;
    /// Current turn about x, y and z in degrees.
    Vec3 angle;

protected:
    void start() override;
    void update() override;

private:
    void apply();
    float width_ = 1.0f;
};

} // namespace cs
