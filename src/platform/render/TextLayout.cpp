/*
 * Breaks a string into lines and places the pieces in a box, in two passes. `parse` first splits
 * off the inline pictures; then `layout` fills lines from the left, holding the line number in
 * each run's `y`. Only when every line's width is known can the second pass align the runs and
 * replace that number with a real position. The font is reached through the metrics alone, so no
 * glyph is drawn here.
 */
#include "platform/render/TextLayout.h"

#include <algorithm>
#include <cctype>

namespace cs {

namespace {

constexpr std::string_view kTagOpen = "<sprite=";

/// Picture side and gap as parts of the em size.
constexpr float kPictureScale = 1.15f;

} // namespace

// A tag needs one to five digits and a closing ">"; anything else, such as "<sprite=>", stays as
// ordinary text. In "a<sprite=12>b" the result is text "a", picture 12, text "b". The digit limit
// also keeps `std::stoi` within the range of an int.
void TextLayout::parse(std::string_view text, bool richText, std::vector<TextRun>& out) {
    out.clear();
    std::string pending;
    auto flush = [&] {
        if (!pending.empty()) {
            TextRun r;
            r.text = std::move(pending);
            out.push_back(std::move(r));
            // A moved-from string has unspecified contents, so it is emptied before more text is
            // gathered.
            pending.clear();
        }
    };
    size_t i = 0;
    while (i < text.size()) {
        if (richText && text.compare(i, kTagOpen.size(), kTagOpen) == 0) {
            size_t j = i + kTagOpen.size();
            size_t digits = j;
            while (digits < text.size() && std::isdigit(static_cast<unsigned char>(text[digits]))) {
                ++digits;
            }
            if (digits > j && digits < text.size() && text[digits] == '>' && digits - j < 6) {
                flush();
                TextRun r;
                r.picture = true;
                r.pictureIndex = std::stoi(std::string(text.substr(j, digits - j)));
                out.push_back(std::move(r));
                i = digits + 1;
                continue;
            }
        }
        pending.push_back(text[i]);
        ++i;
    }
    flush();
}

void TextLayout::layout(std::string_view text, const TextMetrics& m, const Box& box) {
    runs_.clear();
    width_ = height_ = 0.0f;
    lines_ = 0;
    parse(text, box.richText, pieces_);
    const float side = m.em * kPictureScale;
    const float lineStep = m.lineHeight * box.lineSpacing;
    const bool wrap = box.wrap && box.width > 0.0f;

    // Lines as runs with x from the line start; y is the line number until placed.
    std::vector<float> lineWidths;
    int line = 0;
    float x = 0.0f;
    // Closes the current line and records its width. It walks back over the line's runs, trimming
    // spaces until it meets a picture or a run with text left, and pulls `x` back to that end, so
    // alignment ignores the trimmed spaces.
    auto endLine = [&] {
        // Trailing spaces take no room at a line's end.
        for (auto it = runs_.rbegin(); it != runs_.rend() && static_cast<int>(it->y) == line;
             ++it) {
            if (it->picture) {
                break;
            }
            while (!it->text.empty() && it->text.back() == ' ') {
                it->text.pop_back();
            }
            it->w = it->text.empty() ? 0.0f : m.width(it->text);
            x = it->x + it->w;
            if (!it->text.empty()) {
                break;
            }
        }
        lineWidths.push_back(x);
        ++line;
        x = 0.0f;
    };
    // Continues the last run while it is text on the current line; after a picture or a line end
    // it starts a new one at `x`. The reference holds only until the next run is added.
    auto openText = [&]() -> TextRun& {
        if (runs_.empty() || runs_.back().picture || static_cast<int>(runs_.back().y) != line) {
            TextRun r;
            r.x = x;
            r.y = static_cast<float>(line);
            runs_.push_back(r);
        }
        return runs_.back();
    };

    for (const TextRun& piece : pieces_) {
        if (piece.picture) {
            // At the start of a line a picture is placed even if it is wider than the box, as
            // another line would give it no more room.
            if (wrap && x > 0.0f && x + side > box.width) {
                endLine();
            }
            TextRun r = piece;
            r.x = x;
            r.y = static_cast<float>(line);
            r.w = side;
            r.h = side;
            runs_.push_back(r);
            x += side;
            continue;
        }
        // Words with the spaces before them; a newline ends the line.
        size_t i = 0;
        const std::string& s = piece.text;
        while (i < s.size()) {
            if (s[i] == '\n') {
                endLine();
                ++i;
                continue;
            }
            size_t j = i;
            while (j < s.size() && s[j] == ' ') {
                ++j;
            }
            while (j < s.size() && s[j] != ' ' && s[j] != '\n') {
                ++j;
            }
            const std::string_view word(s.data() + i, j - i);
            TextRun& open = openText();
            // The whole run is measured with the word added, because widths of separate parts need
            // not add up to the width of the joined string.
            std::string candidate = open.text;
            candidate.append(word);
            const float w = m.width(candidate);
            // In a box 100 wide, if "aaa" measures 60 and "aaa bbb" 130, "bbb" moves to a new line
            // without its space. A word too long for an empty line stays there and overhangs,
            // since words are not split.
            if (wrap && open.x + w > box.width && (open.x > 0.0f || !open.text.empty())) {
                endLine();
                size_t k = 0;
                while (k < word.size() && word[k] == ' ') {
                    ++k; // the break takes the spaces
                }
                TextRun& fresh = openText();
                fresh.text.assign(word.substr(k));
                fresh.w = m.width(fresh.text);
                x = fresh.x + fresh.w;
            } else {
                open.text = std::move(candidate);
                open.w = w;
                x = open.x + w;
            }
            i = j;
        }
    }
    // The last line has no newline to end it. Empty text therefore counts as one line, and "a\n"
    // as two.
    endLine();

    lines_ = line;
    height_ = lineStep * static_cast<float>(std::max(0, lines_ - 1)) + m.lineHeight;
    width_ = 0.0f;
    for (float w : lineWidths) {
        width_ = std::max(width_, w);
    }
    const float boxW = box.width > 0.0f ? box.width : width_;
    const float boxH = box.height > 0.0f ? box.height : height_;
    const float top = (boxH - height_) * alignmentDown(box.alignment);
    std::erase_if(runs_, [](const TextRun& r) { return !r.picture && r.text.empty(); });
    for (TextRun& r : runs_) {
        // Must be read before `y` is overwritten below, as it still holds the line number.
        const int l = static_cast<int>(r.y);
        const float lineLeft =
            (boxW - lineWidths[static_cast<size_t>(l)]) * alignmentX(box.alignment);
        r.x += lineLeft;
        const float lineTop = top + lineStep * static_cast<float>(l);
        if (r.picture) {
            // Centres the picture on its line; one taller than the line sticks out equally above
            // and below.
            r.y = lineTop + (m.lineHeight - r.h) * 0.5f;
        } else {
            r.y = lineTop;
            r.h = m.lineHeight;
        }
    }
}

} // namespace cs
