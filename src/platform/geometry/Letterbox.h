#pragma once

#include "platform/math/Vec2.h"

namespace cs {

/// The part of the drawable area the game shows: the largest 9:16 rectangle centred in it,
/// with bars outside. Maps drawable pixels (origin top-left, y down) to the 1080 x 1920
/// interface canvas (origin bottom-left, y up) and back.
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

    Vec2 pixelToCanvas(Vec2 pixel) const;
    Vec2 canvasToPixel(Vec2 canvas) const;

private:
    int pixelW_;
    int pixelH_;
    View view_;
    float scale_ = 1.0f;
};

} // namespace cs
