/*
 * Drives an InputSystem inside a test engine with hand-built SDL events and with parsed scripts,
 * then compares what a frame publishes with expected values. Handing over an event delivers
 * nothing by itself: the next frame turns what was collected into the held state, its press and
 * release edges, and pointer signals. A test therefore feeds first, runs frames second and reads
 * last, because the edges last a single frame. The fixture logs pointer signals as short strings
 * that pile up across frames until a test clears them.
 */
#include "platform/input/InputSystem.h"

#include "../core/EngineFixture.h"
#include "../ui/UiTestScene.h"
#include "platform/input/ScriptedInput.h"
#include "platform/ui/Button.h"

#include "platform/ui/ButtonLocator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace cs {
namespace {

// The which field tells a real mouse from one SDL makes up for a touch: the default 0 stands for a
// real one, and SDL_TOUCH_MOUSEID marks the made-up kind.
SDL_Event mouseButton(bool down, int x = 10, int y = 20, Uint32 which = 0,
                      Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.which = which;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event mouseMotion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

// Finger positions are fractions of the window from 0 to 1, as SDL reports them, not pixels.
// Passing SDL_MOUSE_TOUCHID as the touch id marks a touch that SDL derived from the mouse.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x = 0.5f, float y = 0.5f,
                 SDL_TouchID touch = 1) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = touch;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// The key code and the scancode are set separately because a layout may give only the scancode,
// which the back key test relies on. A repeat other than 0 marks a key that is still held down.
SDL_Event key(bool down, SDL_Keycode sym, SDL_Scancode scan, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = sym;
    e.key.keysym.scancode = scan;
    e.key.repeat = repeat;
    return e;
}

// The pad id goes into the event so that the same button on two pads counts as two separate holds.
SDL_Event padButton(bool down, SDL_JoystickID pad, Uint8 button = SDL_CONTROLLER_BUTTON_A) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.which = pad;
    e.cbutton.button = button;
    return e;
}

SDL_Event windowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

const SDL_Event kSpaceDown = key(true, SDLK_SPACE, SDL_SCANCODE_SPACE);
const SDL_Event kSpaceUp = key(false, SDLK_SPACE, SDL_SCANCODE_SPACE);
const SDL_Event kUpDown = key(true, SDLK_UP, SDL_SCANCODE_UP);
const SDL_Event kUpUp = key(false, SDLK_UP, SDL_SCANCODE_UP);

// Registers its own InputSystem with the engine and records each pointer signal, so that a test
// can compare a whole sequence of them in one check.
class InputTest : public test::EngineTest {
protected:
    InputTest() : input(engine) {
        engine.addSystem(&input);
        input.pointerDown.connect([this](const PointerSample& p) { note("down", p); });
        input.pointerMove.connect([this](const PointerSample& p) { note("move", p); });
        input.pointerUp.connect([this](const PointerSample& p) { note("up", p); });
    }
    // Builds entries such as "down 0 200,400": kind, pointer number, then x and y. The casts drop
    // the fraction, so 669.9 is logged as 669, and checks on logged positions need a tolerance or
    // the same cast.
    void note(const char* what, const PointerSample& p) {
        pointers.push_back(std::string(what) + " " + std::to_string(p.pointerId) + " " +
                           std::to_string(static_cast<int>(p.position.x)) + "," +
                           std::to_string(static_cast<int>(p.position.y)));
    }
    // Runs no frame, so a caller has to follow it with frames() before the events show in the
    // state or in the pointer log.
    void feed(const std::vector<SDL_Event>& events) {
        for (const SDL_Event& e : events) {
            input.handleEvent(e);
        }
    }
    // Gives the level first and the edges after it, so "held+p" is a press that lasts and "up+p+r"
    // is a press and release within one frame.
    std::string state() const {
        return std::string(input.held() ? "held" : "up") + (input.pressedThisFrame() ? "+p" : "") +
               (input.releasedThisFrame() ? "+r" : "");
    }
    InputSystem input;
    std::vector<std::string> pointers;
};

// Each frame's events, then the state the frame publishes.
struct Frame {
    std::vector<SDL_Event> events;
    std::string expected;
};
struct Scenario {
    const char* name;
    std::vector<Frame> frames;
};

