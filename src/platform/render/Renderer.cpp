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
    staged_.reserve(1 << 14);
    stagedIndices_.reserve(1 << 15);
    dropped_.reserve(1 << 14);
    // Room for a busy frame's batches from the start: a batch made or grown later costs
    // allocations in the middle of a frame.
    batches_.reserve(128);
    order_.reserve(128);
    while (batches_.size() < kBatchesMade) {
        makeBatch();
    }
    refreshSize();
    return true;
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
    batches_.clear();
    used_ = 0;
    stagedTexture_ = nullptr;
    staged_.clear();
    stagedIndices_.clear();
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
    stagedTexture_ = texture;
    staged_.resize(static_cast<size_t>(vertices));
    stagedIndices_.assign(indices, indices + indexCount);
    return staged_.data();
}

void Renderer::makeBatch() {
    Batch& made = batches_.emplace_back();
    made.vertices.reserve(kBatchVertices);
    made.indices.reserve(kBatchVertices * 3 / 2);
    made.draws.reserve(kBatchVertices / 8);
}

bool Renderer::overlaps(const Batch& b, const Box& box) const {
    if (b.draws.empty() || !b.bounds.meets(box)) {
        return false;
    }
    for (const Box& d : b.draws) {
        if (d.meets(box)) {
            return true;
        }
    }
    return false;
}

void Renderer::commit() {
    if (stagedIndices_.empty()) {
        staged_.clear();
        return;
    }
    Box box{0.0f, 0.0f, -1.0f, -1.0f};
    if (!staged_.empty()) {
        box = {staged_[0].position.x, staged_[0].position.y, staged_[0].position.x,
               staged_[0].position.y};
        for (const SDL_Vertex& v : staged_) {
            box.x0 = std::min(box.x0, v.position.x);
            box.y0 = std::min(box.y0, v.position.y);
            box.x1 = std::max(box.x1, v.position.x);
            box.y1 = std::max(box.y1, v.position.y);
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
    // The latest batch of the same state, unless something queued after it shares a pixel
    // with this draw: then the draw must come after that, in a batch of its own.
    size_t target = used_;
    for (size_t b = used_, looked = 0; b-- > 0 && looked < kLookBack; ++looked) {
        const Batch& q = batches_[b];
        if (q.texture == stagedTexture_ && q.clipped == clipped_ &&
            (!clipped_ || (q.clip.x == clip_.x && q.clip.y == clip_.y && q.clip.w == clip_.w &&
                           q.clip.h == clip_.h))) {
            target = b;
            break;
        }
        if (overlaps(q, box)) {
            break;
        }
    }
    if (target == used_) {
        if (used_ == batches_.size()) {
            makeBatch();
        }
        Batch& fresh = batches_[used_++];
        fresh.texture = stagedTexture_;
        fresh.clipped = clipped_;
        fresh.clip = clip_;
        fresh.vertices.clear();
        fresh.indices.clear();
        fresh.draws.clear();
    }
    Batch& b = batches_[target];
    const int base = static_cast<int>(b.vertices.size());
    b.vertices.insert(b.vertices.end(), staged_.begin(), staged_.end());
    for (const int i : stagedIndices_) {
        b.indices.push_back(base + i);
    }
    if (box.x0 <= box.x1 && box.y0 <= box.y1) {
        // A draw wholly outside its clip touches nothing and is in nobody's way.
        b.bounds = b.draws.empty()
                       ? box
                       : Box{std::min(b.bounds.x0, box.x0), std::min(b.bounds.y0, box.y0),
                             std::max(b.bounds.x1, box.x1), std::max(b.bounds.y1, box.y1)};
        b.draws.push_back(box);
    }
    staged_.clear();
    stagedIndices_.clear();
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

bool Renderer::sameState(const Batch& a, const Batch& b) const {
    return a.texture == b.texture && a.clipped == b.clipped &&
           (!a.clipped || (a.clip.x == b.clip.x && a.clip.y == b.clip.y && a.clip.w == b.clip.w &&
                           a.clip.h == b.clip.h));
}

void Renderer::mergeForward() {
    order_.clear();
    for (size_t i = 0; i < used_; ++i) {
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
            bool meets = false;
            if (!q.draws.empty() && !from.draws.empty() && q.bounds.meets(from.bounds)) {
                for (const Box& d : from.draws) {
                    if (overlaps(q, d)) {
                        meets = true;
                        break;
                    }
                }
            }
            if (meets) {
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
        const int base = static_cast<int>(from.vertices.size());
        from.vertices.insert(from.vertices.end(), to.vertices.begin(), to.vertices.end());
        for (const int i : to.indices) {
            from.indices.push_back(base + i);
        }
        if (!to.draws.empty()) {
            from.bounds = from.draws.empty() ? to.bounds
                                             : Box{std::min(from.bounds.x0, to.bounds.x0),
                                                   std::min(from.bounds.y0, to.bounds.y0),
                                                   std::max(from.bounds.x1, to.bounds.x1),
                                                   std::max(from.bounds.y1, to.bounds.y1)};
            from.draws.insert(from.draws.end(), to.draws.begin(), to.draws.end());
        }
        to.vertices.clear();
        to.indices.clear();
        to.draws.clear();
        order_[next] = order_[p];
        order_.erase(order_.begin() + static_cast<std::ptrdiff_t>(p));
    }
}

void Renderer::flush() {
    commit();
    mergeForward();
    for (const size_t i : order_) {
        Batch& b = batches_[i];
        if (renderer_ != nullptr && !b.indices.empty()) {
            applyClip(b.clipped, b.clip);
            SDL_RenderGeometry(renderer_, b.texture, b.vertices.data(),
                               static_cast<int>(b.vertices.size()), b.indices.data(),
                               static_cast<int>(b.indices.size()));
            if (capture_ != nullptr) {
                const int base = static_cast<int>(capture_->vertices.size());
                capture_->vertices.insert(capture_->vertices.end(), b.vertices.begin(),
                                          b.vertices.end());
                for (const int k : b.indices) {
                    capture_->indices.push_back(base + k);
                }
                capture_->textures.push_back(b.texture);
            }
            stats_.drawCalls++;
            stats_.triangles += static_cast<int>(b.indices.size() / 3);
        }
        b.vertices.clear();
        b.indices.clear();
        b.draws.clear();
    }
    order_.clear();
    used_ = 0;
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
