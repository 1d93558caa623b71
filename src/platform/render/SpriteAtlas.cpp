/*
 * Packs a folder of PNG pictures onto shared texture pages, working from the file headers, and
 * decodes and uploads a page when one of its pictures is asked for. layOut runs first and needs no
 * renderer: it plans the pages, then builds the frames, then applies the slice file. readAhead may
 * follow to decode chosen folders into memory, and attach then ties the result to a renderer and
 * gives it a serial. From there resolve and find lead to makeResident, while endFrame loads pages
 * put off under cover and releases idle ones. Frames and pictures share one index, in name order,
 * and each page lists its members by that index.
 */
#include "platform/render/SpriteAtlas.h"

#include "platform/core/Helpers.h"
#include "platform/render/SkylinePacker.h"

#include <SDL.h>
#include <SDL_image.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>

namespace cs {

namespace {

namespace fs = std::filesystem;

// Each picture gets a one-pixel ring copied from its edge, so filtering at its border never
// reads a neighbour's pixels.
constexpr int kRing = 1;
// Side of the solid patch for plain fills, in pixels; with its ring the page it sits on is 6 x 6.
constexpr int kWhiteSide = 4;
// Decoded pictures waiting for their upload, at most, while a page is read.
constexpr size_t kAhead = 4;
// Threads that help this one decode a page, at most.
constexpr size_t kHelpers = 7;
// Page widths tried for a folder, from its widest picture's up to a full page.
constexpr int kWidthStep = 64;

// Starts at 1 because 0 stands for "not loaded" in an atlas and "not looked up" in a Sprite. All
// atlases draw from this one counter, so an index a Sprite cached for one load is not mistaken for
// an index into another.
std::atomic<uint32_t> nextSerial{1};

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// The pitch counts bytes and may exceed four times the width, so the step is made on a byte
// pointer before the cast.
const uint32_t* row(const SDL_Surface* s, int y) {
    return reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
}

// Also works on several pixels ORed together, as frame() uses it: the top byte is then non-zero if
// at least one of them has some alpha.
bool visible(uint32_t p) {
    return (p >> 24) != 0;
}

/// The picture in `s` (ABGR8888: alpha in the top byte, red in the bottom one) framed by a
/// ring that repeats its outer pixels, `(w + 2 kRing)` pixels a row. `opaque` says whether
/// every pixel of it is.
///
/// On the way, fully transparent pixels take the average colour of their visible
/// neighbours: filtering blends colour with alpha separately, and black there would draw
/// dark fringes round every shape. Only the colour of visible pixels is read, and those
/// never change, so reading the untouched source gives the same as bleeding in place.
std::unique_ptr<uint32_t[]> frame(const SDL_Surface* s, bool& opaque) {
    const int w = s->w, h = s->h, fw = w + 2 * kRing;
    std::unique_ptr<uint32_t[]> out(new uint32_t[static_cast<size_t>(fw) * (h + 2 * kRing)]);
    // near[x]: is any pixel of column x visible in the rows just above, at and below?
    std::vector<uint8_t> near(static_cast<size_t>(w) + 2, 0);
    // ANDs every source pixel together. The top byte stays 0xff only if every alpha is 0xff; a
    // single pixel with alpha 0xfe is enough to make the picture count as not opaque.
    uint32_t all = 0xffffffffu;
    for (int y = 0; y < h; ++y) {
        const uint32_t* up = row(s, std::max(0, y - 1));
        const uint32_t* mid = row(s, y);
        const uint32_t* down = row(s, std::min(h - 1, y + 1));
        for (int x = 0; x < w; ++x) {
            // Shifted by one so that a zero column stands on either side; the test of c - 1 and c
            // + 1 below then stays in range at x = 0 and x = w - 1.
            near[static_cast<size_t>(x) + 1] = visible(up[x] | mid[x] | down[x]);
        }
        uint32_t* o = out.get() + static_cast<size_t>(y + kRing) * fw + kRing;
        std::memcpy(o, mid, static_cast<size_t>(w) * 4);
        for (int x = 0; x < w; ++x) {
            all &= mid[x];
        }
        for (int x = 0; x < w; ++x) {
            // Most transparent pixels lie far from any shape: one look at near[] skips them.
            const size_t c = static_cast<size_t>(x) + 1;
            if (visible(mid[x]) || (near[c - 1] | near[c] | near[c + 1]) == 0) {
                continue;
            }
            // The near[] test covered the same clamped 3 x 3 window, so at least one visible pixel
            // is found here and n cannot be zero at the division.
            unsigned r = 0, g = 0, b = 0, n = 0;
            for (int ny = std::max(0, y - 1); ny <= std::min(h - 1, y + 1); ++ny) {
                const uint32_t* line = row(s, ny);
                for (int nx = std::max(0, x - 1); nx <= std::min(w - 1, x + 1); ++nx) {
                    const uint32_t p = line[nx];
                    if (visible(p)) {
                        r += p & 0xff;
                        g += (p >> 8) & 0xff;
                        b += (p >> 16) & 0xff;
                        ++n;
                    }
                }
            }
            // Only the colour is filled in. The alpha byte stays 0, so the pixel still draws
            // nothing by itself: visible neighbours with red 200 and 100 give it red 150 and alpha
            // 0.
            o[x] = (b / n) << 16 | (g / n) << 8 | (r / n);
        }
        // Runs after the bleeding of this row, so the ring repeats the averaged colours and not
        // the source's.
        for (int k = 1; k <= kRing; ++k) {
            o[-k] = o[0];
            o[w - 1 + k] = o[w - 1];
        }
    }
    const size_t rowBytes = static_cast<size_t>(fw) * 4;
    // Whole framed rows are copied, side rings included, which fills the four corners too. This
    // has to wait until the first and last picture rows are finished.
    for (int k = 0; k < kRing; ++k) {
        std::memcpy(out.get() + static_cast<size_t>(k) * fw,
                    out.get() + static_cast<size_t>(kRing) * fw, rowBytes);
        std::memcpy(out.get() + static_cast<size_t>(h + kRing + k) * fw,
                    out.get() + static_cast<size_t>(h + kRing - 1) * fw, rowBytes);
    }
    opaque = (all >> 24) == 0xffu;
    return out;
}

/// One decoded, bled and framed picture, or what stopped it.
struct Decoded {
    // Holds (w + 2 kRing) x (h + 2 kRing) pixels without padding between rows; null when `problem`
    // is set.
    std::unique_ptr<uint32_t[]> framed;
    // The picture's own size, without the ring.
    int w = 0, h = 0;
    bool opaque = false;
    // Empty on success. The text is returned and not printed, so layOut can pass it on as its
    // error while makeResident prints it and carries on.
    std::string problem;
};

// Works on its own locals alone, since the helper threads and the calling thread run it side by
// side on different files.
Decoded decode(const std::string& path) {
    Decoded out;
    SurfacePtr picture(IMG_Load(path.c_str()));
    if (!picture) {
        out.problem = "cannot read sprite " + path + ": " + IMG_GetError();
        return out;
    }
    // The build writes every sprite as 8-bit RGBA, which decodes straight to this.
    if (picture->format->format != SDL_PIXELFORMAT_ABGR8888) {
        // The new surface is made before reset() frees the old one, so the source is still there
        // during the conversion. If that fails, the old one is freed as well and `picture` is
        // null.
        picture.reset(SDL_ConvertSurfaceFormat(picture.get(), SDL_PIXELFORMAT_ABGR8888, 0));
        if (!picture) {
            out.problem = "cannot convert sprite " + path + ": " + SDL_GetError();
            return out;
        }
    }
    out.framed = frame(picture.get(), out.opaque);
    out.w = picture->w;
    out.h = picture->h;
    return out;
}

/// Up to `wanted` threads helping this one with `work`, each letting go of what SDL keeps for
/// it (a failed read's error text) when done. The caller joins them.
template <typename Work> std::vector<std::thread> readingHelpers(size_t wanted, Work& work) {
    // `work` is captured by reference, so it and the locals it refers to must outlive the threads;
    // that is why both callers join before they return.
    return startHelpers(wanted, kHelpers, [&work] {
        work();
        SDL_TLSCleanup();
    });
}

// PNG stores numbers with the high byte first: 00 00 01 00 reads as 256. Each byte is widened
// before its shift, so a top byte of 0x80 or more does not run into the sign of an int.
uint32_t big32(const unsigned char* at) {
    return static_cast<uint32_t>(at[0]) << 24 | static_cast<uint32_t>(at[1]) << 16 |
           static_cast<uint32_t>(at[2]) << 8 | static_cast<uint32_t>(at[3]);
}

/// What a PNG's first bytes say: the stored size from its header and, when the build cut
/// the picture, the "trIm" chunk right after it.
struct Header {
    int w = 0, h = 0;           ///< stored pixels
    int drawnW = 0, drawnH = 0; ///< size as drawn, at 128 pixels a unit
    int fullW = 0, fullH = 0;   ///< rasterised size before the cut
    int cutX = 0, cutY = 0;     ///< where the stored part starts in it
    bool alone = false;         ///< drawn on its own: a page to itself
};

// False sends layOut to a full decode for the size. `out` may be partly filled by then, so the
// caller has to reset it.
bool readHeader(const std::string& path, Header& out) {
    // Signature, IHDR (8 + 13 + 4), then the cut chunk (8 + 28 + 4).
    unsigned char head[8 + 25 + 40];
    // A file that cannot be opened gives a count of 0 below, and a short one gives what it had, so
    // neither needs a check of its own.
    std::ifstream in(path, std::ios::binary);
    in.read(reinterpret_cast<char*>(head), sizeof head);
    const std::streamsize got = in.gcount();
    // Width and height are the bytes at offsets 16 to 23, so 24 is the least that can be used.
    if (got < 24 || std::memcmp(head, "\x89PNG\r\n\x1a\n", 8) != 0 ||
        std::memcmp(head + 12, "IHDR", 4) != 0) {
        return false;
    }
    const uint32_t pw = big32(head + 16), ph = big32(head + 20);
    if (pw == 0 || ph == 0 || pw > 1u << 20 || ph > 1u << 20) {
        return false;
    }
    out = Header{};
    out.w = out.drawnW = out.fullW = static_cast<int>(pw);
    out.h = out.drawnH = out.fullH = static_cast<int>(ph);
    // The signature and IHDR take 33 bytes, so the next chunk has its length at 33, its type at 37
    // and its seven numbers from 41 to 68. A file too short to hold it, or with another chunk
    // there, counts as uncut: drawn, full and stored size are then the same.
    if (got == sizeof head && big32(head + 33) == 28 && std::memcmp(head + 37, "trIm", 4) == 0) {
        uint32_t v[7];
        for (int i = 0; i < 7; ++i) {
            v[i] = big32(head + 41 + 4 * i);
        }
        const bool sane = v[0] > 0 && v[1] > 0 && v[0] <= 1u << 20 && v[1] <= 1u << 20 &&
                          v[2] <= 1u << 20 && v[3] <= 1u << 20 && v[4] + pw <= v[2] &&
                          v[5] + ph <= v[3];
        if (!sane) {
            return false;
        }
        out.drawnW = static_cast<int>(v[0]);
        out.drawnH = static_cast<int>(v[1]);
        out.fullW = static_cast<int>(v[2]);
        out.fullH = static_cast<int>(v[3]);
        out.cutX = static_cast<int>(v[4]);
        out.cutY = static_cast<int>(v[5]);
        out.alone = (v[6] & 1u) != 0;
    }
    return true;
}

// A JSON 12 passes but 12.0 does not, since the parser keeps it as a float.
bool wholeNumber(const nlohmann::json& v) {
    return v.is_number_integer() || v.is_number_unsigned();
}

/// Crops one axis of a rectangle showing fraction f0 at p0 and f1 at p1 to [k0, k1].
bool cropAxis(float& p0, float& p1, float& f0, float& f1, float k0, float k1) {
    // f0 is greater than f1 when the picture is mirrored, so the range is put in order first; the
    // direction is restored further down.
    const float lo = std::min(f0, f1), hi = std::max(f0, f1);
    if (lo >= k0 && hi <= k1) {
        return hi > lo;
    }
    const float a = std::max(lo, k0), b = std::min(hi, k1);
    // Ranges that merely touch leave nothing to draw. Leaving here also keeps a zero f1 - f0 away
    // from the division.
    if (a >= b || f1 == f0) {
        return false;
    }
    // The old start is saved because p0 is overwritten before p1 is worked out. With p from 0 to
    // 10, f from 0 to 1 and 0.25 to 0.75 kept, p becomes 2.5 to 7.5. Mirrored, with f from 1 to 0,
    // dq is -10 and p again becomes 2.5 to 7.5, while f becomes 0.75 to 0.25.
    const float q0 = p0, dq = (p1 - p0) / (f1 - f0), g0 = f0;
    const float na = f0 <= f1 ? a : b, nb = f0 <= f1 ? b : a;
    p0 = q0 + dq * (na - g0);
    p1 = q0 + dq * (nb - g0);
    f0 = na;
    f1 = nb;
    return true;
}

} // namespace

/// One sprite while the atlas is laid out.
struct SpriteAtlas::Loaded {
    std::string name;
    std::string path;
    std::string group; ///< pictures of one group share pages
    Header header;
    // Index into pages_, or -1 until plan() has placed the picture. x and y then give the corner
    // of the picture itself, inside its ring.
    int page = -1;
    int x = 0, y = 0;

