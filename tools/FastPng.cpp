// Rewrites a PNG as 8-bit RGBA with unfiltered rows and light compression. The pixels stay
// exactly the same; what changes is the cost of reading them back: the game decodes every
// sprite at start-up, and undoing the row filters and a thorough deflate is most of it.
//
// Usage: curbside_fastpng IN.png OUT.png

#include <SDL.h>
#include <SDL_image.h>
#include <zlib.h>

#include <cstdint>
#include <cstdio>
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
    if (argc != 3) {
        return fail("usage: curbside_fastpng IN.png OUT.png");
    }
    const std::string in = argv[1], out = argv[2];
    SurfacePtr loaded(IMG_Load(in.c_str()));
    if (!loaded) {
        return fail("cannot read " + in + ": " + IMG_GetError());
    }
    // RGBA32 is R, G, B, A in memory whatever the byte order: PNG's own layout.
    SurfacePtr rgba(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (!rgba) {
        return fail("cannot convert " + in + ": " + SDL_GetError());
    }
    const int w = rgba->w, h = rgba->h;
    const size_t rowBytes = static_cast<size_t>(w) * 4;

    // Filter type 0 (none) on every row: decoding copies the row as it is.
    std::vector<unsigned char> raw;
    raw.reserve((rowBytes + 1) * static_cast<size_t>(h));
    for (int y = 0; y < h; ++y) {
        const auto* row = static_cast<const unsigned char*>(rgba->pixels) + y * rgba->pitch;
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
