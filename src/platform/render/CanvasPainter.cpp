/*
 * Turns the laid-out items of a canvas batch into textured triangles and text in output pixels.
 * `prepare` runs ahead of `draw` and shares its label tests and `layOut`, so both ask for the same
 * strings at the same size. `draw` walks the items in batch order, which is what puts later ones
 * on top, and keeps the current clip in `clip_`. Images pass through `scratch_` to `emit`, labels
 * through `layOut` to the text drawer. `lastCover` finds the item that hides everything before it,
 * an offset that can serve as `begin`.
 */
#include "platform/render/CanvasPainter.h"

#include "platform/render/FontCache.h"
#include "platform/render/PictureClip.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/render/TextDrawer.h"
#include "platform/render/WorldPainter.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiLayout.h"

#include <algorithm>
#include <cmath>

namespace cs {

namespace {

// Index list 0, 1, 2, ... for triangles that share no vertices. The list only grows, and the
// pointer holds until a call with a larger n makes the vector reallocate.
const int* sequence(int n) {
    static std::vector<int> seq;
    while (static_cast<int>(seq.size()) < n) {
        seq.push_back(static_cast<int>(seq.size()));
    }
    return seq.data();
}

bool sameRect(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

/// The largest rectangle of the sprite's proportions centred in r.
UiRect fitAspect(const UiRect& r, const SpriteFrame& f) {
    // Empty sizes would divide by zero below, so the rectangle is returned as it came.
    if (f.width <= 0 || f.height <= 0 || r.w <= 0.0f || r.h <= 0.0f) {
        return r;
    }
    const float aspect = static_cast<float>(f.width) / static_cast<float>(f.height);
    UiRect out = r;
    // A rectangle wider than the sprite keeps its height and loses width: 200 x 100 with a square
    // sprite gives 100 x 100, moved right by 50.
    if (r.w / r.h > aspect) {
        out.w = r.h * aspect;
        out.x = r.x + (r.w - out.w) * 0.5f;
    } else {
        out.h = r.w / aspect;
        out.y = r.y + (r.h - out.h) * 0.5f;
    }
    return out;
}

} // namespace

void CanvasPainter::emit(Renderer& renderer, const SpriteFrame& f, const Affine2& toOutput,
                         const std::vector<ImageVertex>& vertices, Color color) {
    const int n = static_cast<int>(vertices.size());
    if (n == 0) {
        return;
    }
    const SDL_Color c = Renderer::toSdl(color);
    // On this path the uvs stay fractions of the sprite; only the path below maps them into the
    // texture with `uvAt`.
    if (!f.whole()) {
        static thread_local std::vector<SDL_Vertex> cut;
        cut.resize(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            const ImageVertex& v = vertices[static_cast<size_t>(i)];
            const Vec2 p = toOutput.apply(v.pos);
            cut[static_cast<size_t>(i)] = {{p.x, p.y}, c, {v.uv.x, v.uv.y}};
        }
        PictureClip::draw(renderer, f, cut.data(), sequence(n), n);
        return;
    }
    // The returned storage is filled after the call, so the loop has to write all n vertices it
    // was asked for.
    SDL_Vertex* out = renderer.beginTriangles(f.texture, n, sequence(n), n);
    for (int i = 0; i < n; ++i) {
        const ImageVertex& v = vertices[static_cast<size_t>(i)];
        const Vec2 p = toOutput.apply(v.pos);
        const Vec2 uv = f.uvAt(v.uv);
        out[i] = {{p.x, p.y}, c, {uv.x, uv.y}};
    }
}

void CanvasPainter::clipTo(const UiDrawItem& item, const SDL_Rect& view) {
    SDL_Rect want = view;
    if (item.clipped) {
        const Letterbox& lb = renderer_.letterbox();
        // Canvas y points up and pixel y down, so the top-left pixel corner comes from y + h and
        // the bottom-right one from y.
        const Vec2 a = lb.canvasToPixel({item.clip.x, item.clip.y + item.clip.h});
        const Vec2 b = lb.canvasToPixel({item.clip.x + item.clip.w, item.clip.y});
        // Rounding goes outwards so that partly covered pixels are kept: edges at 10.4 and 20.2
        // give x = 10 and w = 11. The width is taken from the floored x, not from the exact one.
        SDL_Rect c{static_cast<int>(std::floor(a.x)), static_cast<int>(std::floor(a.y)), 0, 0};
        c.w = std::max(0, static_cast<int>(std::ceil(b.x)) - c.x);
        c.h = std::max(0, static_cast<int>(std::ceil(b.y)) - c.y);
        // A clip that misses the view becomes an empty rectangle at the view's corner, so several
        // misses in a row compare equal and do not set the clip again.
        if (!SDL_IntersectRect(&c, &view, &want)) {
            want = {view.x, view.y, 0, 0};
        }
    }
    // `drawImage` also tests against `clip_`, so it has to be up to date before the item is drawn.
    if (!sameRect(want, clip_)) {
        clip_ = want;
        renderer_.setClip(&clip_);
    }
}

Affine2 CanvasPainter::toPixels() const {
    const Letterbox::View& v = renderer_.letterbox().view();
    // Canvas y = 0 lands on the view's bottom edge, v.y + v.h, and y = height() on its top edge,
    // v.y.
    return {static_cast<float>(v.w) / Canvas::kWidth,
            0.0f,
            0.0f,
            -static_cast<float>(v.h) / Canvas::height(),
            static_cast<float>(v.x),
            static_cast<float>(v.y + v.h)};
}

size_t CanvasPainter::lastCover(const UiLayout& layout, const UiCanvasBatch& batch,
                                const SDL_Rect& view) const {
    const Affine2 toCanvasPixels = toPixels();
    // The test comes before the decrement, so offset 0 is still examined and an empty batch never
    // enters the loop with this unsigned counter.
    for (size_t k = batch.count; k-- > 0;) {
        const UiDrawItem& item = layout.items()[batch.first + k];
        const auto* image = dynamic_cast<const Image*>(item.graphic);
        // Whatever could let the background show rules an item out: a clip, a fill or slice type,
        // fitted proportions, a tint below full alpha or a picture that is not opaque. An empty
        // sprite name is drawn with the white frame, so that frame answers for it.
        if (image == nullptr || item.clipped || image->type != Image::Type::Simple ||
            image->preserveAspect || image->drawColor().a < 1.0f ||
            !(image->sprite.empty() ? atlas_.white().opaque : atlas_.opaque(image->sprite))) {
            continue;
        }
        const Affine2 m = toCanvasPixels * item.matrix;
        // With rotation or shear the two mapped corners no longer bound the shape, so the edge
        // test below would not hold.
        if (m.b != 0.0f || m.c != 0.0f) {
            continue;
        }
        // The y flip and negative scales swap the corners, hence the min and max in the
        // comparisons.
        const Vec2 p = m.apply(item.rect.min()), q = m.apply(item.rect.max());
        // Every pixel centre of the view lies inside it.
        constexpr float kEdge = 0.25f;
        // Pixel centres lie half a pixel in, so an edge a quarter pixel short still covers them:
        // with view.x = 0 a left edge at 0.25 passes and one at 0.3 does not.
        if (std::min(p.x, q.x) <= static_cast<float>(view.x) + kEdge &&
            std::max(p.x, q.x) >= static_cast<float>(view.x + view.w) - kEdge &&
            std::min(p.y, q.y) <= static_cast<float>(view.y) + kEdge &&
            std::max(p.y, q.y) >= static_cast<float>(view.y + view.h) - kEdge) {
            return k;
        }
    }
    return kAll;
}

void CanvasPainter::draw(const UiLayout& layout, const UiCanvasBatch& batch, const SDL_Rect& view,
                         size_t begin, size_t end) {
    const Affine2 toCanvasPixels = toPixels();
    // `clip_` may hold a rectangle from an earlier canvas, so it is reset together with the
    // renderer before `clipTo` compares against it.
    clip_ = view;
    renderer_.setClip(&clip_);
    // Brings the default `kAll` down to the batch size; `begin` and `end` are offsets, to which
    // the loop adds batch.first.
    end = std::min(end, batch.count);
    for (size_t i = batch.first + begin; i < batch.first + end; ++i) {
        const UiDrawItem& item = layout.items()[i];
        if (item.graphic->drawColor().a <= 0.0f) {
            continue;
        }
        clipTo(item, view);
        const Affine2 toOutput = toCanvasPixels * item.matrix;
        if (const auto* image = dynamic_cast<const Image*>(item.graphic)) {
            drawImage(*image, item, toOutput);
        } else if (const auto* text = dynamic_cast<const Text*>(item.graphic);
                   text != nullptr && !renderer_.discarding() && toOutput.invertible()) {
            drawText(*text, item, toOutput);
        }
    }
    // Leaves the whole view as the clip for whatever is drawn next, even when the last item was
    // clipped.
    if (!sameRect(clip_, view)) {
        clip_ = view;
        renderer_.setClip(&clip_);
    }
}

void CanvasPainter::drawImage(const Image& image, const UiDrawItem& item, const Affine2& toOutput) {
    // Outside what is drawn into, its picture is not read.
    if (WorldPainter::misses(
            toOutput, item.rect.min(), item.rect.max(),
            {static_cast<float>(clip_.x), static_cast<float>(clip_.y)},
            {static_cast<float>(clip_.x + clip_.w), static_cast<float>(clip_.y + clip_.h)})) {
        return;
    }
    const SpriteFrame* f = &atlas_.white();
    if (!image.sprite.empty()) {
        f = atlas_.resolve(image.sprite);
        if (f == nullptr) {
            f = &atlas_.white(); // a plain patch keeps the layout readable
        }
    }
    if (f->texture == nullptr) {
        return;
    }
    UiRect r = item.rect;
    // A sliced image ignores `preserveAspect` and fills its whole rectangle.
    if (image.preserveAspect && image.type != Image::Type::Sliced) {
        r = fitAspect(r, *f);
    }
    scratch_.clear();
    switch (image.type) {
    case Image::Type::Simple:
        ImageGeometry::simple(r, scratch_);
        break;
    case Image::Type::Sliced:
        // A frame without slice data is stretched as one plain rectangle instead.
        if (f->sliced) {
            ImageGeometry::sliced(r, {static_cast<float>(f->width), static_cast<float>(f->height)},
                                  f->slice, 1.0f, scratch_);
        } else {
            ImageGeometry::simple(r, scratch_);
        }
        break;
    case Image::Type::Filled:
        if (image.fillMethod == Image::FillMethod::Radial360) {
            ImageGeometry::radial360(r, image.fillAmount, image.fillOrigin, image.fillClockwise,
                                     scratch_);
        } else {
            // Only Top for a vertical fill, or Right for a horizontal one, sets `fromEnd`; any
            // other origin leaves it false.
            const bool vertical = image.fillMethod == Image::FillMethod::Vertical;
            const bool fromEnd = vertical ? image.fillOrigin == FillOrigin::Top
                                          : image.fillOrigin == FillOrigin::Right;
            ImageGeometry::linear(r, image.fillAmount, vertical, fromEnd, scratch_);
        }
        break;
    }
    emit(renderer_, *f, toOutput, scratch_, image.drawColor());
}

void CanvasPainter::prepare(const UiLayout& layout, const UiCanvasBatch& batch, size_t begin) {
    const Affine2 toCanvasPixels = toPixels();
    // There is no end offset here: strings are made ready up to the end of the batch, even if
    // `draw` is later called for a part of it.
    for (size_t i = batch.first + begin; i < batch.first + batch.count; ++i) {
        const UiDrawItem& item = layout.items()[i];
        if (item.graphic->drawColor().a <= 0.0f) {
            continue;
        }
        // A label on a panel scaled to nothing (popping in, or put away that way) covers no
        // pixel however long it is: it is neither laid out nor drawn.
        if (const auto* text = dynamic_cast<const Text*>(item.graphic);
            text != nullptr && (toCanvasPixels * item.matrix).invertible()) {
            int px = 0;
            float s = 1.0f;
            if (const TextLayout* laid = layOut(*text, item, px, s)) {
                text_.prepare(*laid, px);
            }
        }
    }
}

void CanvasPainter::drawText(const Text& text, const UiDrawItem& item, const Affine2& toOutput) {
    int px = 0;
    float s = 1.0f;
    const TextLayout* layout = layOut(text, item, px, s);
    if (layout == nullptr) {
        return;
    }
    // Layout pixels run down from the label's top-left corner. Dividing by s returns them to
    // canvas units and the negative y scale turns them up: with s = 0.5, layout point (10, 20)
    // lies 20 right of and 40 below the corner.
    const Affine2 local{1.0f / s, 0.0f, 0.0f, -1.0f / s, item.rect.x, item.rect.y + item.rect.h};
    text_.draw(renderer_, *layout, px, toOutput * local, text.drawColor());
}

const TextLayout* CanvasPainter::layOut(const Text& text, const UiDrawItem& item, int& pixels,
                                        float& scale) {
    if (text.text.empty() || text.fontSize <= 0.0f) {
        return nullptr;
    }
    // Fonts exist only at whole sizes, so s comes from the rounded size and not from the canvas
    // scale; the box then matches the glyphs. Font size 30 at scale 0.51 gives 15 pixels and s =
    // 0.5, and a label 200 wide is laid out in 100.
    const int px = FontCache::clampPixels(text.fontSize * renderer_.letterbox().canvasScale());
    const float s = static_cast<float>(px) / text.fontSize; // layout pixels per canvas pixel
    TextLayout::Box box;
    box.width = item.rect.w * s;
    box.height = item.rect.h * s;
    box.alignment = text.alignment;
    box.wrap = text.wrap;
    box.richText = text.richText;
    box.lineSpacing = text.lineSpacing;
    // Both outputs are written only when a layout is returned, so callers check for null before
    // using them.
    pixels = px;
    scale = s;
    return &text_.layout(&text, text.text, px, box);
}

} // namespace cs
