#pragma once

#include "platform/geometry/Affine2.h"
#include "platform/geometry/UiRect.h"
#include "platform/math/Vec2.h"

#include <cstddef>
#include <vector>

namespace cs {

class Canvas;
class GameObject;
class Graphic;
class RectTransform;
class World;

/// Where canvases sit in the world: centred on what the main camera looks at, with this many
/// world units per canvas pixel (the camera's visible height over 1920).
struct CanvasPlacement {
    Vec2 center{};
    float worldPerPixel = 16.0f / 1920.0f;
};

/// One graphic to draw, placed: its own space maps to canvas pixels by `matrix`.
struct UiDrawItem {
    Graphic* graphic = nullptr;
    Affine2 matrix;
    UiRect rect;
    /// Canvas-pixel clip of the enclosing RectClips, when `clipped`.
    UiRect clip;
    bool clipped = false;
};

/// The items of one canvas, items()[first .. first + count).
struct UiCanvasBatch {
    Canvas* canvas = nullptr;
    size_t first = 0;
    size_t count = 0;
};

/// Lays out the interface trees and lists their graphics in drawing order: canvases that
/// draw with the world first, then overlays, each group by sorting order and creation;
/// inside a canvas, parents before children and children in sibling order. Drawing and
/// hit-testing both use this list, so the last graphic drawn under a point is the one hit.
class UiLayout {
public:
    /// Lays out every root canvas of the world (placing it by `placement`) and lists it.
    void build(World& world, const CanvasPlacement& placement);
    void clear();

    const std::vector<UiDrawItem>& items() const { return items_; }
    const std::vector<UiCanvasBatch>& canvases() const { return batches_; }

    /// The last drawn raycast target under a canvas point, or nullptr.
    Graphic* raycast(Vec2 canvasPoint) const;

    /// Lays out the tree under one canvas object as it stands (no placement, no list).
    static void layoutTree(GameObject& canvasObject);
    /// A canvas with no enabled canvas above it in the hierarchy.
    static bool isRootCanvas(const Canvas& c);
    static bool drawsBefore(const Canvas& a, const Canvas& b);

private:
    void walk(GameObject& obj, const UiRect& parentRect, const Affine2& parentMatrix, UiRect clip,
              bool clipped, std::vector<UiDrawItem>* out);
    void layoutCanvas(GameObject& obj, std::vector<UiDrawItem>* out);

    std::vector<UiDrawItem> items_;
    std::vector<UiCanvasBatch> batches_;
    std::vector<Canvas*> canvasScratch_;
    std::vector<RectTransform*> gridScratch_;
};

} // namespace cs
