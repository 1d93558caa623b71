#pragma once

#include "platform/core/Component.h"

namespace cs {

/// A word painted on the road beside a line (START, FINISH): once the road is laid it turns
/// to read the way the car drives there and moves just past the line, whatever way the
/// road builder turned the line itself.
class PaintedWord : public Component {
public:
    /// From the line's middle, along the way the car drives.
    float ahead = 0.85f;

protected:
    void lateUpdate() override;
};

} // namespace cs