    int framedWidth() const { return header.w + 2 * kRing; }
    int framedHeight() const { return header.h + 2 * kRing; }
};

// Uses the drawn size and not the stored one, so cutting a picture's margins does not change how
// large it appears in the world.
Vec2 SpriteFrame::worldSize() const {
    return {static_cast<float>(width) / SpriteAtlas::kPixelsPerUnit,
            static_cast<float>(height) / SpriteAtlas::kPixelsPerUnit};
}

// The kept part is measured from the bottom up on the y axis, as makeFrames sets it. When this
// returns false the four points may be partly changed (x is cropped before y), so the caller must
// not draw with them.
bool SpriteFrame::crop(Vec2& p0, Vec2& p1, Vec2& f0, Vec2& f1) const {
    return cropAxis(p0.x, p1.x, f0.x, f1.x, keep0.x, keep1.x) &&
           cropAxis(p0.y, p1.y, f0.y, f1.y, keep0.y, keep1.y);
}

SpriteAtlas::~SpriteAtlas() {
    clear();
}

// Has to run while the renderer still exists, because SDL frees a renderer's textures along with
// it. Frame pointers handed out earlier become invalid here. The folder, the slice path and the
// size limit are kept, as attach needs them to lay out again.
void SpriteAtlas::clear() {
    for (Page& p : pages_) {
        if (p.texture != nullptr) {
            SDL_DestroyTexture(p.texture);
        }
    }
    pages_.clear();
    frames_.clear();
    pictures_.clear();
    white_ = {};
    serial_ = 0;
    renderer_ = nullptr;
    missing_.clear();
}

// The binary search relies on the name order makeFrames sets up. Unlike resolve, this loads the
// page at once even while covered, and does not renew lastDrawn on a page that is already loaded.
const SpriteFrame* SpriteAtlas::find(std::string_view name) const {
    auto it = std::lower_bound(frames_.begin(), frames_.end(), name,
                               [](const SpriteFrame& f, std::string_view n) { return f.name < n; });
    if (it == frames_.end() || it->name != name) {
        return nullptr;
    }
    if (it->texture == nullptr) {
        makeResident(static_cast<size_t>(it->page));
    }
    return &*it;
}

// Gives the frame without loading its page, so its texture may be null. Between layOut and attach
// the serial is still 0 and nothing is found, although the frames exist.
const SpriteFrame* SpriteAtlas::describe(const Sprite& sprite) const {
    if (sprite.empty() || serial_ == 0) {
        return nullptr;
    }
    // A miss is cached as well, as index -1, so an unknown name is searched for once per load and
    // Sprite, not on every draw.
    if (sprite.atlasSerial_ != serial_) {
        auto it =
            std::lower_bound(frames_.begin(), frames_.end(), sprite.name(),
                             [](const SpriteFrame& f, std::string_view n) { return f.name < n; });
        const bool found = it != frames_.end() && it->name == sprite.name();
        sprite.atlasSerial_ = serial_;
        sprite.frame_ = found ? static_cast<int>(it - frames_.begin()) : -1;
        // Different Sprites can carry the same unknown name; the set makes sure it is reported
        // once per load.
        if (!found && missing_.insert(sprite.name()).second) {
            std::fprintf(stderr, "curbside: no sprite \"%s\"\n", sprite.name().c_str());
        }
    }
    return sprite.frame_ < 0 ? nullptr : &frames_[static_cast<size_t>(sprite.frame_)];
}

// The frame to draw now, with its page marked as in use. While covered, a page not yet loaded is
// only noted for endFrame, so the returned frame can still have a null texture.
const SpriteFrame* SpriteAtlas::resolve(const Sprite& sprite) const {
    const SpriteFrame* known = describe(sprite);
    if (known == nullptr) {
        return nullptr;
    }
    // describe() has just set or confirmed this index for the current load, so it can be used
    // directly.
    SpriteFrame& f = frames_[static_cast<size_t>(sprite.frame_)];
    Page& p = pages_[static_cast<size_t>(f.page)];
    if (p.texture == nullptr) {
        if (covered_) {
            // Only the first request is recorded. Overwriting it on each frame would keep the page
            // looking newly asked for, and endFrame would not pick it by age.
            if (p.askedCovered == 0 && !p.failed) {
                p.askedCovered = frame_;
            }
        } else {
            makeResident(static_cast<size_t>(f.page));
        }
    }
    p.lastDrawn = frame_;
    return &f;
}

// The flag is written when the picture is decoded, by makeResident or readAhead, so it is not
// known from the layout alone. A page whose texture could not be made draws nothing and therefore
// hides nothing.
bool SpriteAtlas::opaque(const Sprite& sprite) const {
    const SpriteFrame* f = describe(sprite);
    return f != nullptr && f->opaque && !pages_[static_cast<size_t>(f->page)].failed;
}

SDL_Texture* SpriteAtlas::page(int i) const {
    makeResident(static_cast<size_t>(i));
    return pages_[static_cast<size_t>(i)].texture;
}

int SpriteAtlas::residentPages() const {
    int n = 0;
    for (const Page& p : pages_) {
        n += p.texture != nullptr ? 1 : 0;
    }
    return n;
}

// Counts four bytes a pixel: a loaded page of 1024 x 512 adds 2,097,152. Pixels read ahead but not
// yet uploaded are left out.
size_t SpriteAtlas::residentBytes() const {
    size_t n = 0;
    for (const Page& p : pages_) {
        if (p.texture != nullptr) {
            n += static_cast<size_t>(p.width) * static_cast<size_t>(p.height) * 4;
        }
    }
    return n;
}

// Call once after each frame is drawn. It loads at most one page that was put off, which spreads
// the cost over frames, and then releases pages that have gone undrawn too long.
void SpriteAtlas::endFrame() const {
    // The page asked for first while covered, asked before this frame: this frame already
    // went without it.
    size_t soonest = pages_.size();
    for (size_t i = 0; i < pages_.size(); ++i) {
        Page& p = pages_[i];
        if (p.texture != nullptr || p.failed) {
            // The page arrived by another way, or cannot arrive at all; a request left standing
            // would keep being considered.
            p.askedCovered = 0;
        } else if (p.askedCovered != 0 && p.askedCovered < frame_ &&
                   (soonest == pages_.size() || p.askedCovered < pages_[soonest].askedCovered)) {
            soonest = i;
        }
    }
    // Of two pages asked for in frames 5 and 7, the end of frame 7 loads the first. The other
    // counts as asked before from frame 8 on.
    if (soonest < pages_.size()) {
        pages_[soonest].askedCovered = 0;
        makeResident(soonest);
    }
    ++frame_;
    for (size_t i = 0; i < pages_.size(); ++i) {
        const Page& p = pages_[i];
        // The count has already moved on, so a page drawn in the frame just ended has an age of 1.
        // Pinned pages are left out because white_ holds a copy of their texture, which release()
        // would not reset.
        if (p.texture != nullptr && !p.pinned && frame_ - p.lastDrawn > kIdleFrames) {
            release(i);
        }
    }
}

// The page must have a texture. Its members' copies of the pointer are cleared with it, or they
// would go on naming a destroyed texture. Layout, coordinates and serial stay, so cached lookups
// remain good and a later draw simply loads the page again.
void SpriteAtlas::release(size_t page) const {
    Page& p = pages_[page];
    SDL_DestroyTexture(p.texture);
    p.texture = nullptr;
    for (size_t m : p.members) {
        frames_[m].texture = nullptr;
    }
}

// Loads a page's pictures if it has no texture yet. The call that loads returns false if a picture
// was lost on the way, yet keeps the page; later calls tell only whether there is a texture.
// Without a renderer it does nothing.
bool SpriteAtlas::makeResident(size_t page) const {
    Page& p = pages_[page];
    if (p.texture != nullptr || p.failed || renderer_ == nullptr) {
        return p.texture != nullptr;
    }
    // A page whose pictures cannot be read stays clear where they are; its frames draw nothing.
    SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ABGR8888,
                                       SDL_TEXTUREACCESS_STATIC, p.width, p.height);
    if (t == nullptr) {
        std::fprintf(stderr, "curbside: cannot make an atlas page: %s\n", SDL_GetError());
        // Remembered so that later draws do not try again and print the same message each time.
        p.failed = true;
        return false;
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);

