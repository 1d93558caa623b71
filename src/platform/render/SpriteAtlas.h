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
///
/// The atlas stores only the part of a picture inside its transparent border, maybe at a
/// smaller scale than it is drawn; everything here still describes the whole picture as
/// drawn, and whoever draws it crops to the stored part (`crop`, `PictureClip`).
struct SpriteFrame {
    std::string name;
    /// The page holding the picture; null until the picture is first asked for.
    SDL_Texture* texture = nullptr;
    int page = -1;
    /// Texture coordinates of the whole picture's top-left and bottom-right corners. Only the
    /// stored part (`keep0`..`keep1`) may be sampled: the rest of that span is other pictures.
    Vec2 uv0, uv1;
    /// Size as drawn, in pixels at 128 a unit (9-slice insets are in these pixels too).
    int width = 0;
    int height = 0;
    /// The stored part as fractions of the picture (0..1, y up).
    Vec2 keep0{0.0f, 0.0f}, keep1{1.0f, 1.0f};
    /// 9-slice insets in pixels: left, top, right, bottom.
    float slice[4] = {0, 0, 0, 0};
    bool sliced = false;
    /// Every pixel of the whole picture is opaque: known once its pixels were read (until
    /// then false), so drawing it over the whole view hides what lies under it.
    bool opaque = false;
    /// The point of the picture at the object's position, as fractions (0..1, y up).
    Vec2 pivot{0.5f, 0.5f};

    /// Size in world units at 128 pixels per unit.
    Vec2 worldSize() const;
    /// Texture coordinate of a point given as fractions of the picture (y up).
    Vec2 uvAt(Vec2 fraction) const {
        return {uv0.x + (uv1.x - uv0.x) * fraction.x, uv1.y + (uv0.y - uv1.y) * fraction.y};
    }
    /// Is every pixel of the picture stored (nothing to crop)?
    bool whole() const {
        return keep0.x <= 0.0f && keep0.y <= 0.0f && keep1.x >= 1.0f && keep1.y >= 1.0f;
    }
    /// Crops an axis-aligned rectangle that shows fractions f0 at p0 and f1 at p1 (either
    /// way round per axis, for flips) to the stored part: what lies outside it is clear.
    /// False when nothing of the picture is left.
    bool crop(Vec2& p0, Vec2& p1, Vec2& f0, Vec2& f1) const;
};

