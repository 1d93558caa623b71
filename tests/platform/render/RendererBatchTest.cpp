#include "platform/render/Renderer.h"
#include "platform/render/Window.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>
#include <vector>

namespace cs {
namespace {

constexpr int kSide = 64;

/// A hidden window drawn with the game's renderer, and three half-see-through textures of
/// one colour each, so a wrong order shows in the blend.
class RendererBatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        Window::Config c;
        c.width = kSide;
        c.height = kSide;
        c.hidden = true;
        std::string error;
        ASSERT_TRUE(window_.open(c, error) && renderer_.open(window_, false, error)) << error;
        const std::array<Uint32, 3> colours = {0xb0ff2000u, 0x9020ff40u, 0xc04060ffu};
        for (size_t i = 0; i < colours.size(); ++i) {
            SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ARGB8888);
            ASSERT_NE(s, nullptr);
            SDL_FillRect(s, nullptr, colours[i]);
            textures_[i] = SDL_CreateTextureFromSurface(renderer_.sdl(), s);
            SDL_FreeSurface(s);
            ASSERT_NE(textures_[i], nullptr) << SDL_GetError();
            SDL_SetTextureBlendMode(textures_[i], SDL_BLENDMODE_BLEND);
        }
    }
    void TearDown() override {
        for (SDL_Texture* t : textures_) {
            if (t != nullptr) {
                SDL_DestroyTexture(t);
            }
        }
        renderer_.close();
        window_.close();
    }

    /// One draw: a texture's square at a place, under a clip (w 0: none).
    struct Draw {
        int texture;
        float x, y, size;
        SDL_Rect clip{0, 0, 0, 0};
    };

    /// Draws them (each sent on its own when `oneByOne`) and reads the picture back.
    std::vector<uint32_t> picture(const std::vector<Draw>& draws, bool oneByOne) {
        renderer_.resetStats();
        renderer_.clear(Color::rgb(0x101010));
        for (const Draw& d : draws) {
            renderer_.setClip(d.clip.w > 0 ? &d.clip : nullptr);
            const Vec2 pos[4] = {
                {d.x, d.y}, {d.x + d.size, d.y}, {d.x + d.size, d.y + d.size}, {d.x, d.y + d.size}};
            const Vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
            renderer_.quad(textures_[static_cast<size_t>(d.texture)], pos, uv,
                           {255, 255, 255, 255});
            if (oneByOne) {
                renderer_.flush();
            }
        }
        renderer_.setClip(nullptr);
        std::vector<uint32_t> px;
        EXPECT_TRUE(renderer_.readPixels(px));
        return px;
    }

    Window window_;
    Renderer renderer_;
    std::array<SDL_Texture*, 3> textures_{};
};

// Draws of one texture share a call unless a draw of another texture between them shares a
// pixel with the later one; the picture is always the one drawn one by one.
TEST_F(RendererBatchTest, DrawsShareACallUnlessSomethingBetweenThemOverlaps) {
    const SDL_Rect left{0, 0, 32, 64}, right{32, 0, 32, 64};
    struct Case {
        const char* name;
        std::vector<Draw> draws;
        int calls;
    };
    const std::vector<Case> cases = {
        {"pages apart interleave", {{0, 0, 0, 10}, {1, 20, 0, 10}, {0, 40, 0, 10}}, 2},
        {"an overlap between keeps the order", {{0, 0, 0, 10}, {1, 5, 0, 10}, {0, 12, 0, 10}}, 3},
        {"touching edges count as sharing", {{0, 0, 0, 10}, {1, 10, 0, 10}, {0, 20, 0, 10}}, 3},
        {"three pages, the third jumps two",
         {{0, 0, 0, 8}, {1, 12, 0, 8}, {2, 24, 0, 8}, {0, 36, 0, 8}, {1, 48, 0, 8}},
         3},
        {"a batch held back goes out later with the next of its page",
         {{0, 0, 40, 10}, {1, 20, 0, 10}, {0, 22, 2, 10}},
         2},
        {"a batch does not go past a draw it shares a pixel with",
         {{0, 0, 0, 10}, {1, 5, 5, 10}, {0, 30, 10, 10}, {2, 32, 12, 10}, {0, 34, 14, 10}},
         4},
        {"the same clip twice is one state", {{0, 0, 0, 10, left}, {0, 12, 0, 10, left}}, 1},
        {"another clip is another call", {{0, 0, 0, 10, left}, {0, 40, 0, 10, right}}, 2},
        {"a draw outside its clip is in nobody's way",
         {{0, 0, 0, 10}, {1, 0, 20, 20, right}, {0, 5, 25, 10}},
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<uint32_t> single = picture(c.draws, true);
        const std::vector<uint32_t> batched = picture(c.draws, false);
        EXPECT_EQ(renderer_.stats().drawCalls, c.calls);
        EXPECT_TRUE(single == batched);
    }
}

// Many draws at random places, sizes, textures and clips: the batched picture is exactly
// the one sent draw by draw, in fewer calls.
TEST_F(RendererBatchTest, RandomDrawsGiveThePictureOfDrawingOneByOne) {
    std::mt19937 rng(29);
    std::uniform_int_distribution<int> texture(0, 2), clipChance(0, 5), place(-8, 60), size(2, 20);
    std::uniform_real_distribution<float> part(0.0f, 1.0f);
    for (int round = 0; round < 8; ++round) {
        std::vector<Draw> draws;
        for (int i = 0; i < 150; ++i) {
            Draw d{texture(rng), static_cast<float>(place(rng)) + part(rng),
                   static_cast<float>(place(rng)) + part(rng), static_cast<float>(size(rng))};
            if (clipChance(rng) == 0) {
                d.clip = {place(rng) & 31, place(rng) & 31, 24, 24};
            }
            draws.push_back(d);
        }
        SCOPED_TRACE(round);
        const std::vector<uint32_t> single = picture(draws, true);
        const int singleCalls = renderer_.stats().drawCalls;
        const std::vector<uint32_t> batched = picture(draws, false);
        EXPECT_LT(renderer_.stats().drawCalls, singleCalls);
        ASSERT_EQ(single.size(), batched.size());
        int differ = 0;
        for (size_t p = 0; p < single.size(); ++p) {
            differ += single[p] != batched[p] ? 1 : 0;
        }
        EXPECT_EQ(differ, 0);
    }
}

} // namespace
} // namespace cs
