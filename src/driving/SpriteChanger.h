#pragma once

#include "platform/core/Component.h"
#include "platform/render/Sprite.h"

namespace cs {

/// Swaps its object's picture once, on request.
class SpriteChanger : public Component {
public:
    Sprite sprite;

    void ChangeSprite();
};

} // namespace cs
