#include "platform/render/SpriteAtlas.h"

#include "platform/render/SkylinePacker.h"

#include <SDL.h>
#include <SDL_image.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <system_error>
#include <thread>

namespace cs {

namespace {

namespace fs = std::filesystem;

// Each picture gets a one-pixel ring copied from its edge, so filtering at its border never
// reads a neighbour's pixels.
constexpr int kRing = 1;
constexpr int kWhiteSide = 4;

std::atomic<uint32_t> nextSerial{1};

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

const uint32_t* row(const SDL_Surface* s, int y) {
    return reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
}

bool visible(uint32_t p) {
    return (p >> 24) != 0;
}

/// The picture in `s` (ABGR8888: alpha in the top byte, red in the bottom one) framed by a
/// ring that repeats its outer pixels, `(w + 2 kRing)` pixels a row.
///
/// On the way, fully transparent pixels take the average colour of their visible
/// neighbours: filtering blends colour with alpha separately, and black there would draw
/// dark fringes round every shape. Only the colour of visible pixels is read, and those
/// never change, so reading the untouched source gives the same as bleeding in place.
std::unique_ptr<uint32_t[]> frame(const SDL_Surface* s) {
    const int w = s->w, h = s->h, fw = w + 2 * kRing;
    std::unique_ptr<uint32_t[]> out(new uint32_t[static_cast<size_t>(fw) * (h + 2 * kRing)]);
    // near[x]: is any pixel of column x visible in the rows just above, at and below?
    std::vector<uint8_t> near(static_cast<size_t>(w) + 2, 0);
    for (int y = 0; y < h; ++y) {
        const uint32_t* up = row(s, std::max(0, y - 1));
        const uint32_t* mid = row(s, y);
        const uint32_t* down = row(s, std::min(h - 1, y + 1));
        for (int x = 0; x < w; ++x) {
            near[static_cast<size_t>(x) + 1] = visible(up[x] | mid[x] | down[x]);
        }
        uint32_t* o = out.get() + static_cast<size_t>(y + kRing) * fw + kRing;
        std::memcpy(o, mid, static_cast<size_t>(w) * 4);
        for (int x = 0; x < w; ++x) {
            // Most transparent pixels lie far from any shape: one look at near[] skips them.
            const size_t c = static_cast<size_t>(x) + 1;
            if (visible(mid[x]) || (near[c - 1] | near[c] | near[c + 1]) == 0) {
                continue;
            }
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
            o[x] = (b / n) << 16 | (g / n) << 8 | (r / n);
        }
        for (int k = 1; k <= kRing; ++k) {
            o[-k] = o[0];
            o[w - 1 + k] = o[w - 1];
        }
    }
    const size_t rowBytes = static_cast<size_t>(fw) * 4;
    for (int k = 0; k < kRing; ++k) {
        std::memcpy(out.get() + static_cast<size_t>(k) * fw,
                    out.get() + static_cast<size_t>(kRing) * fw, rowBytes);
        std::memcpy(out.get() + static_cast<size_t>(h + kRing + k) * fw,
                    out.get() + static_cast<size_t>(h + kRing - 1) * fw, rowBytes);
    }
    return out;
}

/// One decoded, bled and framed picture, or what stopped it.
struct Picture {
    std::unique_ptr<uint32_t[]> framed;
    int w = 0, h = 0;
    std::string problem;
};

Picture decode(const std::string& path) {
    Picture out;
    SurfacePtr picture(IMG_Load(path.c_str()));
    if (!picture) {
        out.problem = "cannot read sprite " + path + ": " + IMG_GetError();
        return out;
    }
    // The build writes every sprite as 8-bit RGBA, which decodes straight to this.
    if (picture->format->format != SDL_PIXELFORMAT_ABGR8888) {
        picture.reset(SDL_ConvertSurfaceFormat(picture.get(), SDL_PIXELFORMAT_ABGR8888, 0));
        if (!picture) {
            out.problem = "cannot convert sprite " + path + ": " + SDL_GetError();
            return out;
        }
    }
    out.framed = frame(picture.get());
    out.w = picture->w;
    out.h = picture->h;
    return out;
}

/// The picture size from a PNG's header, which always comes first in the file.
bool readPngSize(const std::string& path, int& w, int& h) {
    unsigned char head[24];
    std::ifstream in(path, std::ios::binary);
    if (!in.read(reinterpret_cast<char*>(head), sizeof head) ||
        std::memcmp(head, "\x89PNG\r\n\x1a\n", 8) != 0 || std::memcmp(head + 12, "IHDR", 4) != 0) {
        return false;
    }
    const auto big = [&](int at) {
        return static_cast<uint32_t>(head[at]) << 24 | static_cast<uint32_t>(head[at + 1]) << 16 |
               static_cast<uint32_t>(head[at + 2]) << 8 | static_cast<uint32_t>(head[at + 3]);
    };
    const uint32_t pw = big(16), ph = big(20);
    if (pw == 0 || ph == 0 || pw > 1u << 20 || ph > 1u << 20) {
        return false;
    }
    w = static_cast<int>(pw);
    h = static_cast<int>(ph);
    return true;
}

bool wholeNumber(const nlohmann::json& v) {
    return v.is_number_integer() || v.is_number_unsigned();
}

} // namespace

struct SpriteAtlas::Loaded {
    std::string name;
    /// The picture with its edge ring round it, framedWidth() pixels a row.
    std::unique_ptr<uint32_t[]> framed;
    int w = 0, h = 0;
    int page = -1;
    int x = 0, y = 0; // the picture's top-left corner in its page