// Mouse, keys, touches and pads are merged into one finger: it goes down with the first source and
// comes up with the last, and only those two changes give an edge.
TEST_F(InputTest, OneFingerStateOverMixedSources) {
    // These carry the id SDL gives to mouse events it makes from touches. They must neither press
    // the finger nor hold it after the real touch has ended.
    const SDL_Event synthDown = mouseButton(true, 5, 5, SDL_TOUCH_MOUSEID);
    const SDL_Event synthUp = mouseButton(false, 5, 5, SDL_TOUCH_MOUSEID);
    // In the first scenario the mouse presses in frame 0, so Space in frame 1 gives no second
    // "+p". The mouse lets go in frame 2 while Space still holds, and "+r" comes only in frame 3.
    // In the gamepad scenario B goes down on pad 4 and is not released, yet letting go of A there
    // still gives "up+r", so B does not hold the finger.
    const std::vector<Scenario> scenarios = {
        {"mouse then key overlap",
         {{{mouseButton(true)}, "held+p"},
          {{kSpaceDown}, "held"},
          {{mouseButton(false)}, "held"},
          {{kSpaceUp}, "up+r"},
          {{}, "up"}}},
        {"Space and Up together",
         {{{kSpaceDown, kUpDown}, "held+p"}, {{kSpaceUp}, "held"}, {{kUpUp}, "up+r"}}},
        {"touch with SDL's made-up mouse events counts once",
         {{{finger(SDL_FINGERDOWN, 7), synthDown}, "held+p"},
          {{finger(SDL_FINGERUP, 7), synthUp}, "up+r"},
          {{synthDown}, "up"},
          {{synthUp}, "up"}}},
        {"made-up mouse alone is no finger", {{{synthDown}, "up"}, {{synthUp}, "up"}}},
        {"touch made up from the mouse is ignored",
         {{{finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f, SDL_MOUSE_TOUCHID)}, "up"}}},
        {"right button is no finger", {{{mouseButton(true, 1, 1, 0, SDL_BUTTON_RIGHT)}, "up"}}},
        {"two gamepads hold until both let go",
         {{{padButton(true, 3), padButton(true, 4)}, "held+p"},
          {{padButton(false, 3)}, "held"},
          {{padButton(true, 4, SDL_CONTROLLER_BUTTON_B)}, "held"},
          {{padButton(false, 4)}, "up+r"}}},
        {"two touches, the finger stays down until the last",
         {{{finger(SDL_FINGERDOWN, 1)}, "held+p"},
          {{finger(SDL_FINGERDOWN, 2), finger(SDL_FINGERUP, 1)}, "held"},
          {{finger(SDL_FINGERUP, 2)}, "up+r"}}},
        {"a press and release between two frames is still seen",
         {{{mouseButton(true), mouseButton(false)}, "up+p+r"}, {{}, "up"}}},
        {"key repeat changes nothing",
         {{{kSpaceDown}, "held+p"},
          {{key(true, SDLK_SPACE, SDL_SCANCODE_SPACE, 1)}, "held"},
          {{kSpaceUp}, "up+r"}}},
        {"losing focus lets go of everything",
         {{{mouseButton(true), kSpaceDown, finger(SDL_FINGERDOWN, 9)}, "held+p"},
          {{windowEvent(SDL_WINDOWEVENT_FOCUS_LOST)}, "up+r"},
          {{mouseButton(false), kSpaceUp, finger(SDL_FINGERUP, 9)}, "up"}}},
    };
    for (const Scenario& s : scenarios) {
        SCOPED_TRACE(s.name);
        // A new system for each scenario keeps a source left down by one from holding the finger
        // in the next. The fixture's system leaves the engine meanwhile, so just one of the two is
        // registered.
        InputSystem fresh(engine);
        engine.removeSystem(&input);
        engine.addSystem(&fresh);
        for (size_t i = 0; i < s.frames.size(); ++i) {
            for (const SDL_Event& e : s.frames[i].events) {
                fresh.handleEvent(e);
            }
            // The frame runs after its whole batch, so a batch holding a press and a release is
            // read once, with both edges set.
            frames(1);
            // Spells the state the same way as state(), which can't be used here because it reads
            // the fixture's system.
            const std::string got = std::string(fresh.held() ? "held" : "up") +
                                    (fresh.pressedThisFrame() ? "+p" : "") +
                                    (fresh.releasedThisFrame() ? "+r" : "");
            EXPECT_EQ(got, s.frames[i].expected) << "frame " << i;
        }
        // The engine was given a pointer to a local that ends with this pass, so it has to be
        // taken out first. The fixture's system goes back in because the next pass starts by
        // removing it.
        engine.removeSystem(&fresh);
        engine.addSystem(&input);
    }
}

