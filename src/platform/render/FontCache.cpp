/*
 * Turns strings into white pixels with SDL_ttf and hands out where they lie in a texture, with
 * widths cached separately for layout. text() looks a string up by size and content; on a miss it
 * renders it, has place() find room in a page, uploads it and remembers the entry. open() must
 * succeed before text() returns anything, and close() drops all of it. The counter frame_,
 * advanced by endFrame(), stamps strings and pages on use, which decides which strings expire and
 * which page is recycled.
 */
#include "platform/render/FontCache.h"

#include "platform/render/SdlVideo.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

namespace cs {

namespace {
// Strings unseen for this many frames are dropped: a counting label makes a new one
// every frame.
constexpr uint64_t kKeepFrames = 90;
// At this many open sizes, font() closes one before opening another.
constexpr size_t kMaxFonts = 24;
// At the default page side of 1024 and four bytes a pixel, four pages come to 16 MiB of texture.
constexpr int kMaxPages = 4;
// A transparent white ring round each string keeps filtering from reading its neighbours.
constexpr int kRing = 1;
constexpr size_t kMaxWidths = 4096;
} // namespace

// Textures belong to the renderer, so this has to run while the renderer still exists.
FontCache::~FontCache() {
    close();
}

// Any earlier state is dropped first, so after a failure the cache is closed and text() returns
// nullptr. The size 16 font proves that the file opens and is then kept as the first entry of
// fonts_.
bool FontCache::open(SDL_Renderer* renderer, const std::string& fontPath, std::string& error) {
    close();
    if (!SdlVideo::acquire(error)) {
        return false;
    }
    TTF_Font* probe = TTF_OpenFont(fontPath.c_str(), 16);
    if (probe == nullptr) {
        error = "cannot open the font " + fontPath + ": " + TTF_GetError();
        return false;
    }
    renderer_ = renderer;
    path_ = fontPath;
    fonts_[16] = probe;
    return true;
}

void FontCache::close() {
    for (auto& [key, e] : strings_) {
        // Only strings outside the pages own their texture; the others point at a page's texture,
        // which is destroyed once below.
        if (e.page < 0) {
            SDL_DestroyTexture(e.tex.texture);
        }
    }
    strings_.clear();
    for (Page& p : pages_) {
        SDL_DestroyTexture(p.texture);
    }
    pages_.clear();
    for (auto& [px, f] : fonts_) {
        TTF_CloseFont(f);
    }
    fonts_.clear();
    widths_.clear();
    renderer_ = nullptr;
}

// Rounds to the nearest whole size, halves upward, then limits it: 12.5 gives 13, 2 gives 4 and
// 1000 gives 400.
int FontCache::clampPixels(float pixels) {
    return std::clamp(static_cast<int>(std::lround(pixels)), kMinPixels, kMaxPixels);
}

// Opens each size on first use. The cache owns the font, and a later call for a new size may close
// it, so don't keep the pointer. A failed open is not remembered and is tried again next time.
TTF_Font* FontCache::font(int pixels) {
    pixels = std::clamp(pixels, kMinPixels, kMaxPixels);
    auto it = fonts_.find(pixels);
    if (it != fonts_.end()) {
        return it->second;
    }
    if (fonts_.size() >= kMaxFonts) {
        // Sizes come from a few label sizes times the window scale; drop the farthest.
        auto far =
            std::max_element(fonts_.begin(), fonts_.end(), [pixels](const auto& a, const auto& b) {
                return std::abs(a.first - pixels) < std::abs(b.first - pixels);
            });
        // With 12 and 48 as the outermost open sizes and 20 asked for, 48 goes: it is 28 away, 12
        // only 8.
        TTF_CloseFont(far->second);
        fonts_.erase(far);
    }
    TTF_Font* f = TTF_OpenFont(path_.c_str(), pixels);
    if (f == nullptr) {
        return nullptr;
    }
    fonts_[pixels] = f;
    return f;
}

float FontCache::width(std::string_view text, int pixels) {
    if (text.empty()) {
        return 0.0f;
    }
    pixels = std::clamp(pixels, kMinPixels, kMaxPixels);
    // Laying out a label measures it word by word and then whole again: each string is
    // shaped once at a size.
    widthKey_.assign(std::to_string(pixels));
    // The separator keeps size and text apart: without it, "34" at size 12 and "4" at size 123
    // would share the key "1234".
    widthKey_.push_back('\x1f');
    widthKey_.append(text);
    if (auto known = widths_.find(widthKey_); known != widths_.end()) {
        return known->second;
    }
    TTF_Font* f = font(pixels);
    if (f == nullptr) {
        return 0.0f;
    }
    int w = 0, h = 0;
    // A string_view need not end in a zero byte, but the key does, so its tail is measured
    // instead. For "Hi" at 24 the key has 5 characters and the text starts at 5 - 2 = 3.
    TTF_SizeUTF8(f, widthKey_.c_str() + (widthKey_.size() - text.size()), &w, &h);
    if (widths_.size() >= kMaxWidths) {
        widths_.clear(); // counting labels measure a new string every frame
    }
    widths_.emplace(widthKey_, static_cast<float>(w));
    return static_cast<float>(w);
}

// The width function holds a pointer to this cache, so the metrics must not outlive it. Without a
// font the line height falls back to the pixel size.
TextMetrics FontCache::metrics(int pixels) {
    TextMetrics m;
    TTF_Font* f = font(pixels);
    m.em = static_cast<float>(pixels);
    m.lineHeight =
        f != nullptr ? static_cast<float>(TTF_FontHeight(f)) : static_cast<float>(pixels);
    m.width = [this, pixels](std::string_view s) { return width(s, pixels); };
    return m;
}

// Erases the page's entries, which ends any pointer text() gave out for them, and empties its
// packer. The texture and its old pixels stay; each later upload covers the whole rectangle it was
// given.
void FontCache::dropPage(int page) {
    for (auto it = strings_.begin(); it != strings_.end();) {
        it = it->second.page == page ? strings_.erase(it) : std::next(it);
    }
    pages_[static_cast<size_t>(page)].packer = SkylinePacker(pageSize_, pageSize_);
}

// text() uploads ARGB8888 bytes unconverted, so a format returned here must also keep alpha in the
// top byte.
uint32_t FontCache::pageFormat() const {
    // Strings are white, so their bytes read the same in the sprite pages' format: with one
    // format for every page the GL driver builds one way of drawing them, not two. The
    // software renderer (the gallery sheet) blends best from its sheet's own format.
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer_, &info) == 0 && info.name != nullptr &&
        SDL_strcmp(info.name, "software") == 0) {
        return SDL_PIXELFORMAT_ARGB8888;
    }
    return SDL_PIXELFORMAT_ABGR8888;
}

