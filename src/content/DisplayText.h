#pragma once

#include <cstddef>
#include <string>

/// Rules for a text the player reads: one tidy line, a length the layout can hold, and inline
/// emoji tags (<sprite=N>) only where the label renders them.
class DisplayText {
public:
    /// Pass as `pictureCount` where the label shows plain text only.
    static constexpr int kNoPictures = -1;

    /// Empty when `text` is fine, else what was expected, phrased to follow "expected ".
    /// Each picture tag counts as one character; `pictureCount` is how many emoji pictures the
    /// tags may address (N from 0 to pictureCount - 1), or kNoPictures.
    static std::string check(const std::string& text, std::size_t maxLength, int pictureCount);
};
