#pragma once

#include "platform/math/Vec2.h"

namespace cs {

/// The part of the drawable area the game shows. A screen wider than 9:16 shows the largest
/// 9:16 rectangle centred in it, with bars left and right; a taller one (a long phone) is
/// shown whole, and its interface canvas is as much taller than 1920 as the screen is
/// (1080 x 2340 on a 9:19.5 phone). Maps drawable pixels (origin top-left, y down) to the
/// canvas (origin bottom-left, y up) and back.
class Letterbox {
public:
    static constexpr float kCanvasWidth = 1080.0f;
    static constexpr float kCanvasHeight = 1920.0f;

    struct View {
        int x = 0, y = 0, w = 0, h = 0;
    };

    Letterbox() : Letterbox(1080, 1920) {}
    /// `pixelWidth` x `pixelHeight` is the drawable size (SDL_GetRendererOutputSize).
    Letterbox(int pixelWidth, int pixelHeight);

    int pixelWidth() const { return pixelW_; }
    int pixelHeight() const { return pixelH_; }
    /// The shown rectangle in drawable pixels.
    const View& view() const { return view_; }
    /// Drawable pixels per canvas pixel.
    float canvasScale() const { return scale_; }
    /// Canvas pixels from bottom to top: 1920, or more on a long screen. The width is 1080.
    float canvasHeight() const { return canvasH_; }

    Vec2 pixelToCanvas(Vec2 pixel) const;
    Vec2 canvasToPixel(Vec2 canvas) const;

private:
    int pixelW_;
    int pixelH_;
    View view_;
    float scale_ = 1.0f;
    float canvasH_ = kCanvasHeight;
};

} // namespace cs
