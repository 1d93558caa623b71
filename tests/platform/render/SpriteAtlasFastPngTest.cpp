/*
 * Runs the external curbside_fastpng program on pictures written by the tests and compares what it
 * writes with what it was given. A shell command starts the tool, then SDL_image loads both files
 * and their pixels are brought to one format, so that pictures stored differently can still be
 * compared. One test takes pictures that must convert, the other takes inputs that must fail and
 * leave no file behind.
 */
#include "RenderTestKit.h"

#include <cstring>
#include <fstream>
#include <iterator>

namespace cs::test {
namespace {

// The build step that rewrites every rasterised sprite before the atlas reads it.
std::string tool() {
    return (std::filesystem::path(CURBSIDE_BINARY).parent_path() / "curbside_fastpng").string();
}

int run(const std::string& in, const std::string& out) {
    // Appended, not "literal" + string: that form trips GCC 12's -Wrestrict at -O3.
    std::string command = "\"";
    // Each path stands in double quotes so that a space in it does not split the argument. The
    // tool's error text is dropped, as the refusal test provokes errors on purpose.
    command += tool() + "\" \"" + in + "\" \"" + out + "\" 2>/dev/null";
    // This is a wait status rather than the plain exit code, so callers compare it only with 0,
    // which means the tool ran and succeeded.
    return std::system(command.c_str());
}

std::vector<uint32_t> pixels(SDL_Surface* s) {
    std::vector<uint32_t> out;
    SDL_Surface* abgr = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ABGR8888, 0);
    if (abgr == nullptr) {
        return out;
    }
    for (int y = 0; y < abgr->h; ++y) {
        // Rows are stepped by pitch, in bytes, because SDL may pad them; only the w real pixels
        // are copied, so padding never enters the comparison.
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<uint8_t*>(abgr->pixels) +
                                                            y * abgr->pitch);
        out.insert(out.end(), row, row + abgr->w);
    }
    SDL_FreeSurface(abgr);
    return out;
}

TEST(SpriteAtlasFastPng, KeepsEveryPixelAndDecodesStraightToTheAtlasFormat) {
    TempDir dir;
    // Soft alpha edges, an RGB picture without alpha, and a paletted one.
    writePng(dir.file("rgba.png"), 37, 21, [](int x, int y) {
        // The factors keep each byte below 256 so none spills into the next: alpha ends at 36 * 7
        // = 252, the others at 216, 240 and 168.
        return static_cast<uint32_t>((x * 7) & 0xff) << 24 | static_cast<uint32_t>(x * 6) << 16 |
               static_cast<uint32_t>(y * 12) << 8 | static_cast<uint32_t>((x + y) * 3);
    });
    SDL_Surface* rgb = SDL_CreateRGBSurfaceWithFormat(0, 9, 14, 24, SDL_PIXELFORMAT_RGB24);
    ASSERT_NE(rgb, nullptr);
    for (int y = 0; y < rgb->h; ++y) {
        auto* row = static_cast<uint8_t*>(rgb->pixels) + y * rgb->pitch;
        // Counts bytes, not pixels: 9 pixels of 3 bytes make 27 a row. The cast wraps values above
        // 255.
        for (int x = 0; x < rgb->w * 3; ++x) {
            row[x] = static_cast<uint8_t>(x * 11 + y * 17);
        }
    }
    ASSERT_EQ(IMG_SavePNG(rgb, dir.file("rgb.png").c_str()), 0);
    SDL_FreeSurface(rgb);
    SDL_Surface* indexed = SDL_CreateRGBSurfaceWithFormat(0, 16, 4, 8, SDL_PIXELFORMAT_INDEX8);
    ASSERT_NE(indexed, nullptr);
    const SDL_Color palette[3] = {{250, 10, 10, 255}, {10, 250, 10, 255}, {10, 10, 250, 255}};
    SDL_SetPaletteColors(indexed->format->palette, palette, 0, 3);
    for (int y = 0; y < indexed->h; ++y) {
        auto* row = static_cast<uint8_t*>(indexed->pixels) + y * indexed->pitch;
        for (int x = 0; x < indexed->w; ++x) {
            row[x] = static_cast<uint8_t>((x + y) % 3);
        }
    }
    ASSERT_EQ(IMG_SavePNG(indexed, dir.file("indexed.png").c_str()), 0);
    SDL_FreeSurface(indexed);

    for (const char* name : {"rgba", "rgb", "indexed"}) {
        SCOPED_TRACE(name);
        const std::string in = dir.file(std::string(name) + ".png");
        const std::string out = dir.file(std::string(name) + "-fast.png");
        ASSERT_EQ(run(in, out), 0);
        std::ifstream file(out, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(file)),
                                std::istreambuf_iterator<char>());
        // The PNG signature (8 bytes) and the header chunk (25) make 33, so the two header bytes
        // read below exist.
        ASSERT_GT(bytes.size(), 33u);
        EXPECT_EQ(bytes[24], 8) << "8 bits a channel";
        EXPECT_EQ(bytes[25], 6) << "RGBA";

        SDL_Surface* before = IMG_Load(in.c_str());
        SDL_Surface* after = IMG_Load(out.c_str());
        ASSERT_NE(before, nullptr);
        ASSERT_NE(after, nullptr) << IMG_GetError();
        // Checked on the surface as loaded, since pixels() converts its input and would hide a
        // different format.
        EXPECT_EQ(after->format->format, static_cast<Uint32>(SDL_PIXELFORMAT_ABGR8888));
        EXPECT_EQ(after->w, before->w);
        EXPECT_EQ(after->h, before->h);
        EXPECT_EQ(pixels(after), pixels(before));
        SDL_FreeSurface(before);
        SDL_FreeSurface(after);
    }
}

TEST(SpriteAtlasFastPng, RefusesWhatItCannotReadAndLeavesNoOutput) {
    TempDir dir;
    std::ofstream(dir.file("broken.png")) << "not a picture";
    for (const char* in : {"broken.png", "missing.png"}) {
        SCOPED_TRACE(in);
        const std::string out = dir.file("out.png");
        EXPECT_NE(run(dir.file(in), out), 0);
        EXPECT_FALSE(std::filesystem::exists(out));
    }
}

} // namespace
} // namespace cs::test