    int framedWidth() const { return w + 2 * kRing; }
    int framedHeight() const { return h + 2 * kRing; }
};

struct SpriteAtlas::Layout {
    Loaded white;
    std::vector<Loaded*> order; ///< the white patch, then every sprite, in packing order
    std::vector<Page> pages;
};

Vec2 SpriteFrame::worldSize() const {
    return {static_cast<float>(width) / SpriteAtlas::kPixelsPerUnit,
            static_cast<float>(height) / SpriteAtlas::kPixelsPerUnit};
}

SpriteAtlas::~SpriteAtlas() {
    clear();
}

void SpriteAtlas::clear() {
    for (SDL_Texture* t : pages_) {
        SDL_DestroyTexture(t);
    }
    pages_.clear();
    frames_.clear();
    white_ = {};
    serial_ = 0;
    missing_.clear();
}

const SpriteFrame* SpriteAtlas::find(std::string_view name) const {
    auto it = std::lower_bound(frames_.begin(), frames_.end(), name,
                               [](const SpriteFrame& f, std::string_view n) { return f.name < n; });
    return it != frames_.end() && it->name == name ? &*it : nullptr;
}

const SpriteFrame* SpriteAtlas::resolve(const Sprite& sprite) const {
    if (sprite.empty() || serial_ == 0) {
        return nullptr;
    }
    if (sprite.atlasSerial_ != serial_) {
        const SpriteFrame* f = find(sprite.name());
        sprite.atlasSerial_ = serial_;
        sprite.frame_ = f != nullptr ? static_cast<int>(f - frames_.data()) : -1;
        if (f == nullptr && missing_.insert(sprite.name()).second) {
            std::fprintf(stderr, "curbside: no sprite \"%s\"\n", sprite.name().c_str());
        }
    }
    return sprite.frame_ >= 0 ? &frames_[static_cast<size_t>(sprite.frame_)] : nullptr;
}

bool SpriteAtlas::load(SDL_Renderer* renderer, const std::string& dir,
                       const std::string& slicesPath, std::string& error) {
    clear();
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
        error = "sprite folder " + dir + " does not exist (build the sprites first)";
        return false;
    }
    std::vector<fs::path> files;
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
    std::sort(files.begin(), files.end());

    // Helpers decode and frame the pictures while this thread lays out the pages from the
    // sizes in the files' headers and makes the page textures: making them is mostly the
    // system handing over fresh memory, as slow as decoding, and neither needs the other.
    std::vector<Loaded> sprites(files.size());
    std::vector<Picture> decoded(files.size());
    // Biggest files first, so the longest single decode starts at once.
    std::vector<size_t> queue(files.size());
    std::vector<uintmax_t> bytes(files.size());
    for (size_t i = 0; i < files.size(); ++i) {
        queue[i] = i;
        std::error_code sizeError;
        bytes[i] = fs::file_size(files[i], sizeError);
    }
    std::stable_sort(queue.begin(), queue.end(),
                     [&](size_t a, size_t b) { return bytes[a] > bytes[b]; });
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t q = next++; q < queue.size(); q = next++) {
            decoded[queue[q]] = decode(files[queue[q]].string());
        }
    };
    std::vector<std::thread> helpers;
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    const unsigned cores = 1; // a page without shared memory runs it all on this thread
#else
    const unsigned cores = std::thread::hardware_concurrency();
