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
    vertices_.reserve(1 << 15);
    indices_.reserve(1 << 16);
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
    texture_ = nullptr;
    glFinish_ = nullptr;
    vertices_.clear();
    indices_.clear();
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
    const SDL_Color s = toSdl(c);
    SDL_SetRenderDrawColor(renderer_, s.r, s.g, s.b, s.a);
    SDL_RenderFillRect(renderer_, &r);
}

void Renderer::setClip(const SDL_Rect* r) {
    flush();
    SDL_RenderSetClipRect(renderer_, r);
}

void Renderer::use(SDL_Texture* texture) {
    if (texture != texture_) {
        flush();
        texture_ = texture;
    }
}

SDL_Vertex* Renderer::beginTriangles(SDL_Texture* texture, int vertices, const int* indices,
                                     int indexCount) {
    if (discarding_) {
        dropped_.resize(static_cast<size_t>(vertices));
        return dropped_.data();
    }
    use(texture);
    const int base = static_cast<int>(vertices_.size());
    vertices_.resize(vertices_.size() + static_cast<size_t>(vertices));
    for (int i = 0; i < indexCount; ++i) {
        indices_.push_back(base + indices[i]);
    }
    return vertices_.data() + base;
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

void Renderer::flush() {
    if (renderer_ == nullptr || indices_.empty()) {
        vertices_.clear();
        indices_.clear();
        return;
    }
    SDL_RenderGeometry(renderer_, texture_, vertices_.data(), static_cast<int>(vertices_.size()),
                       indices_.data(), static_cast<int>(indices_.size()));
    if (capture_ != nullptr) {
        const int base = static_cast<int>(capture_->vertices.size());
        capture_->vertices.insert(capture_->vertices.end(), vertices_.begin(), vertices_.end());
        for (const int i : indices_) {
            capture_->indices.push_back(base + i);
        }
        capture_->textures.push_back(texture_);
    }
    stats_.drawCalls++;
    stats_.triangles += static_cast<int>(indices_.size() / 3);
    vertices_.clear();
    indices_.clear();
}

void Renderer::setDiscarding(bool on) {
    if (on != discarding_) {
        flush();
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
