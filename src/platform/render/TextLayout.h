#pragma once

#include "platform/ui/Alignment.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace cs {

/// How a font measures, in the pixels it is drawn at.
struct TextMetrics {
    std::function<float(std::string_view)> width;
    float lineHeight = 0.0f;
    /// The em size: inline pictures are about this big.
    float em = 0.0f;
};

/// A piece of laid-out text: a stretch of glyphs or an inline picture, placed in the box
/// (origin at its top-left, y down, pixels).
struct TextRun {
    bool picture = false;
    std::string text;
    int pictureIndex = -1;
    float x = 0, y = 0, w = 0, h = 0;
};

/// Breaks a string into lines and places its runs: "\n" breaks a line, spaces allow a break
/// when wrapping, and with rich text "<sprite=N>" becomes inline picture N.
class TextLayout {
public:
    struct Box {
        /// Zero or less: no box that way (no wrapping; lines align to the widest line).
        float width = 0.0f;
        float height = 0.0f;
        Alignment alignment = Alignment::MiddleCenter;
        bool wrap = true;
        bool richText = true;
        float lineSpacing = 1.0f;
    };

    void layout(std::string_view text, const TextMetrics& metrics, const Box& box);

    const std::vector<TextRun>& runs() const { return runs_; }
    /// Size of the text block.
    float width() const { return width_; }
    float height() const { return height_; }
    int lineCount() const { return lines_; }

    /// Splits rich text into its pieces: pictures and text between them.
    static void parse(std::string_view text, bool richText, std::vector<TextRun>& out);

private:
    std::vector<TextRun> runs_;
    std::vector<TextRun> pieces_;
    float width_ = 0.0f;
    float height_ = 0.0f;
    int lines_ = 0;
};

} // namespace cs
