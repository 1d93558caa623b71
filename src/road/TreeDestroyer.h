#pragma once

#include "platform/core/Component.h"

namespace cs {

/// Deletes every roadside tree ("RTree") that its object's areas come to overlap; its box
/// areas become trigger areas.
class TreeDestroyer : public Component {
protected:
    void start() override;
    void onTriggerEnter(Collider& other) override;
};

} // namespace cs
