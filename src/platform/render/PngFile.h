#pragma once

#include <string>

struct SDL_Surface;

namespace cs {

/// Writes a surface as a PNG file, checking every step: the picture is encoded in memory
/// first and then written, flushed and closed, so a full disk, /dev/full or a closed
/// stream is a failure with a message, never a silent half-written file.
class PngFile {
public:
    static bool write(SDL_Surface* surface, const std::string& path, std::string& error);
};

} // namespace cs
