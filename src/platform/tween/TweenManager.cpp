/*
 * Builds tweens step by step and runs them frame by frame. A builder fills in a state taken from
 * the spares, and playing it moves that state into a slot of the manager, which hands back a
 * handle. Each update advances the listed slots, runs completion callbacks and marks what has
 * ended; slots are released only after the walk, and their states return to the spares. Tweens
 * started while a frame is under way wait in a second list that joins the first at the end of the
 * update. Killing a tween likewise only marks it.
 */
#include "platform/tween/TweenManager.h"

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace cs {

// --- builder

Tween& Tween::delay(double seconds) {
    // The state is gone once this tween has been played or put into a sequence; builder calls
    // after that do nothing.
    if (state_) {
        state_->delay = std::max(0.0, seconds);
    }
    return *this;
}

Tween& Tween::ease(Ease e) {
    if (state_) {
        state_->ease = e;
    }
    return *this;
}

Tween& Tween::loops(int count, LoopType type) {
    if (state_) {
        // Any negative count becomes -1, the mark of an endless tween that `kill` tests for; 0
        // becomes one run. So -5 gives -1, 0 gives 1 and 3 stays 3.
        state_->loops = count < 0 ? -1 : std::max(1, count);
        state_->loopType = type;
    }
    return *this;
}

Tween& Tween::id(std::string id) {
    if (state_) {
        state_->id = std::move(id);
    }
    return *this;
}

Tween& Tween::onComplete(SmallFunction<void()> fn) {
    if (state_) {
        state_->onComplete = std::move(fn);
    }
    return *this;
}

Tween& Tween::unscaled(bool on) {
    if (state_) {
        state_->unscaled = on;
    }
    return *this;
}

Tween& Tween::target(GameObject* obj) {
    if (state_) {
        state_->target = ObjectRef(obj);
        // Kept apart from the reference so that a tween which never had a target is not taken for
        // one whose target is gone.
        state_->hasTarget = obj != nullptr;
    }
    return *this;
}

Tween& Tween::append(Tween& t) {
    if (state_ && t.state_) {
        // The length is measured before the state moves into the item. With steps of 0.5 and 0.25
        // seconds, the first starts at 0, the second at 0.5, and the cursor ends at 0.75. An
        // endless step adds nothing, so the next one starts together with it.
        const double len = t.state_->totalLength();
        state_->items.push_back({cursor_, std::move(t.state_), {}, false});
        cursor_ += std::isfinite(len) ? len : 0.0;
    }
    return *this;
}

Tween& Tween::insert(double at, Tween& t) {
    if (state_ && t.state_) {
        // The cursor stays where it is: an inserted step never shifts what is appended later.
        state_->items.push_back({std::max(0.0, at), std::move(t.state_), {}, false});
    }
    return *this;
}

Tween& Tween::appendInterval(double seconds) {
    if (state_) {
        // The cursor moves first, so the empty step sits at the end of the gap: from 0.5, an
        // interval of 0.3 places it at 0.8.
        cursor_ += std::max(0.0, seconds);
        // an empty step keeps the interval part of the sequence's length
        auto gap = manager_->freshState();
        gap->duration = 0.0;
        state_->items.push_back({cursor_, std::move(gap), {}, false});
    }
    return *this;
}

Tween& Tween::appendCallback(SmallFunction<void()> fn) {
    if (state_) {
        // An item with no tween is a callback. It takes no time, so the cursor does not move.
        state_->items.push_back({cursor_, nullptr, std::move(fn), false});
    }
    return *this;
}

Tween& Tween::insertCallback(double at, SmallFunction<void()> fn) {
    if (state_) {
        state_->items.push_back({std::max(0.0, at), nullptr, std::move(fn), false});
    }
    return *this;
}

TweenHandle Tween::play() {
    if (!state_ || manager_ == nullptr) {
        return {};
    }
    // Ownership passes to the manager here, so a second `play` finds no state and returns an empty
    // handle.
    return manager_->commit(std::move(state_));
}

// --- value tweens

namespace {

float lerpValue(float a, float b, float t) {
    // Progress is not clamped, so back curves can overshoot: from 10 to 20 at 1.1 gives 21.
    return a + (b - a) * t;
}
Vec2 lerpValue(Vec2 a, Vec2 b, float t) {
    return Vec2::lerp(a, b, t);
}
Vec3 lerpValue(Vec3 a, Vec3 b, float t) {
    return Vec3::lerp(a, b, t);
}
Color lerpValue(Color a, Color b, float t) {
    return Color::lerp(a, b, t);
}

// The getter, setter and both ends of a value tween, kept inside its state: asked first to
// take the start value, then to write each step.
template <class T, class Get, class Set> struct ValueStep {
    Get get;
    Set set;
    T from{};
    T to{};
    void operator()(bool starting, float progress) {
        if (starting) {
            // The start is read when the state asks for it, not when the tween is built, so
            // changes made to the value in between are taken into account.
            from = get();
        } else {
            set(lerpValue(from, to, progress));
        }
    }
};

template <class T, class Get, class Set>
std::unique_ptr<TweenState> valueState(TweenManager& m, Get get, Set set, T to, double duration) {
    using Step = ValueStep<T, Get, Set>;
    // Getter, setter and both ends must fit in the state's own storage; a capture that is too
    // large stops the build here.
    static_assert(TweenState::Value::fitsInside<Step>(), "a value tween fits in its state");
    auto s = m.freshState();
    // A negative duration counts as zero, which `commit` applies at once when there is no delay
    // either.
    s->duration = std::max(0.0, duration);
    s->value = Step{std::move(get), std::move(set), T{}, to};
    return s;
}

// A tween of one transform property, bound to the object: once the object is gone it
// reads `gone` and writes nothing.
template <class T, class Get, class Set>
Tween transformTween(TweenManager& m, GameObject* obj, T to, double duration, T gone, Get get,
                     Set set) {
    // The closures hold this reference, not the raw pointer, because the object may be destroyed
    // while the tween still runs.
    ObjectRef r(obj);
    Tween t(m, valueState<T>(
                   m,
                   [r, gone, get] {
                       const GameObject* o = r.get();
                       return o != nullptr ? std::invoke(get, o->transform()) : gone;
                   },
                   [r, set](T v) {
                       if (GameObject* o = r.get()) {
                           std::invoke(set, o->transform(), v);
                       }
                   },
                   to, duration));
    // Binding the target lets `update` drop the tween once the object is gone and lets
    // `killTarget` find it.
    t.target(obj);
    return t;
}

// One axis of the local position; the other two stay as they are at each step.
Tween localAxisTween(TweenManager& m, GameObject* obj, float Vec3::*axis, float to,
                     double duration) {
    return transformTween(
        m, obj, to, duration, 0.0f, [axis](const Transform& t) { return t.localPosition().*axis; },
        [axis](Transform& t, float v) {
            // The position is read afresh at each step, so an x tween and a y tween on the same
            // object can run together without undoing each other.
            Vec3 p = t.localPosition();
            p.*axis = v;
            t.setLocalPosition(p);
        });
}

} // namespace

// Makes states and list room ahead of time, so that ordinary play need not allocate for them.
TweenManager::TweenManager() {
    tweens_.reserve(kStatesMade);
    order_.reserve(kStatesMade);
    added_.reserve(kStatesMade);
    freed_.reserve(kStatesMade);
    spare_.reserve(kStatesKept);
    for (size_t i = 0; i < kStatesMade; ++i) {
        spare_.push_back(std::make_unique<TweenState>());
    }
}

std::unique_ptr<TweenState> TweenManager::freshState() {
    if (spare_.empty()) {
        return std::make_unique<TweenState>();
    }
    std::unique_ptr<TweenState> s = std::move(spare_.back());
    spare_.pop_back();
    return s;
}

void TweenManager::keep(std::unique_ptr<TweenState> s) {
    if (!s) {
        return;
    }
    // The steps of a sequence are taken out before the reset, at every depth, so their states are
    // reused as well. Callback items hold no tween and end at the null check above.
    for (TweenState::Item& it : s->items) {
        keep(std::move(it.tween));
    }
    // `valueState` sets only a few fields of a state it gets, so one must be reset before it goes
    // back to the spares. Beyond the limit it is simply destroyed.
    s->reset();
    if (spare_.size() < kStatesKept) {
        spare_.push_back(std::move(s));
    }
}

Tween TweenManager::make() {
    return Tween(*this, freshState());
}

Tween TweenManager::position(GameObject* obj, Vec3 to, double duration) {
    return transformTween(*this, obj, to, duration, Vec3{}, &Transform::position,
                          &Transform::setPosition);
}

Tween TweenManager::localPosition(GameObject* obj, Vec3 to, double duration) {
    return transformTween(*this, obj, to, duration, Vec3{}, &Transform::localPosition,
                          &Transform::setLocalPosition);
}

Tween TweenManager::localX(GameObject* obj, float to, double duration) {
    return localAxisTween(*this, obj, &Vec3::x, to, duration);
}

Tween TweenManager::localY(GameObject* obj, float to, double duration) {
    return localAxisTween(*this, obj, &Vec3::y, to, duration);
}

Tween TweenManager::scale(GameObject* obj, Vec3 to, double duration) {
    return transformTween(*this, obj, to, duration, Vec3::one(), &Transform::localScale,
                          &Transform::setLocalScale);
}

Tween TweenManager::rotation(GameObject* obj, float toDegrees, double duration) {
    return transformTween(*this, obj, toDegrees, duration, 0.0f, &Transform::rotation,
                          &Transform::setRotation);
}

Tween TweenManager::localRotation(GameObject* obj, float toDegrees, double duration) {
    return transformTween(*this, obj, toDegrees, duration, 0.0f, &Transform::localRotation,
                          &Transform::setLocalRotation);
}

Tween TweenManager::value(SmallFunction<float()> get, SmallFunction<void(float)> set, float to,
                          double duration) {
    return Tween(*this, valueState<float>(*this, std::move(get), std::move(set), to, duration));
}

Tween TweenManager::vec2(SmallFunction<Vec2()> get, SmallFunction<void(Vec2)> set, Vec2 to,
                         double duration) {
    return Tween(*this, valueState<Vec2>(*this, std::move(get), std::move(set), to, duration));
}

Tween TweenManager::vec3(SmallFunction<Vec3()> get, SmallFunction<void(Vec3)> set, Vec3 to,
                         double duration) {
    return Tween(*this, valueState<Vec3>(*this, std::move(get), std::move(set), to, duration));
}

Tween TweenManager::color(SmallFunction<Color()> get, SmallFunction<void(Color)> set, Color to,
                          double duration) {
    return Tween(*this, valueState<Color>(*this, std::move(get), std::move(set), to, duration));
}

Tween TweenManager::number(float from, float to, double duration, SmallFunction<void(float)> set) {
    // The getter returns a fixed number, so this tween starts at `from` whatever the setter's
    // target holds at that time.
    return Tween(*this, valueState<float>(
                            *this, [from] { return from; }, std::move(set), to, duration));
}

Tween TweenManager::sequence() {
    Tween t = make();
    t.state_->isSequence = true;
    return t;
}

// --- running

TweenHandle TweenManager::commit(std::unique_ptr<TweenState> s) {
    const Handle id = tweens_.alloc();
    s->handle = id;
    // Refers to the state itself, not to its slot, so it stays valid when a callback plays another
    // tween and the slots grow.
    TweenState& st = *s;
    tweens_[id.index] = std::move(s);
    const TweenHandle h{id};
    if (st.delay <= 0.0 && st.totalLength() <= 0.0) {
        // zero length: the change is immediate
        if (st.evaluate(0.0)) {
            // `onComplete` can therefore run inside `play`, before the caller has received the
            // handle.
            complete(st);
        }
        if (st.killed) {
            release(id.index);
            return h;
        }
    }
    // One made in this frame before its update (or by it) takes its first step next frame:
    // the frame's time had passed before it existed, and a delay or fade would end a frame
    // early.
    (updating_ || frameBegun_ ? added_ : order_).push_back(id.index);
    return h;
}

void TweenManager::complete(TweenState& s) {
    // Marked before the callback runs, so inside it this tween already counts as ended and killing
    // it again does nothing. The callback is moved out first, so it runs at most once and does not
    // depend on the state while running.
    s.killed = true;
    if (s.onComplete) {
        auto fn = std::move(s.onComplete);
        fn();
    }
}

void TweenManager::release(uint32_t index) {
    if (tweens_.live(index)) {
        keep(std::move(tweens_[index]));
        tweens_.free(index);
    }
}

TweenState* TweenManager::resolve(TweenHandle h) const {
    const std::unique_ptr<TweenState>* s = tweens_.resolve(h.id);
    return s != nullptr ? s->get() : nullptr;
}

void TweenManager::update(double dt, double unscaledDt) {
    // While this is set, tweens played by setters and callbacks go to the waiting list, so the
    // list being walked never grows.
    updating_ = true;
    frameBegun_ = false;
    // Survivors are packed to the front in their old order: with slots 4, 7, 9 and 7 ended, the
    // list becomes 4, 9 and is cut to two.
    size_t keep = 0;
    for (size_t i = 0; i < order_.size(); ++i) {
        const uint32_t index = order_[i];
        TweenState* s = tweens_.live(index) ? tweens_[index].get() : nullptr;
        if (s == nullptr) {
            continue;
        }
        if (!s->killed && !s->paused && !s->targetLost()) {
            // `evaluate` takes the total time, not the step: 0.30 elapsed plus a frame of 0.02
            // asks for 0.32. A tween killed from within its own last step does not run
            // `onComplete`.
            if (s->evaluate(s->elapsed + (s->unscaled ? unscaledDt : dt)) && !s->killed) {
                complete(*s);
            }
        }
        // Tested again because the step may have killed this tween or destroyed its target. Paused
        // tweens come here too, so they are also dropped when killed or left without their target.
        if (s->killed || s->targetLost()) {
            // freed after the pass so a slot is never reused while it is walked
            freed_.push_back(index);
            continue;
        }
        order_[keep++] = index;
    }
    order_.resize(keep);
    updating_ = false;
    for (uint32_t index : freed_) {
        release(index);
    }
    freed_.clear();
    for (uint32_t index : added_) {
        // One killed while waiting still joins the list; the next update then finds the mark and
        // releases it.
        if (tweens_.live(index)) {
            order_.push_back(index);
        }
    }
    added_.clear();
}

void TweenManager::kill(TweenHandle h, bool completeIt) {
    if (TweenState* s = resolve(h); s && !s->killed) {
        // Completing jumps to the end, so the final values are written and `onComplete` runs. An
        // endless tween has no end to jump to and just stops where it is.
        if (completeIt && s->loops >= 0) {
            if (s->evaluate(s->totalLength())) {
                complete(*s);
            }
        }
        // Only a mark: the slot stays taken until the next update, so this can be called from a
        // callback during the walk.
        s->killed = true;
    }
}

namespace {

// Calls fn on every tween still running that match accepts (walking the slots made before
// the call); returns how many.
template <class Pool, class Match, class Fn> int eachRunning(Pool& pool, Match match, Fn fn) {
    int n = 0;
    const uint32_t count = pool.slotCount();
    for (uint32_t i = 0; i < count; ++i) {
        // Looked up anew for each slot, since `fn` may run a callback that kills or plays other
        // tweens. One killed that way before its turn is neither visited nor counted.
        TweenState* s = pool.live(i) ? pool[i].get() : nullptr;
        if (s != nullptr && !s->killed && match(*s)) {
            fn(*s);
            ++n;
        }
    }
    return n;
}

} // namespace

// Only tweens played on their own have a slot, so a step inside a sequence is not found by its id;
// the sequence must carry the id itself.
int TweenManager::killById(std::string_view id, bool completeIt) {
    return eachRunning(
        tweens_, [id](const TweenState& s) { return s.id == id; },
        [this, completeIt](TweenState& s) { kill({s.handle}, completeIt); });
}

int TweenManager::killTarget(const GameObject* obj) {
    // `onComplete` is not run for these. Tweens without a target never match, not even when `obj`
    // is null.
    return eachRunning(
        tweens_, [obj](const TweenState& s) { return s.hasTarget && s.target.get() == obj; },
        [](TweenState& s) { s.killed = true; });
}

int TweenManager::pauseById(std::string_view id) {
    return eachRunning(
        tweens_, [id](const TweenState& s) { return s.id == id; },
        [](TweenState& s) { s.paused = true; });
}

int TweenManager::playById(std::string_view id) {
    // Resumes tweens that were already played and paused; it does not start one that was only
    // built.
    return eachRunning(
        tweens_, [id](const TweenState& s) { return s.id == id; },
        [](TweenState& s) { s.paused = false; });
}

bool TweenManager::isActive(TweenHandle h) const {
    const TweenState* s = resolve(h);
    return s != nullptr && !s->killed;
}

bool TweenManager::isTweening(std::string_view id) const {
    // A paused or still delayed tween counts too, as only the killed mark rules one out.
    return eachRunning(
               tweens_, [id](const TweenState& s) { return s.id == id; },
               [](const TweenState&) {}) > 0;
}

void TweenManager::killAll() {
    // No values jump to their ends and no `onComplete` runs; the slots are released by the next
    // update.
    eachRunning(
        tweens_, [](const TweenState&) { return true; }, [](TweenState& s) { s.killed = true; });
}

} // namespace cs
