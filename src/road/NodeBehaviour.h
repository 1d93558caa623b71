#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace cs {

class FollowPath;

/// A record on one path node; it files itself with its path when it becomes active.
class NodeBehaviour : public Component {
public:
    Ref<FollowPath> path;
    int node = 0;
    float waitTime = 0.0f;
    float speed = 0.0f;

protected:
    void onEnable() override;
};

} // namespace cs
