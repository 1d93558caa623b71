#pragma once

#include "platform/core/Component.h"

namespace cs {

class WorldPainter;

/// A component drawn in the world. Drawables go out by sortingOrder, and in creation order
/// among equals.
class Drawable : public Component {
public:
    int sortingOrder = 0;

    /// Called once a frame, in drawing order, while the component runs.
    virtual void draw(WorldPainter& painter) = 0;
    /// Called once a frame, in drawing order, before anything of the frame is drawn: makes
    /// ready what drawing will need (strings), so drawing does not wait for their uploads.
    virtual void prepare(WorldPainter& /*painter*/) {}
};

} // namespace cs