    if (p.aheadReady) {
        // Read ahead while the window opened: only the uploads are left.
        bool ok = true;
        for (size_t m : p.members) {
            const Picture& pic = pictures_[m];
            const SDL_Rect r{pic.x - kRing, pic.y - kRing, pic.w + 2 * kRing, pic.h + 2 * kRing};
            // Points into a buffer as wide as the page, so the upload steps by the page's row
            // length and not the picture's: 2048 bytes a row for a page 512 wide.
            const uint32_t* from =
                p.ahead.data() + static_cast<size_t>(r.y) * static_cast<size_t>(p.width) + r.x;
            if (SDL_UpdateTexture(t, &r, from, p.width * 4) != 0) {
                if (ok) {
                    std::fprintf(stderr, "curbside: cannot upload sprite %s: %s\n",
                                 pic.path.c_str(), SDL_GetError());
                }
                ok = false;
            }
        }
        // Swapping with an empty vector gives the memory back; clear() would keep it reserved.
        std::vector<uint32_t>().swap(p.ahead);
        p.aheadReady = false;
        p.texture = t;
        p.lastDrawn = frame_;
        for (size_t m : p.members) {
            frames_[m].texture = t;
        }
        return ok;
    }
    std::vector<uint32_t>().swap(p.ahead); // a picture was not read ahead: all again
    // The largest pictures are decoded first, so no late big one keeps the page waiting.
    std::vector<size_t> order(p.members);
    std::stable_sort(order.begin(), order.end(), [this](size_t a, size_t b) {
        return static_cast<long>(pictures_[a].w) * pictures_[a].h >
               static_cast<long>(pictures_[b].w) * pictures_[b].h;
    });
    // Helpers decode while this thread uploads whatever is done (and decodes too when
    // nothing is waiting), so at most a few decoded pictures wait in memory at any time.
    struct Done {
        size_t member = 0;
        Decoded picture;
    };
    // `ready` and `next` are shared with the helpers and touched only while `lock` is held.
    std::vector<Done> ready;
    std::mutex lock;
    std::condition_variable changed;
    size_t next = 0, uploaded = 0;
    auto work = [&] {
        std::unique_lock<std::mutex> hold(lock);
        while (true) {
            // Helpers pause while kAhead pictures wait. The limit is checked before a picture is
            // taken, so helpers already decoding may still push the queue past it.
            changed.wait(hold, [&] { return next >= order.size() || ready.size() < kAhead; });
            if (next >= order.size()) {
                return;
            }
            const size_t m = order[next++];
            // Decoding runs without the lock, otherwise the helpers would take turns and gain
            // nothing.
            hold.unlock();
            Decoded d = decode(pictures_[m].path);
            hold.lock();
            ready.push_back({m, std::move(d)});
            changed.notify_all();
        }
    };
    // One less than the pictures, since this thread decodes too; a page with one picture asks for
    // no helpers. The list is not empty here: plan() gives each sprite page a picture, and the
    // white page has its texture from attach.
    std::vector<std::thread> helpers = readingHelpers(order.size() - 1, work);
    bool ok = true;
    std::unique_lock<std::mutex> hold(lock);
    while (uploaded < order.size()) {
        Done done;
        if (!ready.empty()) {
            // Taking the last one is cheap, and the order does not matter because each picture has
            // its own place on the page.
            done = std::move(ready.back());
            ready.pop_back();
            // Wakes helpers held back by a full queue, either to take another picture or to see
            // that none is left and finish.
            changed.notify_all();
        } else if (next < order.size()) {
            done.member = order[next++];
            hold.unlock();
            done.picture = decode(pictures_[done.member].path);
            hold.lock();
        } else {
            // Everything has been handed out but not everything uploaded, so a helper is still
            // decoding and its push will end this wait.
            changed.wait(hold, [&] { return !ready.empty(); });
            continue;
        }
        // Uploads stay on this thread, as SDL's render calls belong to the thread of the renderer.
        // The lock is let go meanwhile so helpers can hand in their results.
        hold.unlock();
        const Decoded& d = done.picture;
        const Picture& pic = pictures_[done.member];
        // The place on the page was reserved from the header's size; a picture of another size
        // would write over its neighbours or leave part of its place unfilled.
        if (!d.problem.empty() || d.w != pic.w || d.h != pic.h) {
            if (ok) {
                std::fprintf(
                    stderr, "curbside: %s\n",
                    d.problem.empty()
                        ? ("sprite " + pic.path + " is not the size its header says").c_str()
                        : d.problem.c_str());
            }
            ok = false;
        } else {
            const SDL_Rect r{pic.x - kRing, pic.y - kRing, d.w + 2 * kRing, d.h + 2 * kRing};
            if (SDL_UpdateTexture(t, &r, d.framed.get(), r.w * 4) != 0) {
                std::fprintf(stderr, "curbside: cannot upload sprite %s: %s\n", pic.path.c_str(),
                             SDL_GetError());
                ok = false;
            } else {
                SpriteFrame& f = frames_[done.member];
                f.opaque = d.opaque && f.whole();
            }
        }
        done = Done{}; // gone before the next one is taken
        hold.lock();
        ++uploaded;
    }
    // Must come before the joins: a helper needs the lock to notice that the work is over, so
    // joining with it held would wait for ever.
    hold.unlock();
    for (std::thread& h : helpers) {
        h.join();
    }
    // Set even if some pictures failed, so the others can be drawn and the page is not read again
    // on each draw.
    p.texture = t;
    p.lastDrawn = frame_;
    for (size_t m : p.members) {
        frames_[m].texture = t;
    }
    return ok;
}

