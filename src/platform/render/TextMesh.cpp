#include "platform/render/TextMesh.h"

#include "platform/render/FontCache.h"
#include "platform/render/TextDrawer.h"
#include "platform/render/WorldPainter.h"

#include <algorithm>

namespace cs {

void TextMesh::draw(WorldPainter& p) {
    if (p.covered()) {
        return; // its string is not made for a frame it does not show in
    }
    int px = 0;
    Affine2 toOutput;
    float fade = 1.0f;
    const TextLayout* layout = place(p, px, toOutput, fade);
    if (layout == nullptr) {
        return;
    }
    Color c = color;
    c.a *= fade;
    if (outline.a > 0.0f && outlineWidth > 0.0f) {
        // Eight copies round the glyphs make the halo.
        Color halo = outline;
        halo.a *= c.a;
        const float r = outlineWidth * static_cast<float>(px);
        const float k = 0.7071f * r;
        const Vec2 offsets[8] = {{r, 0}, {-r, 0}, {0, r},  {0, -r},
                                 {k, k}, {-k, k}, {k, -k}, {-k, -k}};
        for (const Vec2 o : offsets) {
            p.text().draw(p.renderer(), *layout, px, Affine2::translation(o) * toOutput, halo);
        }
    }
    p.text().draw(p.renderer(), *layout, px, toOutput, c);
}

void TextMesh::prepare(WorldPainter& p) {
    int px = 0;
    Affine2 toOutput;
    float fade = 1.0f;
    if (const TextLayout* layout = place(p, px, toOutput, fade)) {
        p.text().prepare(*layout, px);
    }
}

const TextLayout* TextMesh::place(WorldPainter& p, int& pixels, Affine2& out, float& fade) {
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
    Affine2 toOutput = p.toOutput(gameObject()) * local;
    fade = 1.0f;
    if (p.hasVisibleArea() && (keepInside >= 0.0f || clearTop > 0.0f || clearBottom > 0.0f)) {
        const Vec2 lo = p.visibleMin(), hi = p.visibleMax();
        const UiRect drawn = toOutput.bounds({0.0f, 0.0f, w, h});
        if (keepInside >= 0.0f) {
            // Shifted in, never cut: wider than the view, it starts at the left margin.
            const float m = keepInside * p.pixelsPerUnit();
            float dx = 0.0f;
            if (drawn.x + drawn.w > hi.x - m) {
                dx = (hi.x - m) - (drawn.x + drawn.w);
            }
            if (drawn.x + dx < lo.x + m) {
                dx = (lo.x + m) - drawn.x;
            }
            toOutput = Affine2::translation({dx, 0.0f}) * toOutput;
        }
        // Output rows run down the screen: gone by the time its top reaches the top band, and
        // its bottom the bottom band, over a third of its height.
        const float width = hi.x - lo.x;
        const float ramp = std::max(1.0f, drawn.h / 3.0f);
        const float top = lo.y + clearTop * width;
        const float bottom = hi.y - clearBottom * width;
        if (clearTop > 0.0f) {
            fade = std::min(fade, std::clamp((drawn.y - top) / ramp, 0.0f, 1.0f));
        }
        if (clearBottom > 0.0f) {
            fade = std::min(fade, std::clamp((bottom - (drawn.y + drawn.h)) / ramp, 0.0f, 1.0f));
        }
        if (fade <= 0.0f) {
            return nullptr;
        }
    }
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