// Tries the existing pages, then adds or recycles one and tries again. On false, `page` and `at`
// are untouched and text() falls back to a texture of the string's own.
bool FontCache::place(int w, int h, int& page, PackedRect& at) {
    for (size_t i = 0; i < pages_.size(); ++i) {
        if (auto r = pages_[i].packer.insert(w, h)) {
            page = static_cast<int>(i);
            at = *r;
            return true;
        }
    }
    if (static_cast<int>(pages_.size()) < kMaxPages) {
        SDL_Texture* t = SDL_CreateTexture(renderer_, pageFormat(), SDL_TEXTUREACCESS_STATIC,
                                           pageSize_, pageSize_);
        if (t == nullptr) {
            return false;
        }
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
        pages_.push_back({t, SkylinePacker(pageSize_, pageSize_), frame_});
    } else {
        // Every page full: start the stalest one afresh. What is queued from it goes out first.
        auto stalest =
            std::min_element(pages_.begin(), pages_.end(),
                             [](const Page& a, const Page& b) { return a.lastUsed < b.lastUsed; });
        if (beforeRecycle_) {
            beforeRecycle_();
        }
        dropPage(static_cast<int>(stalest - pages_.begin()));
    }
    for (size_t i = 0; i < pages_.size(); ++i) {
        if (auto r = pages_[i].packer.insert(w, h)) {
            page = static_cast<int>(i);
            at = *r;
            return true;
        }
    }
    return false;
}