// Either the key code or the scancode is enough to make a back press, as the row without a key
// code shows. The press is seen in the frame after the key goes down and is gone one frame later.
TEST_F(InputTest, BackKeyMapping) {
    struct Case {
        SDL_Keycode sym;
        SDL_Scancode scan;
        bool back;
    };
    const Case cases[] = {
        {SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, true},
        {SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, true},
        {SDLK_AC_BACK, SDL_SCANCODE_AC_BACK, true},
        {SDLK_UNKNOWN, SDL_SCANCODE_AC_BACK, true}, // a layout that gives no key code
        {SDLK_SPACE, SDL_SCANCODE_SPACE, false},
        {SDLK_RETURN, SDL_SCANCODE_RETURN, false},
        {SDLK_b, SDL_SCANCODE_B, false},
        {SDLK_AC_FORWARD, SDL_SCANCODE_AC_FORWARD, false},
    };
    for (const Case& c : cases) {
        // Names the case by scancode, since one row has no key code to name it by.
        SCOPED_TRACE(SDL_GetScancodeName(c.scan));
        feed({key(true, c.sym, c.scan)});
        frames(1);
        EXPECT_EQ(input.backPressed(), c.back);
        feed({key(false, c.sym, c.scan)});
        frames(1);
        EXPECT_FALSE(input.backPressed()) << "the back key lasts one frame";
    }
    // A held key repeating is not a second press.
    feed({key(true, SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, 1)});
    frames(1);
    EXPECT_FALSE(input.backPressed());
}

TEST_F(InputTest, PointerEventsInPixelsAtTheFrameStart) {
    // A HiDPI window: 540 x 960 window units over 1080 x 1920 pixels.
    input.setWindowMetrics(540, 960, 1080, 1920);
    // Mouse positions are scaled by pixels over window units, here 2, so 100,200 becomes 200,400.
    // Touches are fractions of the pixel size: 0.5 of 1080 and 0.25 of 1920 give 540,480. The
    // mouse is pointer 0 and fingers take numbers from 1. The motion before the button press
    // leaves no entry.
    feed({mouseMotion(1, 1), mouseButton(true, 100, 200), mouseMotion(110, 210),
          finger(SDL_FINGERDOWN, 42, 0.5f, 0.25f), finger(SDL_FINGERDOWN, 43, 0.0f, 1.0f),
          mouseButton(false, 120, 220)});
    EXPECT_TRUE(pointers.empty()) << "nothing is delivered inside handleEvent";
    frames(1);
    const std::vector<std::string> first = {"down 0 200,400", "move 0 220,420", "down 1 540,480",
                                            "down 2 0,1920", "up 0 240,440"};
    EXPECT_EQ(pointers, first);

    // Motion without a button is hover, not a drag; a freed finger number is reused.
    pointers.clear();
    // Finger 42 gives up number 1 before 44 arrives, so 44 gets 1 while 43 still owns 2. Finger 99
    // never went down, so its release must produce nothing.
    feed({mouseMotion(5, 5), finger(SDL_FINGERMOTION, 42, 1.0f, 0.5f),
          finger(SDL_FINGERUP, 42, 1.0f, 0.5f), finger(SDL_FINGERDOWN, 44, 0.1f, 0.1f),
          finger(SDL_FINGERUP, 99)});
    frames(1);
    const std::vector<std::string> second = {"move 1 1080,960", "up 1 1080,960", "down 1 108,192"};
    EXPECT_EQ(pointers, second);
}

class FocusProbe : public Component {
public:
    // Has to be set before the first focus change, because both callbacks write through it without
    // a null check.
    std::vector<std::string>* log = nullptr;
    void onApplicationFocus(bool f) override { log->push_back(f ? "focus" : "blur"); }
    void onApplicationPause(bool p) override { log->push_back(p ? "pause" : "resume"); }
};

