/*
 * Gathers presses from SDL events and scripted actions between frames and publishes them in one
 * step when the frame begins. Each source keeps its own state; sourcesChanged() folds them into
 * one finger and records its edges, while queue() stores pointer events for those sources that
 * have a position. frameBegin() then advances taps, drags and the script, copies the gathered
 * flags into the published ones, and delivers focus changes before pointer events. Window metrics
 * must be current before events arrive, because positions are converted on arrival.
 */
#include "platform/input/InputSystem.h"

#include "platform/geometry/Letterbox.h"
#include "platform/input/Gamepads.h"
#include "platform/input/ScriptedInput.h"

#include <algorithm>

namespace cs {

namespace {
constexpr unsigned kSpaceBit = 1u;
constexpr unsigned kUpBit = 2u;

// One bit per key, so letting go of Space while Up is still down leaves keys_ non-zero and the
// finger held. Other keys give 0, which changes nothing when set or cleared.
unsigned fingerKeyBit(SDL_Scancode s) {
    return s == SDL_SCANCODE_SPACE ? kSpaceBit : s == SDL_SCANCODE_UP ? kUpBit : 0u;
}
} // namespace

InputSystem::InputSystem(Engine& engine) : engine_(engine) {
    pending_.reserve(16);
    delivering_.reserve(16);
}

bool InputSystem::isBackKey(const SDL_Keysym& key) {
    return key.sym == SDLK_ESCAPE || key.sym == SDLK_BACKSPACE || key.sym == SDLK_AC_BACK ||
           key.scancode == SDL_SCANCODE_AC_BACK;
}

bool InputSystem::isFingerKey(const SDL_Keysym& key) {
    return fingerKeyBit(key.scancode) != 0;
}

void InputSystem::setWindowMetrics(int windowWidth, int windowHeight, int pixelWidth,
                                   int pixelHeight) {
    // Sizes are kept at 1 or more because windowToPixels() divides by the window size.
    windowW_ = std::max(1, windowWidth);
    windowH_ = std::max(1, windowHeight);
    pixelW_ = std::max(1, pixelWidth);
    pixelH_ = std::max(1, pixelHeight);
}

Vec2 InputSystem::canvasToWindow(Vec2 p) const {
    if (canvasToWindow_) {
        return canvasToWindow_(p);
    }
    // The same fit the interface uses, so a scripted tap hits what it names.
    return Letterbox(pixelW_, pixelH_).canvasToPixel(p);
}

// Scales by drawable over window size: with a window 540 wide and 1080 drawable pixels, x = 100
// becomes 200.
Vec2 InputSystem::windowToPixels(int x, int y) const {
    return {static_cast<float>(x) * static_cast<float>(pixelW_) / static_cast<float>(windowW_),
            static_cast<float>(y) * static_cast<float>(pixelH_) / static_cast<float>(windowH_)};
}

// Returns the lowest id no current touch uses. With touches 1 and 2 down, lifting 1 makes the next
// touch 1 again, while 2 keeps its id until it lifts.
int InputSystem::freeFingerId() const {
    for (int id = 1;; ++id) {
        const bool used = std::any_of(fingers_.begin(), fingers_.end(),
                                      [id](const Finger& f) { return f.pointerId == id; });
        if (!used) {
            return id;
        }
    }
}

void InputSystem::queue(Phase phase, int pointerId, Vec2 position) {
    pending_.push_back({phase, PointerSample{pointerId, position}});
}

bool InputSystem::anyHeld() const {
    return mouseDown_ || !fingers_.empty() || keys_ != 0 || !padsDown_.empty() || scriptHold_ ||
           tapDown_ || drag_.active;
}

// Must run after every change to a source. Only a change of the combined state makes an edge, so a
// second source joining a held finger is no new press. The edges accumulate until frameBegin()
// clears them: a press and release between two frames leaves both flags set with live_ false, and
// the quick press is still reported.
void InputSystem::sourcesChanged() {
    const bool now = anyHeld();
    wentDown_ |= now && !live_;
    wentUp_ |= !now && live_;
    live_ = now;
}

// Queues an Up at the last known position for the mouse and each touch, so listeners that saw a
// Down also see its end. Scripted holds, taps and drags are left alone, so the finger can stay
// down through them.
void InputSystem::letGoOfEverything() {
    if (mouseDown_) {
        queue(Phase::Up, kMousePointer, mousePosition_);
        mouseDown_ = false;
    }
    for (const Finger& f : fingers_) {
        queue(Phase::Up, f.pointerId, f.position);
    }
    fingers_.clear();
    keys_ = 0;
    padsDown_.clear();
    sourcesChanged();
}

void InputSystem::handleEvent(const SDL_Event& e) {
    switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) {
            mouseDown_ = true;
            mousePosition_ = windowToPixels(e.button.x, e.button.y);
            queue(Phase::Down, kMousePointer, mousePosition_);
            sourcesChanged();
        }
        break;
    case SDL_MOUSEMOTION:
        // Motion counts only while the button is down; hovering sends no Move.
        if (e.motion.which != SDL_TOUCH_MOUSEID && mouseDown_) {
            mousePosition_ = windowToPixels(e.motion.x, e.motion.y);
            queue(Phase::Move, kMousePointer, mousePosition_);
        }
        break;
    case SDL_MOUSEBUTTONUP:
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT &&
            mouseDown_) {
            mouseDown_ = false;
            mousePosition_ = windowToPixels(e.button.x, e.button.y);
            queue(Phase::Up, kMousePointer, mousePosition_);
            sourcesChanged();
        }
        break;
    case SDL_FINGERDOWN:
        if (e.tfinger.touchId != SDL_MOUSE_TOUCHID) {
            // SDL gives touch positions as fractions of the window, so they scale straight to
            // drawable pixels without windowToPixels().
            const Vec2 p{e.tfinger.x * static_cast<float>(pixelW_),
                         e.tfinger.y * static_cast<float>(pixelH_)};
            const int id = freeFingerId();
            fingers_.push_back({e.tfinger.fingerId, id, p});
            queue(Phase::Down, id, p);
            sourcesChanged();
        }
        break;
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
        if (e.tfinger.touchId != SDL_MOUSE_TOUCHID) {
            auto it = std::find_if(fingers_.begin(), fingers_.end(),
                                   [&](const Finger& f) { return f.finger == e.tfinger.fingerId; });
            // A touch already dropped by letGoOfEverything() has had its Up, so its later motion
            // or lift is ignored.
            if (it == fingers_.end()) {
                break;
            }
            it->position = {e.tfinger.x * static_cast<float>(pixelW_),
                            e.tfinger.y * static_cast<float>(pixelH_)};
            const bool up = e.type == SDL_FINGERUP;
            queue(up ? Phase::Up : Phase::Move, it->pointerId, it->position);
            if (up) {
                // Erase only after queueing, which still reads the id and position through the
                // iterator.
                fingers_.erase(it);
                sourcesChanged();
            }
        }
        break;
    case SDL_KEYDOWN:
        if (isBackKey(e.key.keysym) && e.key.repeat == 0) {
            backPending_ = true;
        }
        // Auto-repeat is skipped, so a key kept down triggers its shortcut once. One key may be
        // bound to several names, and all of them fire.
        if (e.key.repeat == 0) {
            for (const auto& [key, name] : shortcutKeys_) {
                if (key == e.key.keysym.sym) {
                    pressShortcut(name);
                }
            }
        }
        keys_ |= fingerKeyBit(e.key.keysym.scancode);
        sourcesChanged();
        break;
    case SDL_KEYUP:
        keys_ &= ~fingerKeyBit(e.key.keysym.scancode);
        sourcesChanged();
        break;
    case SDL_CONTROLLERBUTTONDOWN:
        if (e.cbutton.button == SDL_CONTROLLER_BUTTON_A &&
            std::find(padsDown_.begin(), padsDown_.end(), e.cbutton.which) == padsDown_.end()) {
            padsDown_.push_back(e.cbutton.which);
            sourcesChanged();
        }
        break;
    case SDL_CONTROLLERBUTTONUP:
        if (e.cbutton.button == SDL_CONTROLLER_BUTTON_A) {
            std::erase(padsDown_, e.cbutton.which);
            sourcesChanged();
        }
        break;
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
        if (e.type == SDL_CONTROLLERDEVICEREMOVED) {
            // A pad unplugged with A down must stop counting as a source, or it would keep the
            // finger held.
            std::erase(padsDown_, e.cdevice.which);
            sourcesChanged();
        }
        if (gamepads_ != nullptr) {
            gamepads_->handleEvent(e);
        }
        break;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            letGoOfEverything();
            focusChanges_.push_back(false);
        } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
            focusChanges_.push_back(true);
        }
        break;
    case SDL_APP_WILLENTERBACKGROUND:
        letGoOfEverything();
        focusChanges_.push_back(false);
        break;
    case SDL_APP_DIDENTERFOREGROUND:
        focusChanges_.push_back(true);
        break;
    default:
        break;
    }
}