#endif
    const size_t extra =
        std::min<size_t>(cores > 1 ? cores - 1 : 0, std::min<size_t>(7, files.size() / 8));
    try {
        for (size_t i = 0; i < extra; ++i) {
            helpers.emplace_back(work);
        }
    } catch (const std::system_error&) {
        // No threads here (a browser build without them): this one does it all below.
    }

    bool headersRead = true;
    for (size_t i = 0; i < files.size(); ++i) {
        std::error_code rel;
        sprites[i].name = fs::relative(files[i], dir, rel).replace_extension().generic_string();
        headersRead = readPngSize(files[i].string(), sprites[i].w, sprites[i].h) && headersRead;
    }
    Layout layout;
    std::string planError;
    bool planned = false;
    if (headersRead) {
        planned = plan(renderer, sprites, layout, planError);
    }
    work(); // whatever the helpers have not started yet
    for (std::thread& t : helpers) {
        t.join();
    }

    for (const Picture& d : decoded) {
        if (!d.problem.empty()) {
            error = d.problem;
            clear();
            return false;
        }
    }
    for (size_t i = 0; i < files.size(); ++i) {
        if (headersRead && (decoded[i].w != sprites[i].w || decoded[i].h != sprites[i].h)) {
            headersRead = false; // a header that lies: lay out again from the pictures
        }
        sprites[i].w = decoded[i].w;
        sprites[i].h = decoded[i].h;
        sprites[i].framed = std::move(decoded[i].framed);
    }
    if (!headersRead) {
        clear();
        layout = Layout{};
        planned = plan(renderer, sprites, layout, planError);
    }
    if (!planned || !upload(layout, error)) {
        if (!planned) {
            error = planError;
        }
        clear();
        return false;
    }
    makeFrames(sprites, layout);

    std::string slices = slicesPath;
    if (slices.empty() && fs::exists(fs::path(dir) / "slices.json", ec)) {
        slices = (fs::path(dir) / "slices.json").string();
    }
    if (!slices.empty() && !readSlices(slices, error)) {
        clear();
        return false;
    }
    serial_ = nextSerial++;
    return true;
}

bool SpriteAtlas::plan(SDL_Renderer* renderer, std::vector<Loaded>& sprites, Layout& layout,
                       std::string& error) {
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    int maxSide = 16384; // the software renderer states no limit
    if (info.max_texture_width > 0 && info.max_texture_height > 0) {
        maxSide = std::min(info.max_texture_width, info.max_texture_height);
    }
    const int page = std::min(pageSize_, maxSide);

    // The plain-fill patch goes first, then the tallest pictures: the skyline stays flat.
    Loaded& white = layout.white;
    white.w = white.h = kWhiteSide;
    const size_t whitePixels = static_cast<size_t>(white.framedWidth()) * white.framedHeight();
    white.framed.reset(new uint32_t[whitePixels]);
    std::fill(white.framed.get(), white.framed.get() + whitePixels, 0xffffffffu);
    std::vector<Loaded*>& order = layout.order;
    order.reserve(sprites.size() + 1);
    for (Loaded& s : sprites) {
        order.push_back(&s);
    }
    std::sort(order.begin(), order.end(), [](const Loaded* a, const Loaded* b) {
        if (a->h != b->h) {
            return a->h > b->h;
        }
        if (a->w != b->w) {
            return a->w > b->w;
        }
        return a->name < b->name;
    });
    order.insert(order.begin(), &white);

    struct Shelf {
        SkylinePacker packer;
        bool alone;
    };
    std::vector<Shelf> shelves;
    std::vector<Page>& pages = layout.pages;
    for (Loaded* s : order) {
        const int pw = s->framedWidth(), ph = s->framedHeight();
        if (pw > maxSide || ph > maxSide) {
            error = "sprite " + s->name + " (" + std::to_string(s->w) + "x" + std::to_string(s->h) +
                    ") is larger than the biggest texture (" + std::to_string(maxSide) + ")";
            return false;
        }
        std::optional<PackedRect> at;
        if (pw > page || ph > page) {
            shelves.push_back({SkylinePacker(pw, ph), true}); // too big to share a page
            pages.push_back({pw, ph});
            at = shelves.back().packer.insert(pw, ph);
            s->page = static_cast<int>(pages.size() - 1);
        } else {
            for (size_t p = 0; p < shelves.size() && !at; ++p) {
                if (!shelves[p].alone && (at = shelves[p].packer.insert(pw, ph))) {
                    s->page = static_cast<int>(p);
                }
            }
            if (!at) {
                shelves.push_back({SkylinePacker(page, page), false});
                pages.push_back({page, page});
                at = shelves.back().packer.insert(pw, ph);
                s->page = static_cast<int>(pages.size() - 1);
            }
        }
        s->x = at->x + kRing;
        s->y = at->y + kRing;
    }

    // Pages are cut to the height they use, which keeps the last one small.
    for (size_t p = 0; p < pages.size(); ++p) {
        if (!shelves[p].alone) {
            pages[p].height = std::max(1, shelves[p].packer.usedHeight());
        }
        SDL_Texture* t =
            SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC,
                              pages[p].width, pages[p].height);
        if (t == nullptr) {
            error = std::string("cannot make an atlas page: ") + SDL_GetError();
            return false;
        }
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
        pages_.push_back(t);
    }
    return true;
}

