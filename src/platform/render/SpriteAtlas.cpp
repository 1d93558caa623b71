#include "platform/render/SpriteAtlas.h"

#include "platform/render/SkylinePacker.h"

#include <SDL.h>
#include <SDL_image.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>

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
void bleedColour(SDL_Surface* s) {
    const int w = s->w, h = s->h;
    const SDL_PixelFormat* f = s->format;
    std::vector<uint32_t> src(static_cast<size_t>(w) * static_cast<size_t>(h));
    for (int y = 0; y < h; ++y) {
        std::memcpy(&src[static_cast<size_t>(y) * static_cast<size_t>(w)], row(s, y),
                    static_cast<size_t>(w) * 4);
    }
    auto at = [&](int x, int y) { return src[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)]; };
    for (int y = 0; y < h; ++y) {
        uint32_t* out = row(s, y);
        for (int x = 0; x < w; ++x) {
            if ((at(x, y) & f->Amask) != 0) {
                continue;
            }
            unsigned r = 0, g = 0, b = 0, n = 0;
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= w || ny >= h) {
                        continue;
                    }
                    const uint32_t p = at(nx, ny);
                    if ((p & f->Amask) == 0) {
                        continue;
                    }
                    Uint8 pr, pg, pb;
                    SDL_GetRGB(p, f, &pr, &pg, &pb);
                    r += pr;
                    g += pg;
                    b += pb;
                    ++n;
                }
            }
            if (n > 0) {
                out[x] = SDL_MapRGBA(f, static_cast<Uint8>(r / n), static_cast<Uint8>(g / n),
                                     static_cast<Uint8>(b / n), 0);
            }
        }
    }
}

/// Copies `src` into `dst` at (x, y) and repeats its outer pixels once round it.
void blitWithRing(SDL_Surface* src, SDL_Surface* dst, int x, int y) {
    const int w = src->w, h = src->h;
    for (int sy = -kRing; sy < h + kRing; ++sy) {
        const uint32_t* in = row(src, std::clamp(sy, 0, h - 1));
        uint32_t* out = row(dst, y + sy);
        for (int sx = -kRing; sx < w + kRing; ++sx) {
            out[x + sx] = in[std::clamp(sx, 0, w - 1)];
        }
    }
}

bool wholeNumber(const nlohmann::json& v) { return v.is_number_integer() || v.is_number_unsigned(); }

} // namespace

struct SpriteAtlas::Loaded {
    std::string name;
    SurfacePtr surface;
    int page = -1;
    int x = 0, y = 0;
};

Vec2 SpriteFrame::worldSize() const {
    return {static_cast<float>(width) / SpriteAtlas::kPixelsPerUnit,
            static_cast<float>(height) / SpriteAtlas::kPixelsPerUnit};
}

SpriteAtlas::~SpriteAtlas() { clear(); }

void SpriteAtlas::clear() {
    for (SDL_Texture* t : pages_) {
        SDL_DestroyTexture(t);
    }
    pages_.clear();
    frames_.clear();
    white_ = {};
    serial_ = 0;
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
    }
    return sprite.frame_ >= 0 ? &frames_[static_cast<size_t>(sprite.frame_)] : nullptr;
}

