/*
 * Keeps the top edge of what is placed as segments ordered by x that together span the full width.
 * insert() asks restingY() for the height at each segment, takes the lowest, then raises the
 * skyline there.
 */
#include "platform/render/SkylinePacker.h"

#include <algorithm>
#include <limits>

namespace cs {

SkylinePacker::SkylinePacker(int width, int height) : width_(width), height_(height) {
    skyline_.push_back({0, 0, width});
}

int SkylinePacker::restingY(size_t i, int w) const {
    const int x = skyline_[i].x;
    if (x + w > width_) {
        return -1;
    }
    // The rectangle rests on the highest segment under its width.
    int y = 0;
    int left = w;
    for (size_t j = i; j < skyline_.size() && left > 0; ++j) {
        y = std::max(y, skyline_[j].y);
        left -= skyline_[j].w;
    }
    return y;
}

std::optional<PackedRect> SkylinePacker::insert(int w, int h) {
    if (w <= 0 || h <= 0 || w > width_ || h > height_) {
        return std::nullopt;
    }
    size_t best = skyline_.size();
    int bestY = std::numeric_limits<int>::max();
    int bestWidth = std::numeric_limits<int>::max();
    for (size_t i = 0; i < skyline_.size(); ++i) {
        const int y = restingY(i, w);
        if (y < 0 || y + h > height_) {
            continue;
        }
        // At equal height the narrower segment wins, which keeps wide ones free.
        if (y < bestY || (y == bestY && skyline_[i].w < bestWidth)) {
            best = i;
            bestY = y;
            bestWidth = skyline_[i].w;
        }
    }
    if (best == skyline_.size()) {
        return std::nullopt;
    }
    const PackedRect placed{skyline_[best].x, bestY, w, h};

    // The new top edge replaces whatever the rectangle now covers.
    skyline_.insert(skyline_.begin() + static_cast<std::ptrdiff_t>(best), {placed.x, bestY + h, w});
    // In an area 100 wide, a first 30 x 20 rectangle turns {0,0,100} into {0,20,30} and {30,0,70}:
    // covered segments go, and the last one is shortened from the left.
    const int right = placed.x + w;
    size_t i = best + 1;
    while (i < skyline_.size() && skyline_[i].x < right) {
        const int end = skyline_[i].x + skyline_[i].w;
        if (end <= right) {
            skyline_.erase(skyline_.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            skyline_[i].w = end - right;
            skyline_[i].x = right;
            break;
        }
    }
    // Neighbours of equal height merge; j stays put after a merge so longer runs collapse too.
    for (size_t j = 0; j + 1 < skyline_.size();) {
        if (skyline_[j].y == skyline_[j + 1].y) {
            skyline_[j].w += skyline_[j + 1].w;
            skyline_.erase(skyline_.begin() + static_cast<std::ptrdiff_t>(j + 1));
        } else {
            ++j;
        }
    }
    used_ = std::max(used_, bestY + h);
    return placed;
}

} // namespace cs
