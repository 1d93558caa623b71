#pragma once

#include <optional>
#include <vector>

namespace cs {

struct PackedRect {
    int x = 0, y = 0, w = 0, h = 0;
};

/// Places rectangles in a fixed area, each as low as it fits along the skyline of those
/// placed before (bottom-left rule). Feeding them tallest first packs tightly.
class SkylinePacker {
public:
    SkylinePacker(int width, int height);

    /// Room for a w x h rectangle, or nothing when it does not fit any more.
    std::optional<PackedRect> insert(int w, int h);
    int width() const { return width_; }
    int height() const { return height_; }
    /// The highest edge of anything placed.
    int usedHeight() const { return used_; }

private:
    struct Segment {
        int x, y, w;
    };
    /// The y at which a rectangle of width w starting at segment i would rest, or -1.
    int restingY(size_t i, int w) const;

    int width_;
    int height_;
    int used_ = 0;
    std::vector<Segment> skyline_;
};

} // namespace cs
