/*
 * Follows each pressed pointer from down to release and delivers hooks to the objects it concerns.
 * Pixel events are converted through the letterbox and handed to the canvas versions. A press lays
 * out the interface, raycasts once and stores its press and drag targets; later moves go to those
 * targets, whatever lies under the pointer by then. A release raycasts again only to decide on a
 * click. Hooks can call back into this class, so the pointer list may change during a delivery.
 */
#include "platform/ui/EventSystem.h"

#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/render/Camera2D.h"
#include "platform/ui/Graphic.h"

#include <algorithm>

namespace cs {

namespace {

// Starts at the object itself and climbs to the root, passing over inactive objects. A null start
// gives null, so a press that hits nothing gets no targets.
template <class Marker> GameObject* nearestWith(GameObject* from) {
    for (GameObject* o = from; o != nullptr; o = o->parent()) {
        if (!o->activeInHierarchy()) {
            continue;
        }
        for (const auto& c : o->components()) {
            if (c->isActiveAndEnabled() && dynamic_cast<Marker*>(c.get()) != nullptr) {
                return o;
            }
        }
    }
    return nullptr;
}

} // namespace

EventSystem::EventSystem(World& world) : world_(world) {}

EventSystem::~EventSystem() {
    stopListening();
}

void EventSystem::listenTo(Input& input) {
    // Dropping the earlier connections first keeps a second call from delivering each event twice.
    stopListening();
    input_ = &input;
    downId_ = input.pointerDown.connect(
        [this](const PointerSample& s) { pointerDown(s.position, s.pointerId); });
    moveId_ = input.pointerMove.connect(
        [this](const PointerSample& s) { pointerMove(s.position, s.pointerId); });
    upId_ = input.pointerUp.connect(
        [this](const PointerSample& s) { pointerUp(s.position, s.pointerId); });
}

void EventSystem::stopListening() {
    // The stored pointer doubles as the connected flag, so repeated calls do nothing. The input
    // must still exist here, because disconnecting goes through it.
    if (input_ != nullptr) {
        input_->pointerDown.disconnect(downId_);
        input_->pointerMove.disconnect(moveId_);
        input_->pointerUp.disconnect(upId_);
        input_ = nullptr;
    }
}

EventSystem::Pointer* EventSystem::find(int id) {
    for (Pointer& p : pointers_) {
        if (p.id == id) {
            return &p;
        }
    }
    return nullptr;
}

const EventSystem::Pointer* EventSystem::find(int id) const {
    for (const Pointer& p : pointers_) {
        if (p.id == id) {
            return &p;
        }
    }
    return nullptr;
}

GameObject* EventSystem::pressedObject(int pointerId) const {
    const Pointer* p = find(pointerId);
    return p != nullptr ? p->press.get() : nullptr;
}

void EventSystem::refresh() {
    // Without a main camera the layout is built with a default placement.
    CanvasPlacement placement;
    if (const Camera2D* cam = Camera2D::main(world_)) {
        placement = cam->canvasPlacement();
    }
    layout_.build(world_, placement);
}

Graphic* EventSystem::raycast(Vec2 canvasPoint) {
    refresh();
    return layout_.raycast(canvasPoint);
}

GameObject* EventSystem::pressHandler(GameObject* from) {
    return nearestWith<PointerPressHandler>(from);
}

GameObject* EventSystem::dragHandler(GameObject* from) {
    return nearestWith<PointerDragHandler>(from);
}

void EventSystem::send(GameObject* target, Hook hook, const PointerEvent& e) {
    if (target == nullptr || target->destroyed() || !target->activeInHierarchy()) {
        return;
    }
    // A hook may add components or destroy objects; those take effect later, so a copy of
    // the list stays valid for this delivery.
    std::vector<Component*> list;
    list.reserve(target->components().size());
    for (const auto& c : target->components()) {
        list.push_back(c.get());
    }
    for (Component* c : list) {
        // Checked at each component's turn, since an earlier hook in this loop may have disabled
        // or destroyed it.
        if (c->destroyed() || !c->isActiveAndEnabled()) {
            continue;
        }
        switch (hook) {
        case Hook::Down:
            c->onPointerDown(e);
            break;
        case Hook::Up:
            c->onPointerUp(e);
            break;
        case Hook::Click:
            c->onPointerClick(e);
            break;
        case Hook::BeginDrag:
            c->onBeginDrag(e);
            break;
        case Hook::Drag:
            c->onDrag(e);
            break;
        case Hook::EndDrag:
            c->onEndDrag(e);
            break;
        }
    }
}

PointerEvent EventSystem::eventFor(const Pointer& p, Vec2 delta) const {
    PointerEvent e;
    e.pointerId = p.id;
    e.position = p.position;
    e.pressPosition = p.pressPosition;
    e.delta = delta;
    e.dragging = p.dragging;
    return e;
}

void EventSystem::pointerDown(Vec2 pixel, int id) {
    pointerDownCanvas(letterbox_.pixelToCanvas(pixel), id);
}
void EventSystem::pointerMove(Vec2 pixel, int id) {
    pointerMoveCanvas(letterbox_.pixelToCanvas(pixel), id);
}
void EventSystem::pointerUp(Vec2 pixel, int id) {
    pointerUpCanvas(letterbox_.pixelToCanvas(pixel), id);
}

void EventSystem::pointerDownCanvas(Vec2 at, int id) {
    if (Pointer* old = find(id)) {
        release(*old, at, false); // a lost release: end the old press first
    }
    refresh();
    Graphic* hit = layout_.raycast(at);
    GameObject* hitObject = hit != nullptr ? &hit->gameObject() : nullptr;
    Pointer p;
    p.id = id;
    p.pressPosition = at;
    p.position = at;
    p.press = pressHandler(hitObject);
    p.drag = dragHandler(hitObject);
    // Stored before the Down hook runs, so a hook that asks for the pressed object or cancels all
    // pointers already finds this press. The send uses the local copy, which changes to the list
    // can't touch.
    pointers_.push_back(p);
    send(p.press.get(), Hook::Down, eventFor(p, {}));
}

void EventSystem::pointerMoveCanvas(Vec2 at, int id) {
    Pointer* p = find(id);
    if (p == nullptr) {
        return; // hovering: nothing listens
    }
    const Vec2 delta = at - p->position;
    p->position = at;
    // Measured from the press position, not the last one, so slow movement adds up: steps of 4
    // pixels in one direction start the drag on the third, at 12. When one object takes both press
    // and drag it keeps the press, and a release over it can still click.
    if (!p->dragging && p->drag && Vec2::distance(at, p->pressPosition) >= kDragThreshold) {
        p->dragging = true;
        const PointerEvent begin = eventFor(*p, delta);
        if (!(p->press == p->drag)) {
            // The drag takes the press over: the pressed object lets go without a click.
            GameObject* pressed = p->press.get();
            // Cleared before Up is sent, so the later release finds no press and doesn't send a
            // second Up.
            p->press = ObjectRef();
            p->eligibleForClick = false;
            send(pressed, Hook::Up, begin);
        }
        send(p->drag.get(), Hook::BeginDrag, begin);
        p = find(id); // hooks may press other pointers
        if (p == nullptr) {
            return;
        }
    }
    // The move that begins a drag sends Drag right after BeginDrag with the same delta. That delta
    // covers the last step only; the whole travel is position minus pressPosition.
    if (p->dragging) {
        send(p->drag.get(), Hook::Drag, eventFor(*p, delta));
    }
}

void EventSystem::pointerUpCanvas(Vec2 at, int id) {
    if (Pointer* p = find(id)) {
        release(*p, at, true);
    }
}

void EventSystem::release(Pointer& ptr, Vec2 at, bool allowClick) {
    // Copied and erased before any hook runs, because hooks may press or release pointers and so
    // move the list's elements. The index comes from the element's address, so the argument must
    // refer into the list itself.
    Pointer p = ptr;
    pointers_.erase(pointers_.begin() + (&ptr - pointers_.data()));
    const Vec2 delta = at - p.position;
    p.position = at;
    const PointerEvent e = eventFor(p, delta);
    GameObject* pressed = p.press.get();
    send(pressed, Hook::Up, e);
    if (allowClick && pressed != nullptr && p.eligibleForClick) {
        // Laid out again because the Up hook may have moved or hidden things. Comparing press
        // handlers rather than the graphics hit lets a release over another child of the pressed
        // object count as a click.
        refresh();
        Graphic* hit = layout_.raycast(at);
        if (hit != nullptr && pressHandler(&hit->gameObject()) == pressed) {
            send(pressed, Hook::Click, e);
        }
    }
    if (p.dragging) {
        send(p.drag.get(), Hook::EndDrag, e);
    }
}

void EventSystem::cancelAll() {
    while (!pointers_.empty()) {
        // Releasing at the pointer's own last position gives a zero delta.
        release(pointers_.back(), pointers_.back().position, false);
    }
}

} // namespace cs
