/*
 * Turns the world's active components into one ordered list of drawables and canvases and runs the
 * painters over it. Each draw gathers the components, computes interpolation corrections, places
 * the camera, lays out the canvases and sorts, then walks the list twice: once to prepare text and
 * pictures, once to queue triangles. Corrections must exist before the painter is asked for a
 * world matrix, and the layout before entries index its batches. The gathered pointers live in
 * members to reuse their storage, but are refilled by every draw and not meant to be read outside
 * it.
 */
#include "platform/render/RenderSystem.h"

#include "platform/core/GameObject.h"
#include "platform/render/Camera2D.h"
#include "platform/render/Drawable.h"
#include "platform/render/FontCache.h"
#include "platform/render/Interpolate.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/ui/Canvas.h"

#include <algorithm>

namespace cs {

RenderSystem::RenderSystem(Engine& engine, Renderer& renderer, const SpriteAtlas& atlas,
                           FontCache& fonts)
    : engine_(engine), renderer_(renderer), atlas_(atlas), text_(fonts, atlas),
      painter_(renderer, atlas, text_, fonts), canvasPainter_(renderer, atlas, text_) {
    drawables_.reserve(4096);
    interpolated_.reserve(1024);
    entries_.reserve(4096);
    painter_.corrections().reserve(1024);
    // Queued triangles keep naming their texture until a flush, so they are sent before a font
    // page is reused. The callback captures this object, hence its removal in the destructor.
    fonts.setBeforeRecycle([this] { renderer_.flush(); });
    engine_.addSystem(this);
}

RenderSystem::~RenderSystem() {
    // The canvas height is shared by all canvases and changed by each draw, so the constant is put
    // back.
    Canvas::setHeight(Canvas::kHeight);
    painter_.fonts().setBeforeRecycle(nullptr);
    engine_.removeSystem(this);
}

void RenderSystem::frameBegin() {
    engine_.world().forEachActiveComponent([](Component& c) {
        // Followers keep no record of their own here: computeCorrections derives theirs from the
        // object they follow.
        if (auto* i = dynamic_cast<Interpolate*>(&c); i != nullptr && !i->follow) {
            i->checkMoved();
        }
    });
}

void RenderSystem::fixedStep(double /*dt*/) {
    engine_.world().forEachActiveComponent([](Component& c) {
        if (auto* i = dynamic_cast<Interpolate*>(&c); i != nullptr && !i->follow) {
            i->record();
        }
    });
}

void RenderSystem::frameEnd() {
    if (drawEachFrame) {
        draw();
    }
}

void RenderSystem::collect() {
    drawables_.clear();
    interpolated_.clear();
    camera_ = nullptr;
    engine_.world().forEachActiveComponent([this](Component& c) {
        if (auto* d = dynamic_cast<Drawable*>(&c)) {
            drawables_.push_back(d);
        } else if (auto* i = dynamic_cast<Interpolate*>(&c)) {
            interpolated_.push_back(i);
        } else if (auto* cam = dynamic_cast<Camera2D*>(&c)) {
            // The highest depth wins, and the lowest serial among equals, so the choice does not
            // depend on visiting order: depths 0, 1, 1 with serials 3, 9, 5 pick serial 5.
            if (camera_ == nullptr || cam->depth > camera_->depth ||
                (cam->depth == camera_->depth && cam->serial() < camera_->serial())) {
                camera_ = cam;
            }
        }
    });
}

void RenderSystem::computeCorrections(float alpha) {
    auto& corrections = painter_.corrections();
    corrections.clear();
    for (Interpolate* i : interpolated_) {
        Affine2 c;
        if (!i->follow && i->correction(alpha, c)) {
            corrections[&i->gameObject()] = c;
        }
    }
    // Followers come second because the drawn matrix of their source depends on the corrections
    // stored by the first loop.
    for (Interpolate* i : interpolated_) {
        GameObject* source = i->follow.get();
        if (source == nullptr) {
            continue;
        }
        const Affine2 actual = WorldPainter::worldMatrixOf(*source);
        const Affine2 drawn = painter_.worldMatrix(*source);
        // Only the shift is passed on, not rotation or scale: a source at x 10 drawn at 9.6 moves
        // its follower by -0.4.
        corrections[&i->gameObject()] =
            Affine2::translation({drawn.tx - actual.tx, drawn.ty - actual.ty});
    }
}

void RenderSystem::setCovered(bool covered) {
    // Drawables and labels read it from the renderer.
    renderer_.setDiscarding(covered);
    atlas_.setCovered(covered);
}

void RenderSystem::draw() {
    collect();
    const Letterbox& lb = renderer_.letterbox();
    const Letterbox::View& v = lb.view();
    const SDL_Rect view{v.x, v.y, v.w, v.h};
    // The interface is laid out on the canvas of the screen drawn (taller on a long one).
    Canvas::setHeight(lb.canvasHeight());
    renderer_.setClip(nullptr);
    const Color background = camera_ != nullptr ? camera_->backgroundColor : emptyColor;
    if (background.a >= 1.0f && view.x == 0 && view.y == 0 && view.w == renderer_.outputWidth() &&
        view.h == renderer_.outputHeight()) {
        // No bars show: an opaque background is the clear itself, and the GL driver need
        // not build a way to draw plain fills for the frame.
        renderer_.clear(background);
    } else {
        // Also taken without bars when the background is translucent, which then blends over the
        // bar colour.
        renderer_.clear(barColor);
        renderer_.fillRect(view, background);
    }
    renderer_.setClip(&view);

    computeCorrections(static_cast<float>(engine_.time().fixedAlpha()));
    Vec2 eye{};
    float size = 8.0f;
    CanvasPlacement placement;
    if (camera_ != nullptr) {
        // A size of zero or less would break the division below, so it falls back to 8.
        size = camera_->orthographicSize > 0.0f ? camera_->orthographicSize : 8.0f;
        // The corrected matrix is used, so the camera moves as smoothly as the objects it shows.
        eye = painter_.worldMatrix(camera_->gameObject()).apply({});
        placement = camera_->canvasPlacement();
    }
    // The size is half the view's height in world units: 1280 pixels at size 8 give 80 pixels per
    // unit.
    const float ppu = static_cast<float>(v.h) / (2.0f * size);
    // World y points up and pixel y down, hence the negative scale. The eye lands on the view's
    // centre: with a 720x1280 view at the origin, 80 pixels per unit and eye (2, 1), the offsets
    // are 200 and 720, so the eye maps to (360, 640).
    const Affine2 outputFromWorld{
        ppu,
        0.0f,
        0.0f,
        -ppu,
        static_cast<float>(v.x) + 0.5f * static_cast<float>(v.w) - eye.x * ppu,
        static_cast<float>(v.y) + 0.5f * static_cast<float>(v.h) + eye.y * ppu};
    painter_.begin(outputFromWorld, ppu, engine_.time().time());
    painter_.setVisibleArea(
        {static_cast<float>(view.x), static_cast<float>(view.y)},
        {static_cast<float>(view.x + view.w), static_cast<float>(view.y + view.h)});
    layout_.build(engine_.world(), placement);

    entries_.clear();
    for (Drawable* d : drawables_) {
        entries_.push_back({d->sortingOrder, 0, d->serial(), d, 0});
    }
    const auto& batches = layout_.canvases();
    size_t overlays = 0;
    for (size_t i = 0; i < batches.size(); ++i) {
        const Canvas& c = *batches[i].canvas;
        if (c.renderMode == Canvas::RenderMode::WithWorld) {
            entries_.push_back({c.sortingOrder, 1, c.serial(), nullptr, i});
            // Relies on the layout listing canvases drawn with the world ahead of the overlays;
            // all from this index on is taken as overlay.
            overlays = i + 1;
        }
    }
    // At equal order a drawable goes below a canvas; the serial settles the rest, as std::sort
    // keeps no order among equals.
    std::sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
        if (a.order != b.order) {
            return a.order < b.order;
        }
        if (a.group != b.group) {
            return a.group < b.group;
        }
        return a.serial < b.serial;
    });
    // What goes out, in order: the entries, then the overlays in the layout's order.
    const size_t total = entries_.size() + (batches.size() - overlays);
    // Null means a world drawable. With 5 entries and overlays starting at 2, position 6 is batch
    // 3.
    auto canvasAt = [&](size_t at) -> const UiCanvasBatch* {
        if (at >= entries_.size()) {
            return &batches[overlays + (at - entries_.size())];
        }
        const Entry& e = entries_[at];
        return e.drawable != nullptr ? nullptr : &batches[e.canvas];
    };
    // An opaque picture over the whole view (a full-screen panel) hides all drawn before it:
    // that is still drawn, to keep its pictures as in use, but nothing of it is sent.
    size_t coverAt = 0, coverItem = 0;
    // Searched from the top down, so the last cover drawn is found first. With none, both values
    // stay 0 and nothing counts as hidden.
    for (size_t at = total; at-- > 0;) {
        if (const UiCanvasBatch* b = canvasAt(at)) {
            const size_t item = canvasPainter_.lastCover(layout_, *b, view);
            if (item != CanvasPainter::kAll) {
                coverAt = at;
                coverItem = item;
                break;
            }
        }
    }
    // Strings first: a string put into a font page after draws from that page are queued
    // makes the GL driver finish them before it takes the new one.
    for (size_t at = coverAt; at < total; ++at) {
        if (const UiCanvasBatch* b = canvasAt(at)) {
            canvasPainter_.prepare(layout_, *b, at == coverAt ? coverItem : 0);
        } else {
            entries_[at].drawable->prepare(painter_);
        }
    }
    // With the cover at position 4, item 3, positions 0 to 3 and items 0 to 2 of that canvas are
    // discarded; real drawing resumes at item 3.
    setCovered(coverAt > 0 || coverItem > 0);
    for (size_t at = 0; at < total; ++at) {
        const UiCanvasBatch* b = canvasAt(at);
        size_t from = 0;
        if (at == coverAt) {
            // The cover's own canvas: what comes before it there is hidden too.
            if (b != nullptr && coverItem > 0) {
                canvasPainter_.draw(layout_, *b, view, 0, coverItem);
            }
            setCovered(false);
            from = coverItem;
        }
        if (b != nullptr) {
            canvasPainter_.draw(layout_, *b, view, from);
        } else {
            entries_[at].drawable->draw(painter_);
        }
    }
    setCovered(false);
    // Sent before the text, font and atlas frames end, while the textures named by queued
    // triangles are still this frame's.
    renderer_.flush();
    renderer_.setClip(nullptr);
    text_.endFrame();
    painter_.fonts().endFrame();
    atlas_.endFrame();
}

} // namespace cs
