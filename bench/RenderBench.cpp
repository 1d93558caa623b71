#include "BenchHarness.h"

#include "platform/core/Engine.h"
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

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace cs::bench {
namespace {

namespace fs = std::filesystem;

/// Car-sized pictures in a folder of their own, so the figure does not depend on the art.
bool writeSprites(const fs::path& dir, int count) {
    fs::create_directories(dir / "ui");
    for (int i = 0; i < count; ++i) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 128, 256, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_FillRect(s, nullptr, 0x00000000);
        const SDL_Rect body{16, 8, 96, 240};
        SDL_FillRect(s, &body, 0xff000000u | static_cast<Uint32>(i * 0x3a5f17));
        const bool ok = IMG_SavePNG(s, (dir / ("car-" + std::to_string(i) + ".png")).string().c_str()) == 0;
        SDL_FreeSurface(s);
        if (!ok) {
            return false;
        }
    }
    SDL_Surface* panel = SDL_CreateRGBSurfaceWithFormat(0, 128, 128, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(panel, nullptr, 0xffe8ecf0);
    const bool ok = IMG_SavePNG(panel, (dir / "ui" / "panel.png").string().c_str()) == 0;
    SDL_FreeSurface(panel);
    return ok;
}

RectTransform* rect(World& w, GameObject* parent, Vec2 at, Vec2 size) {
    GameObject* o = w.createObject("Element", parent);
    auto* r = o->addComponent<RectTransform>();
    r->anchorAt({0, 0});
    r->pivot = {0.5f, 0.5f};
    r->anchoredPosition = at;
    r->sizeDelta = size;
    return r;
}

double spritesAndInterface(int width, int height) {
    if (std::getenv("SDL_VIDEODRIVER") == nullptr) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1); // the figure is for drawing, not for a display
    }
    const fs::path dir = fs::temp_directory_path() / ("curbside-render-bench-" + std::to_string(::getpid()));
    std::string error;
    Window window;
    Renderer renderer;
    SpriteAtlas atlas;
    FontCache fonts;
    Window::Config wc;
    wc.width = width;
    wc.height = height;
    wc.hidden = true;
    bool ready = window.open(wc, error) && renderer.open(window, false, error);
    ready = ready && writeSprites(dir, 24);
    ready = ready && atlas.load(renderer.sdl(), dir.string(), "", error) &&
            fonts.open(renderer.sdl(), FontCache::kDefaultFont, error);
    std::error_code ec;
    fs::remove_all(dir, ec);
    if (!ready) {
        std::printf("rendering: cannot set up (%s)\n", error.c_str());
        return -1.0;
    }

    EngineConfig config;
    config.deterministic = true;
    Engine engine(config);
    World& w = engine.world();
    RenderSystem system(engine, renderer, atlas, fonts);
    system.drawEachFrame = false;
    w.createObject("Camera")->addComponent<Camera2D>();

    std::mt19937 rng(3);
    std::uniform_real_distribution<float> x(-4.5f, 4.5f), y(-8.0f, 8.0f), angle(0.0f, 360.0f), tint(0.4f, 1.0f);
    std::vector<Transform*> cars;
    for (int i = 0; i < 2000; ++i) {
        GameObject* o = w.createObject("Car");
        o->transform().setPosition({x(rng), y(rng), 0});
        o->transform().setRotation(angle(rng));
        auto* s = o->addComponent<SpriteRenderer>();
        s->sprite = "car-" + std::to_string(i % 24);
        s->color = {tint(rng), tint(rng), tint(rng), 0.9f};
        s->sortingOrder = i % 5;
        cars.push_back(&o->transform());
    }
    GameObject* canvas = w.createObject("Canvas");
    canvas->addComponent<Canvas>();
    std::vector<Text*> counters;
    for (int i = 0; i < 200; ++i) {
        RectTransform* r = rect(w, canvas, {60.0f + static_cast<float>(i % 10) * 100.0f, 80.0f + static_cast<float>(i / 10) * 90.0f},
                                {90, 70});
        if (std::getenv("NOTEXT") == nullptr && i % 4 == 3) {
            auto* t = r->gameObject().addComponent<Text>();
            t->text = "LEVEL " + std::to_string(i);
            t->fontSize = 28;
            if (i % 40 == 3) {
                counters.push_back(t); // counting labels draw a new string every frame
            }
        } else {
            auto* img = r->gameObject().addComponent<Image>();
            img->sprite = i % 3 == 0 ? "ui/panel" : "car-" + std::to_string(i % 24);
            img->type = i % 7 == 0 ? Image::Type::Filled : Image::Type::Simple;
            img->fillAmount = 0.7f;
            img->color = {1, 1, 1, 0.8f};
        }
    }
    engine.tick();

    int frame = 0;
    Uint32 probe = 0;
    const SDL_Rect one{0, 0, 1, 1};
    auto drawFrame = [&] {
        ++frame;
        for (Transform* t : cars) {
            t->rotate(0.5f);
        }
        for (Text* t : counters) {
            t->text = std::to_string(1000 + frame);
        }
        renderer.resetStats();
        system.draw();
        // Reading one pixel back waits for the GPU, so its share of the work is counted.
        SDL_RenderReadPixels(renderer.sdl(), &one, SDL_PIXELFORMAT_ARGB8888, &probe, 4);
        renderer.present();
    };
    const double ms = medianMs(drawFrame, std::getenv("BENCH_RUNS") ? std::atoi(std::getenv("BENCH_RUNS")) : 61, 5);
    {
        auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < 20; ++i) { ++frame; for (Transform* t : cars) t->rotate(0.5f); system.draw(); }
        auto t1 = std::chrono::steady_clock::now();
        SDL_RenderReadPixels(renderer.sdl(), &one, SDL_PIXELFORMAT_ARGB8888, &probe, 4);
        auto t2 = std::chrono::steady_clock::now();
        std::printf("  draw only %.3f ms, then sync %.3f ms\n", std::chrono::duration<double, std::milli>(t1 - t0).count() / 20, std::chrono::duration<double, std::milli>(t2 - t1).count());
    }
    std::printf("  (%d draw calls, %d triangles a frame, %d atlas pages)\n", renderer.stats().drawCalls,
                renderer.stats().triangles, atlas.pageCount());
    return ms;
}

} // namespace

bool renderBenchmarks() {
    std::printf("rendering (offscreen)\n");
    for (auto [w, h] : {std::pair{36, 64}, {540, 960}, {1080, 1920}}) {
        const double ms = spritesAndInterface(w, h);
        report("2,000 sprites + 200 interface elements at " + std::to_string(w) + "x" + std::to_string(h), ms, 0.25);
    }
    return true;
}

} // namespace cs::bench
