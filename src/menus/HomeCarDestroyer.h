#pragma once

#include "platform/core/Component.h"

namespace cs {

/// The end of the home picture's road: a decorative car that reaches it is removed.
class HomeCarDestroyer : public Component {
public:
    void onTriggerEnter(Collider& other) override;
};

} // namespace cs
