#pragma once

#include "platform/core/Handle.h"
#include "platform/core/SlotPool.h"
#include "platform/core/SmallFunction.h"
#include "platform/math/Color.h"
#include "platform/math/Vec2.h"
#include "platform/math/Vec3.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenState.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace cs {

class GameObject;
class TweenManager;

struct TweenHandle {
    Handle id;
    explicit operator bool() const { return static_cast<bool>(id); }
};

/// A tween being configured. It starts when the statement that made it ends (or at
/// play()); a zero-length tween with no delay takes effect at that moment.
class Tween {
public:
    Tween(TweenManager& m, std::unique_ptr<TweenState> s) : manager_(&m), state_(std::move(s)) {}
    Tween(Tween&& o) noexcept = default;
    Tween& operator=(Tween&&) = delete;
    Tween(const Tween&) = delete;
    ~Tween() { play(); }

    Tween& delay(double seconds);
    Tween& ease(Ease e);
    /// count -1 repeats forever.
    Tween& loops(int count, LoopType type = LoopType::Restart);
    Tween& id(std::string id);
    Tween& onComplete(SmallFunction<void()> fn);
    /// Runs on unscaled time (keeps moving while the game is paused).
    Tween& unscaled(bool on = true);
    /// Binds the tween to an object: it dies silently when the object goes.
    Tween& target(GameObject* obj);

    // Sequences.
    /// Takes over the other tween (whose builder is spent) as the next step.
    Tween& append(Tween& t);
    Tween& append(Tween&& t) { return append(t); }
    Tween& insert(double at, Tween& t);
    Tween& insert(double at, Tween&& t) { return insert(at, t); }
    Tween& appendInterval(double seconds);
    Tween& appendCallback(SmallFunction<void()> fn);
    Tween& insertCallback(double at, SmallFunction<void()> fn);

    /// Starts the tween now; the builder is spent afterwards.
    TweenHandle play();

private:
    friend class TweenManager;
    TweenManager* manager_;
    std::unique_ptr<TweenState> state_;
    double cursor_ = 0.0; // end of the sequence so far
};

/// Runs every tween after the frame's timed routines, in creation order. Finished tweens'
/// states are kept and made new again for the next ones, so a tween started in play takes
/// no allocation (its callables are kept inside it: see `SmallFunction`).
class TweenManager {
public:
    /// States made at the start, and the most kept for reuse.
    static constexpr size_t kStatesMade = 64;
    static constexpr size_t kStatesKept = 1024;

    TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // Value tweens (ease defaults to quadratic-out).
    Tween position(GameObject* obj, Vec3 to, double duration);
    Tween localPosition(GameObject* obj, Vec3 to, double duration);
    Tween localX(GameObject* obj, float to, double duration);
    Tween localY(GameObject* obj, float to, double duration);
    Tween scale(GameObject* obj, Vec3 to, double duration);
    Tween rotation(GameObject* obj, float toDegrees, double duration);
    Tween localRotation(GameObject* obj, float toDegrees, double duration);
    Tween value(SmallFunction<float()> get, SmallFunction<void(float)> set, float to,
                double duration);
    Tween vec2(SmallFunction<Vec2()> get, SmallFunction<void(Vec2)> set, Vec2 to, double duration);
    Tween vec3(SmallFunction<Vec3()> get, SmallFunction<void(Vec3)> set, Vec3 to, double duration);
    Tween color(SmallFunction<Color()> get, SmallFunction<void(Color)> set, Color to,
                double duration);
    /// A tween from one number to another with a callback of the current value.
    Tween number(float from, float to, double duration, SmallFunction<void(float)> set);
    Tween sequence();

    void kill(TweenHandle h, bool complete = false);
    /// Kills every tween with this id; with complete, jumps them to their end first.
    int killById(std::string_view id, bool complete = false);
    int killTarget(const GameObject* obj);
    int pauseById(std::string_view id);
    int playById(std::string_view id);
    bool isActive(TweenHandle h) const;
    bool isTweening(std::string_view id) const;
    void killAll();

    /// A frame has begun: tweens made from now until this frame's update have lived none of
    /// the frame's time, so that update leaves them as they start.
    void beginFrame() { frameBegun_ = true; }
    /// Advances every tween: scaled tweens by dt, unscaled ones by unscaledDt.
    void update(double dt, double unscaledDt);
    size_t size() const { return tweens_.liveCount(); }
    /// Finished states waiting to be used again.
    size_t keptStates() const { return spare_.size(); }
    /// A new tween's state: a kept one made new again, or a new one when none is left.
    std::unique_ptr<TweenState> freshState();

private:
    friend class Tween;
    Tween make();
    /// Keeps a finished state (and those of its steps) for reuse.
    void keep(std::unique_ptr<TweenState> s);
    TweenHandle commit(std::unique_ptr<TweenState> s);
    void complete(TweenState& s);
    void release(uint32_t index);
    TweenState* resolve(TweenHandle h) const;

    SlotPool<std::unique_ptr<TweenState>> tweens_;
    std::vector<uint32_t> order_;
    std::vector<uint32_t> added_;
    std::vector<uint32_t> freed_;
    std::vector<std::unique_ptr<TweenState>> spare_;
    bool updating_ = false;
    bool frameBegun_ = false;
};

} // namespace cs
