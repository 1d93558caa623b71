/*
 * Turns colour text into four bytes, collecting them locally first so that a bad digit halfway
 * through cannot leave the caller with a half-changed colour.
 */
#include "content/HexColour.h"

namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

} // namespace

bool HexColour::parse(const std::string& text, HexColour& out) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') {
        return false;
    }
    std::uint8_t channels[4] = {0, 0, 0, 255};
    // Two digits make one channel, starting after the '#': "#FF8000" gives 255, 128 and 0, and
    // alpha keeps its 255.
    for (std::size_t i = 1, channel = 0; i < text.size(); i += 2, ++channel) {
        const int high = hexDigit(text[i]);
        const int low = hexDigit(text[i + 1]);
        if (high < 0 || low < 0) {
            return false;
        }
        channels[channel] = static_cast<std::uint8_t>(high * 16 + low);
    }
    out = HexColour{channels[0], channels[1], channels[2], channels[3]};
    return true;
}
