#pragma once

#include "platform/core/Component.h"

namespace cs {

/// The root of an interface tree: a 1080 x 1920 reference area fitted to the letter-boxed
/// view. Its object is placed each frame in front of the main camera (1920 canvas pixels
/// span the camera's visible height), so interface objects also have world positions that
/// world effects can be spawned at.
class Canvas : public Component {
public:
    static constexpr float kWidth = 1080.0f;
    static constexpr float kHeight = 1920.0f;

    enum class RenderMode {
        /// Drawn after the whole world, canvases among themselves by sortingOrder.
        Overlay,
        /// Drawn among the world's sprites by sortingOrder (after sprites of the same order),
        /// so effects with a higher order show above the panel.
        WithWorld,
    };

    RenderMode renderMode = RenderMode::Overlay;
    int sortingOrder = 0;
};

} // namespace cs
