#pragma once

#include "platform/core/Ref.h"
#include "platform/core/Signal.h"
#include "platform/geometry/Letterbox.h"
#include "platform/math/Vec2.h"
#include "platform/ui/PointerEvent.h"
#include "platform/ui/UiLayout.h"

#include <vector>

namespace cs {

class Graphic;
class Input;
struct PointerSample;
class World;

/// Turns pointer presses, moves and releases into the pointer hooks of interface objects.
/// A press hits the last drawn raycast target under it (so an open overlay shields what is
/// below); the press goes to the nearest object from there up that has a
/// PointerPressHandler, a drag to the nearest with a PointerDragHandler. A release over the
/// pressed object, without a drag having taken the press, is a click.
class EventSystem {
public:
    /// Canvas pixels a pointer moves before a drag begins.
    static constexpr float kDragThreshold = 10.0f;

    explicit EventSystem(World& world);
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;
    ~EventSystem();

    /// The drawable size and its 9:16 view, for mapping pixels to the canvas.
    void setLetterbox(const Letterbox& l) { letterbox_ = l; }
    const Letterbox& letterbox() const { return letterbox_; }

    /// Pointer events in drawable pixels (origin top-left, y down), as the input reports them.
    void pointerDown(Vec2 pixel, int pointerId = 0);
    void pointerMove(Vec2 pixel, int pointerId = 0);
    void pointerUp(Vec2 pixel, int pointerId = 0);
    /// The same in canvas pixels of the 1080 x 1920 interface (origin bottom-left, y up).
    void pointerDownCanvas(Vec2 canvas, int pointerId = 0);
    void pointerMoveCanvas(Vec2 canvas, int pointerId = 0);
    void pointerUpCanvas(Vec2 canvas, int pointerId = 0);
    /// Lets go of every pointer (release and end of drag, no clicks): focus lost.
    void cancelAll();

    /// Takes pointer events from the input's signals until destroyed or stopListening().
    void listenTo(Input& input);
    void stopListening();

    /// The graphic a canvas point hits now, or nullptr.
    Graphic* raycast(Vec2 canvasPoint);
    /// The object holding the press of a pointer, or nullptr.
    GameObject* pressedObject(int pointerId) const;
    bool pointerDown(int pointerId) const { return find(pointerId) != nullptr; }

private:
    struct Pointer {
        int id = 0;
        Vec2 pressPosition;
        Vec2 position;
        ObjectRef press;
        ObjectRef drag;
        bool dragging = false;
        bool eligibleForClick = true;
    };
    enum class Hook { Down, Up, Click, BeginDrag, Drag, EndDrag };

    Pointer* find(int id);
    const Pointer* find(int id) const;
    void refresh();
    static GameObject* pressHandler(GameObject* from);
    static GameObject* dragHandler(GameObject* from);
    static void send(GameObject* target, Hook hook, const PointerEvent& e);
    PointerEvent eventFor(const Pointer& p, Vec2 delta) const;
    void release(Pointer& p, Vec2 at, bool allowClick);

    World& world_;
    Letterbox letterbox_;
    UiLayout layout_;
    std::vector<Pointer> pointers_;
    Input* input_ = nullptr;
    Signal<const PointerSample&>::Id downId_ = 0, moveId_ = 0, upId_ = 0;
};

} // namespace cs