// The renderer's limit is taken before the layout, so attach finds pages that already fit and does
// not lay out a second time.
bool SpriteAtlas::load(SDL_Renderer* renderer, const std::string& dir,
                       const std::string& slicesPath, std::string& error) {
    maxSide_ = largestSide(renderer);
    return layOut(dir, slicesPath, error) && attach(renderer, error);
}

// One number limits both sides, so a renderer that allows 16384 x 8192 gives 8192. `info` starts
// zeroed, so a failed query ends up at kNoLimit as well.
int SpriteAtlas::largestSide(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    if (info.max_texture_width > 0 && info.max_texture_height > 0) {
        return std::min(info.max_texture_width, info.max_texture_height);
    }
    return kNoLimit; // the software renderer states no limit
}

// Needs no renderer, so it can run before there is a window; the limit in maxSide_ applies as it
// stands. The former contents are dropped first, so a failure leaves the atlas empty and not as it
// was.
bool SpriteAtlas::layOut(const std::string& dir, const std::string& slicesPath,
                         std::string& error) {
    clear();
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
        error = "sprite folder " + dir + " does not exist (build the sprites first)";
        return false;
    }
    std::vector<fs::path> files;
    // Errors in opening a folder or moving on through it end the loop by way of `ec` and are
    // reported after it.
    for (auto it = fs::recursive_directory_iterator(dir, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (it->is_regular_file() && it->path().extension() == ".png") {
            files.push_back(it->path());
        }
    }
    if (ec) {
        error = "cannot list sprite folder " + dir + ": " + ec.message();
        return false;
    }
    // The order of a folder listing is unspecified; sorting makes the first bad file reported the
    // same on every run.
    std::sort(files.begin(), files.end());

    // Pages are laid out from the headers alone; pictures are read when first drawn. One
    // whose header cannot be read (not a PNG inside) is decoded now for its size.
    std::vector<Loaded> sprites(files.size());
    for (size_t i = 0; i < files.size(); ++i) {
        Loaded& s = sprites[i];
        // The listing walks under dir, so the name is the rest of the path (no per-file
        // look-ups on the disk, as fs::relative would make).
        s.name = files[i].lexically_relative(dir).replace_extension().generic_string();
        s.path = files[i].string();
        if (!readHeader(s.path, s.header)) {
            const Decoded d = decode(s.path);
            if (!d.problem.empty()) {
                error = d.problem;
                clear();
                return false;
            }
            s.header = Header{};
            s.header.w = s.header.drawnW = s.header.fullW = d.w;
            s.header.h = s.header.drawnH = s.header.fullH = d.h;
        }
        const size_t slash = s.name.find('/');
        // "cars/normal-0" and "cars/old/van" both go to group "cars", and a name without a folder
        // goes to the empty group. A picture marked as alone uses its whole name, so "cars/bus" is
        // kept apart from the rest of "cars".
        s.group = s.header.alone               ? s.name
                  : slash == std::string::npos ? std::string()
                                               : s.name.substr(0, slash);
    }
    // The order matters: texture coordinates need the final page sizes, and the slice file is
    // checked against the finished, sorted frames.
    if (!plan(sprites, error)) {
        clear();
        return false;
    }
    makeFrames(sprites);

    std::string slices = slicesPath;
    if (slices.empty() && fs::exists(fs::path(dir) / "slices.json", ec)) {
        slices = (fs::path(dir) / "slices.json").string();
    }
    if (!slices.empty() && !readSlices(slices, error)) {
        clear();
        return false;
    }
    dir_ = dir;
    // Keeps the path as it was given, even if empty, so laying out again looks for the folder's
    // own slices.json in the same way.
    slicesPath_ = slicesPath;
    return true;
}

