/*
 * Starts the countdown when the component is enabled, not when it is created, and then destroys
 * the whole object.
 */
#include "driving/DestroyAfterTime.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace cs {

void DestroyAfterTime::onEnable() {
    invoke("DestroyAfter", duration, [this] { DestroyAfter(); });
}

void DestroyAfterTime::DestroyAfter() {
    world().destroy(&gameObject());
}

} // namespace cs