void InputSystem::setScriptHold(bool down) {
    scriptHold_ = down;
    sourcesChanged();
}

// Starts as not yet published, so the tap survives the next frameBegin() and lifts in the one
// after. If one is still down, its Up is queued before the new Down; the finger never leaves the
// held state between them, so this adds no release or press edge.
void InputSystem::tap(Vec2 windowPosition) {
    if (tapDown_) {
        queue(Phase::Up, kTapPointer, tapPosition_); // a second tap in the same frame
    }
    tapDown_ = true;
    tapPublished_ = false;
    tapPosition_ = windowPosition;
    queue(Phase::Down, kTapPointer, windowPosition);
    sourcesChanged();
}

void InputSystem::pressBack() {
    backPending_ = true;
}

void InputSystem::startDrag(const ScriptedAction& a) {
    if (drag_.active) {
        queue(Phase::Up, kDragPointer, drag_.at); // a new drag lifts the old finger first
    }
    drag_.active = true;
    drag_.start = engine_.time().time();
    drag_.seconds = a.seconds;
    // The ends stay in canvas units and are mapped at every step, so a change of window size
    // during the drag is followed.
    drag_.from = a.point;
    drag_.to = a.to;
    drag_.at = canvasToWindow(a.point);
    queue(Phase::Down, kDragPointer, drag_.at);
    sourcesChanged();
}