// Meant for the time between layOut and attach: decodes pages into plain memory, so that
// makeResident only has to upload them. Returns when all helpers are done. If attach has to lay
// out again, this work is thrown away with the old pages.
void SpriteAtlas::readAhead(const std::vector<std::string>& folders) {
    // Whole pages of the folders, not the pictures standing alone in them.
    std::vector<size_t> pictures;
    for (size_t i = 0; i < pages_.size(); ++i) {
        Page& p = pages_[i];
        if (p.members.empty() || p.texture != nullptr) {
            continue;
        }
        const std::string& first = frames_[p.members.front()].name;
        // One member is enough to judge by, since a page holds pictures of a single group. The
        // slash test lets "cars" match "cars/normal-0" but not "cars2/van".
        const bool wanted = std::any_of(folders.begin(), folders.end(), [&](const std::string& f) {
            return first.size() > f.size() && first.compare(0, f.size(), f) == 0 &&
                   first[f.size()] == '/';
        });
        // A picture standing alone shows by its page being exactly its framed size, such as a 100
        // x 50 picture on a page of 102 x 52.
        if (!wanted || (p.members.size() == 1 && p.width == pictures_[p.members[0]].w + 2 * kRing &&
                        p.height == pictures_[p.members[0]].h + 2 * kRing)) {
            continue;
        }
        // Zero is fully transparent, so gaps between the pictures stay clear.
        p.ahead.assign(static_cast<size_t>(p.width) * static_cast<size_t>(p.height), 0u);
        p.aheadReady = true;
        pictures.insert(pictures.end(), p.members.begin(), p.members.end());
    }
    std::stable_sort(pictures.begin(), pictures.end(), [this](size_t a, size_t b) {
        return static_cast<long>(pictures_[a].w) * pictures_[a].h >
               static_cast<long>(pictures_[b].w) * pictures_[b].h;
    });
    std::atomic<size_t> next{0};
    auto work = [&] {
        // The atomic counter gives each picture to exactly one thread.
        for (size_t q = next++; q < pictures.size(); q = next++) {
            const Picture& pic = pictures_[pictures[q]];
            Page& p = pages_[static_cast<size_t>(pic.page)];
            const Decoded d = decode(pic.path);
            if (!d.problem.empty() || d.w != pic.w || d.h != pic.h) {
                p.aheadReady = false; // read again when drawn, which says what is wrong
                continue;
            }
            SpriteFrame& f = frames_[pictures[q]]; // each helper writes only its own frames
            f.opaque = d.opaque && f.whole();
            const size_t fw = static_cast<size_t>(d.w + 2 * kRing);
            for (int y = 0; y < d.h + 2 * kRing; ++y) {
                // Copies row by row because the framed picture is packed while the page's rows are
                // p.width long. Helpers can fill the same page at once since the packed rectangles
                // do not overlap.
                std::memcpy(p.ahead.data() + static_cast<size_t>(pic.y - kRing + y) * p.width +
                                (pic.x - kRing),
                            d.framed.get() + static_cast<size_t>(y) * fw, fw * 4);
            }
        }
    };
    std::vector<std::thread> helpers = readingHelpers(pictures.size(), work);
    work();
    for (std::thread& h : helpers) {
        h.join();
    }
}

