/*
 * Runs the complete game loop in a hidden window around a tiny world and checks what comes in and
 * goes out: screenshots, SDL events, pointer clicks and the error for missing sprites. The fixture
 * sets up an engine with a camera and a red car that moves a unit a second. Each test makes its
 * own WindowedGame from that engine and config, opens it, and drives it with run or with single
 * frames.
 */
#include "RenderTestKit.h"

#include "app/WindowedGame.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace cs::test {
namespace {

EngineConfig deterministic() {
    EngineConfig c;
    c.deterministic = true;
    return c;
}

/// Slides its object right at a unit a second.
class Slide : public Component {
protected:
    void update() override {
        // Moves by elapsed time rather than a fixed amount per frame, so the distance equals the
        // game seconds passed. The screenshot test relies on this.
        transform().translate({static_cast<float>(engine().time().deltaTime()), 0, 0});
    }
};

class WindowedGameTest : public ::testing::Test {
protected:
    void SetUp() override {
        writeSolidPng(dir.file("solid/red.png"), 128, 128, 0xffff0000);
        config.window.hidden = true;
        config.vsync = false;
        config.spriteDir = dir.path();
        GameObject* cam = engine.world().createObject("Camera");
        cam->addComponent<Camera2D>()->backgroundColor = Color::black();
        car = engine.world().createObject("Car");
        car->addComponent<SpriteRenderer>()->sprite = "solid/red";
        car->addComponent<Slide>();
    }
    static uint32_t pixelOf(const std::string& png, int x, int y, int* w = nullptr) {
        SDL_Surface* raw = IMG_Load(png.c_str());
        if (raw == nullptr) {
            // The mask below clears the top byte of a real result, so this value can't be mistaken
            // for a colour and a missing file fails the comparison.
            return 0xdeadbeef;
        }
        SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(raw);
        if (w != nullptr) {
            *w = s->w;
        }
        const uint32_t p = reinterpret_cast<const uint32_t*>(
                               static_cast<const uint8_t*>(s->pixels) + y * s->pitch)[x] &
                           0xffffff;
        SDL_FreeSurface(s);
        return p;
    }

    TempDir dir;
    WindowedGameConfig config;
    Engine engine{deterministic()};
    GameObject* car = nullptr;
};

TEST_F(WindowedGameTest, ScreenshotAtAGameTimeShowsThatMomentAndEndsTheRun) {
    WindowedGame game(engine, config);
    std::string error;
    ASSERT_TRUE(game.open(error)) << error;
    const std::string shot = dir.file("shot.png");
    // No quit event is sent in this test, so run has to return by itself once the shot is taken.
    game.screenshot(shot, 2.0);
    EXPECT_EQ(game.run(), 0);
    // The run can stop only between frames, so the time may be off by up to one frame of 1/60; the
    // 1e-9 covers rounding.
    EXPECT_NEAR(engine.time().time(), 2.0, 1.0 / 60 + 1e-9);
    int w = 0;
    // After two seconds the car is two units (120 pixels) right of the centre.
    EXPECT_EQ(pixelOf(shot, 270 + 120, 480, &w), 0xff0000u);
    EXPECT_EQ(w, 540);
    // The car has moved clear of the centre, leaving the camera's black background there.
    EXPECT_EQ(pixelOf(shot, 270, 480), 0u);
}

TEST_F(WindowedGameTest, EventsReachTheHandlerAndQuitEndsTheLoop) {
    WindowedGame game(engine, config);
    std::string error;
    ASSERT_TRUE(game.open(error)) << error;
    std::vector<Uint32> seen;
    game.setEventHandler([&seen](const SDL_Event& e) { seen.push_back(e.type); });
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_F11;
    // SDL copies the event into its queue, where the next frame picks it up.
    SDL_PushEvent(&key);
    EXPECT_TRUE(game.frame(1.0 / 60));
    // Searches the list instead of comparing it whole, because SDL may queue window events of its
    // own.
    EXPECT_NE(std::find(seen.begin(), seen.end(), static_cast<Uint32>(SDL_KEYDOWN)), seen.end());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // Queued before run starts; if the loop ignored it, the test would never end.
    SDL_PushEvent(&quit);
    EXPECT_EQ(game.run(), 0);
    EXPECT_NE(std::find(seen.begin(), seen.end(), static_cast<Uint32>(SDL_QUIT)), seen.end());
}

TEST_F(WindowedGameTest, PointerPixelsReachTheInterfaceThroughTheLetterbox) {
    GameObject* canvas = engine.world().createObject("Canvas");
    canvas->addComponent<Canvas>();
    GameObject* b = engine.world().createObject("Button", canvas);
    auto* rt = b->addComponent<RectTransform>();
    // Anchor and pivot at zero put the button's corner in the bottom-left corner of the canvas,
    // where y runs up.
    rt->anchorAt({0, 0});
    rt->pivot = {0, 0};
    rt->sizeDelta = {200, 200};
    b->addComponent<Image>();
    int clicks = 0;
    b->addComponent<Button>()->onClick.connect([&clicks] { ++clicks; });
    WindowedGame game(engine, config);
    std::string error;
    ASSERT_TRUE(game.open(error)) << error;
    game.frame(1.0 / 60);
    // 540 x 960 shows the canvas at half size: the button is the bottom-left 100 x 100 pixels.
    game.events().pointerDown({50, 910});
    // Window y runs down, so 910 is 50 pixels above the bottom edge at 960: the middle of the
    // button. A click needs both the press and the release.
    game.events().pointerUp({50, 910});
    EXPECT_EQ(clicks, 1);
    // Same height, but 50 pixels beyond the button's right edge at 100, so the count must stay at
    // 1.
    game.events().pointerDown({150, 910});
    game.events().pointerUp({150, 910});
    EXPECT_EQ(clicks, 1);
}

TEST_F(WindowedGameTest, MissingSpritesFailToOpenWithAMessage) {
    // Changed before the game is made from the config. The message must then name this folder.
    config.spriteDir = dir.file("no-sprites-here");
    WindowedGame game(engine, config);
    std::string error;
    EXPECT_FALSE(game.open(error));
    EXPECT_NE(error.find("no-sprites-here"), std::string::npos) << error;
}

} // namespace
} // namespace cs::test