void InputSystem::advanceDrag() {
    if (!drag_.active) {
        return;
    }
    // Share of the drag's time that has passed, capped at 1. A 0.5 s drag from (100, 200) to (300,
    // 200) is at share 0.5 after 0.25 s, which is canvas point (200, 200).
    const double share = std::min(1.0, (engine_.time().time() - drag_.start) / drag_.seconds);
    const Vec2 canvas = drag_.from + (drag_.to - drag_.from) * static_cast<float>(share);
    drag_.at = canvasToWindow(canvas);
    queue(Phase::Move, kDragPointer, drag_.at);
    // The small tolerance ends the drag even when rounding leaves the share just under 1. The Up
    // follows a Move to the same point, so listeners reach the end before the lift.
    if (share >= 1.0 - 1e-9) {
        queue(Phase::Up, kDragPointer, drag_.at);
        drag_.active = false;
        sourcesChanged();
    }
}

void InputSystem::bindShortcut(SDL_Keycode key, std::string name) {
    shortcutKeys_.emplace_back(key, std::move(name));
}

void InputSystem::pressShortcut(std::string_view name) {
    shortcutsPending_.emplace_back(name);
}

bool InputSystem::shortcutPressed(std::string_view name) const {
    // Looks in the published list, so a name pressed during a frame shows up only after the next
    // frameBegin().
    return std::find(shortcuts_.begin(), shortcuts_.end(), name) != shortcuts_.end();
}

