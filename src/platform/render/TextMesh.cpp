#include "platform/render/TextMesh.h"

#include "platform/render/FontCache.h"
#include "platform/render/TextDrawer.h"
#include "platform/render/WorldPainter.h"

namespace cs {

void TextMesh::draw(WorldPainter& p) {
    if (p.covered()) {
        return; // its string is not made for a frame it does not show in
    }
    int px = 0;
    Affine2 toOutput;
    if (const TextLayout* layout = place(p, px, toOutput)) {
        p.text().draw(p.renderer(), *layout, px, toOutput, color);
    }
}

void TextMesh::prepare(WorldPainter& p) {
    int px = 0;
    Affine2 toOutput;
    if (const TextLayout* layout = place(p, px, toOutput)) {
        p.text().prepare(*layout, px);
    }
}

const TextLayout* TextMesh::place(WorldPainter& p, int& pixels, Affine2& out) {
    if (text.empty() || color.a <= 0.0f || fontSize <= 0.0f) {
        return nullptr;
    }
    // Drawn at the screen's resolution for its size; scaling the object only stretches it.
    const int px = FontCache::clampPixels(fontSize * p.pixelsPerUnit());
    const float unitsPerPixel = fontSize / static_cast<float>(px);
    TextLayout::Box box;
    box.width = maxWidth > 0.0f ? maxWidth / unitsPerPixel : 0.0f;
    box.alignment = alignment;
    box.richText = richText;
    box.lineSpacing = lineSpacing;
    const TextLayout& layout = p.text().layout(this, text, px, box);
    const float w = box.width > 0.0f ? box.width : layout.width();
    const float h = layout.height();
    // Layout pixels (y down) to the object's space (y up), the anchor at the origin.
    const Affine2 local{unitsPerPixel,
                        0.0f,
                        0.0f,
                        -unitsPerPixel,
                        -alignmentX(alignment) * w * unitsPerPixel,
                        alignmentDown(alignment) * h * unitsPerPixel};
    const Affine2 toOutput = p.toOutput(gameObject()) * local;
    // Off the screen its strings are not made.
    const float pad = static_cast<float>(px); // overhangs and inline pictures
    if (p.outside(toOutput, {-pad, -pad}, {w + pad, h + pad})) {
        return nullptr;
    }
    pixels = px;
    out = toOutput;
    return &layout;
}

} // namespace cs
