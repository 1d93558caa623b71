/*
 * Runs the program one frame at a time and ties the lifetime of components to their routines and
 * delayed calls. Each tick sets the clocks first, because the scene change, fixed steps, updates,
 * timers and tweens after it all read them. The world reports components going inactive or being
 * destroyed back to the engine, which then cancels the work they own.
 */
#include "platform/core/Engine.h"

#include <algorithm>

namespace cs {

namespace {
// Fixed steps due within this much of a frame boundary still run in that frame, so
// 1/60 s frames and 0.02 s steps do not drift on rounding.
constexpr double kStepSlack = 1e-9;
constexpr int kMaxStepsPerFrame = 16;
} // namespace

Engine::Engine(const EngineConfig& config)
    : config_(config), world_(this), templates_(world_), routines_(time_), random_(config.seed),
      trace_(time_) {
    time_.setFixedDeltaTime(config.fixedStep);
    world_.setListener(this);
    log_.addSink([this](std::string_view text) {
        if (trace_.enabled()) {
            trace_.emit("log", TraceEvent().str("text", text));
        }
    });
}

Engine::~Engine() {
    shutdown();
    // Members die in reverse order, so the routines and timers are gone before the world;
    // detaching here keeps the world's own teardown from calling into them.
    world_.setListener(nullptr);
}

void Engine::shutdown() {
    // Objects go first: their destroy hooks may still reach timers, routines and services.
    world_.destroyNonPersistent();
    // Walks a copy, since destroying a root changes the world's list.
    for (GameObject* r : std::vector<GameObject*>(world_.roots())) {
        world_.destroyImmediate(r);
    }
    tweens_.killAll();
}

void Engine::removeSystem(EngineSystem* s) {
    systems_.erase(std::remove(systems_.begin(), systems_.end(), s), systems_.end());
}

// Only routines stop here; delayed calls keep running until the component is destroyed.
void Engine::componentDeactivated(Component& c) {
    routines_.stopAll(c);
}

void Engine::componentDestroyed(Component& c) {
    routines_.stopAll(c);
    timers_.cancelAll(c);
}

void Engine::start(int sceneIndex) {
    scenes_.loadNow(*this, sceneIndex);
}

void Engine::tick(double realDt) {
    double dt = config_.deterministic ? config_.frameStep : realDt;
    dt = std::clamp(dt, 0.0, time_.maximumDeltaTime_);

    time_.frameCount_++;
    time_.unscaledDeltaTime_ = dt;
    time_.unscaledTime_ += dt;
    // With a time scale of 0 no fixed time accumulates, while tweens still receive the unscaled
    // step.
    time_.deltaTime_ = dt * time_.timeScale_;
    time_.time_ += time_.deltaTime_;
    timers_.setNow(time_.time_);
    tweens_.beginFrame();
    world_.setClock(time_.time_);

    scenes_.apply(*this);

    for (EngineSystem* s : systems_) {
        s->frameBegin();
    }

    time_.fixedAccumulator_ += time_.deltaTime_;
    int steps = 0;
    // With 1/60 s frames and 0.02 s steps, the first frame runs no step and the next five run one
    // each; the sixth lands on the boundary, where the slack absorbs rounding.
    while (time_.fixedAccumulator_ + kStepSlack >= time_.fixedDeltaTime_ &&
           steps < kMaxStepsPerFrame) {
        time_.inFixedStep_ = true;
        world_.runStarts();
        world_.runFixedUpdate();
        for (EngineSystem* s : systems_) {
            s->fixedStep(time_.fixedDeltaTime_);
        }
        time_.inFixedStep_ = false;
        time_.fixedTime_ += time_.fixedDeltaTime_;
        time_.fixedAccumulator_ -= time_.fixedDeltaTime_;
        ++steps;
    }
    if (steps == kMaxStepsPerFrame) {
        time_.fixedAccumulator_ = 0.0; // a long stall: drop the backlog rather than spiral
    }
    // A step taken on the slack can leave a tiny negative remainder.
    if (time_.fixedAccumulator_ < 0.0) {
        time_.fixedAccumulator_ = 0.0;
    }

    world_.runStarts();
    world_.runUpdate();
    timers_.run(time_.time_);
    routines_.run();
    tweens_.update(time_.deltaTime_, time_.unscaledDeltaTime_);
    world_.runLateUpdate();
    world_.flushDestroyed(time_.time_);

    for (EngineSystem* s : systems_) {
        s->frameEnd();
    }
}

void Engine::applicationPause(bool paused) {
    world_.forEachActiveComponent([paused](Component& c) { c.onApplicationPause(paused); });
}

void Engine::applicationFocus(bool focused) {
    world_.forEachActiveComponent([focused](Component& c) { c.onApplicationFocus(focused); });
}

} // namespace cs
