#pragma once

#include "platform/geometry/Letterbox.h"
#include "platform/math/Color.h"
#include "platform/math/Vec2.h"

#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

namespace cs {

class Window;

/// Draws textured triangles with SDL_RenderGeometry, batched: draws with the same texture
/// and clip go out in one call, in drawing order. A draw joins the latest batch of its
/// state when nothing queued after that batch shares a pixel with it (so the picture is
/// the same as drawing one by one); otherwise a new batch begins. Coordinates are drawable
/// pixels (origin top-left); the letterbox says where the 9:16 view lies in them.
class Renderer {
public:
    struct Stats {
        int drawCalls = 0;
        int triangles = 0;
    };

    Renderer() = default;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;
    ~Renderer();

    bool open(Window& window, bool vsync, std::string& error);
    /// Draws into a surface with SDL's software renderer (no window needed).
    bool openSoftware(SDL_Surface* target, std::string& error);
    void close();
    SDL_Renderer* sdl() const { return renderer_; }

    /// Re-reads the drawable size (after the window changed).
    void refreshSize();
    const Letterbox& letterbox() const { return letterbox_; }
    int outputWidth() const { return letterbox_.pixelWidth(); }
    int outputHeight() const { return letterbox_.pixelHeight(); }

    /// Clears the whole drawable area.
    void clear(Color c);
    void fillRect(const SDL_Rect& r, Color c);
    /// Limits drawing to a rectangle (nullptr: everything), for the triangles that follow.
    void setClip(const SDL_Rect* r);

    void quad(SDL_Texture* texture, const Vec2 pos[4], const Vec2 uv[4], SDL_Color color);
    /// Reserves `vertices` new vertices (and their triangle indices, three per triangle, relative
    /// to the first new vertex) for the texture; returns where to write them.
    SDL_Vertex* beginTriangles(SDL_Texture* texture, int vertices, const int* indices,
                               int indexCount);
    /// Sends every queued batch.
    void flush();
    /// While discarding, triangles are taken and dropped: for what an opaque picture drawn
    /// later in the frame would hide anyway.
    void setDiscarding(bool on);
    bool discarding() const { return discarding_; }
    void present();
    /// For frames drawn as fast as they can be, with nothing that waits for the screen (the
    /// offscreen driver on the fixed clock): every `frames` presents the GL driver is waited
    /// on, so the frames it has not drawn yet cannot pile up. 0 (the default) never waits.
    void setDrainEvery(int frames) { drainEvery_ = frames; }

    /// The drawn picture as 0xAARRGGBB, row by row from the top.
    bool readPixels(std::vector<uint32_t>& argb);
    /// Writes the drawn picture to a PNG file.
    bool screenshot(const std::string& path, std::string& error);

    const Stats& stats() const { return stats_; }
    /// Every triangle sent from now on is also appended here (indices into `vertices`,
    /// textures by call); null stops it. For measuring what a frame sends.
    struct Capture {
        std::vector<SDL_Vertex> vertices;
        std::vector<int> indices;
        std::vector<SDL_Texture*> textures;
    };
    void setCapture(Capture* capture) { capture_ = capture; }
    void resetStats() { stats_ = {}; }

    static SDL_Color toSdl(Color c);

    /// Queued batches further back than this are not looked at for a draw to join.
    static constexpr size_t kLookBack = 64;
    /// Room made at open for a busy frame's vertices (with their indices and draws) and
    /// batches: a frame that needs more grows them once, and they are kept.
    static constexpr size_t kFrameVertices = 1 << 15;
    static constexpr size_t kBatchesMade = 128;
    /// Commands SDL is asked to keep at open (a call, and the clip or colour set before it).
    static constexpr size_t kCommandsMade = 512;

private:
    /// Drawable pixels a draw may touch (a pixel to spare round its triangles); empty when
    /// x0 > x1.
    struct Box {
        float x0, y0, x1, y1;
        bool meets(const Box& o) const {
            return x0 <= o.x1 && o.x0 <= x1 && y0 <= o.y1 && o.y0 <= y1 && x0 <= x1 && y0 <= y1 &&
                   o.x0 <= o.x1 && o.y0 <= o.y1;
        }
        bool empty() const { return x0 > x1 || y0 > y1; }
    };
    /// One draw's triangles, in the frame's shared store, chained to the next draw of its
    /// batch.
    struct Draw {
        uint32_t firstVertex = 0, vertexCount = 0;
        uint32_t firstIndex = 0, indexCount = 0; ///< relative to its first vertex
        Box box{};                               ///< what it may touch (nothing when empty)
        int32_t next = -1;
    };
    /// Draws of one texture and clip, sent in one call.
    struct Batch {
        SDL_Texture* texture = nullptr;
        bool clipped = false;
        SDL_Rect clip{};
        int32_t head = -1, tail = -1; ///< its chain of draws
        bool touches = false;         ///< some draw of it touches a pixel
        Box bounds{};                 ///< round all its draws' boxes
    };
    /// Puts the draw written last into its batch.
    void commit();
    /// Before the batches go out: a batch moves forward into the next one of its state when
    /// nothing queued between them shares a pixel with it (its draws then come first there).
    void mergeForward();
    static bool sameState(const Batch& a, const Batch& b);
    bool overlaps(const Batch& b, const Box& box) const;
    bool overlaps(const Batch& a, const Batch& b) const;
    void applyClip(bool clipped, const SDL_Rect& clip);
    /// Has SDL make the room for a busy frame's commands now rather than in one.
    void warmUp();

    SDL_Renderer* renderer_ = nullptr;
    Letterbox letterbox_;
    // The frame's draws, in the order they came; each batch chains its own.
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    std::vector<Draw> draws_;
    std::vector<Batch> batches_; ///< queued this frame
    std::vector<size_t> order_;  ///< the queued batches in the order they go out
    // Where a batch's triangles are gathered to be sent.
    std::vector<SDL_Vertex> sendVertices_;
    std::vector<int> sendIndices_;
    // The draw being written: its triangles are at the end of the store, not yet in a batch.
    bool staging_ = false;
    SDL_Texture* stagedTexture_ = nullptr;
    bool clipped_ = false;
    SDL_Rect clip_{};
    std::vector<SDL_Vertex> dropped_; ///< where discarded triangles are written
    bool discarding_ = false;
    Stats stats_;
    Capture* capture_ = nullptr;
    int drainEvery_ = 0;
    int presents_ = 0;
    void (*glFinish_)() = nullptr;
};

} // namespace cs
