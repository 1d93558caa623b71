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

    /// Draws one canvas's items; drawing is clipped to `view` (and to RectClips inside it).
    void draw(const UiLayout& layout, const UiCanvasBatch& batch, const SDL_Rect& view);
    /// Makes ready the strings `draw` will draw of the canvas, before anything is drawn.
    void prepare(const UiLayout& layout, const UiCanvasBatch& batch);

    /// Emits image triangles (positions mapped by `toOutput`, sprite fractions to the frame).
    static void emit(Renderer& renderer, const SpriteFrame& frame, const Affine2& toOutput,
                     const std::vector<ImageVertex>& vertices, Color color);

private:
    void drawImage(const Image& image, const UiDrawItem& item, const Affine2& toOutput);
    void drawText(const Text& text, const UiDrawItem& item, const Affine2& toOutput);
    /// The label's layout at its pixel size, or null when it has nothing to draw.
    const TextLayout* layOut(const Text& text, const UiDrawItem& item, int& pixels, float& scale);
    void clipTo(const UiDrawItem& item, const SDL_Rect& view);

    Renderer& renderer_;
    const SpriteAtlas& atlas_;
    TextDrawer& text_;
    std::vector<ImageVertex> scratch_;
    SDL_Rect clip_{};
};

} // namespace cs