bool SpriteAtlas::upload(const Layout& layout, std::string& error) {
    // Each picture goes up on its own: no page-sized copy in memory.
    for (const Loaded* s : layout.order) {
        const SDL_Rect r{s->x - kRing, s->y - kRing, s->framedWidth(), s->framedHeight()};
        if (SDL_UpdateTexture(pages_[static_cast<size_t>(s->page)], &r, s->framed.get(),
                              s->framedWidth() * 4) != 0) {
            error = "cannot upload sprite " + s->name + ": " + SDL_GetError();
            return false;
        }
    }
    return true;
}

void SpriteAtlas::makeFrames(const std::vector<Loaded>& sprites, const Layout& layout) {
    auto frameOf = [&](const Loaded& s) {
        SpriteFrame f;
        f.name = s.name;
        f.page = s.page;
        f.texture = pages_[static_cast<size_t>(s.page)];
        const float pw = static_cast<float>(layout.pages[static_cast<size_t>(s.page)].width);
        const float ph = static_cast<float>(layout.pages[static_cast<size_t>(s.page)].height);
        f.uv0 = {static_cast<float>(s.x) / pw, static_cast<float>(s.y) / ph};
        f.uv1 = {static_cast<float>(s.x + s.w) / pw, static_cast<float>(s.y + s.h) / ph};
        f.width = s.w;
        f.height = s.h;
        return f;
    };
    white_ = frameOf(layout.white);
    const Vec2 mid = white_.uvAt({0.5f, 0.5f});
    white_.uv0 = white_.uv1 = mid; // a plain fill samples only the middle

    frames_.clear();
    frames_.reserve(sprites.size());
    for (const Loaded& s : sprites) {
        frames_.push_back(frameOf(s));
    }
    std::sort(frames_.begin(), frames_.end(),
              [](const SpriteFrame& a, const SpriteFrame& b) { return a.name < b.name; });
}

bool SpriteAtlas::readSlices(const std::string& path, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read " + path;
        return false;
    }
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
            if (!s.is_array() || s.size() != 4 || !std::all_of(s.begin(), s.end(), wholeNumber)) {
                error = where +
                        ": \"slice\" must be four whole numbers [left, top, right, bottom], got " +
                        s.dump();
                return false;
            }
            const int l = s[0], t = s[1], r = s[2], b = s[3];
            if (l < 0 || t < 0 || r < 0 || b < 0 || l + r > it->width || t + b > it->height) {
                error = where + ": \"slice\" " + s.dump() + " does not fit the sprite's " +
                        std::to_string(it->width) + "x" + std::to_string(it->height) + " pixels";
                return false;
            }
            it->slice[0] = static_cast<float>(l);
            it->slice[1] = static_cast<float>(t);
            it->slice[2] = static_cast<float>(r);
            it->slice[3] = static_cast<float>(b);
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
