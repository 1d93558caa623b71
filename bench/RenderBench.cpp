/*
 * Times the drawing of a fixed scene, 2,000 turning sprites and 200 interface items, at 1080 x
 * 1920 in a hidden window. The pictures are written to a temporary folder, loaded into the atlas
 * and deleted before the scene is built. A frame yields two figures: the engine's own time in
 * draw(), and the time until a pixel has been read back and the frame presented. The second is
 * compared with a bare frame that sends 2,200 quads in one SDL call. On a software GL the
 * whole-frame time is printed but not held to its budget; the other two figures still are.
 */
#include "BenchHarness.h"

#include "platform/core/Engine.h"
#include "platform/geometry/Affine2.h"
#include "platform/render/Camera2D.h"
#include "platform/render/FontCache.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Window.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <SDL.h>
#include <SDL_image.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace cs::bench {
namespace {

namespace fs = std::filesystem;

constexpr int kSprites = 2000;
constexpr int kElements = 200;
constexpr int kWidth = 1080, kHeight = 1920;

/// Car-sized pictures (1 x 2 units) in a folder of their own, so the figure does not depend
/// on the art.
bool writeSprites(const fs::path& dir, int count) {
    fs::create_directories(dir / "ui");
    bool ok = true;
    // The count is inclusive: with 24, rounds 0 to 23 write car-0 to car-23 and round 24 writes
    // the panel. A failed save ends the loop.
    for (int i = 0; i <= count && ok; ++i) {
        const bool panel = i == count;
        SDL_Surface* s =
            SDL_CreateRGBSurfaceWithFormat(0, 128, panel ? 128 : 256, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_FillRect(s, nullptr, panel ? 0xffe8ecf0 : 0x00000000);
        const SDL_Rect body{16, 8, 96, 240};
        if (!panel) {
            // From i = 5 the product runs past 24 bits into the alpha byte; the OR with 0xff000000
            // keeps the body opaque all the same.
            SDL_FillRect(s, &body, 0xff000000u | static_cast<Uint32>(i * 0x3a5f17));
        }
        const fs::path file =
            panel ? dir / "ui" / "panel.png" : dir / ("car-" + std::to_string(i) + ".png");
        ok = IMG_SavePNG(s, file.string().c_str()) == 0;
        SDL_FreeSurface(s);
    }
    return ok;
}

/// Is GL drawing done by the processor (Mesa's llvmpipe or softpipe)? Then the whole-frame
/// figure measures this machine's rasteriser, not the game's drawing.
bool softwareGl() {
    using GetString = const unsigned char* (*)(unsigned);
    // The query needs a current GL context, so the renderer must be open first. A missing function
    // or name counts as software, and the whole-frame figure is then not held to the budget.
    auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned kGlRenderer = 0x1F01;
    const char* name = get != nullptr ? reinterpret_cast<const char*>(get(kGlRenderer)) : nullptr;
    return name == nullptr || std::strstr(name, "llvmpipe") != nullptr ||
           std::strstr(name, "softpipe") != nullptr;
}

/// The median of `runs` timings of the part of a frame that `measured` brackets.
template <class Frame> double medianOfParts(Frame frame, int runs, int warmup) {
    // Unlike in medianMs, the frame returns its own time, so it can leave its preparation out.
    // Warm-up rounds run but are not kept. `runs` must be at least 1 for there to be a middle
    // element; with 31 it is index 15.
    std::vector<double> ms;
    for (int i = 0; i < warmup + runs; ++i) {
        const double t = frame();
        if (i >= warmup) {
            ms.push_back(t);
        }
    }
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

double since(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

bool spritesAndInterface() {
    // SDL picks its video driver when video starts, so this has to come before window.open(). A
    // driver already named in the environment stands.
    if (std::getenv("SDL_VIDEODRIVER") == nullptr) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1); // the figure is for drawing, not for a display
    }
    const fs::path dir =
        fs::temp_directory_path() / ("curbside-render-bench-" + std::to_string(::getpid()));
    std::string error;
    // Locals are destroyed in reverse order, so the fonts and the atlas go before the renderer
    // they load through, and the renderer goes before its window.
    Window window;
    Renderer renderer;
    SpriteAtlas atlas;
    FontCache fonts;
    Window::Config wc;
    wc.width = kWidth;
    wc.height = kHeight;
    wc.hidden = true;
    bool ready = window.open(wc, error) && renderer.open(window, false, error);
    ready = ready && writeSprites(dir, 24);
    ready = ready && atlas.load(renderer.sdl(), dir.string(), "", error) &&
            fonts.open(renderer.sdl(), FontCache::kDefaultFont, error);
    // Pages are read when first drawn: read them all before the folder goes.
    for (int i = 0; ready && i < atlas.pageCount(); ++i) {
        atlas.page(i);
    }
    // The removal comes before the check of `ready`, so it is tried after a failed set-up too.
    // With an error code passed in, a folder that cannot be removed does not throw.
    std::error_code ec;
    fs::remove_all(dir, ec);
    if (!ready) {
        std::printf("rendering: cannot set up (%s)\n", error.c_str());
        return false;
    }
    const bool software = softwareGl();

    EngineConfig config;
    config.deterministic = true;
    Engine engine(config);
    World& w = engine.world();
    RenderSystem system(engine, renderer, atlas, fonts);
    system.drawEachFrame = false;
    w.createObject("Camera")->addComponent<Camera2D>();

    std::mt19937 rng(3);
    std::uniform_real_distribution<float> x(-4.5f, 4.5f), y(-8.0f, 8.0f), angle(0.0f, 360.0f),
        tint(0.4f, 1.0f);
    std::vector<Transform*> cars;
    for (int i = 0; i < kSprites; ++i) {
        GameObject* o = w.createObject("Car");
        o->transform().setPosition({x(rng), y(rng), 0});
        o->transform().setRotation(angle(rng));
        auto* s = o->addComponent<SpriteRenderer>();
        s->sprite = "car-" + std::to_string(i % 24);
        s->color = {tint(rng), tint(rng), tint(rng), 0.9f};
        s->sortingOrder = i % 5;
        cars.push_back(&o->transform());
    }
    // A HUD's worth of interface: panels and icons with a label on every fourth, two of
    // the labels counting (a new string each frame).
    GameObject* canvas = w.createObject("Canvas");
    canvas->addComponent<Canvas>();
    std::vector<Text*> counters;
    for (int i = 0; i < kElements; ++i) {
        GameObject* o = w.createObject("Element", canvas);
        auto* r = o->addComponent<RectTransform>();
        r->anchorAt({0, 0});
        // Ten items to a row: item 47 lands in column 7 of row 4, at (760, 440).
        r->anchoredPosition = {60.0f + static_cast<float>(i % 10) * 100.0f,
                               80.0f + static_cast<float>(i / 10) * 90.0f};
        r->sizeDelta = {90, 70};
        if (i % 4 == 3) {
            auto* t = o->addComponent<Text>();
            t->text = "LEVEL " + std::to_string(i);
            t->fontSize = 28;
            // Picks items 3 and 103, which also leave 3 when divided by 4 and so are among the
            // labels.
            if (i % 100 == 3) {
                counters.push_back(t);
            }
        } else {
            auto* img = o->addComponent<Image>();
            img->sprite = i % 3 == 0 ? "ui/panel" : "car-" + std::to_string(i % 24);
            img->type = i % 7 == 0 ? Image::Type::Filled : Image::Type::Simple;
            img->fillAmount = 0.7f;
            img->color = {1, 1, 1, 0.8f};
        }
    }
    engine.tick();

    // Reading a pixel back waits for the GPU to finish the frame.
    std::vector<Uint32> probe(16);
    const SDL_Rect one{0, 0, 1, 1};
    auto finish = [&] {
        // The read must come before present(), since SDL leaves the back buffer's contents
        // undefined after it. The pitch of 4 bytes is one ARGB pixel.
        SDL_RenderReadPixels(renderer.sdl(), &one, SDL_PIXELFORMAT_ARGB8888, probe.data(), 4);
        renderer.present();
    };
    int frame = 0;
    double wholeFrame = 0.0;
    auto ourFrame = [&] {
        ++frame;
        // The cars turn and the counters change before the clock starts, so draw() meets new input
        // while the cost of changing it stays out of both figures.
        for (Transform* t : cars) {
            t->rotate(0.5f);
        }
        for (Text* t : counters) {
            t->text = std::to_string(1000 + frame);
        }
        renderer.resetStats();
        const auto t0 = std::chrono::steady_clock::now();
        system.draw();
        const double ours = since(t0);
        finish();
        // The second figure leaves through this variable. It is captured by reference, so the
        // copies of ourFrame that medianOfParts takes still write to the same one.
        wholeFrame = since(t0);
        return ours;
    };
    const double oursMs = medianOfParts(ourFrame, 31, 3);
    // The stats are reset before each draw, so these counts belong to the last frame alone and not
    // to the whole series.
    const int calls = renderer.stats().drawCalls;
    const int triangles = renderer.stats().triangles;
    const double wholeMs = medianOfParts(
        [&] {
            ourFrame();
            return wholeFrame;
        },
        31, 3);

    // The least any code could send for the same pixels: the same quads, in one call.
    const SpriteFrame* car = atlas.find("car-0");
    const SpriteFrame* panel = atlas.find("ui/panel");
    // With a view 1920 pixels high this is 120 pixels a unit, so a 1 x 2 car covers 120 x 240
    // pixels.
    const float ppu = static_cast<float>(renderer.letterbox().view().h) / 16.0f;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    auto addQuad = [&](const Affine2& m, const SpriteFrame& f, Vec2 half) {
        // Index of the quad's first corner: the second quad starts at 4 and adds the triangles 4,
        // 5, 6 and 4, 6, 7.
        const int base = static_cast<int>(vertices.size());
        const Vec2 corners[4] = {
            {-half.x, -half.y}, {half.x, -half.y}, {half.x, half.y}, {-half.x, half.y}};
        const Vec2 uv[4] = {{f.uv0.x, f.uv1.y}, f.uv1, {f.uv1.x, f.uv0.y}, f.uv0};
        for (int k = 0; k < 4; ++k) {
            const Vec2 p = m.apply(corners[k]);
            vertices.push_back({{p.x, p.y}, {200, 220, 240, 230}, {uv[k].x, uv[k].y}});
        }
        for (int k : {0, 1, 2, 0, 2, 3}) {
            indices.push_back(base + k);
        }
    };
    auto bareFrame = [&] {
        ++frame;
        // clear() keeps the capacity, so the buffers stop growing during the warm-up: 2,200 quads
        // make 8,800 vertices and 13,200 indices.
        vertices.clear();
        indices.clear();
        const auto t0 = std::chrono::steady_clock::now();
        for (Transform* t : cars) {
            t->rotate(0.5f);
            const Vec3 p = t->position();
            // Screen y runs down while world y runs up, so y is subtracted and the angle negated.
            // At 120 pixels a unit a car at (1, 2) is drawn at (660, 720).
            const Affine2 m = Affine2::trs({kWidth * 0.5f + p.x * ppu, kHeight * 0.5f - p.y * ppu},
                                           -t->rotation(), {ppu, ppu});
            addQuad(m, *car, {0.5f, 1.0f});
        }
        for (int i = 0; i < kElements; ++i) {
            const Affine2 m =
                Affine2::translation({30.0f + static_cast<float>(i % 10) * 50.0f,
                                      kHeight - 40.0f - static_cast<float>(i / 10) * 45.0f});
            addQuad(m, *panel, {22.5f, 17.5f});
        }
        SDL_SetRenderDrawColor(renderer.sdl(), 0, 0, 0, 255);
        SDL_RenderClear(renderer.sdl());
        SDL_RenderGeometry(renderer.sdl(), car->texture, vertices.data(),
                           static_cast<int>(vertices.size()), indices.data(),
                           static_cast<int>(indices.size()));
        finish();
        return since(t0);
    };
    const double bareMs = medianOfParts(bareFrame, 31, 3);

    std::printf("  %d draw calls and %d triangles a frame; %s GL\n", calls, triangles,
                software ? "software (llvmpipe)" : "hardware");
    bool ok =
        report("engine's side of drawing 2,000 sprites + 200 interface items", oursMs, 1.0 / 4);
    // reportRatio stands left of && so that its line is printed even when the figure before it was
    // over.
    ok = reportRatio("whole frame against the same quads sent in one bare call", wholeMs, bareMs,
                     1.5) &&
         ok;
    if (software) {
        // On a processor-drawn GL the rasteriser dominates: shown, not held to the budget.
        std::printf("%-58s %8.3f ms  = %6.4f of a frame (software GL: not held to target)\n",
                    "whole frame at 1080 x 1920", wholeMs, wholeMs / kFrameMs);
    } else {
        ok = report("whole frame at 1080 x 1920", wholeMs, 1.0 / 4) && ok;
    }
    return ok;
}

} // namespace

bool renderBenchmarks() {
    std::printf("rendering (offscreen)\n");
    return spritesAndInterface();
}

} // namespace cs::bench
