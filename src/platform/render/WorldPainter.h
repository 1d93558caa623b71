#pragma once

#include "platform/geometry/Affine2.h"
#include "platform/math/Color.h"
#include "platform/ui/ImageGeometry.h"

#include <utility>
#include <vector>

struct SDL_Texture;

namespace cs {

class FontCache;
class GameObject;
class Renderer;
class SpriteAtlas;
class TextDrawer;
struct SpriteFrame;

/// Placements corrected for drawing, by object: a sorted vector kept from frame to frame,
/// so a frame's corrections take no allocation once it has grown.
class Corrections {
public:
    void clear() { entries_.clear(); }
    bool empty() const { return entries_.empty(); }
    size_t size() const { return entries_.size(); }
    void reserve(size_t n) { entries_.reserve(n); }
    /// The object's correction, made (as the identity) if it had none.
    Affine2& operator[](const GameObject* obj);
    /// The object's correction, or null.
    const Affine2* find(const GameObject* obj) const;

private:
    std::vector<std::pair<const GameObject*, Affine2>> entries_;
};

/// What a drawable draws with: the renderer, atlas and text, the camera's mapping from
/// world units to screen pixels, and each object's placement as drawn (blended between
/// fixed steps for interpolated objects).
class WorldPainter {
public:
    WorldPainter(Renderer& renderer, const SpriteAtlas& atlas, TextDrawer& text, FontCache& fonts)
        : renderer_(renderer), atlas_(atlas), text_(text), fonts_(fonts) {}

    /// Sets up a frame: world-to-screen map, its scale, and the scaled game time.
    void begin(const Affine2& outputFromWorld, float pixelsPerUnit, double time);
    /// The screen rectangle drawn into (pixels); what lies wholly outside it is skipped. Until
    /// it is set nothing is.
    void setVisibleArea(Vec2 min, Vec2 max) {
        visibleMin_ = min;
        visibleMax_ = max;
        culling_ = true;
    }
    /// The visible area as set for this frame, if one was.
    bool hasVisibleArea() const { return culling_; }
    Vec2 visibleMin() const { return visibleMin_; }
    Vec2 visibleMax() const { return visibleMax_; }
    /// Does the local rectangle [min, max], mapped by `toOutput`, miss the visible area?
    bool outside(const Affine2& toOutput, Vec2 min, Vec2 max) const {
        return culling_ && misses(toOutput, min, max, visibleMin_, visibleMax_);
    }
    /// Does the local rectangle [min, max], mapped by `toOutput`, lie wholly outside the
    /// screen rectangle [areaMin, areaMax] (with a pixel to spare for filtering), or cover
    /// no area at all?
    static bool misses(const Affine2& toOutput, Vec2 min, Vec2 max, Vec2 areaMin, Vec2 areaMax);
    /// Is what is drawn now hidden under an opaque picture drawn later in the frame (the
    /// renderer drops the triangles)? Drawables may skip work that only shows (strings).
    bool covered() const;
    /// Objects whose subtree is drawn moved by a world-space correction.
    Corrections& corrections() { return corrections_; }

    Renderer& renderer() { return renderer_; }
    const SpriteAtlas& atlas() const { return atlas_; }
    TextDrawer& text() { return text_; }
    FontCache& fonts() { return fonts_; }
    const Affine2& outputFromWorld() const { return outputFromWorld_; }
    /// Screen pixels per world unit.
    float pixelsPerUnit() const { return pixelsPerUnit_; }
    double time() const { return time_; }

    /// The object's placement through its parents, as transforms compute it.
    static Affine2 worldMatrixOf(const GameObject& obj);
    /// The placement as drawn (with the interpolation correction of it or an ancestor).
    Affine2 worldMatrix(const GameObject& obj) const;
    Affine2 toOutput(const GameObject& obj) const { return outputFromWorld_ * worldMatrix(obj); }

    /// A frame over the local rectangle [min, max] (y up), flipped as asked.
    void drawFrame(const SpriteFrame& frame, const Affine2& toOutput, Vec2 min, Vec2 max,
                   Color color, bool flipX = false, bool flipY = false);
    /// Triangles from the image geometry, in a space mapped to the screen by `toOutput`.
    void drawVertices(const SpriteFrame& frame, const Affine2& toOutput,
                      const std::vector<ImageVertex>& vertices, Color color);
    std::vector<ImageVertex>& scratch() { return scratch_; }

private:
    Renderer& renderer_;
    const SpriteAtlas& atlas_;
    TextDrawer& text_;
    FontCache& fonts_;
    Affine2 outputFromWorld_;
    float pixelsPerUnit_ = 1.0f;
    double time_ = 0.0;
    Vec2 visibleMin_, visibleMax_;
    bool culling_ = false;
    Corrections corrections_;
    std::vector<ImageVertex> scratch_;
};

} // namespace cs
