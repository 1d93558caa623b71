/*
 * Turns strings into quads: a caller first asks for a layout, cached under its owner pointer, then
 * passes that layout to be drawn or to have its strings readied in the font cache. Layout and
 * drawing must use the same pixel size, since run positions are in those pixels. A frame counter
 * stamps each cache entry on use, and the end-of-frame call advances it and drops stale entries.
 */
#include "platform/render/TextDrawer.h"

#include "platform/render/FontCache.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteAtlas.h"

#include <cstdio>

namespace cs {

namespace {
constexpr uint64_t kKeepFrames = 120;

// Floats are compared exactly, so the slightest change of width forces a new layout. A field added
// to the box must be compared here too, or its changes would leave a stale layout in use.
bool sameBox(const TextLayout::Box& a, const TextLayout::Box& b) {
    return a.width == b.width && a.height == b.height && a.alignment == b.alignment &&
           a.wrap == b.wrap && a.richText == b.richText && a.lineSpacing == b.lineSpacing;
}
} // namespace

// The font cache and atlas are held by reference and must outlive this object.
TextDrawer::TextDrawer(FontCache& fonts, const SpriteAtlas& atlas)
    : fonts_(fonts), atlas_(atlas), inline_(defaultInlineSprites()) {}

std::vector<Sprite> TextDrawer::defaultInlineSprites(int count) {
    std::vector<Sprite> out;
    for (int i = 0; i < count; ++i) {
        char name[32];
        // Numbers are padded to two digits: 7 gives "emoji/emoji-07".
        std::snprintf(name, sizeof name, "emoji/emoji-%02d", i);
        out.emplace_back(name);
    }
    return out;
}

const TextLayout& TextDrawer::layout(const void* owner, std::string_view text, int pixels,
                                     const TextLayout::Box& box) {
    Cached& c = cache_[owner];
    // Stamped on a cache hit too, so an unchanged label stays cached while it is in use.
    c.lastUsed = frame_;
    if (c.pixels != pixels || c.text != text || !sameBox(c.box, box)) {
        c.text.assign(text);
        c.pixels = pixels;
        c.box = box;
        c.layout.layout(text, fonts_.metrics(pixels), box);
        ++layoutsMade_;
    }
    // The reference survives insertions for other owners, but the same owner's next call may
    // rewrite it and `endFrame` may erase it.
    return c.layout;
}

void TextDrawer::draw(Renderer& renderer, const TextLayout& layout, int pixels,
                      const Affine2& toOutput, Color color) {
    const SDL_Color tint = Renderer::toSdl(color);
    const SDL_Color picture = Renderer::toSdl({1.0f, 1.0f, 1.0f, color.a});
    for (const TextRun& r : layout.runs()) {
        if (r.picture) {
            if (r.pictureIndex < 0 || r.pictureIndex >= static_cast<int>(inline_.size())) {
                continue;
            }
            const SpriteFrame* f = atlas_.resolve(inline_[static_cast<size_t>(r.pictureIndex)]);
            if (f == nullptr) {
                continue;
            }
            // The run's box shows the whole picture (y down from its top); only the stored
            // part of it is drawn.
            Vec2 p0{r.x, r.y}, p1{r.x + r.w, r.y + r.h}, f0{0.0f, 1.0f}, f1{1.0f, 0.0f};
            if (!f->crop(p0, p1, f0, f1)) {
                continue;
            }
            // Corners go round from the top left, and `uv` must follow the same order.
            const Vec2 pos[4] = {toOutput.apply({p0.x, p0.y}), toOutput.apply({p1.x, p0.y}),
                                 toOutput.apply({p1.x, p1.y}), toOutput.apply({p0.x, p1.y})};
            const Vec2 uv[4] = {f->uvAt(f0), f->uvAt({f1.x, f0.y}), f->uvAt(f1),
                                f->uvAt({f0.x, f1.y})};
            renderer.quad(f->texture, pos, uv, picture);
            continue;
        }
        const FontCache::Texture* t = fonts_.text(r.text, pixels);
        if (t == nullptr) {
            continue;
        }
        const float w = static_cast<float>(t->w), h = static_cast<float>(t->h);
        const Vec2 pos[4] = {toOutput.apply({r.x, r.y}), toOutput.apply({r.x + w, r.y}),
                             toOutput.apply({r.x + w, r.y + h}), toOutput.apply({r.x, r.y + h})};
        const Vec2 uv[4] = {t->uv0, {t->uv1.x, t->uv0.y}, t->uv1, {t->uv0.x, t->uv1.y}};
        renderer.quad(t->texture, pos, uv, tint);
    }
}

void TextDrawer::prepare(const TextLayout& layout, int pixels) {
    for (const TextRun& r : layout.runs()) {
        if (!r.picture) {
            fonts_.text(r.text, pixels);
        }
    }
}

void TextDrawer::endFrame() {
    ++frame_;
    if (frame_ % 60 != 0) {
        return;
    }
    for (auto it = cache_.begin(); it != cache_.end();) {
        // Sweeps run at multiples of 60, so an entry last used in frame 10 survives frame 120 (age
        // 110) and goes at 180 (age 170).
        if (frame_ - it->second.lastUsed > kKeepFrames) {
            it = cache_.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace cs