TEST_F(InputTest, FocusReachesComponentsOnceAtTheFrameStart) {
    auto* probe = world().createObject("probe")->addComponent<FocusProbe>();
    probe->log = &journal;
    frames(1); // started
    // Two losses in a row must tell components once. The next check shows that the news waits for
    // the frame and is not sent from handleEvent.
    feed({windowEvent(SDL_WINDOWEVENT_FOCUS_LOST), windowEvent(SDL_WINDOWEVENT_FOCUS_LOST)});
    EXPECT_TRUE(journal.empty());
    frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"blur", "pause"}));
    EXPECT_FALSE(input.focused());
    feed({windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)});
    frames(1);
    // The order mirrors itself: blur comes before pause on the way out, and resume before focus on
    // the way back.
    EXPECT_EQ(journal, (std::vector<std::string>{"blur", "pause", "resume", "focus"}));
    // Other window events leave focus alone.
    feed({windowEvent(SDL_WINDOWEVENT_RESIZED), windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)});
    frames(1);
    // A resize, and a gain while already focused, change nothing, so the log stays at the four
    // entries from before.
    EXPECT_EQ(journal.size(), 4u);
}

// A tap is down for one frame and up in the next, while hold lasts until its release. Both go
// through the same held state and edges as real input.
TEST_F(InputTest, ScriptedTapLastsOneFrameAtTheCanvasPoint) {
    ScriptedInput script;
    std::string error;
    ASSERT_TRUE(script.parse("0.1 tap 540 960\n0.2 hold\n0.3 release\n0.3 back\n", "s", error))
        << error;
    input.setScript(&script);
    std::vector<std::string> states;
    std::vector<bool> backs;
    // 24 frames of 1/60 s reach 0.4 s, past the last action at 0.3.
    for (int i = 0; i < 24; ++i) {
        frames(1);
        states.push_back(state());
        backs.push_back(input.backPressed());
    }
    // Frames at 1/60 s: 0.1 is frame 6, 0.2 frame 12, 0.3 frame 18 (index = frame - 1).
    EXPECT_EQ(states[4], "up");
    EXPECT_EQ(states[5], "held+p");
    EXPECT_EQ(states[6], "up+r");
    EXPECT_EQ(states[11], "held+p");
    // One frame before the release the finger is still held, but "+p" has gone after the frame of
    // the press.
    EXPECT_EQ(states[16], "held");
    EXPECT_EQ(states[17], "up+r");
    // The release and the back share the time 0.3, so both must show in the same frame.
    EXPECT_TRUE(backs[17]);
    EXPECT_EQ(std::count(backs.begin(), backs.end(), true), 1);
    // The canvas centre lands on the window centre (a 1080 x 1920 window: no letterbox).
    EXPECT_EQ(pointers, (std::vector<std::string>{"down 1 540,960", "up 1 540,960"}));
    // Only the tap shows up in the pointer log above. The hold and the release change the finger
    // state without a position and so send no pointer signal.
    EXPECT_TRUE(script.finished());
}

