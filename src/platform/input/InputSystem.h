#pragma once

#include "platform/core/Engine.h"
#include "platform/input/Input.h"

#include <SDL.h>

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace cs {

class Gamepads;
class ScriptedInput;
struct ScriptedAction;

/// The desktop input: SDL events (mouse, touch, keys, gamepads, window focus) and scripted
/// actions gathered between frames and published at the start of each frame, so every
/// component sees the same state for the whole frame. Register it with engine.addSystem.
///
/// The finger is down while any source holds it: the left mouse button, a touch, Space or
/// Up, a gamepad's A button, a script's hold or a tap. Mouse events SDL makes up from
/// touches are ignored (and touches made up from the mouse), so a tap never counts twice.
/// The back key is Escape, Backspace or the AC Back key. Losing the window's focus lets go
/// of everything held and tells the components (focus false, then pause true).
class InputSystem final : public Input, public EngineSystem {
public:
    static constexpr int kMousePointer = 0;
    /// Scripted taps come as this finger, scripted drags as the next.
    static constexpr int kTapPointer = 1;
    static constexpr int kDragPointer = 2;

    explicit InputSystem(Engine& engine);

    /// Feeds one SDL event; the windowed loop calls it for every polled event.
    void handleEvent(const SDL_Event& e);

    /// Window size in SDL's window units and in drawable pixels (they differ on HiDPI).
    void setWindowMetrics(int windowWidth, int windowHeight, int pixelWidth, int pixelHeight);
    /// Scripted actions are taken at each frame start, by scaled game time.
    void setScript(ScriptedInput* script) { script_ = script; }
    /// Gamepads to open and close as they come and go (optional).
    void setGamepads(Gamepads* pads) { gamepads_ = pads; }
    /// How a point of the 1080 x 1920 interface canvas lands in window pixels, for scripted
    /// taps. The default is the interface's Letterbox over the drawable size.
    void setCanvasToWindow(std::function<Vec2(Vec2)> map) { canvasToWindow_ = std::move(map); }
    /// Finds a pressable button's canvas centre by its object's name, for scripted presses;
    /// the widgets live above input, so their owner hands this in.
    using ButtonFinder = std::function<bool(std::string_view name, Vec2& canvasPoint)>;
    void setButtonFinder(ButtonFinder find) { findButton_ = std::move(find); }
    Vec2 canvasToWindow(Vec2 canvasPoint) const;

    /// The script's own hold, another source of the finger.
    void setScriptHold(bool down);
    /// A touch at a window position that lasts one frame: down now, up at the next frame.
    void tap(Vec2 windowPosition);
    void pressBack();
    /// A key that stands for a named shortcut (e.g. G for "garage").
    void bindShortcut(SDL_Keycode key, std::string name);
    void pressShortcut(std::string_view name);

    static bool isBackKey(const SDL_Keysym& key);
    static bool isFingerKey(const SDL_Keysym& key);

    bool held() const override { return held_; }
    bool pressedThisFrame() const override { return pressed_; }
    bool releasedThisFrame() const override { return released_; }
    bool backPressed() const override { return back_; }
    bool shortcutPressed(std::string_view name) const override;
    bool focused() const { return focused_; }

    void frameBegin() override;

private:
    enum class Phase { Down, Move, Up };
    struct PendingPointer {
        Phase phase;
        PointerSample sample;
    };
    struct Finger {
        SDL_FingerID finger;
        int pointerId;
        Vec2 position;
    };

    void queue(Phase phase, int pointerId, Vec2 position);
    void sourcesChanged();
    bool anyHeld() const;
    void letGoOfEverything();
    void apply(const ScriptedAction& a);
    void deliverFocus(bool focused);
    Vec2 windowToPixels(int x, int y) const;
    int freeFingerId() const;

    Engine& engine_;
    ScriptedInput* script_ = nullptr;
    Gamepads* gamepads_ = nullptr;
    std::function<Vec2(Vec2)> canvasToWindow_;
    ButtonFinder findButton_;
    int windowW_ = 1080, windowH_ = 1920, pixelW_ = 1080, pixelH_ = 1920;

    // Sources, as the events leave them.
    bool mouseDown_ = false;
    Vec2 mousePosition_;
    std::vector<Finger> fingers_;
    unsigned keys_ = 0;
    std::vector<SDL_JoystickID> padsDown_;
    bool scriptHold_ = false;
    bool tapDown_ = false;
    bool tapPublished_ = false;
    Vec2 tapPosition_;
    struct ScriptDrag {
        bool active = false;
        double start = 0.0, seconds = 0.0;
        Vec2 from, to; // canvas
        Vec2 at;       // window
    } drag_;
    void startDrag(const ScriptedAction& a);
    void advanceDrag();

    // Gathered since the last frame start.
    bool live_ = false;
    bool wentDown_ = false;
    bool wentUp_ = false;
    bool backPending_ = false;
    std::vector<std::pair<SDL_Keycode, std::string>> shortcutKeys_;
    std::vector<std::string> shortcutsPending_;
    std::vector<std::string> shortcuts_;
    std::vector<PendingPointer> pending_;
    std::vector<PendingPointer> delivering_;
    std::vector<bool> focusChanges_;

    // Published for the frame.
    bool held_ = false;
    bool pressed_ = false;
    bool released_ = false;
    bool back_ = false;
    bool focused_ = true;
    bool traced_ = false;
};

} // namespace cs
