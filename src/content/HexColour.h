#pragma once

#include <cstdint>
#include <string>

/// A colour as written in the data files: "#RRGGBB" (opaque) or "#RRGGBBAA".
struct HexColour {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 255;

    /// Reads "#RRGGBB" or "#RRGGBBAA" (hex digits in either case); false leaves `out` untouched.
    static bool parse(const std::string& text, HexColour& out);

    bool operator==(const HexColour&) const = default;
};
