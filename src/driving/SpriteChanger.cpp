/*
 * Puts the preset sprite on the object's own renderer when called, does nothing without a
 * renderer, and keeps no record of the picture it replaces.
 */
#include "driving/SpriteChanger.h"

#include "platform/core/GameObject.h"
#include "platform/render/SpriteRenderer.h"

namespace cs {

void SpriteChanger::ChangeSprite() {
    if (auto* r = gameObject().getComponent<SpriteRenderer>()) {
        r->sprite = sprite;
    }
}

} // namespace cs
