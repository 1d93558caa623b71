#include "platform/render/PngFile.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace cs {

namespace {

// An SDL stream that appends everything written to a byte vector.
size_t appendTo(SDL_RWops* rw, const void* data, size_t size, size_t count) {
    auto* out = static_cast<std::vector<unsigned char>*>(rw->hidden.unknown.data1);
    const auto* bytes = static_cast<const unsigned char*>(data);
    out->insert(out->end(), bytes, bytes + size * count);
    return count;
}

Sint64 sizeOf(SDL_RWops* rw) {
    return static_cast<Sint64>(
        static_cast<std::vector<unsigned char>*>(rw->hidden.unknown.data1)->size());
}

Sint64 noSeek(SDL_RWops* rw, Sint64 offset, int whence) {
    // Writers ask where they are; only that is answered.
    if (offset == 0 && whence == RW_SEEK_CUR) {
        return sizeOf(rw);
    }
    return SDL_SetError("the PNG buffer cannot seek");
}

int closeNothing(SDL_RWops*) {
    return 0;
}

} // namespace

bool PngFile::write(SDL_Surface* surface, const std::string& path, std::string& error) {
    std::vector<unsigned char> bytes;
    SDL_RWops* rw = SDL_AllocRW();
    if (rw == nullptr) {
        error = std::string("cannot write ") + path + ": " + SDL_GetError();
        return false;
    }
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = &bytes;
    rw->size = sizeOf;
    rw->seek = noSeek;
    rw->read = nullptr;
    rw->write = appendTo;
    rw->close = closeNothing;
    const bool encoded = IMG_SavePNG_RW(surface, rw, 0) == 0;
    SDL_FreeRW(rw);
    if (!encoded || bytes.empty()) {
        error = "cannot encode " + path + ": " + IMG_GetError();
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
