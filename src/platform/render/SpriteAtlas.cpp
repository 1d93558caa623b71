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

uint32_t* row(SDL_Surface* s, int y) {
    return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
}

/// Gives fully transparent pixels the colour of their visible neighbours: filtering blends
/// colour with alpha separately, and black there would draw dark fringes round every shape.
/// Pixels are ABGR8888: alpha in the top byte, red in the bottom one.
void bleedColour(SDL_Surface* s) {
    // In place: only transparent pixels change, staying transparent, and only the colour of
    // visible ones is read, so the order of the walk does not matter.
    const int w = s->w, h = s->h;
    for (int y = 0; y < h; ++y) {
        uint32_t* out = row(s, y);
        for (int x = 0; x < w; ++x) {
            if ((out[x] >> 24) != 0) {
                continue;
            }
            unsigned r = 0, g = 0, b = 0, n = 0;
            for (int ny = std::max(0, y - 1); ny <= std::min(h - 1, y + 1); ++ny) {
                const uint32_t* near = row(s, ny);
                for (int nx = std::max(0, x - 1); nx <= std::min(w - 1, x + 1); ++nx) {
                    const uint32_t p = near[nx];
                    if ((p >> 24) != 0) {
                        r += p & 0xff;
                        g += (p >> 8) & 0xff;
                        b += (p >> 16) & 0xff;
                        ++n;
                    }
                }
            }
            if (n > 0) {
                out[x] = (b / n) << 16 | (g / n) << 8 | (r / n);
            }
        }
    }
}

/// Copies `src` into `dst` at (x, y) and repeats its outer pixels once round it.
void blitWithRing(SDL_Surface* src, SDL_Surface* dst, int x, int y) {
    const int w = src->w, h = src->h;
    for (int sy = -kRing; sy < h + kRing; ++sy) {
        const uint32_t* in = row(src, std::clamp(sy, 0, h - 1));
        uint32_t* out = row(dst, y + sy) + x;
        std::memcpy(out, in, static_cast<size_t>(w) * 4);
        for (int k = 1; k <= kRing; ++k) {
            out[-k] = in[0];
            out[w - 1 + k] = in[w - 1];
        }
    }
}

bool wholeNumber(const nlohmann::json& v) {
    return v.is_number_integer() || v.is_number_unsigned();
}

} // namespace

struct SpriteAtlas::Loaded {
    std::string name;
    /// The picture with its edge ring round it.
    SurfacePtr framed;
    int w = 0, h = 0;
    int page = -1;
    int x = 0, y = 0; // the picture's top-left corner in its page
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
    std::vector<Loaded> sprites(files.size());
    std::vector<std::string> problems(files.size());
    // Decoding is most of the start-up: spread it over the cores, biggest files first so the
    // longest single decode starts at once.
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
            const size_t i = queue[q];
            const std::string path = files[i].string();
            SDL_Surface* raw = IMG_Load(path.c_str());
            if (raw == nullptr) {
                problems[i] = "cannot read sprite " + path + ": " + IMG_GetError();
                continue;
            }
            SurfacePtr rgba(SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ABGR8888, 0));
            SDL_FreeSurface(raw);
            if (!rgba) {
                problems[i] = "cannot convert sprite " + path + ": " + SDL_GetError();
                continue;
            }
            bleedColour(rgba.get());
            SurfacePtr framed(SDL_CreateRGBSurfaceWithFormat(
                0, rgba->w + 2 * kRing, rgba->h + 2 * kRing, 32, SDL_PIXELFORMAT_ABGR8888));
            if (!framed) {
                problems[i] = "cannot frame sprite " + path + ": " + SDL_GetError();
                continue;
            }
            blitWithRing(rgba.get(), framed.get(), kRing, kRing);
            std::error_code rel;
            sprites[i].name = fs::relative(files[i], dir, rel).replace_extension().generic_string();
            sprites[i].w = rgba->w;
            sprites[i].h = rgba->h;
            sprites[i].framed = std::move(framed);
        }
    };
    std::vector<std::thread> helpers;
    const unsigned cores = std::thread::hardware_concurrency();
    const size_t extra =
        std::min<size_t>(cores > 1 ? cores - 1 : 0, std::min<size_t>(7, files.size() / 8));
    try {
        for (size_t i = 0; i < extra; ++i) {
            helpers.emplace_back(work);
        }
    } catch (const std::system_error&) {
        // No threads here (a browser build without them): the loop below does it all.
    }
    work();
    for (std::thread& t : helpers) {
        t.join();
    }
    for (const std::string& p : problems) {
        if (!p.empty()) {
            error = p;
            return false;
        }
    }
    if (!pack(renderer, sprites, error)) {
        clear();
        return false;
    }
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

