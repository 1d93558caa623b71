#pragma once

#include <string>

namespace cs {

/// A contact sheet of every sprite: each picture fitted in a cell over a checkerboard (so
/// transparency shows), with its name, pixel size and 9-slice mark under it. Drawn with
/// the software renderer, so it needs no window or display.
class SpriteGallery {
public:
    struct Options {
        int columns = 8;
        int cell = 240;
        int labelHeight = 40;
        std::string fontPath;
    };

    /// Writes the sheet of the sprites under `spriteDir` to `outPng`; false with a message.
    static bool render(const std::string& spriteDir, const std::string& slicesPath,
                       const std::string& outPng, std::string& error);
    static bool render(const std::string& spriteDir, const std::string& slicesPath,
                       const std::string& outPng, const Options& options, std::string& error);
};

} // namespace cs