// Must follow a successful layOut. Until it reaches the serial below, describe() and resolve()
// return null for every sprite.
bool SpriteAtlas::attach(SDL_Renderer* renderer, std::string& error) {
    const int side = largestSide(renderer);
    int widest = 0;
    for (const Page& p : pages_) {
        widest = std::max({widest, p.width, p.height});
    }
    // The first test compares with the page limit used in planning, the second catches pages made
    // larger for a single oversized picture. Planned with pages of 4096, a renderer that takes
    // 2048 leads to a new layout.
    if (side < std::min(pageSize_, maxSide_) || widest > side) {
        // Laid out for larger textures than this renderer takes: again, for this one.
        maxSide_ = side;
        // Copied because layOut assigns these two members while it still holds references to its
        // arguments.
        const std::string dir = dir_, slices = slicesPath_;
        if (!layOut(dir, slices, error)) {
            return false;
        }
    }
    maxSide_ = side;
    renderer_ = renderer;
    // The plain-fill patch has a page of its own, always there.
    Page& whitePage = pages_[whitePage_];
    SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC,
                                       whitePage.width, whitePage.height);
    if (t == nullptr) {
        error = std::string("cannot make an atlas page: ") + SDL_GetError();
        clear();
        return false;
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    const std::vector<uint32_t> white(static_cast<size_t>(whitePage.width) * whitePage.height,
                                      0xffffffffu);
    SDL_UpdateTexture(t, nullptr, white.data(), whitePage.width * 4);
    whitePage.texture = t;
    whitePage.pinned = true;
    white_.texture = t;
    // Taken only once the white texture exists. The new number makes Sprites drop the indices they
    // cached for earlier loads.
    serial_ = nextSerial++;
    if (!plainFill_.empty()) {
        auto it =
            std::lower_bound(frames_.begin(), frames_.end(), plainFill_,
                             [](const SpriteFrame& f, const std::string& n) { return f.name < n; });
        // The order of the tests counts: whether the sprite is opaque is known only after its page
        // has been decoded. If one of them fails, plain fills stay on the white patch.
        if (it != frames_.end() && it->name == plainFill_ &&
            makeResident(static_cast<size_t>(it->page)) && it->opaque) {
            // white_ now holds this page's texture, so the page must not be released when idle.
            pages_[static_cast<size_t>(it->page)].pinned = true;
            white_.texture = it->texture;
            white_.page = it->page;
            // Both corners are the middle of the sprite, so a fill of any size samples that single
            // point.
            white_.uv0 = white_.uv1 = (it->uv0 + it->uv1) * 0.5f;
        }
    }
    return true;
}