// A press names a button instead of a point. The finder turns the name into a canvas centre, which
// is then tapped; when no pressable button is found, no pointer is sent and a trace line says
// "missing".
TEST_F(InputTest, ScriptedPressTapsTheCentreOfTheButtonThatCanBePressed) {
    GameObject* canvas = test::makeCanvas(world());
    // Three buttons of one name: switched off, shrunk away, and the one on screen.
    auto button = [&](Vec2 at) {
        RectTransform* rt = test::makeRect(world(), canvas, "Go", {0, 0}, {200, 100}, at);
        test::addImage(rt);
        rt->gameObject().addComponent<Button>();
        return rt;
    };
    button({0, 0})->gameObject().setActive(false);
    button({300, 0})->gameObject().transform().setLocalScale({0, 0, 0});
    // With its corner at 440,1200 and a size of 200 by 100, the centre is 440 + 100 and 1200 + 50,
    // which is 540,1250.
    button({440, 1200});
    RectTransform* locked = test::makeRect(world(), canvas, "Locked", {0, 0}, {200, 100});
    test::addImage(locked);
    locked->gameObject().addComponent<Button>()->interactable = false;
    std::vector<std::string> lines;
    engine.trace().capture([&](const std::string& l) { lines.push_back(l); });

    // InputSystem knows nothing of the UI itself; this callback links it to the test's world and
    // reports whether a centre was found.
    input.setButtonFinder([&](std::string_view name, Vec2& centre) {
        return ButtonLocator::centre(world(), name, centre);
    });
    ScriptedInput script;
    std::string error;
    ASSERT_TRUE(script.parse("0.1 press Go\n0.2 press Locked\n0.3 press Nothing\n", "s", error));
    input.setScript(&script);
    // 20 frames reach 0.33 s, so all three presses have come due.
    frames(20);
    // The button's centre, (540, 1250) on the canvas, as the window shows it.
    const Vec2 centre = input.canvasToWindow({540, 1250});
    // Uses the same cast as note(), so that both sides lose the fraction in the same way.
    const std::string at = std::to_string(static_cast<int>(centre.x)) + "," +
                           std::to_string(static_cast<int>(centre.y));
    EXPECT_NEAR(centre.y, 1920 - 1250, 0.5f);
    EXPECT_EQ(pointers, (std::vector<std::string>{"down 1 " + at, "up 1 " + at}));
    int missing = 0;
    for (const std::string& l : lines) {
        // The comparison adds 1 for a UI trace line that reports a missing button, and 0
        // otherwise.
        missing += l.find("\"ev\":\"ui\"") != std::string::npos &&
                   l.find("\"state\":\"missing\"") != std::string::npos;
    }
    EXPECT_EQ(missing, 2) << "the locked button and the unknown name";
}

// The canvas has its origin at the bottom left and the window at the top left, so y is turned over
// as well as scaled.
TEST_F(InputTest, CanvasPointsLetterboxedIntoTheWindow) {
    struct Case {
        int w, h;
        Vec2 canvas;
        Vec2 window;
    };
    // For the square window the scale is 1920 / 1920 = 1, the canvas is 1080 wide, and each bar is
    // (1920 - 1080) / 2 = 420, so canvas x 0 lands at 420. In the tall window the width sets the
    // scale at 1 and the canvas grows to 3840, so y 0 lands at the bottom edge, 3840.
    const Case cases[] = {
        {1080, 1920, {0, 0}, {0, 1920}},        // bottom-left corner, y flips
        {1080, 1920, {1080, 1920}, {1080, 0}},  // top-right
        {2160, 3840, {540, 960}, {1080, 1920}}, // same shape, twice the pixels
        {1920, 1920, {0, 1920}, {420, 0}},      // square window: bars left and right
        {1080, 3840, {1080, 0}, {1080, 3840}},  // tall window: a taller canvas, no bars
    };
    for (const Case& c : cases) {
        // Window units equal pixels here, which leaves the canvas scale as the only one at work.
        input.setWindowMetrics(c.w, c.h, c.w, c.h);
        const Vec2 got = input.canvasToWindow(c.canvas);
        EXPECT_NEAR(got.x, c.window.x, 1e-3) << c.w << "x" << c.h;
        EXPECT_NEAR(got.y, c.window.y, 1e-3) << c.w << "x" << c.h;
    }
}

// Four events reach the system but the finger changes only twice: Space puts it down, the mouse
// joins in, and both let go in one frame. Frames without a change must add no line.
TEST_F(InputTest, TouchTraceAtEachChangeOfTheFinger) {
    std::vector<std::string> lines;
    engine.trace().capture([&](const std::string& l) { lines.push_back(l); });
    feed({kSpaceDown});
    frames(1);
    feed({mouseButton(true)});
    frames(2);
    feed({kSpaceUp, mouseButton(false)});
    frames(1);
    std::vector<std::string> touches;
    for (const std::string& l : lines) {
        if (l.find("\"ev\":\"touch\"") != std::string::npos) {
            // Cuts away what comes before the "down" field, so the check does not depend on it. It
            // does rely on "down" being the last field in the line.
            touches.push_back(l.substr(l.find("\"down\"")));
        }
    }
    EXPECT_EQ(touches, (std::vector<std::string>{"\"down\":true}", "\"down\":false}"}));
}

