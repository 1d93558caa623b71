#pragma once

#include "platform/core/Component.h"

namespace cs {

/// The root of an interface tree: a 1080 x 1920 reference area fitted to the shown view (on
/// a long screen as much taller as the screen is). Its object is placed each frame in front
/// of the main camera (the canvas height spans the camera's visible height), so interface
/// objects also have world positions that world effects can be spawned at.
class Canvas : public Component {
public:
    static constexpr float kWidth = 1080.0f;
    static constexpr float kHeight = 1920.0f;

    /// The canvas height of the screen shown now (kHeight unless a long window says more).
    static float height() { return height_; }
    static void setHeight(float h) { height_ = h >= kHeight ? h : kHeight; }

    enum class RenderMode {
        /// Drawn after the whole world, canvases among themselves by sortingOrder.
        Overlay,
        /// Drawn among the world's sprites by sortingOrder (after sprites of the same order),
        /// so effects with a higher order show above the panel.
        WithWorld,
    };

    RenderMode renderMode = RenderMode::Overlay;
    int sortingOrder = 0;

private:
    static inline float height_ = kHeight;
};

} // namespace cs