// Sorts the pictures into groups, packs each group at several page widths, keeps the best result
// and appends its pages to pages_. Each sprite leaves with its page and its position there.
bool SpriteAtlas::plan(std::vector<Loaded>& sprites, std::string& error) {
    const int page = std::min(pageSize_, maxSide_);
    std::vector<std::vector<Loaded*>> groups;
    {
        std::vector<Loaded*> all;
        for (Loaded& s : sprites) {
            all.push_back(&s);
        }
        // The tallest pictures first: the skyline stays flat.
        std::sort(all.begin(), all.end(), [](const Loaded* a, const Loaded* b) {
            // The group comes first so that its members stand together, as the split below needs.
            // The name settles ties, which gives the same layout on every run.
            if (a->group != b->group) {
                return a->group < b->group;
            }
            if (a->header.h != b->header.h) {
                return a->header.h > b->header.h;
            }
            if (a->header.w != b->header.w) {
                return a->header.w > b->header.w;
            }
            return a->name < b->name;
        });
        for (Loaded* s : all) {
            if (groups.empty() || groups.back().front()->group != s->group) {
                groups.emplace_back();
            }
            groups.back().push_back(s);
        }
    }
    for (const std::vector<Loaded*>& group : groups) {
        int widest = 1;
        for (const Loaded* s : group) {
            // Checked against the texture limit and not the page size: a picture between the two
            // is allowed and gets a page of its own.
            if (s->framedWidth() > maxSide_ || s->framedHeight() > maxSide_) {
                error = "sprite " + s->name + " (" + std::to_string(s->header.w) + "x" +
                        std::to_string(s->header.h) + ") is larger than the biggest texture (" +
                        std::to_string(maxSide_) + ")";
                return false;
            }
            // Capped at the page size, so that one oversized picture does not push the first width
            // tried beyond a full page.
            widest = std::max(widest, std::min(s->framedWidth(), page));
        }
        // The page width that needs fewest pages, then wastes least.
        struct Try {
            std::vector<Page> pages;
            std::vector<PackedRect> at;
            std::vector<int> on;
            size_t area = 0;
        };
        std::vector<int> widths;
        // With a widest picture of 300 and pages of 512 this tries 300, 364, 428, 492 and then
        // 512. The full width is added after the loop, so it is tried even when the steps miss it.
        for (int w = widest; w < page; w += kWidthStep) {
            widths.push_back(w);
        }
        widths.push_back(page);
        std::optional<Try> best;
        for (int w : widths) {
            Try t;
            std::vector<SkylinePacker> packers;
            std::vector<bool> alone;
            for (const Loaded* s : group) {
                const int pw = s->framedWidth(), ph = s->framedHeight();
                std::optional<PackedRect> at;
                int on = -1;
                // Each width tried is at least the widest picture's, up to the page size, so the
                // first test holds only for pictures wider than a full page.
                if (pw > w || ph > page) {
                    packers.emplace_back(pw, ph); // too big to share a page
                    alone.push_back(true);
                    at = packers.back().insert(pw, ph);
                    on = static_cast<int>(packers.size() - 1);
                } else {
                    // Earlier pages are tried first, so small pictures fill gaps left by the tall
                    // ones before a new page is opened.
                    for (size_t p = 0; p < packers.size() && !at; ++p) {
                        if (!alone[p] && (at = packers[p].insert(pw, ph))) {
                            on = static_cast<int>(p);
                        }
                    }
                    if (!at) {
                        packers.emplace_back(w, page);
                        alone.push_back(false);
                        at = packers.back().insert(pw, ph);
                        on = static_cast<int>(packers.size() - 1);
                    }
                }
                // `at` is set in every case: a lone picture's page has exactly its size, and a
                // fresh shared page is at least as large as the picture.
                t.at.push_back(*at);
                t.on.push_back(on);
            }
            for (size_t p = 0; p < packers.size(); ++p) {
                // Pages are cut to the height they use.
                const int h = alone[p] ? packers[p].height() : std::max(1, packers[p].usedHeight());
                t.pages.push_back({packers[p].width(), h, nullptr, {}, 0, false, false, {}, false});
                // A page 512 wide, filled to a height of 200, counts as 102,400 pixels.
                t.area += static_cast<size_t>(packers[p].width()) * static_cast<size_t>(h);
            }
            // Fewest pages first (drawing switches texture less), then least area.
            if (!best || t.pages.size() < best->pages.size() ||
                (t.pages.size() == best->pages.size() && t.area < best->area)) {
                best = std::move(t);
            }
        }
        // The indices in `on` start at 0 for each group. If three pages exist already, index 1 of
        // this group becomes page 4.
        const int first = static_cast<int>(pages_.size());
        for (Page& p : best->pages) {
            pages_.push_back(std::move(p));
        }
        for (size_t i = 0; i < group.size(); ++i) {
            group[i]->page = first + best->on[i];
            // Moves from the corner of the framed rectangle to that of the picture: one packed at
            // 0, 0 starts at 1, 1.
            group[i]->x = best->at[i].x + kRing;
            group[i]->y = best->at[i].y + kRing;
        }
    }
    // Added after all groups, so no sprite is placed on it.
    whitePage_ = pages_.size();
    pages_.push_back(
        {kWhiteSide + 2 * kRing, kWhiteSide + 2 * kRing, nullptr, {}, 0, true, false, {}, false});
    return true;
}

