#pragma once

#include "platform/geometry/Affine2.h"
#include "platform/math/Color.h"
#include "platform/ui/ImageGeometry.h"

#include <SDL.h>

#include <vector>

namespace cs {

class Image;
class Renderer;
class SpriteAtlas;
class Text;
class TextDrawer;
class TextLayout;
class UiLayout;
struct SpriteFrame;
struct UiCanvasBatch;
struct UiDrawItem;

/// Draws the graphics of a laid-out canvas into the letter-boxed view.
class CanvasPainter {
public:
    CanvasPainter(Renderer& renderer, const SpriteAtlas& atlas, TextDrawer& text)
        : renderer_(renderer), atlas_(atlas), text_(text) {}

    /// Draws one canvas's items, or those from `begin` up to `end` (offsets into the batch);
    /// drawing is clipped to `view` (and to RectClips inside it).
    void draw(const UiLayout& layout, const UiCanvasBatch& batch, const SDL_Rect& view,
              size_t begin = 0, size_t end = kAll);
    /// Makes ready the strings `draw` will draw of the canvas from `begin` on, before
    /// anything is drawn.
    void prepare(const UiLayout& layout, const UiCanvasBatch& batch, size_t begin = 0);
    static constexpr size_t kAll = static_cast<size_t>(-1);

    /// The offset of the canvas's last item that draws opaque over the whole of `view` (a
    /// plain rectangle of an opaque picture, square to the screen, unclipped), or kAll.
    size_t lastCover(const UiLayout& layout, const UiCanvasBatch& batch,
                     const SDL_Rect& view) const;

    /// Emits image triangles (positions mapped by `toOutput`, sprite fractions to the frame).
    static void emit(Renderer& renderer, const SpriteFrame& frame, const Affine2& toOutput,
                     const std::vector<ImageVertex>& vertices, Color color);

private:
    void drawImage(const Image& image, const UiDrawItem& item, const Affine2& toOutput);
    void drawText(const Text& text, const UiDrawItem& item, const Affine2& toOutput);
    /// The label's layout at its pixel size, or null when it has nothing to draw.
    const TextLayout* layOut(const Text& text, const UiDrawItem& item, int& pixels, float& scale);
    void clipTo(const UiDrawItem& item, const SDL_Rect& view);
    /// Canvas pixels (y up) to drawable pixels (y down) inside the view.
    Affine2 toPixels() const;

    Renderer& renderer_;
    const SpriteAtlas& atlas_;
    TextDrawer& text_;
    std::vector<ImageVertex> scratch_;
    SDL_Rect clip_{};
};

} // namespace cs
