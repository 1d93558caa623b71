#pragma once

#include "platform/core/Component.h"
#include "platform/math/Color.h"

namespace cs {

class RectTransform;

/// Something an interface object draws in its rectangle: an image or a text. Graphics are
/// drawn in hierarchy order (parents before children, then siblings in order); a raycast
/// target also catches presses, and the last one drawn under the pointer gets them.
class Graphic : public Component {
public:
    Color color = Color::white();
    bool raycastTarget = true;
    /// Multiplies the colour when drawn; a button sets it for its pressed and disabled looks.
    Color tint = Color::white();

    float alpha() const { return color.a; }
    void setAlpha(float a) { color.a = a; }
    /// The colour it is drawn with: colour times tint.
    Color drawColor() const {
        return {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a};
    }
};

} // namespace cs