// A shortcut lasts one frame, from its key (not from a repeat or another key) or a script.
TEST_F(InputTest, ShortcutsComeFromTheirKeyOrAScriptLineForOneFrame) {
    // Tests ask for a shortcut by this name, not by its key. A name that was never bound simply
    // reads as not pressed, as "settings" shows below.
    input.bindShortcut(SDLK_g, "garage");
    struct Case {
        const char* what;
        SDL_Event key;
        bool seen;
    };
    for (const Case& c : {Case{"G", key(true, SDLK_g, SDL_SCANCODE_G), true},
                          Case{"G repeating", key(true, SDLK_g, SDL_SCANCODE_G, 1), false},
                          Case{"H", key(true, SDLK_h, SDL_SCANCODE_H), false}}) {
        feed({c.key});
        frames(1);
        EXPECT_EQ(input.shortcutPressed("garage"), c.seen) << c.what;
        EXPECT_FALSE(input.shortcutPressed("settings")) << c.what;
        // A frame without events has to clear the shortcut, even though no key-up was fed.
        frames(1);
        EXPECT_FALSE(input.shortcutPressed("garage")) << c.what;
    }
    ScriptedInput script;
    std::string error;
    ASSERT_TRUE(script.parse("0.05 garage\n", "s", error)) << error;
    // The bare word is not one of the fixed actions, so the parser must store it as a shortcut
    // name.
    ASSERT_EQ(script.actions()[0].kind, ScriptedAction::Kind::Shortcut);
    input.setScript(&script);
    bool seen = false;
    for (int i = 0; i < 10; ++i) {
        frames(1);
        // The shortcut is on for one frame of the ten, so the loop has to remember having seen it.
        // The check after the loop then shows that it went off again.
        seen = seen || input.shortcutPressed("garage");
    }
    EXPECT_TRUE(seen);
    EXPECT_FALSE(input.shortcutPressed("garage"));
}

// A scripted drag: down where it starts, moved evenly each frame, up where it ends; the
// finger counts as held meanwhile.
TEST_F(InputTest, ScriptedDragMovesTheFingerEvenlyAndLiftsItAtTheEnd) {
    ScriptedInput script;
    std::string error;
    // The fields are start time, from x and y, to x and y, then the duration. The drag runs from
    // 0.1 to 0.2 s, well inside the 20 frames below.
    ASSERT_TRUE(script.parse("0.1 drag 900 960 300 960 0.1\n", "s", error)) << error;
    input.setScript(&script);
    bool held = false;
    for (int i = 0; i < 20; ++i) {
        frames(1);
        held = held || input.held();
    }
    EXPECT_TRUE(held);
    EXPECT_FALSE(input.held());
    ASSERT_GE(pointers.size(), 4u);
    // Picks x out of a log entry: in "move 2 800,960" the last space and the comma after it
    // enclose "800".
    auto xOf = [](const std::string& note) {
        const size_t at = note.rfind(' ');
        return std::stof(note.substr(at + 1, note.find(',', at) - at - 1));
    };
    // Finding the prefix at position 0 with rfind means that the entry starts with it. The
    // scripted drag uses pointer 2, while a scripted tap uses 1.
    EXPECT_EQ(pointers.front().rfind("down 2 ", 0), 0u) << pointers.front();
    EXPECT_NEAR(xOf(pointers.front()), 900.0f, 1.0f);
    EXPECT_EQ(pointers.back().rfind("up 2 ", 0), 0u) << pointers.back();
    EXPECT_NEAR(xOf(pointers.back()), 300.0f, 1.0f);
    // Six frames of 1/60 s each move the finger a sixth of the way.
    std::vector<float> moves;
    for (const std::string& p : pointers) {
        if (p.rfind("move 2 ", 0) == 0) {
            moves.push_back(xOf(p));
        }
    }
    ASSERT_EQ(moves.size(), 6u);
    for (size_t i = 1; i < moves.size(); ++i) {
        // 600 units over six frames is 100 a frame. The log cuts positions to whole numbers, so a
        // gap may be off by about one, which the tolerance allows for.
        EXPECT_NEAR(moves[i - 1] - moves[i], 100.0f, 1.5f);
    }
}

} // namespace
} // namespace cs
