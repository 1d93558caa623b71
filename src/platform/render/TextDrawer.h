#pragma once

#include "platform/geometry/Affine2.h"
#include "platform/math/Color.h"
#include "platform/render/Sprite.h"
#include "platform/render/TextLayout.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace cs {

class FontCache;
class Renderer;
class SpriteAtlas;

/// Lays out and draws strings for world text and labels. Layouts are kept per owner and
/// redone only when the text or its box changes.
class TextDrawer {
public:
    TextDrawer(FontCache& fonts, const SpriteAtlas& atlas);

    /// The pictures "<sprite=N>" shows; by default "emoji/emoji-00" upwards.
    void setInlineSprites(std::vector<Sprite> sprites) { inline_ = std::move(sprites); }
    const std::vector<Sprite>& inlineSprites() const { return inline_; }
    static std::vector<Sprite> defaultInlineSprites(int count = 32);

    /// The layout of `text` at `pixels` em size in a box of pixels, kept for `owner`.
    const TextLayout& layout(const void* owner, std::string_view text, int pixels,
                             const TextLayout::Box& box);
    /// Draws a layout: `toOutput` maps its pixels (origin top-left, y down) to the screen.
    /// Pictures keep their colours and take only the alpha.
    void draw(Renderer& renderer, const TextLayout& layout, int pixels, const Affine2& toOutput,
              Color color);
    /// Makes the layout's strings at `pixels` ready in the font's pages, as `draw` would,
    /// drawing nothing.
    void prepare(const TextLayout& layout, int pixels);
    /// Forgets layouts of owners not drawn for a while; once a frame.
    void endFrame();
    /// Layouts made or redone so far (a label whose text or box changed).
    uint64_t layoutsMade() const { return layoutsMade_; }

private:
    struct Cached {
        std::string text;
        int pixels = 0;
        TextLayout::Box box;
        TextLayout layout;
        uint64_t lastUsed = 0;
    };

    FontCache& fonts_;
    const SpriteAtlas& atlas_;
    std::vector<Sprite> inline_;
    std::unordered_map<const void*, Cached> cache_;
    uint64_t frame_ = 0;
    uint64_t layoutsMade_ = 0;
};

} // namespace cs
