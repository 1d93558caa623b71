#include "platform/render/PngFile.h"

#include "platform/core/Helpers.h"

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
#include <thread>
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

// Rows per band at least: smaller bands would cost more in lost matches than they save.
constexpr size_t kBandBytes = 256 * 1024;
constexpr unsigned kMaxBands = 8;

/// One band of the stream as raw deflate blocks, ending on a byte boundary (the last one
/// ends the stream). Bands share no history, so they are packed side by side.
bool packBand(const unsigned char* data, size_t size, bool last, std::vector<unsigned char>& out) {
    z_stream z{};
    if (deflateInit2(&z, Z_BEST_SPEED, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        return false;
    }
    out.resize(deflateBound(&z, static_cast<uLong>(size)) + 16);
    z.next_in = const_cast<unsigned char*>(data);
    z.avail_in = static_cast<uInt>(size);
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    const int rc = deflate(&z, last ? Z_FINISH : Z_SYNC_FLUSH);
    const bool ok = last ? rc == Z_STREAM_END : rc == Z_OK && z.avail_in == 0;
    out.resize(out.size() - z.avail_out);
    deflateEnd(&z);
    return ok;
}

/// A zlib stream of `raw`: bands of rows deflated on threads of their own (where there are
/// threads and enough rows), one after another, with the checksum of the whole.
bool pack(const std::vector<unsigned char>& raw, size_t rowBytes,
          std::vector<unsigned char>& packed) {
    const size_t rows = raw.size() / rowBytes;
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const size_t bands =
        std::max<size_t>(1, std::min<size_t>({cores, kMaxBands, raw.size() / kBandBytes, rows}));
    std::vector<std::vector<unsigned char>> out(bands);
    std::vector<uLong> sums(bands, 0);
    std::vector<size_t> starts(bands + 1, raw.size());
    for (size_t b = 0; b < bands; ++b) {
        starts[b] = rows * b / bands * rowBytes;
    }
    std::vector<char> ok(bands, 0);
    auto run = [&](size_t b) {
        const unsigned char* data = raw.data() + starts[b];
        const size_t size = starts[b + 1] - starts[b];
        sums[b] = adler32(adler32(0L, nullptr, 0), data, static_cast<uInt>(size));
        ok[b] = packBand(data, size, b + 1 == bands, out[b]) ? 1 : 0;
    };
    shareOut(bands, kMaxBands, run);
    uLong sum = adler32(0L, nullptr, 0);
    packed = {0x78, 0x01}; // deflate, 32 KiB window, the fastest level
    for (size_t b = 0; b < bands; ++b) {
        if (ok[b] == 0) {
            return false;
        }
        sum = adler32_combine(sum, sums[b], static_cast<z_off_t>(starts[b + 1] - starts[b]));
        packed.insert(packed.end(), out[b].begin(), out[b].end());
    }
    put32(packed, static_cast<uint32_t>(sum));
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

bool pack(const std::vector<unsigned char>& raw, size_t /*rowBytes*/,
          std::vector<unsigned char>& packed) {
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
    if (!pack(raw, rowBytes + 1, packed)) {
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