// The map doesn't move its entries when it grows, so the returned pointer lasts until dropPage(),
// endFrame() or close() erases the entry. Failures return nullptr and are not cached.
const FontCache::Texture* FontCache::text(std::string_view text, int pixels) {
    if (text.empty() || renderer_ == nullptr) {
        return nullptr;
    }
    pixels = std::clamp(pixels, kMinPixels, kMaxPixels);
    key_.assign(std::to_string(pixels));
    key_.push_back('\x1f');
    key_.append(text);
    auto it = strings_.find(key_);
    if (it != strings_.end()) {
        it->second.lastUsed = frame_;
        if (it->second.page >= 0) {
            // Stamping the page as well keeps one that is still being drawn from behind staler
            // ones in the choice for recycling.
            pages_[static_cast<size_t>(it->second.page)].lastUsed = frame_;
        }
        return &it->second.tex;
    }
    TTF_Font* f = font(pixels);
    if (f == nullptr) {
        return nullptr;
    }
    SDL_Surface* glyphs =
        TTF_RenderUTF8_Blended(f, std::string(text).c_str(), SDL_Color{255, 255, 255, 255});
    if (glyphs == nullptr) {
        return nullptr;
    }
    // Glyphs of 40 x 20 take 42 x 22 in the page; the size reported to callers is 40 x 20 again.
    const int w = glyphs->w + 2 * kRing, h = glyphs->h + 2 * kRing;
    SDL_Surface* framed = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (framed == nullptr) {
        SDL_FreeSurface(glyphs);
        return nullptr;
    }
    // Clear but white: filtering at a glyph's edge then mixes in white rather than black, which
    // would show as a dark fringe.
    SDL_FillRect(framed, nullptr, 0x00ffffffu);
    // Copies colour and alpha as they are instead of blending them over the fill.
    SDL_SetSurfaceBlendMode(glyphs, SDL_BLENDMODE_NONE);
    SDL_Rect inner{kRing, kRing, glyphs->w, glyphs->h};
    SDL_BlitSurface(glyphs, nullptr, framed, &inner);
    SDL_FreeSurface(glyphs);
    ++stringsDrawn_;

    Entry e;
    e.lastUsed = frame_;
    e.tex.w = w - 2 * kRing;
    e.tex.h = h - 2 * kRing;
    int page = -1;
    PackedRect at;
    // The size is checked first because place() could otherwise recycle a page, losing its
    // strings, for one that can't fit.
    if (w <= pageSize_ && h <= pageSize_ && place(w, h, page, at)) {
        Page& p = pages_[static_cast<size_t>(page)];
        const SDL_Rect r{at.x, at.y, w, h};
        SDL_UpdateTexture(p.texture, &r, framed->pixels, framed->pitch);
        p.lastUsed = frame_;
        const float s = static_cast<float>(pageSize_);
        e.page = page;
        e.tex.texture = p.texture;
        // The coordinates leave the ring out: with at.x 100, w 42 and a page of 1024 they run from
        // 101/1024 to 141/1024, the 40 glyph pixels.
        e.tex.uv0 = {static_cast<float>(at.x + kRing) / s, static_cast<float>(at.y + kRing) / s};
        e.tex.uv1 = {static_cast<float>(at.x + w - kRing) / s,
                     static_cast<float>(at.y + h - kRing) / s};
    } else {
        // A string bigger than a page gets a texture of its own.
        e.tex.texture = SDL_CreateTextureFromSurface(renderer_, framed);
        if (e.tex.texture != nullptr) {
            SDL_SetTextureBlendMode(e.tex.texture, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(e.tex.texture, SDL_ScaleModeLinear);
        }
        e.tex.uv0 = {static_cast<float>(kRing) / static_cast<float>(w),
                     static_cast<float>(kRing) / static_cast<float>(h)};
        e.tex.uv1 = {1.0f - e.tex.uv0.x, 1.0f - e.tex.uv0.y};
    }
    SDL_FreeSurface(framed);
    if (e.tex.texture == nullptr) {
        return nullptr;
    }
    auto [pos, added] = strings_.emplace(key_, e);
    return &pos->second.tex;
}

// Sweeps every 30th frame only, so an unused string goes 91 to 120 frames after its last use.
void FontCache::endFrame() {
    ++frame_;
    if (frame_ % 30 != 0) {
        return;
    }
    for (auto it = strings_.begin(); it != strings_.end();) {
        if (frame_ - it->second.lastUsed > kKeepFrames) {
            // A paged string gives no room back here; its place is free again only once the whole
            // page is recycled.
            if (it->second.page < 0) {
                SDL_DestroyTexture(it->second.tex.texture);
            }
            it = strings_.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace cs