void InputSystem::apply(const ScriptedAction& a) {
    switch (a.kind) {
    case ScriptedAction::Kind::Hold:
        setScriptHold(true);
        break;
    case ScriptedAction::Kind::Release:
        setScriptHold(false);
        break;
    case ScriptedAction::Kind::Tap:
        tap(canvasToWindow(a.point));
        break;
    case ScriptedAction::Kind::Back:
        pressBack();
        break;
    case ScriptedAction::Kind::Shortcut:
        pressShortcut(a.name);
        break;
    case ScriptedAction::Kind::Drag:
        startDrag(a);
        break;
    case ScriptedAction::Kind::Press: {
        Vec2 centre;
        // A press is a tap on the centre the finder reports. With no finder or no match nothing is
        // tapped, and the trace, if enabled, records the name as missing.
        if (findButton_ && findButton_(a.name, centre)) {
            tap(canvasToWindow(centre));
        } else if (engine_.trace().enabled()) {
            engine_.trace().emit("ui", TraceEvent().str("name", a.name).str("state", "missing"));
        }
        break;
    }
    }
}

// Passes on real changes only, so a focus loss followed by entering the background notifies the
// engine once. The two calls mirror each other: pause is lifted before focus returns, and focus
// goes before pause begins.
void InputSystem::deliverFocus(bool focused) {
    if (focused == focused_) {
        return; // SDL may repeat itself
    }
    focused_ = focused;
    if (engine_.trace().enabled()) {
        engine_.trace().emit("focus", TraceEvent().boolean("focused", focused));
    }
    if (focused) {
        engine_.applicationPause(false);
        engine_.applicationFocus(true);
    } else {
        engine_.applicationFocus(false);
        engine_.applicationPause(true);
    }
}

void InputSystem::frameBegin() {
    // A tap seen by the previous frame lifts now.
    if (tapDown_ && tapPublished_) {
        tapDown_ = false;
        tapPublished_ = false;
        queue(Phase::Up, kTapPointer, tapPosition_);
        sourcesChanged();
    }
    // A scripted drag moves on before new actions, so it starts still in its first frame.
    advanceDrag();
    if (script_ != nullptr) {
        script_->takeDue(engine_.time().time(), [this](const ScriptedAction& a) { apply(a); });
    }
    // Set after the script has run, so a tap it just made counts as published in this frame and
    // lifts in the next.
    tapPublished_ = tapDown_;

    // live_ is copied but not reset, since a hold carries over from frame to frame, while the edge
    // flags below start afresh.
    held_ = live_;
    pressed_ = wentDown_;
    released_ = wentUp_;
    back_ = backPending_;
    // After the swap the pending list holds the previous frame's names, so it has to be cleared.
    shortcuts_.swap(shortcutsPending_);
    shortcutsPending_.clear();
    wentDown_ = wentUp_ = backPending_ = false;

    if (held_ != traced_ && engine_.trace().enabled()) {
        engine_.trace().emit("touch", TraceEvent().boolean("down", held_));
    }
    // Updated even with tracing off, so switching it on later does not report an old change.
    traced_ = held_;

    if (!focusChanges_.empty()) {
        // Moved to a local list first, so a focus change recorded by a callback goes to the
        // emptied member and waits for the next frame instead of disturbing this loop.
        const std::vector<bool> changes = std::move(focusChanges_);
        focusChanges_.clear();
        for (bool f : changes) {
            deliverFocus(f);
        }
    }

    // Listeners may feed more events; those wait for the next frame.
    delivering_.swap(pending_);
    pending_.clear();
    for (const PendingPointer& p : delivering_) {
        switch (p.phase) {
        case Phase::Down:
            pointerDown.emit(p.sample);
            break;
        case Phase::Move:
            pointerMove.emit(p.sample);
            break;
        case Phase::Up:
            pointerUp.emit(p.sample);
            break;
        }
    }
    delivering_.clear();
}

} // namespace cs
