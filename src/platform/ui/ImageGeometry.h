#pragma once

#include "platform/geometry/UiRect.h"
#include "platform/math/Vec2.h"

#include <vector>

namespace cs {

/// A corner of an image's triangles: position in the rect's space and the matching point of
/// the sprite as fractions (0..1, y up) of its width and height.
struct ImageVertex {
    Vec2 pos;
    Vec2 uv;
};

/// Where a radial fill starts.
enum class FillOrigin { Bottom, Right, Top, Left };

/// The triangles (three vertices each) an interface image is drawn with.
class ImageGeometry {
public:
    /// The sprite stretched over the rect.
    static void simple(const UiRect& r, std::vector<ImageVertex>& out);

    /// Nine patches: corners keep their size (`border`, sprite pixels times
    /// `unitsPerPixel`, shrunk together when the rect is too small), edges and centre stretch.
    /// Insets are left, top, right, bottom in sprite pixels.
    static void sliced(const UiRect& r, Vec2 spritePixels, const float insets[4],
                       float unitsPerPixel, std::vector<ImageVertex>& out);

    /// The part of the rect swept by a hand turning from `origin` through `amount` of a full
    /// turn (0..1), measured in the image's own square so the sweep matches its picture.
    static void radial360(const UiRect& r, float amount, FillOrigin origin, bool clockwise,
                          std::vector<ImageVertex>& out);

    /// The first `amount` of the rect, from the left (or right when fromEnd), or from the
    /// bottom (or top) when vertical.
    static void linear(const UiRect& r, float amount, bool vertical, bool fromEnd,
                       std::vector<ImageVertex>& out);
};

} // namespace cs
