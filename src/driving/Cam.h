#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace cs {

class TargetWalker;

/// The game camera's controller.
class Cam : public Component {
public:
    Ref<TargetWalker> Car;
    bool followCamera = true;
};

} // namespace cs
