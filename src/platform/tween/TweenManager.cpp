#include "platform/tween/TweenManager.h"

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

#include <algorithm>
#include <cmath>

namespace cs {

// --- builder

Tween& Tween::delay(double seconds) {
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

Tween& Tween::onComplete(std::function<void()> fn) {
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
        state_->hasTarget = obj != nullptr;
    }
    return *this;
}

Tween& Tween::append(Tween& t) {
    if (state_ && t.state_) {
        const double len = t.state_->totalLength();
        state_->items.push_back({cursor_, std::move(t.state_), {}, false});
        cursor_ += std::isfinite(len) ? len : 0.0;
    }
    return *this;
}

Tween& Tween::insert(double at, Tween& t) {
    if (state_ && t.state_) {
        state_->items.push_back({std::max(0.0, at), std::move(t.state_), {}, false});
    }
    return *this;
}

Tween& Tween::appendInterval(double seconds) {
    if (state_) {
        cursor_ += std::max(0.0, seconds);
        // an empty step keeps the interval part of the sequence's length
        auto gap = std::make_unique<TweenState>();
        gap->duration = 0.0;
        state_->items.push_back({cursor_, std::move(gap), {}, false});
    }
    return *this;
}

Tween& Tween::appendCallback(std::function<void()> fn) {
    if (state_) {
        state_->items.push_back({cursor_, nullptr, std::move(fn), false});
    }
    return *this;
}

Tween& Tween::insertCallback(double at, std::function<void()> fn) {
    if (state_) {
        state_->items.push_back({std::max(0.0, at), nullptr, std::move(fn), false});
    }
    return *this;
}

TweenHandle Tween::play() {
    if (!state_ || manager_ == nullptr) {
        return {};
    }
    return manager_->commit(std::move(state_));
}

// --- value tweens

namespace {

// Start value captured when the tween begins, shared by its begin and apply steps.
template <class T, class Lerp>
std::unique_ptr<TweenState> valueState(std::function<T()> get, std::function<void(T)> set, T to,
                                       double duration, Lerp lerp) {
    struct Data {
        std::function<T()> get;
        std::function<void(T)> set;
        T from{};
        T to{};
    };
    auto d = std::make_shared<Data>(Data{std::move(get), std::move(set), T{}, to});
    auto s = std::make_unique<TweenState>();
    s->duration = std::max(0.0, duration);
    s->begin = [d] { d->from = d->get(); };
    s->apply = [d, lerp](float e) { d->set(lerp(d->from, d->to, e)); };
    return s;
}

float lerpFloat(float a, float b, float t) {
    return a + (b - a) * t;
}
Vec2 lerpVec2(Vec2 a, Vec2 b, float t) {
    return Vec2::lerp(a, b, t);
}
Vec3 lerpVec3(Vec3 a, Vec3 b, float t) {
    return Vec3::lerp(a, b, t);
}
Color lerpColor(Color a, Color b, float t) {
    return Color::lerp(a, b, t);
}

} // namespace

Tween TweenManager::make() {
    return Tween(*this, std::make_unique<TweenState>());
}

Tween TweenManager::position(GameObject* obj, Vec3 to, double duration) {
    ObjectRef r(obj);
    Tween t(*this, valueState<Vec3>([r] { return r ? r->transform().position() : Vec3{}; },
                                    [r](Vec3 v) {
                                        if (GameObject* o = r.get()) {
                                            o->transform().setPosition(v);
                                        }
                                    },
                                    to, duration, lerpVec3));
    t.target(obj);
    return t;
}

Tween TweenManager::localPosition(GameObject* obj, Vec3 to, double duration) {
    ObjectRef r(obj);
    Tween t(*this, valueState<Vec3>([r] { return r ? r->transform().localPosition() : Vec3{}; },
                                    [r](Vec3 v) {
                                        if (GameObject* o = r.get()) {
                                            o->transform().setLocalPosition(v);
                                        }
                                    },
                                    to, duration, lerpVec3));
    t.target(obj);
    return t;
}

Tween TweenManager::localX(GameObject* obj, float to, double duration) {
    ObjectRef r(obj);
    Tween t(*this, valueState<float>([r] { return r ? r->transform().localPosition().x : 0.0f; },
                                     [r](float v) {
                                         if (GameObject* o = r.get()) {
                                             Vec3 p = o->transform().localPosition();
                                             p.x = v;
                                             o->transform().setLocalPosition(p);
                                         }
                                     },
                                     to, duration, lerpFloat));
    t.target(obj);
    return t;
}

Tween TweenManager::localY(GameObject* obj, float to, double duration) {
    ObjectRef r(obj);
    Tween t(*this, valueState<float>([r] { return r ? r->transform().localPosition().y : 0.0f; },
                                     [r](float v) {
                                         if (GameObject* o = r.get()) {
                                             Vec3 p = o->transform().localPosition();
                                             p.y = v;
                                             o->transform().setLocalPosition(p);
                                         }
                                     },
                                     to, duration, lerpFloat));
    t.target(obj);
    return t;
}

Tween TweenManager::scale(GameObject* obj, Vec3 to, double duration) {
    ObjectRef r(obj);
    Tween t(*this, valueState<Vec3>([r] { return r ? r->transform().localScale() : Vec3::one(); },
                                    [r](Vec3 v) {
                                        if (GameObject* o = r.get()) {
                                            o->transform().setLocalScale(v);
                                        }
                                    },
                                    to, duration, lerpVec3));
    t.target(obj);
    return t;
}

Tween TweenManager::rotation(GameObject* obj, float toDegrees, double duration) {
    ObjectRef r(obj);
    Tween t(*this, valueState<float>([r] { return r ? r->transform().rotation() : 0.0f; },
                                     [r](float v) {
                                         if (GameObject* o = r.get()) {
                                             o->transform().setRotation(v);
                                         }
                                     },
                                     toDegrees, duration, lerpFloat));
    t.target(obj);
    return t;
}

Tween TweenManager::localRotation(GameObject* obj, float toDegrees, double duration) {
    ObjectRef r(obj);
    Tween t(*this, valueState<float>([r] { return r ? r->transform().localRotation() : 0.0f; },
                                     [r](float v) {
                                         if (GameObject* o = r.get()) {
                                             o->transform().setLocalRotation(v);
                                         }
                                     },
                                     toDegrees, duration, lerpFloat));
    t.target(obj);
    return t;
}

Tween TweenManager::value(std::function<float()> get, std::function<void(float)> set, float to,
                          double duration) {
    return Tween(*this, valueState<float>(std::move(get), std::move(set), to, duration, lerpFloat));
}

Tween TweenManager::vec2(std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 to,
                         double duration) {
    return Tween(*this, valueState<Vec2>(std::move(get), std::move(set), to, duration, lerpVec2));
}

Tween TweenManager::vec3(std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 to,
                         double duration) {
    return Tween(*this, valueState<Vec3>(std::move(get), std::move(set), to, duration, lerpVec3));
}

Tween TweenManager::color(std::function<Color()> get, std::function<void(Color)> set, Color to,
                          double duration) {
    return Tween(*this, valueState<Color>(std::move(get), std::move(set), to, duration, lerpColor));
}

Tween TweenManager::number(float from, float to, double duration, std::function<void(float)> set) {
    return Tween(
        *this, valueState<float>([from] { return from; }, std::move(set), to, duration, lerpFloat));
}

Tween TweenManager::sequence() {
    Tween t = make();
    t.state_->isSequence = true;
    return t;
}

// --- running

TweenHandle TweenManager::commit(std::unique_ptr<TweenState> s) {
    uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    Slot& slot = slots_[index];
    s->handle = {index, slot.generation};
    slot.state = std::move(s);
    ++live_;
    const TweenHandle h{slot.state->handle};
    TweenState& st = *slot.state;
    if (st.delay <= 0.0 && st.totalLength() <= 0.0) {
        // zero length: the change is immediate
        if (st.evaluate(0.0)) {
            complete(st);
        }
        if (st.killed) {
            release(index);
            return h;
        }
    }
    (updating_ ? added_ : order_).push_back(index);
    return h;
}

void TweenManager::complete(TweenState& s) {
    s.killed = true;
    if (s.onComplete) {
        auto fn = std::move(s.onComplete);
        fn();
    }
}

void TweenManager::release(uint32_t index) {
    Slot& slot = slots_[index];
    if (!slot.state) {
        return;
    }
    slot.state.reset();
    slot.generation = slot.generation == UINT32_MAX ? 1 : slot.generation + 1;
    --live_;
    free_.push_back(index);
}

TweenState* TweenManager::resolve(TweenHandle h) const {
    if (h.id.index >= slots_.size()) {
        return nullptr;
    }
    const Slot& s = slots_[h.id.index];
    return (s.state && s.generation == h.id.generation) ? s.state.get() : nullptr;
}

void TweenManager::update(double dt, double unscaledDt) {
    updating_ = true;
    size_t keep = 0;
    for (size_t i = 0; i < order_.size(); ++i) {
        const uint32_t index = order_[i];
        TweenState* s = slots_[index].state.get();
        if (s == nullptr) {
            continue;
        }
        if (!s->killed && !s->paused && !s->targetLost()) {
            if (s->evaluate(s->elapsed + (s->unscaled ? unscaledDt : dt)) && !s->killed) {
                complete(*s);
            }
        }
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
        if (slots_[index].state) {
            order_.push_back(index);
        }
    }
    added_.clear();
}

void TweenManager::kill(TweenHandle h, bool completeIt) {
    if (TweenState* s = resolve(h); s && !s->killed) {
        if (completeIt && s->loops >= 0) {
            if (s->evaluate(s->totalLength())) {
                complete(*s);
            }
        }
        s->killed = true;
    }
}

int TweenManager::killById(std::string_view id, bool completeIt) {
    int n = 0;
    for (Slot& slot : slots_) {
        if (slot.state && !slot.state->killed && slot.state->id == id) {
            kill({slot.state->handle}, completeIt);
            ++n;
        }
    }
    return n;
}

int TweenManager::killTarget(const GameObject* obj) {
    int n = 0;
    for (Slot& slot : slots_) {
        if (slot.state && !slot.state->killed && slot.state->hasTarget &&
            slot.state->target.get() == obj) {
            slot.state->killed = true;
            ++n;
        }
    }
    return n;
}

int TweenManager::pauseById(std::string_view id) {
    int n = 0;
    for (Slot& slot : slots_) {
        if (slot.state && !slot.state->killed && slot.state->id == id) {
            slot.state->paused = true;
            ++n;
        }
    }
    return n;
}

int TweenManager::playById(std::string_view id) {
    int n = 0;
    for (Slot& slot : slots_) {
        if (slot.state && !slot.state->killed && slot.state->id == id) {
            slot.state->paused = false;
            ++n;
        }
    }
    return n;
}

bool TweenManager::isActive(TweenHandle h) const {
    const TweenState* s = resolve(h);
    return s != nullptr && !s->killed;
}

bool TweenManager::isTweening(std::string_view id) const {
    return std::any_of(slots_.begin(), slots_.end(), [&](const Slot& s) {
        return s.state && !s.state->killed && s.state->id == id;
    });
}

void TweenManager::killAll() {
    for (Slot& slot : slots_) {
        if (slot.state) {
            slot.state->killed = true;
        }
    }
}

} // namespace cs
