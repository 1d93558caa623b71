#include "platform/render/Renderer.h"

#include "platform/render/PngFile.h"
#include "platform/render/SdlVideo.h"
#include "platform/render/Window.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>

namespace cs {

namespace {
Uint8 byte(float v) {
    // Out-of-range values are clamped before scaling, so the cast cannot wrap; 0.5 gives 127.5,
    // which rounds to 128.
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}
} // namespace

SDL_Color Renderer::toSdl(Color c) {
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

Renderer::~Renderer() {
    close();
}

bool Renderer::open(Window& window, bool vsync, std::string& error) {
    close();
    if (!window.isOpen()) {
        error = "no window to draw in";
        return false;
    }
    Uint32 flags = SDL_RENDERER_ACCELERATED | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    renderer_ = SDL_CreateRenderer(window.sdl(), -1, flags);
    if (renderer_ == nullptr) {
        // No GPU: the software renderer draws the same, slower.
        renderer_ = SDL_CreateRenderer(window.sdl(), -1, SDL_RENDERER_SOFTWARE);
    }
    if (renderer_ == nullptr) {
        error = std::string("cannot create a renderer: ") + SDL_GetError();
        return false;
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer_, &info) == 0 && info.name != nullptr &&
        SDL_strncmp(info.name, "opengl", 6) == 0) {
        glFinish_ = reinterpret_cast<void (*)()>(SDL_GL_GetProcAddress("glFinish"));
    }
    // Room for a busy frame from the start: grown later, it costs allocations in the middle
    // of a frame.
    vertices_.reserve(kFrameVertices);
    indices_.reserve(kFrameVertices * 3 / 2);
    draws_.reserve(kFrameVertices / 4);
    sendVertices_.reserve(kFrameVertices);
    sendIndices_.reserve(kFrameVertices * 3 / 2);
    batches_.reserve(kBatchesMade);
    order_.reserve(kBatchesMade);
    dropped_.reserve(1 << 14);
    warmUp();
    refreshSize();
    return true;
}

void Renderer::warmUp() {
    // SDL keeps the commands and vertex room a flush has used for the next frames, making
    // more only when a frame asks for more than any before it: ask for a busy frame's worth
    // once now (triangles with no area, which light no pixel).
    sendVertices_.assign(kFrameVertices - kFrameVertices % 3,
                         SDL_Vertex{{-1.0f, -1.0f}, {0, 0, 0, 0}, {0.0f, 0.0f}});
    sendIndices_.assign(3, 0);
    SDL_RenderGeometry(renderer_, nullptr, sendVertices_.data(),
                       static_cast<int>(sendVertices_.size()), nullptr, 0);
    for (size_t i = 0; i < kCommandsMade; ++i) {
        SDL_RenderGeometry(renderer_, nullptr, sendVertices_.data(), 3, sendIndices_.data(), 3);
    }
    SDL_RenderFlush(renderer_);
    sendVertices_.clear();
    sendIndices_.clear();
}

bool Renderer::openSoftware(SDL_Surface* target, std::string& error) {
    close();
    if (!SdlVideo::acquire(error)) {
        return false;
    }
    renderer_ = SDL_CreateSoftwareRenderer(target);
    if (renderer_ == nullptr) {
        error = std::string("cannot create a software renderer: ") + SDL_GetError();
        return false;
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    refreshSize();
    return true;
}

void Renderer::close() {
    if (renderer_ != nullptr) {
        SDL_DestroyRenderer(renderer_);
        renderer_ = nullptr;
    }
    glFinish_ = nullptr;
    vertices_.clear();
    indices_.clear();
    draws_.clear();
    batches_.clear();
    order_.clear();
    staging_ = false;
    stagedTexture_ = nullptr;
    clipped_ = false;
}

void Renderer::refreshSize() {
    int w = 0, h = 0;
    if (renderer_ != nullptr) {
        SDL_GetRendererOutputSize(renderer_, &w, &h);
    }
    letterbox_ = Letterbox(w, h);
}

void Renderer::clear(Color c) {
    flush();
    const SDL_Color s = toSdl(c);
    SDL_SetRenderDrawColor(renderer_, s.r, s.g, s.b, s.a);
    SDL_RenderClear(renderer_);
}

void Renderer::fillRect(const SDL_Rect& r, Color c) {
    flush();
    applyClip(clipped_, clip_);
    const SDL_Color s = toSdl(c);
    SDL_SetRenderDrawColor(renderer_, s.r, s.g, s.b, s.a);
    SDL_RenderFillRect(renderer_, &r);
}

void Renderer::setClip(const SDL_Rect* r) {
    commit();
    clipped_ = r != nullptr;
    clip_ = r != nullptr ? *r : SDL_Rect{};
}

void Renderer::applyClip(bool clipped, const SDL_Rect& clip) {
    if (renderer_ != nullptr) {
        SDL_RenderSetClipRect(renderer_, clipped ? &clip : nullptr);
    }
}

SDL_Vertex* Renderer::beginTriangles(SDL_Texture* texture, int vertices, const int* indices,
                                     int indexCount) {
    if (discarding_) {
        dropped_.resize(static_cast<size_t>(vertices));
        return dropped_.data();
    }
    commit();
    Draw d;
    d.firstVertex = static_cast<uint32_t>(vertices_.size());
    d.vertexCount = static_cast<uint32_t>(vertices);
    d.firstIndex = static_cast<uint32_t>(indices_.size());
    d.indexCount = static_cast<uint32_t>(indexCount);
    draws_.push_back(d);
    indices_.insert(indices_.end(), indices, indices + indexCount);
    vertices_.resize(vertices_.size() + static_cast<size_t>(vertices));
    staging_ = true;
    stagedTexture_ = texture;
    return vertices_.data() + d.firstVertex;
}

bool Renderer::overlaps(const Batch& b, const Box& box) const {
    if (!b.touches || !b.bounds.meets(box)) {
        return false;
    }
    for (int32_t d = b.head; d >= 0; d = draws_[static_cast<size_t>(d)].next) {
        if (draws_[static_cast<size_t>(d)].box.meets(box)) {
            return true;
        }
    }
    return false;
}

bool Renderer::overlaps(const Batch& a, const Batch& b) const {
    if (!a.touches || !b.touches || !a.bounds.meets(b.bounds)) {
        return false;
    }
    for (int32_t d = b.head; d >= 0; d = draws_[static_cast<size_t>(d)].next) {
        if (overlaps(a, draws_[static_cast<size_t>(d)].box)) {
            return true;
        }
    }
    return false;
}

bool Renderer::sameState(const Batch& a, const Batch& b) {
    return a.texture == b.texture && a.clipped == b.clipped &&
           (!a.clipped || (a.clip.x == b.clip.x && a.clip.y == b.clip.y && a.clip.w == b.clip.w &&
                           a.clip.h == b.clip.h));
}

void Renderer::commit() {
    if (!staging_) {
        return;
    }
    staging_ = false;
    const size_t at = draws_.size() - 1;
    Draw& d = draws_[at];
    if (d.indexCount == 0) {
        // Nothing to draw: forgotten.
        vertices_.resize(d.firstVertex);
        indices_.resize(d.firstIndex);
        draws_.pop_back();
        return;
    }
    Box box{0.0f, 0.0f, -1.0f, -1.0f};
    if (d.vertexCount > 0) {
        const SDL_Vertex* v = vertices_.data() + d.firstVertex;
        box = {v[0].position.x, v[0].position.y, v[0].position.x, v[0].position.y};
        for (uint32_t i = 1; i < d.vertexCount; ++i) {
            box.x0 = std::min(box.x0, v[i].position.x);
            box.y0 = std::min(box.y0, v[i].position.y);
            box.x1 = std::max(box.x1, v[i].position.x);
            box.y1 = std::max(box.y1, v[i].position.y);
        }
        // Whole pixels, and one to spare: a triangle's edge may light the pixel beside it.
        box = {std::floor(box.x0) - 1.0f, std::floor(box.y0) - 1.0f, std::ceil(box.x1) + 1.0f,
               std::ceil(box.y1) + 1.0f};
        if (clipped_) {
            // Nothing outside the clip is touched.
            box.x0 = std::max(box.x0, static_cast<float>(clip_.x));
            box.y0 = std::max(box.y0, static_cast<float>(clip_.y));
            box.x1 = std::min(box.x1, static_cast<float>(clip_.x + clip_.w));
            box.y1 = std::min(box.y1, static_cast<float>(clip_.y + clip_.h));
        }
    }
    d.box = box;
    Batch state;
    state.texture = stagedTexture_;
    state.clipped = clipped_;
    state.clip = clip_;
    // The latest batch of the same state, unless something queued after it shares a pixel
    // with this draw: then the draw must come after that, in a batch of its own.
    size_t target = batches_.size();
    for (size_t b = batches_.size(), looked = 0; b-- > 0 && looked < kLookBack; ++looked) {
        const Batch& q = batches_[b];
        if (sameState(q, state)) {
            target = b;
            break;
        }
        if (overlaps(q, box)) {
            break;
        }
    }
    if (target == batches_.size()) {
        batches_.push_back(state);
    }
    Batch& b = batches_[target];
    const int32_t index = static_cast<int32_t>(at);
    if (b.tail >= 0) {
        draws_[static_cast<size_t>(b.tail)].next = index;
    } else {
        b.head = index;
    }
    b.tail = index;
    if (!box.empty()) {
        // A draw wholly outside its clip touches nothing and is in nobody's way.
        b.bounds = !b.touches ? box
                              : Box{std::min(b.bounds.x0, box.x0), std::min(b.bounds.y0, box.y0),
                                    std::max(b.bounds.x1, box.x1), std::max(b.bounds.y1, box.y1)};
        b.touches = true;
    }
}

void Renderer::quad(SDL_Texture* texture, const Vec2 pos[4], const Vec2 uv[4], SDL_Color color) {
    static constexpr int kQuad[6] = {0, 1, 2, 0, 2, 3};
    SDL_Vertex* v = beginTriangles(texture, 4, kQuad, 6);
    for (int i = 0; i < 4; ++i) {
        v[i].position = {pos[i].x, pos[i].y};
        v[i].color = color;
        v[i].tex_coord = {uv[i].x, uv[i].y};
    }
}

void Renderer::mergeForward() {
    order_.clear();
    for (size_t i = 0; i < batches_.size(); ++i) {
        order_.push_back(i);
    }
    // Each draw joined the latest batch of its state it could; what is left is a batch held
    // back by one queued after it: it may still go later, with the next of its state, when
    // nothing in between is in its way.
    for (size_t p = 0; p < order_.size();) {
        Batch& from = batches_[order_[p]];
        size_t next = p;
        for (size_t r = p + 1, looked = 0; r < order_.size() && looked < kLookBack; ++r, ++looked) {
            const Batch& q = batches_[order_[r]];
            if (sameState(q, from)) {
                next = r;
                break;
            }
            if (overlaps(q, from)) {
                break;
            }
        }
        if (next == p) {
            ++p;
            continue;
        }
        // The later batch's draws follow this one's, which keeps the order of any two of them
        // that share a pixel; the joined batch goes out where the later one did.
        Batch& to = batches_[order_[next]];
        draws_[static_cast<size_t>(from.tail)].next = to.head;
        from.tail = to.tail;
        if (to.touches) {
            from.bounds = !from.touches ? to.bounds
                                        : Box{std::min(from.bounds.x0, to.bounds.x0),
                                              std::min(from.bounds.y0, to.bounds.y0),
                                              std::max(from.bounds.x1, to.bounds.x1),
                                              std::max(from.bounds.y1, to.bounds.y1)};
            from.touches = true;
        }
        to.head = to.tail = -1;
        order_[next] = order_[p];
        order_.erase(order_.begin() + static_cast<std::ptrdiff_t>(p));
    }
}

void Renderer::flush() {
    commit();
    mergeForward();
    for (const size_t i : order_) {
        const Batch& b = batches_[i];
        if (renderer_ == nullptr || b.head < 0) {
            continue;
        }
        sendVertices_.clear();
        sendIndices_.clear();
        for (int32_t k = b.head; k >= 0; k = draws_[static_cast<size_t>(k)].next) {
            const Draw& d = draws_[static_cast<size_t>(k)];
            const int base = static_cast<int>(sendVertices_.size());
            sendVertices_.insert(sendVertices_.end(), vertices_.begin() + d.firstVertex,
                                 vertices_.begin() + d.firstVertex + d.vertexCount);
            for (uint32_t j = 0; j < d.indexCount; ++j) {
                sendIndices_.push_back(base + indices_[d.firstIndex + j]);
            }
        }
        applyClip(b.clipped, b.clip);
        SDL_RenderGeometry(renderer_, b.texture, sendVertices_.data(),
                           static_cast<int>(sendVertices_.size()), sendIndices_.data(),
                           static_cast<int>(sendIndices_.size()));
        if (capture_ != nullptr) {
            const int base = static_cast<int>(capture_->vertices.size());
            capture_->vertices.insert(capture_->vertices.end(), sendVertices_.begin(),
                                      sendVertices_.end());
            for (const int k : sendIndices_) {
                capture_->indices.push_back(base + k);
            }
            capture_->textures.push_back(b.texture);
        }
        stats_.drawCalls++;
        stats_.triangles += static_cast<int>(sendIndices_.size() / 3);
    }
    vertices_.clear();
    indices_.clear();
    draws_.clear();
    batches_.clear();
    order_.clear();
    // What is drawn directly next (fills) is clipped as asked last.
    applyClip(clipped_, clip_);
}

void Renderer::setDiscarding(bool on) {
    if (on != discarding_) {
        commit();
        discarding_ = on;
    }
}

void Renderer::present() {
    flush();
    if (renderer_ != nullptr) {
        SDL_RenderPresent(renderer_);
        // A present that waits for nothing lets a GL driver that draws on its own threads
        // fall ever further behind, holding every frame's commands meanwhile.
        if (drainEvery_ > 0 && glFinish_ != nullptr && ++presents_ % drainEvery_ == 0) {
            // presents_ advances only while draining is on and glFinish_ was found. With
            // drainEvery_ at 3, this runs at counted presents 3, 6 and 9.
            glFinish_();
        }
    }
}

bool Renderer::readPixels(std::vector<uint32_t>& argb) {
    flush();
    const int w = outputWidth(), h = outputHeight();
    argb.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
    if (renderer_ == nullptr || SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888,
                                                     argb.data(), w * 4) != 0) {
        return false;
    }
    return true;
}

bool Renderer::screenshot(const std::string& path, std::string& error) {
    std::vector<uint32_t> px;
    if (!readPixels(px)) {
        error = std::string("cannot read the picture back: ") + SDL_GetError();
        return false;
    }
    for (uint32_t& p : px) {
        p |= 0xff000000u; // what the window shows is opaque
    }
    // The surface borrows the pixels of px, so px must outlive it; SDL_FreeSurface() leaves them
    // alone.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(
        px.data(), outputWidth(), outputHeight(), 32, outputWidth() * 4, SDL_PIXELFORMAT_ARGB8888);
    if (s == nullptr) {
        error = std::string("cannot make a surface: ") + SDL_GetError();
        return false;
    }
    const bool ok = PngFile::write(s, path, error);
    SDL_FreeSurface(s);
    return ok;
}

} // namespace cs
