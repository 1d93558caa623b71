#pragma once

#include "platform/math/Vec2.h"
#include "platform/render/Sprite.h"

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;

namespace cs {

/// Where one sprite lies in the atlas and how it is cut.
struct SpriteFrame {
    std::string name;
    SDL_Texture* texture = nullptr;
    int page = -1;
    /// Texture coordinates of the picture's top-left and bottom-right corners.
    Vec2 uv0, uv1;
    int width = 0;
    int height = 0;
    /// 9-slice insets in pixels: left, top, right, bottom.
    float slice[4] = {0, 0, 0, 0};
    bool sliced = false;
    /// The point of the picture at the object's position, as fractions (0..1, y up).
    Vec2 pivot{0.5f, 0.5f};

    /// Size in world units at 128 pixels per unit.
    Vec2 worldSize() const;
    /// Texture coordinate of a point given as fractions of the picture (y up).
    Vec2 uvAt(Vec2 fraction) const {
        return {uv0.x + (uv1.x - uv0.x) * fraction.x, uv1.y + (uv0.y - uv1.y) * fraction.y};
    }
};

/// Every PNG under the sprite folder, packed at start-up into a few large textures so that
/// most drawing shares one texture. Names are paths under the folder without ".png".
/// slices.json maps names to {"slice": [l, t, r, b]} insets and optional "pivot": [x, y].
class SpriteAtlas {
public:
    static constexpr float kPixelsPerUnit = 128.0f;

    SpriteAtlas() = default;
    SpriteAtlas(const SpriteAtlas&) = delete;
    SpriteAtlas& operator=(const SpriteAtlas&) = delete;
    ~SpriteAtlas();

    /// Largest texture side used for a shared page (capped by what the renderer takes).
    void setPageSize(int pixels) { pageSize_ = pixels; }

    /// Loads, packs and uploads every sprite; `slicesPath` empty means "dir/slices.json" if
    /// present. False with a message naming the file at fault; the atlas is then empty.
    bool load(SDL_Renderer* renderer, const std::string& dir, const std::string& slicesPath,
              std::string& error);
    void clear();

    const SpriteFrame* find(std::string_view name) const;
    /// The frame of a sprite, remembered in the sprite for the next call. A name the atlas
    /// lacks is reported once on stderr (a typo in scene data shows instead of vanishing).
    const SpriteFrame* resolve(const Sprite& sprite) const;
    /// A small opaque white patch (its coordinates sit inside it) for plain colour fills.
    const SpriteFrame& white() const { return white_; }

    /// All frames, by name.
    const std::vector<SpriteFrame>& frames() const { return frames_; }
    int pageCount() const { return static_cast<int>(pages_.size()); }
    SDL_Texture* page(int i) const { return pages_[static_cast<size_t>(i)]; }
    bool empty() const { return pages_.empty(); }

private:
    struct Loaded;
    struct Page {
        int width = 0, height = 0;
    };
    struct Layout;
    bool readSlices(const std::string& path, std::string& error);
    /// Places every sprite on a page and makes the (empty) page textures.
    bool plan(SDL_Renderer* renderer, std::vector<Loaded>& sprites, Layout& layout,
              std::string& error);
    bool upload(const Layout& layout, std::string& error);
    void makeFrames(const std::vector<Loaded>& sprites, const Layout& layout);

    int pageSize_ = 4096;
    uint32_t serial_ = 0;
    std::vector<SpriteFrame> frames_;
    std::vector<SDL_Texture*> pages_;
    SpriteFrame white_;
    mutable std::set<std::string> missing_;
};

} // namespace cs