bool SpriteAtlas::load(SDL_Renderer* renderer, const std::string& dir, const std::string& slicesPath,
                       std::string& error) {
    clear();
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
        error = "sprite folder " + dir + " does not exist (build the sprites first)";
        return false;
    }
    std::vector<Loaded> sprites;
    for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (!it->is_regular_file() || it->path().extension() != ".png") {
            continue;
        }
        const std::string path = it->path().string();
        SDL_Surface* raw = IMG_Load(path.c_str());
        if (raw == nullptr) {
            error = "cannot read sprite " + path + ": " + IMG_GetError();
            return false;
        }
        SurfacePtr rgba(SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ABGR8888, 0));
        SDL_FreeSurface(raw);
        if (!rgba) {
            error = "cannot convert sprite " + path + ": " + SDL_GetError();
            return false;
        }
        bleedColour(rgba.get());
        std::string name = fs::relative(it->path(), dir, ec).replace_extension().generic_string();
        sprites.push_back({std::move(name), std::move(rgba)});
    }
    if (ec) {
        error = "cannot list sprite folder " + dir + ": " + ec.message();
        return false;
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
    int maxSide = std::max(info.max_texture_width, info.max_texture_height);
    if (info.max_texture_width > 0 && info.max_texture_height > 0) {
        maxSide = std::min(info.max_texture_width, info.max_texture_height);
    }
    if (maxSide <= 0) {
        maxSide = 16384; // the software renderer states no limit
    }
    const int page = std::min(pageSize_, maxSide);

    // Tallest first: the skyline stays flat and the pages fill up.
    std::vector<size_t> order(sprites.size());
    for (size_t i = 0; i < order.size(); ++i) {
        order[i] = i;
    }
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        const SDL_Surface* sa = sprites[a].surface.get();
        const SDL_Surface* sb = sprites[b].surface.get();
        if (sa->h != sb->h) {
            return sa->h > sb->h;
        }
        if (sa->w != sb->w) {
            return sa->w > sb->w;
        }
        return sprites[a].name < sprites[b].name;
    });

    struct Page {
        SkylinePacker packer;
        int width, height;
        bool alone;
    };
    std::vector<Page> layout;
    auto place = [&](int w, int h, int& pageIndex, int& x, int& y) -> bool {
        const int pw = w + 2 * kRing, ph = h + 2 * kRing;
        if (pw > maxSide || ph > maxSide) {
            return false;
        }
        if (pw > page || ph > page) {
            layout.push_back({SkylinePacker(pw, ph), pw, ph, true});
        }
        for (size_t p = 0; p < layout.size(); ++p) {
            if (auto r = layout[p].packer.insert(pw, ph)) {
                pageIndex = static_cast<int>(p);
                x = r->x + kRing;
                y = r->y + kRing;
                return true;
            }
        }
        layout.push_back({SkylinePacker(page, page), page, page, false});
        auto r = layout.back().packer.insert(pw, ph);
        pageIndex = static_cast<int>(layout.size() - 1);
        x = r->x + kRing;
        y = r->y + kRing;
        return true;
    };

    int whitePage = 0, whiteX = 0, whiteY = 0;
    place(kWhiteSide, kWhiteSide, whitePage, whiteX, whiteY);
    for (size_t i : order) {
        Loaded& s = sprites[i];
        if (!place(s.surface->w, s.surface->h, s.page, s.x, s.y)) {
            error = "sprite " + s.name + " (" + std::to_string(s.surface->w) + "x" +
                    std::to_string(s.surface->h) + ") is larger than the biggest texture (" +
                    std::to_string(maxSide) + ")";
            return false;
        }
    }

    // Pages are cut to the height they use, which keeps the last one small.
    std::vector<SurfacePtr> surfaces;
    for (Page& p : layout) {
        const int h = p.alone ? p.height : std::max(1, p.packer.usedHeight());
        SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, p.width, h, 32, SDL_PIXELFORMAT_ABGR8888));
        if (!s) {
            error = std::string("cannot make an atlas page: ") + SDL_GetError();
            return false;
        }
        SDL_FillRect(s.get(), nullptr, 0);
        p.height = h;
        surfaces.push_back(std::move(s));
    }
    {
        SurfacePtr white(SDL_CreateRGBSurfaceWithFormat(0, kWhiteSide, kWhiteSide, 32, SDL_PIXELFORMAT_ABGR8888));
        SDL_FillRect(white.get(), nullptr, 0xffffffffu);
        blitWithRing(white.get(), surfaces[static_cast<size_t>(whitePage)].get(), whiteX, whiteY);
    }
    for (Loaded& s : sprites) {
        blitWithRing(s.surface.get(), surfaces[static_cast<size_t>(s.page)].get(), s.x, s.y);
    }
    for (size_t p = 0; p < surfaces.size(); ++p) {
        SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, surfaces[p].get());
        if (t == nullptr) {
            error = std::string("cannot upload an atlas page: ") + SDL_GetError();
            return false;
        }
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
        pages_.push_back(t);
    }

    auto frameAt = [&](int pageIndex, int x, int y, int w, int h) {
        SpriteFrame f;
        f.page = pageIndex;
        f.texture = pages_[static_cast<size_t>(pageIndex)];
        const float pw = static_cast<float>(layout[static_cast<size_t>(pageIndex)].width);
        const float ph = static_cast<float>(layout[static_cast<size_t>(pageIndex)].height);
        f.uv0 = {static_cast<float>(x) / pw, static_cast<float>(y) / ph};
        f.uv1 = {static_cast<float>(x + w) / pw, static_cast<float>(y + h) / ph};
        f.width = w;
        f.height = h;
        return f;
    };
    white_ = frameAt(whitePage, whiteX, whiteY, kWhiteSide, kWhiteSide);
    white_.name = "";
    const Vec2 mid = white_.uvAt({0.5f, 0.5f});
    white_.uv0 = white_.uv1 = mid; // a plain fill samples only the middle

    frames_.clear();
    frames_.reserve(sprites.size());
    for (Loaded& s : sprites) {
        SpriteFrame f = frameAt(s.page, s.x, s.y, s.surface->w, s.surface->h);
        f.name = s.name;
        frames_.push_back(std::move(f));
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
        auto it = std::lower_bound(frames_.begin(), frames_.end(), name,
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
                error = where + ": \"slice\" must be four whole numbers [left, top, right, bottom], got " +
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
