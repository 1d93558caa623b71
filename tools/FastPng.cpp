// Rewrites a PNG as 8-bit RGBA with unfiltered rows and light compression. The pixels stay
// exactly the same; what changes is the cost of reading them back: the game decodes pictures
// while it runs, and undoing the row filters and a thorough deflate is most of it.
//
// With --trim the transparent border goes, but for one pixel round the visible part (what
// filtering reads next to an edge). A "trIm" chunk right after the header then says what was
// cut: the picture's size as drawn (--size W H, in the atlas's 128 pixels per unit; the
// rasterised size if not given), the rasterised size before trimming, and where the kept
// part starts in it, and (--alone) that the picture is drawn on its own, so the game keeps
// it on a texture of its own rather than with the rest of its folder.
//
// Usage: curbside_fastpng IN.png OUT.png [--trim] [--alone] [--size W H]

#include <SDL.h>
#include <SDL_image.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

void put32(std::vector<unsigned char>& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<unsigned char>(v >> shift));
    }
}

void chunk(std::vector<unsigned char>& out, const char* type,
           const std::vector<unsigned char>& data) {
    put32(out, static_cast<uint32_t>(data.size()));
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    const uLong crc = crc32(0L, out.data() + start, static_cast<uInt>(out.size() - start));
    put32(out, static_cast<uint32_t>(crc));
}

int fail(const std::string& message) {
    std::fprintf(stderr, "curbside_fastpng: %s\n", message.c_str());
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    const char* usage = "usage: curbside_fastpng IN.png OUT.png [--trim] [--alone] [--size W H]";
    if (argc < 3) {
        return fail(usage);
    }
    const std::string in = argv[1], out = argv[2];
    bool trim = false, alone = false;
    long drawnW = 0, drawnH = 0;
    for (int i = 3; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--trim") {
            trim = true;
        } else if (a == "--alone") {
            alone = true;
        } else if (a == "--size" && i + 2 < argc) {
            drawnW = std::strtol(argv[i + 1], nullptr, 10);
            drawnH = std::strtol(argv[i + 2], nullptr, 10);
            i += 2;
            if (drawnW <= 0 || drawnH <= 0 || drawnW > 1 << 20 || drawnH > 1 << 20) {
                return fail("--size must be two positive whole numbers");
            }
        } else {
            return fail(usage);
        }
    }
    SurfacePtr loaded(IMG_Load(in.c_str()));
    if (!loaded) {
        return fail("cannot read " + in + ": " + IMG_GetError());
    }
    // RGBA32 is R, G, B, A in memory whatever the byte order: PNG's own layout.
    SurfacePtr rgba(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (!rgba) {
        return fail("cannot convert " + in + ": " + SDL_GetError());
    }
    const int fullW = rgba->w, fullH = rgba->h;
    int x0 = 0, y0 = 0, w = fullW, h = fullH;
    if (trim) {
        // The box of the visible pixels, one pixel larger each way where the picture allows.
        int left = fullW, top = fullH, right = -1, bottom = -1;
        for (int y = 0; y < fullH; ++y) {
            const auto* row = static_cast<const unsigned char*>(rgba->pixels) + y * rgba->pitch;
            for (int x = 0; x < fullW; ++x) {
                if (row[x * 4 + 3] != 0) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
            }
        }
        if (right < 0) {
            left = right = top = bottom = 0; // nothing visible: one clear pixel stands for it
        } else {
            left = std::max(0, left - 1);
            top = std::max(0, top - 1);
            right = std::min(fullW - 1, right + 1);
            bottom = std::min(fullH - 1, bottom + 1);
        }
        x0 = left;
        y0 = top;
        w = right - left + 1;
        h = bottom - top + 1;
    }
    const size_t rowBytes = static_cast<size_t>(w) * 4;

    // Filter type 0 (none) on every row: decoding copies the row as it is.
    std::vector<unsigned char> raw;
    raw.reserve((rowBytes + 1) * static_cast<size_t>(h));
    for (int y = y0; y < y0 + h; ++y) {
        const auto* row =
            static_cast<const unsigned char*>(rgba->pixels) + y * rgba->pitch + x0 * 4;
        raw.push_back(0);
        raw.insert(raw.end(), row, row + rowBytes);
    }
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<unsigned char> packed(packedSize);
    // Level 1: inflating costs much the same at any level, and level 1 builds fastest.
    if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 1) !=
        Z_OK) {
        return fail("cannot compress " + in);
    }
    packed.resize(packedSize);

    std::vector<unsigned char> header;
    put32(header, static_cast<uint32_t>(w));
    put32(header, static_cast<uint32_t>(h));
    // 8-bit RGBA, deflate, the one filter method, not interlaced.
    header.insert(header.end(), {8, 6, 0, 0, 0});

    std::vector<unsigned char> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    chunk(file, "IHDR", header);
    if (trim || alone || drawnW > 0) {
        std::vector<unsigned char> cut;
        put32(cut, static_cast<uint32_t>(drawnW > 0 ? drawnW : fullW));
        put32(cut, static_cast<uint32_t>(drawnH > 0 ? drawnH : fullH));
        put32(cut, static_cast<uint32_t>(fullW));
        put32(cut, static_cast<uint32_t>(fullH));
        put32(cut, static_cast<uint32_t>(x0));
        put32(cut, static_cast<uint32_t>(y0));
        put32(cut, alone ? 1u : 0u);
        chunk(file, "trIm", cut);
    }
    chunk(file, "IDAT", packed);
    chunk(file, "IEND", {});

    std::FILE* f = std::fopen(out.c_str(), "wb");
    if (f == nullptr) {
        return fail("cannot write " + out);
    }
    const bool written = std::fwrite(file.data(), 1, file.size(), f) == file.size();
    if (std::fclose(f) != 0 || !written) {
        std::remove(out.c_str());
        return fail("cannot write " + out);
    }
    return 0;
}
