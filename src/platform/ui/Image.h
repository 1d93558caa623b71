#pragma once

#include "platform/render/Sprite.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/ImageGeometry.h"

namespace cs {

/// An interface picture. Without a sprite it fills its rectangle with its colour.
class Image : public Graphic {
public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Radial360, Horizontal, Vertical };

    Sprite sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    /// For a radial fill: where the hand starts; horizontal fills start Left (or Right),
    /// vertical ones Bottom (or Top).
    FillOrigin fillOrigin = FillOrigin::Top;
    bool fillClockwise = true;
    /// Share of the picture shown by a filled image, 0..1.
    float fillAmount = 1.0f;
    /// Keep the sprite's proportions inside the rectangle (simple and filled images).
    bool preserveAspect = false;
};

} // namespace cs