/// Every PNG under the sprite folder, packed into a few textures so that most drawing shares
/// one. Names are paths under the folder without ".png". slices.json maps names to
/// {"slice": [l, t, r, b]} insets and optional "pivot": [x, y].
///
/// Only what is drawn is held: each folder packs into pages of its own (a picture the build
/// marked as standing alone gets one to itself), laid out at load from the PNG headers but
/// read and uploaded the first time one of its pictures is asked for, and released when
/// none of them has been drawn for a while (`endFrame`).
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
    /// `load` in steps, so the first two can run on another thread while the window opens:
    /// lays the pages out (for textures of up to `kNoLimit` a side unless a renderer said
    /// less), ...
    bool layOut(const std::string& dir, const std::string& slicesPath, std::string& error);
    /// ... reads the pictures of the shared pages of these folders into memory, to be
    /// uploaded when first drawn (a picture that cannot be read is read again then, and
    /// reported), ...
    void readAhead(const std::vector<std::string>& folders);
    /// ... and takes the renderer, laying the pages out again if they are larger than it
    /// takes. False with a message; the atlas is then empty.
    bool attach(SDL_Renderer* renderer, std::string& error);
    /// The largest texture side the renderer takes.
    static int largestSide(SDL_Renderer* renderer);
    static constexpr int kNoLimit = 16384;
    void clear();

    /// The frame of a name, its page made resident; null if the atlas lacks it.
    const SpriteFrame* find(std::string_view name) const;
    /// The frame of a sprite, remembered in the sprite for the next call, its page made
    /// resident and marked as drawn. A name the atlas lacks is reported once on stderr (a
    /// typo in scene data shows instead of vanishing).
    const SpriteFrame* resolve(const Sprite& sprite) const;
    /// The frame of a sprite as `resolve` finds it, without reading its page or counting it
    /// as drawn: its size and pivot are known before its pixels are (its texture may be null).
    const SpriteFrame* describe(const Sprite& sprite) const;
    /// A small opaque white patch (its coordinates sit inside it) for plain colour fills.
    const SpriteFrame& white() const { return white_; }
    /// Plain fills take the middle of this picture (white and opaque) instead of a page of
    /// their own, so they go out with the pictures beside them on its page; that page then
    /// stays. Set before `attach`; a name the atlas lacks, or a picture not wholly opaque,
    /// leaves the patch on its own page.
    void setPlainFill(std::string name) { plainFill_ = std::move(name); }
    /// Does the sprite draw as its frame, every pixel opaque? (False while unknown.)
    bool opaque(const Sprite& sprite) const;

    /// While covered (by an opaque picture drawn over it later in the frame), what is drawn
    /// does not show: `resolve` keeps its page as drawn but does not read it, and a page
    /// asked for only that way is made resident in a later frame, one a frame (`endFrame`),
    /// so a frame never waits for pictures it does not show.
    void setCovered(bool covered) const { covered_ = covered; }

    /// Counts a drawn frame; pages not drawn from for `kIdleFrames` frames are released
    /// (after the frame went out: nothing queued refers to them any more), and one page
    /// asked for while covered in an earlier frame is made resident.
    void endFrame() const;
    static constexpr int kIdleFrames = 240;

    /// All frames, by name (a frame's texture stays null until its page is resident).
    const std::vector<SpriteFrame>& frames() const { return frames_; }
    int pageCount() const { return static_cast<int>(pages_.size()); }
    /// A page's texture, made resident.
    SDL_Texture* page(int i) const;
    bool empty() const { return pages_.empty(); }
    /// Pages and bytes of texture held now.
    int residentPages() const;
    size_t residentBytes() const;

private:
    struct Loaded;
    /// Where one frame's pixels come from and where they go.
    struct Picture {
        std::string path;
        int w = 0, h = 0; ///< stored pixels
        int page = -1;
        int x = 0, y = 0; ///< the stored part's top-left corner in its page
    };
    struct Page {
        int width = 0, height = 0;
        SDL_Texture* texture = nullptr;
        std::vector<size_t> members; ///< indices into pictures_
        uint64_t lastDrawn = 0;
        bool pinned = false;         ///< the white patch's page stays
        bool failed = false;         ///< its texture could not be made: not tried again
        std::vector<uint32_t> ahead; ///< its pictures, read ahead, waiting for the texture
        bool aheadReady = false;     ///< every one of them read
        uint64_t askedCovered = 0;   ///< the first frame it was asked for only while covered
    };
    bool readSlices(const std::string& path, std::string& error);
    /// Places every sprite on a page of its folder.
    bool plan(std::vector<Loaded>& sprites, std::string& error);
    void makeFrames(const std::vector<Loaded>& sprites);
    /// Reads, uploads and points the frames at a page; false (reported once) if it cannot.
    bool makeResident(size_t page) const;
    void release(size_t page) const;

    int pageSize_ = 4096;
    int maxSide_ = kNoLimit;
    size_t whitePage_ = 0;
    uint32_t serial_ = 0;
    std::string dir_, slicesPath_; ///< what was laid out
    std::string plainFill_;
    SDL_Renderer* renderer_ = nullptr;
    // Page textures come and go as pictures are drawn, behind a const atlas.
    mutable std::vector<SpriteFrame> frames_;
    mutable std::vector<Page> pages_;
    std::vector<Picture> pictures_; ///< where each frame's pixels come from, by frame
    mutable SpriteFrame white_;
    mutable uint64_t frame_ = 1;
    mutable bool covered_ = false;
    mutable std::set<std::string> missing_;
};

} // namespace cs
