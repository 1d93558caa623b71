#include "road/NodeBehaviour.h"

#include "road/FollowPath.h"

#include <algorithm>

namespace cs {

void NodeBehaviour::onEnable() {
    FollowPath* p = path.get();
    if (p == nullptr) {
        return;
    }
    // A node switched off and on again stays filed once.
    const bool filed = std::any_of(p->nodesBehaviour.begin(), p->nodesBehaviour.end(),
                                   [this](const Ref<NodeBehaviour>& r) { return r.get() == this; });
    if (!filed) {
        p->nodesBehaviour.emplace_back(this);
    }
}

} // namespace cs
