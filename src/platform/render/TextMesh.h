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
    /// Drawn shifted sideways so that it stays this far inside the visible area's left and
    /// right edges (world units); below 0 it may run off.
    float keepInside = -1.0f;
    /// Bands at the top and bottom of the visible area (in parts of its width, as the
    /// interface's bars scale with the width) that it fades out of rather than run under.
    float clearTop = 0.0f;
    float clearBottom = 0.0f;
    /// A halo round the glyphs, so that the text reads on any ground; alpha 0 draws none.
    Color outline{1.0f, 1.0f, 1.0f, 0.0f};
    /// The halo's width in parts of the font size.
    float outlineWidth = 0.08f;

    float alpha() const { return color.a; }
    void setAlpha(float a) { color.a = a; }

    void draw(WorldPainter& painter) override;
    void prepare(WorldPainter& painter) override;

private:
    /// The layout and where it goes, or null when nothing of it shows.
    const TextLayout* place(WorldPainter& painter, int& pixels, Affine2& toOutput, float& fade);
};

} // namespace cs