bool SpriteAtlas::pack(SDL_Renderer* renderer, std::vector<Loaded>& sprites, std::string& error) {
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    int maxSide = 16384; // the software renderer states no limit
    if (info.max_texture_width > 0 && info.max_texture_height > 0) {
        maxSide = std::min(info.max_texture_width, info.max_texture_height);
    }
    const int page = std::min(pageSize_, maxSide);

    // The plain-fill patch goes first, then the tallest pictures: the skyline stays flat.
    Loaded white;
    white.w = white.h = kWhiteSide;
    white.framed.reset(SDL_CreateRGBSurfaceWithFormat(
        0, kWhiteSide + 2 * kRing, kWhiteSide + 2 * kRing, 32, SDL_PIXELFORMAT_ABGR8888));
    if (!white.framed) {
        error = std::string("cannot make the atlas: ") + SDL_GetError();
        return false;
    }
    SDL_FillRect(white.framed.get(), nullptr, 0xffffffffu);
    std::vector<Loaded*> order;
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

    struct Page {
        SkylinePacker packer;
        int width, height;
        bool alone;
    };
    std::vector<Page> layout;
    for (Loaded* s : order) {
        const int pw = s->w + 2 * kRing, ph = s->h + 2 * kRing;
        if (pw > maxSide || ph > maxSide) {
            error = "sprite " + s->name + " (" + std::to_string(s->w) + "x" + std::to_string(s->h) +
                    ") is larger than the biggest texture (" + std::to_string(maxSide) + ")";
            return false;
        }
        std::optional<PackedRect> at;
        if (pw > page || ph > page) {
            layout.push_back({SkylinePacker(pw, ph), pw, ph, true}); // too big to share a page
            at = layout.back().packer.insert(pw, ph);
            s->page = static_cast<int>(layout.size() - 1);
        } else {
            for (size_t p = 0; p < layout.size() && !at; ++p) {
                if (!layout[p].alone && (at = layout[p].packer.insert(pw, ph))) {
                    s->page = static_cast<int>(p);
                }
            }
            if (!at) {
                layout.push_back({SkylinePacker(page, page), page, page, false});
                at = layout.back().packer.insert(pw, ph);
                s->page = static_cast<int>(layout.size() - 1);
            }
        }
        s->x = at->x + kRing;
        s->y = at->y + kRing;
    }

    // Pages are cut to the height they use, which keeps the last one small. Each picture
    // goes up on its own: no page-sized copy in memory.
    for (Page& p : layout) {
        if (!p.alone) {
            p.height = std::max(1, p.packer.usedHeight());
        }
        SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888,
                                           SDL_TEXTUREACCESS_STATIC, p.width, p.height);
        if (t == nullptr) {
            error = std::string("cannot make an atlas page: ") + SDL_GetError();
            return false;
        }
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
        pages_.push_back(t);
    }
    for (const Loaded* s : order) {
        const SDL_Rect r{s->x - kRing, s->y - kRing, s->framed->w, s->framed->h};
        if (SDL_UpdateTexture(pages_[static_cast<size_t>(s->page)], &r, s->framed->pixels,
                              s->framed->pitch) != 0) {
            error = "cannot upload sprite " + s->name + ": " + SDL_GetError();
            return false;
        }
    }

    auto frameOf = [&](const Loaded& s) {
        SpriteFrame f;
        f.name = s.name;
        f.page = s.page;
        f.texture = pages_[static_cast<size_t>(s.page)];
        const float pw = static_cast<float>(layout[static_cast<size_t>(s.page)].width);
        const float ph = static_cast<float>(layout[static_cast<size_t>(s.page)].height);
        f.uv0 = {static_cast<float>(s.x) / pw, static_cast<float>(s.y) / ph};
        f.uv1 = {static_cast<float>(s.x + s.w) / pw, static_cast<float>(s.y + s.h) / ph};
        f.width = s.w;
        f.height = s.h;
        return f;
    };
    white_ = frameOf(white);
    const Vec2 mid = white_.uvAt({0.5f, 0.5f});
    white_.uv0 = white_.uv1 = mid; // a plain fill samples only the middle

    frames_.clear();
    frames_.reserve(sprites.size());
    for (const Loaded& s : sprites) {
        frames_.push_back(frameOf(s));
    }
    std::sort(frames_.begin(), frames_.end(),
              [](const SpriteFrame& a, const SpriteFrame& b) { return a.name < b.name; });
    return true;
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
