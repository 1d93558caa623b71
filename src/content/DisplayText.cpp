/*
 * Checks a one-line text and answers with a phrase for what was expected, or an empty string when
 * the text passes. One pass over the bytes rejects control characters and bad picture tags and
 * counts characters; the length is judged last.
 */
#include "content/DisplayText.h"

namespace {

bool isSpace(unsigned char c) {
    return c == ' ' || c == '\t';
}

// The unsigned type matters: as a signed char, a UTF-8 byte such as 0xC3 would be negative and
// pass for a control character.
bool isControl(unsigned char c) {
    return c < 0x20 || c == 0x7F;
}

// Parses "<sprite=N>" at `at`; gives N and the tag's end, or false when the tag is malformed.
bool parseTag(const std::string& text, std::size_t at, long& number, std::size_t& end) {
    static const std::string prefix = "<sprite=";
    if (text.compare(at, prefix.size(), prefix) != 0) {
        return false;
    }
    std::size_t i = at + prefix.size();
    const std::size_t digitsStart = i;
    number = 0;
    // Reading at most four digits keeps the number to 9999. A fifth digit then stands where '>'
    // must be, so the tag is malformed.
    while (i < text.size() && text[i] >= '0' && text[i] <= '9' && i - digitsStart < 4) {
        number = number * 10 + (text[i] - '0');
        ++i;
    }
    if (i == digitsStart || i >= text.size() || text[i] != '>') {
        return false;
    }
    end = i + 1;
    return true;
}

} // namespace

std::string DisplayText::check(const std::string& text, std::size_t maxLength, int pictureCount) {
    if (text.empty()) {
        return "a non-empty text";
    }
    if (isSpace(static_cast<unsigned char>(text.front())) ||
        isSpace(static_cast<unsigned char>(text.back()))) {
        return "a text without leading or trailing spaces";
    }
    std::size_t characters = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (isControl(c)) {
            return "a single line without control characters";
        }
        if (c == '<') {
            if (pictureCount == kNoPictures) {
                return "a plain text without picture tags";
            }
            long number = 0;
            std::size_t end = 0;
            if (!parseTag(text, i, number, end)) {
                return "'<' only as a picture tag such as <sprite=3>";
            }
            if (number >= pictureCount) {
                if (pictureCount == 0) {
                    return "no picture tags (there are no emoji pictures)";
                }
                return "picture tags <sprite=0> to <sprite=" + std::to_string(pictureCount - 1) +
                       ">";
            }
            // A whole tag counts as one character, however many bytes it takes.
            ++characters;
            i = end;
            continue;
        }
        // Bytes of the form 10xxxxxx continue a UTF-8 character and are not counted: 0xC3 0xA9
        // adds one, not two.
        if ((c & 0xC0) != 0x80) {
            ++characters;
        }
        ++i;
    }
    if (characters > maxLength) {
        return "a text of at most " + std::to_string(maxLength) + " characters (it has " +
               std::to_string(characters) + ")";
    }
    return {};
}
