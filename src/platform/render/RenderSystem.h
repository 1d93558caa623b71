#pragma once

#include "platform/core/Engine.h"
#include "platform/math/Color.h"
#include "platform/render/CanvasPainter.h"
#include "platform/render/TextDrawer.h"
#include "platform/render/WorldPainter.h"
#include "platform/ui/UiLayout.h"

#include <vector>

namespace cs {

class Camera2D;
class Canvas;
class Drawable;
class FontCache;
class Interpolate;
class Renderer;
class SpriteAtlas;

/// Draws the frame after the engine's late update: the main camera's view of the world's
/// drawables by sorting order (canvases drawn with the world among them), then the overlay
/// canvases, inside the letter-boxed view with bars round it. It also records interpolated
/// objects after each fixed step, so register it after the physics system.
class RenderSystem final : public EngineSystem {
public:
    /// Registers itself with the engine; unregisters when destroyed.
    RenderSystem(Engine& engine, Renderer& renderer, const SpriteAtlas& atlas, FontCache& fonts);
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;
    ~RenderSystem() override;

    /// Colour of the bars outside the view.
    Color barColor = Color::black();
    /// Background of the view when there is no camera.
    Color emptyColor = Color::rgb(0x202020);
    /// Draw in frameEnd (off: only when draw() is called).
    bool drawEachFrame = true;

    /// The pictures of "<sprite=N>" tags.
    void setInlineSprites(std::vector<Sprite> sprites) {
        text_.setInlineSprites(std::move(sprites));
    }

    /// Draws the whole frame into the renderer now (no present).
    void draw();
    const UiLayout& interfaceLayout() const { return layout_; }
    const TextDrawer& text() const { return text_; }

    void frameBegin() override;
    void fixedStep(double dt) override;
    void frameEnd() override;

private:
    struct Entry {
        int order;
        int group; // 0 world drawable, 1 canvas drawn with the world
        uint64_t serial;
        Drawable* drawable;
        size_t canvas;
    };
    void collect();
    void computeCorrections(float alpha);
    /// Draws what follows into nothing (see Renderer::setDiscarding) or for real again.
    void setCovered(bool covered);

    Engine& engine_;
    Renderer& renderer_;
    const SpriteAtlas& atlas_;
    TextDrawer text_;
    WorldPainter painter_;
    CanvasPainter canvasPainter_;
    UiLayout layout_;
    std::vector<Drawable*> drawables_;
    std::vector<Interpolate*> interpolated_;
    std::vector<Entry> entries_;
    Camera2D* camera_ = nullptr;
};

} // namespace cs
