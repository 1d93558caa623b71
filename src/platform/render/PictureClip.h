#pragma once

#include <SDL.h>

#include <vector>

namespace cs {

class Renderer;
struct SpriteFrame;

/// Draws triangles of a picture whose texture coordinates are fractions of the whole picture
/// (0..1, y up), cut to the part the atlas stores: outside it the picture is clear, and the
/// page holds other pictures there.
class PictureClip {
public:
    /// `indices` (three a triangle) into `vertices`.
    static void draw(Renderer& renderer, const SpriteFrame& frame, const SDL_Vertex* vertices,
                     const int* indices, int indexCount);
    /// The same, cut and mapped into `out` (appended, three vertices a triangle).
    static void cut(const SpriteFrame& frame, const SDL_Vertex* vertices, const int* indices,
                    int indexCount, std::vector<SDL_Vertex>& out);
};

} // namespace cs
