#include "platform/geometry/Letterbox.h"

#include <algorithm>
#include <cmath>

namespace cs {

Letterbox::Letterbox(int pixelWidth, int pixelHeight)
    : pixelW_(std::max(pixelWidth, 1)), pixelH_(std::max(pixelHeight, 1)) {
    // Whole pixels, so the bars and the view never share a blended column.
    const double aspect = kCanvasWidth / kCanvasHeight;
    if (static_cast<double>(pixelW_) / pixelH_ > aspect) {
        view_.h = pixelH_;
        view_.w = std::max(1, static_cast<int>(std::lround(pixelH_ * aspect)));
    } else {
        // 9:16 or taller: the whole screen, with a canvas as tall as its shape asks.
        view_.w = pixelW_;
        view_.h = pixelH_;
    }
    view_.x = (pixelW_ - view_.w) / 2;
    view_.y = (pixelH_ - view_.h) / 2;
    scale_ = static_cast<float>(view_.w) / kCanvasWidth;
    canvasH_ = std::max(kCanvasHeight, static_cast<float>(view_.h) / scale_);
}

Vec2 Letterbox::pixelToCanvas(Vec2 p) const {
    const float x = (p.x - static_cast<float>(view_.x)) / static_cast<float>(view_.w);
    const float y = (p.y - static_cast<float>(view_.y)) / static_cast<float>(view_.h);
    return {x * kCanvasWidth, (1.0f - y) * canvasH_};
}

Vec2 Letterbox::canvasToPixel(Vec2 c) const {
    return {static_cast<float>(view_.x) + c.x / kCanvasWidth * static_cast<float>(view_.w),
            static_cast<float>(view_.y) + (1.0f - c.y / canvasH_) * static_cast<float>(view_.h)};
}

} // namespace cs
