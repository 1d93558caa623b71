/*
 * Passes the camera's waking and destruction to shared helpers that manage Instance.
 */
#include "menus/UICameraControl.h"

#include "platform/core/SingleInstance.h"

namespace cs {

void UICameraControl::awake() {
    keepSingleInstance(this, Instance);
}

void UICameraControl::onDestroy() {
    releaseSingleInstance(this, Instance);
}

} // namespace cs
