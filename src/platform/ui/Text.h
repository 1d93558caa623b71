#pragma once

#include "platform/ui/Alignment.h"
#include "platform/ui/Graphic.h"

#include <string>

namespace cs {

/// An interface label in DejaVu Sans Bold. `fontSize` is the em size in canvas pixels.
/// With richText, "<sprite=N>" shows picture N of the inline sprite list in the line.
/// Labels let presses through unless raycastTarget is set, so a caption over the play
/// area never swallows the finger; a button's label still sits on the button's image.
class Text : public Graphic {
public:
    Text() { raycastTarget = false; }

    std::string text;
    float fontSize = 40.0f;
    Alignment alignment = Alignment::MiddleCenter;
    /// Break lines at spaces to fit the rectangle's width.
    bool wrap = true;
    bool richText = true;
    /// Multiplies the font's line spacing.
    float lineSpacing = 1.0f;
};

} // namespace cs
