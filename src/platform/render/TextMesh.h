#pragma once

#include "platform/geometry/Affine2.h"
#include "platform/math/Color.h"
#include "platform/render/Drawable.h"
#include "platform/ui/Alignment.h"

#include <string>

namespace cs {

class TextLayout;

/// Text in the world (floating cash, a passenger's praise), anchored at its object by
/// `alignment` (centred by default). `fontSize` is the em size in world units; with
/// richText, "<sprite=N>" shows inline picture N.
class TextMesh : public Drawable {
public:
    std::string text;
    float fontSize = 0.5f;
    Color color = Color::white();
    Alignment alignment = Alignment::MiddleCenter;
    /// Break lines at spaces to stay within this width (world units); 0 never breaks.
    float maxWidth = 0.0f;
    bool richText = true;
    float lineSpacing = 1.0f;

    float alpha() const { return color.a; }
    void setAlpha(float a) { color.a = a; }

    void draw(WorldPainter& painter) override;
    void prepare(WorldPainter& painter) override;

private:
    /// The layout and where it goes, or null when nothing of it shows.
    const TextLayout* place(WorldPainter& painter, int& pixels, Affine2& toOutput);
};

} // namespace cs
