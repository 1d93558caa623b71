#include "platform/render/PngFile.h"

#include <SDL.h>
#ifndef __EMSCRIPTEN__
#include <zlib.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace cs {

namespace {

void put32(std::vector<unsigned char>& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<unsigned char>(v >> shift));
    }
}

#ifndef __EMSCRIPTEN__
uint32_t crcOf(const unsigned char* data, size_t size) {
    return static_cast<uint32_t>(crc32(0L, data, static_cast<uInt>(size)));
}

bool pack(const std::vector<unsigned char>& raw, std::vector<unsigned char>& packed) {
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    packed.resize(packedSize);
    if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()),
                  Z_BEST_SPEED) != Z_OK) {
        return false;
    }
    packed.resize(packedSize);
    return true;
}
#else
// The browser build has no zlib: the rows go into deflate's stored blocks, with the
// checksums computed here.
uint32_t crcOf(const unsigned char* data, size_t size) {
    uint32_t c = 0xffffffffu;
    for (size_t i = 0; i < size; ++i) {
        c ^= data[i];
        for (int k = 0; k < 8; ++k) {
            c = (c >> 1) ^ (0xedb88320u & (0u - (c & 1u)));
        }
    }
    return c ^ 0xffffffffu;
}

bool pack(const std::vector<unsigned char>& raw, std::vector<unsigned char>& packed) {
    packed = {0x78, 0x01};
    size_t at = 0;
    do {
        const size_t n = std::min<size_t>(65535, raw.size() - at);
        packed.push_back(at + n == raw.size() ? 1 : 0);
        packed.push_back(static_cast<unsigned char>(n & 0xff));
        packed.push_back(static_cast<unsigned char>(n >> 8));
        packed.push_back(static_cast<unsigned char>(~n & 0xff));
        packed.push_back(static_cast<unsigned char>((~n >> 8) & 0xff));
        packed.insert(packed.end(), raw.begin() + static_cast<std::ptrdiff_t>(at),
                      raw.begin() + static_cast<std::ptrdiff_t>(at + n));
        at += n;
    } while (at < raw.size());
    uint32_t a = 1, b = 0;
    for (const unsigned char c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    put32(packed, (b << 16) | a);
    return true;
}
#endif

void chunk(std::vector<unsigned char>& out, const char* type, const unsigned char* data,
           size_t size) {
    put32(out, static_cast<uint32_t>(size));
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data, data + size);
    put32(out, crcOf(out.data() + start, out.size() - start));
}

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};

/// The surface as an 8-bit RGBA PNG. Each row is stored as the difference from the pixel to
/// its left (the cheap filter that suits flat colour), and deflated at the fastest level:
/// a screenshot is written once, while the game waits.
bool encode(SDL_Surface* surface, std::vector<unsigned char>& file, std::string& problem) {
    // RGBA32 is R, G, B, A in memory whatever the byte order: PNG's own layout.
    std::unique_ptr<SDL_Surface, SurfaceDeleter> rgba(
        SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0));
    if (!rgba) {
        problem = SDL_GetError();
        return false;
    }
    const int w = rgba->w, h = rgba->h;
    const size_t rowBytes = static_cast<size_t>(w) * 4;
    std::vector<unsigned char> raw((rowBytes + 1) * static_cast<size_t>(h));
    for (int y = 0; y < h; ++y) {
        const auto* row = static_cast<const unsigned char*>(rgba->pixels) + y * rgba->pitch;
        unsigned char* out = raw.data() + static_cast<size_t>(y) * (rowBytes + 1);
        out[0] = 1; // Sub
        for (size_t i = 0; i < rowBytes; ++i) {
            out[1 + i] = static_cast<unsigned char>(row[i] - (i >= 4 ? row[i - 4] : 0));
        }
    }
    std::vector<unsigned char> packed;
    if (!pack(raw, packed)) {
        problem = "deflate failed";
        return false;
    }
    std::vector<unsigned char> header;
    put32(header, static_cast<uint32_t>(w));
    put32(header, static_cast<uint32_t>(h));
    // 8-bit RGBA, deflate, the one filter method, not interlaced.
    header.insert(header.end(), {8, 6, 0, 0, 0});
    file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    chunk(file, "IHDR", header.data(), header.size());
    chunk(file, "IDAT", packed.data(), packed.size());
    chunk(file, "IEND", nullptr, 0);
    return true;
}

} // namespace

bool PngFile::write(SDL_Surface* surface, const std::string& path, std::string& error) {
    std::vector<unsigned char> bytes;
    std::string problem;
    if (surface == nullptr || !encode(surface, bytes, problem)) {
        error = "cannot encode " + path + ": " + (surface == nullptr ? "no picture" : problem);
        return false;
    }
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size() &&
                         std::fflush(f) == 0 && std::ferror(f) == 0;
    const int savedErrno = errno;
    const bool closed = std::fclose(f) == 0;
    if (!written || !closed) {
        error = "cannot write " + path + ": " + std::strerror(!written ? savedErrno : errno);
        return false;
    }
    return true;
}

} // namespace cs