// Frames and pictures are added in step and in name order; the binary searches and the shared
// index both depend on that. Requires the positions from plan().
void SpriteAtlas::makeFrames(const std::vector<Loaded>& sprites) {
    std::vector<const Loaded*> byName;
    for (const Loaded& s : sprites) {
        byName.push_back(&s);
    }
    std::sort(byName.begin(), byName.end(),
              [](const Loaded* a, const Loaded* b) { return a->name < b->name; });
    frames_.clear();
    frames_.reserve(sprites.size());
    pictures_.clear();
    pictures_.reserve(sprites.size());
    for (const Loaded* s : byName) {
        const Header& h = s->header;
        const Page& page = pages_[static_cast<size_t>(s->page)];
        const float pw = static_cast<float>(page.width), ph = static_cast<float>(page.height);
        SpriteFrame f;
        f.name = s->name;
        f.page = s->page;
        // The whole picture's corners, where they would lie round the stored part.
        const int left = s->x - h.cutX, top = s->y - h.cutY;
        // These corners can lie outside the stored part and even below 0. With 100 pixels in full,
        // a cut of 10, x = 1 and a page 256 wide, they run from -9/256 to 91/256. Drawing must
        // therefore crop to keep0 and keep1, or it would show neighbours.
        f.uv0 = {static_cast<float>(left) / pw, static_cast<float>(top) / ph};
        f.uv1 = {static_cast<float>(left + h.fullW) / pw, static_cast<float>(top + h.fullH) / ph};
        f.width = h.drawnW;
        f.height = h.drawnH;
        const float fw = static_cast<float>(h.fullW), fh = static_cast<float>(h.fullH);
        // Fractions of the whole picture that are stored, with y turned to count from the bottom.
        // For a height of 100 with 50 rows stored from row 20 on, y is kept from 0.3 to 0.8.
        f.keep0 = {static_cast<float>(h.cutX) / fw, 1.0f - static_cast<float>(h.cutY + h.h) / fh};
        f.keep1 = {static_cast<float>(h.cutX + h.w) / fw, 1.0f - static_cast<float>(h.cutY) / fh};
        // The size before the push below is the index this frame is about to get.
        pages_[static_cast<size_t>(s->page)].members.push_back(frames_.size());
        frames_.push_back(std::move(f));
        pictures_.push_back({s->path, h.w, h.h, s->page, s->x, s->y});
    }
    const Page& wp = pages_[whitePage_];
    white_ = {};
    white_.name = "";
    white_.page = static_cast<int>(whitePage_);
    white_.width = white_.height = kWhiteSide;
    const Vec2 mid{0.5f, 0.5f};
    (void)wp;
    white_.uv0 = white_.uv1 = mid; // a plain fill samples only the middle
    white_.opaque = true;
}

// Stops at the first bad entry, with earlier ones already applied; layOut then clears the atlas,
// so no half-read state is used.
bool SpriteAtlas::readSlices(const std::string& path, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read " + path;
        return false;
    }
    // Exceptions are turned off, so broken JSON comes back as a discarded value and is reported
    // below together with a wrong top-level type.
    const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        error = path + ": expected a JSON object of sprite names";
        return false;
    }
    for (const auto& [name, entry] : doc.items()) {
        const std::string where = path + ": \"" + name + "\"";
        auto it =
            std::lower_bound(frames_.begin(), frames_.end(), name,
                             [](const SpriteFrame& f, const std::string& n) { return f.name < n; });
        if (it == frames_.end() || it->name != name) {
            error = where + ": no such sprite";
            return false;
        }
        if (!entry.is_object()) {
            error = where + ": expected an object, got " + entry.dump();
            return false;
        }
        if (entry.contains("slice")) {
            const auto& s = entry["slice"];
            // Fractions are refused here because the conversion to int below would silently cut
            // them off.
            if (!s.is_array() || s.size() != 4 || !std::all_of(s.begin(), s.end(), wholeNumber)) {
                error = where +
                        ": \"slice\" must be four whole numbers [left, top, right, bottom], got " +
                        s.dump();
                return false;
            }
            const int l = s[0], t = s[1], r = s[2], b = s[3];
            // Opposite borders may meet but not overlap: on a sprite 64 wide, 30 and 34 pass and
            // leave no middle, while 30 and 35 are refused. The sizes are those drawn, not those
            // stored.
            if (l < 0 || t < 0 || r < 0 || b < 0 || l + r > it->width || t + b > it->height) {
                error = where + ": \"slice\" " + s.dump() + " does not fit the sprite's " +
                        std::to_string(it->width) + "x" + std::to_string(it->height) + " pixels";
                return false;
            }
            it->slice[0] = static_cast<float>(l);
            it->slice[1] = static_cast<float>(t);
            it->slice[2] = static_cast<float>(r);
            it->slice[3] = static_cast<float>(b);
            // Four zeros are valid and mean an ordinary picture without borders.
            it->sliced = l + t + r + b > 0;
        }
        if (entry.contains("pivot")) {
            const auto& p = entry["pivot"];
            if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number()) {
                error = where + ": \"pivot\" must be two numbers [x, y], got " + p.dump();
                return false;
            }
            it->pivot = {p[0].get<float>(), p[1].get<float>()};
        }
    }
    return true;
}

} // namespace cs
