#pragma once

#include "platform/math/Vec2.h"
#include "platform/render/SkylinePacker.h"
#include "platform/render/TextLayout.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace cs {

/// The game's font at every pixel size asked for, and the strings drawn with it: each one
/// rendered once in white (tinted when drawn) into a few shared texture pages, so labels
/// batch together. Strings not drawn for a while are forgotten; a full page is recycled.
class FontCache {
public:
    static constexpr const char* kDefaultFont =
        "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    static constexpr int kMinPixels = 4;
    static constexpr int kMaxPixels = 400;

    /// A rendered string: where it lies in its page.
    struct Texture {
        SDL_Texture* texture = nullptr;
        int w = 0;
        int h = 0;
        Vec2 uv0{0, 0};
        Vec2 uv1{1, 1};
    };

    FontCache() = default;
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;
    ~FontCache();

    bool open(SDL_Renderer* renderer, const std::string& fontPath, std::string& error);
    void close();
    bool isOpen() const { return renderer_ != nullptr; }
    /// Called before a page in use is written over, to send what is queued from it.
    void setBeforeRecycle(std::function<void()> fn) { beforeRecycle_ = std::move(fn); }
    /// Page side in pixels (before the first string is drawn).
    void setPageSize(int pixels) { pageSize_ = pixels; }

    /// Measures at `pixels` em size.
    TextMetrics metrics(int pixels);
    float width(std::string_view text, int pixels);
    /// The string drawn in white at `pixels`, or nullptr for an empty string. Valid until the
    /// next call that draws a new string.
    const Texture* text(std::string_view text, int pixels);
    /// Forgets strings not drawn for a while; call once a frame.
    void endFrame();
    size_t cachedStrings() const { return strings_.size(); }
    /// Strings drawn into the pages so far (each new one costs a texture upload).
    uint64_t stringsDrawn() const { return stringsDrawn_; }
    int pageCount() const { return static_cast<int>(pages_.size()); }

    static int clampPixels(float pixels);

private:
    struct Entry {
        Texture tex;
        int page = -1; // -1: a texture of its own (too big for a page)
        uint64_t lastUsed = 0;
    };
    struct Page {
        SDL_Texture* texture = nullptr;
        SkylinePacker packer;
        uint64_t lastUsed = 0;
    };
    TTF_Font* font(int pixels);
    /// Room for a w x h string in some page (recycling the stalest when all are full).
    bool place(int w, int h, int& page, PackedRect& at);
    /// The pixel format of the string pages for this renderer.
    uint32_t pageFormat() const;
    void dropPage(int page);

    SDL_Renderer* renderer_ = nullptr;
    std::string path_;
    std::map<int, TTF_Font*> fonts_;
    std::unordered_map<std::string, Entry> strings_;
    std::vector<Page> pages_;
    std::function<void()> beforeRecycle_;
    std::unordered_map<std::string, float> widths_; ///< size and string -> measured width
    std::string widthKey_;
    int pageSize_ = 1024;
    std::string key_;
    uint64_t frame_ = 1;
    uint64_t stringsDrawn_ = 0;
};

} // namespace cs
