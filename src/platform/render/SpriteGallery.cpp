/*
 * Draws a contact sheet of the sprites into an SDL surface in memory and writes it out as a PNG.
 * The PNG files on disk are counted first, because the sheet's size must be known before the
 * software renderer can be opened on it, and the atlas and fonts in turn need that renderer. Each
 * frame of the atlas then takes the next cell, row by row: checkerboard, picture scaled to fit,
 * name, and size line. Queued drawing has to be flushed before the surface is saved.
 */
#include "platform/render/SpriteGallery.h"

#include "platform/render/FontCache.h"
#include "platform/render/PngFile.h"
#include "platform/render/Renderer.h"
#include "platform/render/SdlVideo.h"
#include "platform/render/SpriteAtlas.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <filesystem>
#include <memory>

namespace cs {

namespace {

// Lets the sheet be freed on each early return as well as at the end.
struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};

// Counts regular files at any depth whose extension is exactly ".png", so ".PNG" is passed over. A
// directory that cannot be opened counts as 0, which the caller reports as having no sprites, and
// an error on the way ends the walk with the count so far.
int countPngs(const std::string& dir) {
    std::error_code ec;
    int n = 0;
    for (auto it = std::filesystem::recursive_directory_iterator(dir, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        n += it->is_regular_file() && it->path().extension() == ".png" ? 1 : 0;
    }
    return n;
}

// Centres the text in a strip `maxW` wide starting at `x`. Text 448 wide in a strip of 224 is
// halved in both directions; text 100 wide keeps its size and starts 62 pixels in. Nothing is
// drawn when the font cache gives no texture.
void label(Renderer& r, FontCache& fonts, const std::string& text, int px, float x, float y,
           float maxW, Color color) {
    const FontCache::Texture* t = fonts.text(text, px);
    if (t == nullptr) {
        return;
    }
    // Long names shrink to the cell rather than spill into the next one.
    const float k = std::min(1.0f, maxW / static_cast<float>(t->w));
    const float w = static_cast<float>(t->w) * k, h = static_cast<float>(t->h) * k;
    const float left = x + (maxW - w) * 0.5f;
    const Vec2 pos[4] = {{left, y}, {left + w, y}, {left + w, y + h}, {left, y + h}};
    const Vec2 uv[4] = {t->uv0, {t->uv1.x, t->uv0.y}, t->uv1, {t->uv0.x, t->uv1.y}};
    r.quad(t->texture, pos, uv, Renderer::toSdl(color));
}

} // namespace

bool SpriteGallery::render(const std::string& spriteDir, const std::string& slicesPath,
                           const std::string& outPng, std::string& error) {
    return render(spriteDir, slicesPath, outPng, Options{}, error);
}

bool SpriteGallery::render(const std::string& spriteDir, const std::string& slicesPath,
                           const std::string& outPng, const Options& o, std::string& error) {
    if (!SdlVideo::acquire(error)) {
        return false;
    }
    const int count = countPngs(spriteDir);
    if (count == 0) {
        error = "no sprites under " + spriteDir;
        return false;
    }
    // The row count and the cell positions divide by this, so it must not be zero.
    const int columns = std::max(1, o.columns);
    // Rounds up, so a part-filled last row gets its space: 17 sprites in 8 columns give (17 + 7) /
    // 8 = 3 rows.
    const int rows = (count + columns - 1) / columns;
    const int cellH = o.cell + o.labelHeight;
    std::unique_ptr<SDL_Surface, SurfaceDeleter> sheet(SDL_CreateRGBSurfaceWithFormat(
        0, columns * o.cell, rows * cellH, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!sheet) {
        error = std::string("cannot make the sheet: ") + SDL_GetError();
        return false;
    }
    bool ok = false;
    {
        // Locals are destroyed in reverse order, so the fonts and the atlas, which are handed this
        // renderer's SDL handle, go before the renderer, and the sheet it draws on outlives all
        // three.
        Renderer renderer;
        SpriteAtlas atlas;
        FontCache fonts;
        if (!renderer.openSoftware(sheet.get(), error) ||
            !atlas.load(renderer.sdl(), spriteDir, slicesPath, error) ||
            !fonts.open(renderer.sdl(), o.fontPath.empty() ? FontCache::kDefaultFont : o.fontPath,
                        error)) {
            return false;
        }
        // Quads still queued refer to glyphs in the font's textures, so they are drawn before the
        // cache reuses that room.
        fonts.setBeforeRecycle([&renderer] { renderer.flush(); });
        renderer.clear(Color::rgb(0x3a3f47));
        const int pad = 8;
        const int check = 16;
        int i = 0;
        for (const SpriteFrame& listed : atlas.frames()) {
            const SpriteFrame& f = *atlas.find(listed.name); // its page made resident
            // With 8 columns of 240 and rows of 280, sprite 10 falls in column 2 of row 1, at
            // (480, 280).
            const int cx = (i % columns) * o.cell, cy = (i / columns) * cellH;
            ++i;
            for (int y = pad; y < o.cell - pad; y += check) {
                for (int x = pad; x < o.cell - pad; x += check) {
                    const bool dark = ((x / check) + (y / check)) % 2 == 0;
                    // Squares at the right and bottom edges are cut to the padded area. A cell of
                    // 240 takes exactly 14 squares, while in one of 250 the last starts at 232 and
                    // is only 10 wide.
                    const SDL_Rect r{cx + x, cy + y, std::min(check, o.cell - pad - x),
                                     std::min(check, o.cell - pad - y)};
                    renderer.fillRect(r, dark ? Color::rgb(0x9aa0a8) : Color::rgb(0xc4c8ce));
                }
            }
            const float room = static_cast<float>(o.cell - 2 * pad - 8);
            // The smaller ratio keeps the proportions, and small sprites are at most doubled. With
            // 216 pixels of room, a 432 x 108 picture is scaled by 0.5 to 216 x 54, and a 20 x 20
            // one by 2 to 40 x 40.
            const float k = std::min(
                {2.0f, room / static_cast<float>(f.width), room / static_cast<float>(f.height)});
            const float w = static_cast<float>(f.width) * k, h = static_cast<float>(f.height) * k;
            const float x0 = static_cast<float>(cx) + (static_cast<float>(o.cell) - w) * 0.5f;
            const float y0 = static_cast<float>(cy) + (static_cast<float>(o.cell) - h) * 0.5f;
            // The cell shows the whole picture (y down); only the stored part is drawn.
            Vec2 p0{x0, y0}, p1{x0 + w, y0 + h}, f0{0.0f, 1.0f}, f1{1.0f, 0.0f};
            // The corners and the picture fractions are trimmed together, so the stored part stays
            // where it belongs in the whole picture. The fractions start at y = 1 because they run
            // upwards while the sheet runs down.
            if (f.crop(p0, p1, f0, f1)) {
                const Vec2 pos[4] = {p0, {p1.x, p0.y}, p1, {p0.x, p1.y}};
                const Vec2 uv[4] = {f.uvAt(f0), f.uvAt({f1.x, f0.y}), f.uvAt(f1),
                                    f.uvAt({f0.x, f1.y})};
                renderer.quad(f.texture, pos, uv, SDL_Color{255, 255, 255, 255});
            }
            const float labelW = static_cast<float>(o.cell - 2 * pad);
            label(renderer, fonts, f.name, 15, static_cast<float>(cx + pad),
                  static_cast<float>(cy + o.cell - 2), labelW, Color::white());
            std::string size = std::to_string(f.width) + " x " + std::to_string(f.height);
            if (f.sliced) {
                size += "  9-slice";
            }
            // Starts 20 pixels below the name, which leaves it 22 of the default 40 label pixels.
            label(renderer, fonts, size, 12, static_cast<float>(cx + pad),
                  static_cast<float>(cy + o.cell + 18), labelW, Color::rgb(0xb8c0cc));
        }
        // The renderer's own queue goes to SDL first, then SDL's queue goes to the surface; saved
        // earlier, the PNG could lack the last cells.
        renderer.flush();
        SDL_RenderFlush(renderer.sdl());
        ok = PngFile::write(sheet.get(), outPng, error);
    }
    return ok;
}

} // namespace cs
