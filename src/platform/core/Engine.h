#pragma once

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/RoutineScheduler.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Templates.h"
#include "platform/core/Time.h"
#include "platform/core/Timers.h"
#include "platform/core/World.h"
#include "platform/services/Services.h"
#include "platform/trace/Trace.h"
#include "platform/tween/TweenManager.h"

#include <cstdint>
#include <vector>

namespace cs {

/// A part of the platform the frame loop drives: input before the steps, physics inside
/// each fixed step, drawing after the frame.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void frameBegin() {}
    /// After the fixed-step hooks of every component, with the step length.
    virtual void fixedStep(double /*dt*/) {}
    virtual void frameEnd() {}
};

struct EngineConfig {
    double fixedStep = 0.02;
    uint64_t seed = 1;
    /// Headless runs advance every frame by exactly frameStep, whatever the wall clock.
    bool deterministic = false;
    double frameStep = 1.0 / 60.0;
};

/// The engine: world, scenes, clocks, delayed calls, routines, tweens, random numbers,
/// the debug log and trace, and the services. One frame per tick():
/// scene load → input → fixed steps (starts, fixedUpdate, physics) → starts → update →
/// delayed calls → routines → tweens → late update → destroys → drawing.
class Engine final : private LifecycleListener {
public:
    explicit Engine(const EngineConfig& config = {});
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;
    ~Engine() override;

    World& world() { return world_; }
    SceneManager& scenes() { return scenes_; }
    TemplateRegistry& templates() { return templates_; }
    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Timers& timers() { return timers_; }
    RoutineScheduler& routines() { return routines_; }
    TweenManager& tweens() { return tweens_; }
    Random& random() { return random_; }
    Log& log() { return log_; }
    Trace& trace() { return trace_; }
    Services& services() { return services_; }
    const EngineConfig& config() const { return config_; }

    void addSystem(EngineSystem* s) { systems_.push_back(s); }
    void removeSystem(EngineSystem* s);

    /// Loads the first scene at once (frame 0).
    void start(int sceneIndex);
    /// Runs one frame; `realDt` is ignored in deterministic mode.
    void tick(double realDt = 0.0);
    /// Delivers application pause / focus to every running component.
    void applicationPause(bool paused);
    void applicationFocus(bool focused);

    /// Destroys every object, persistent ones too, while the services still stand.
    void shutdown();

    void requestQuit() { quit_ = true; }
    bool quitRequested() const { return quit_; }

private:
    void componentDeactivated(Component& c) override;
    void componentDestroyed(Component& c) override;

    EngineConfig config_;
    Time time_;
    World world_;
    SceneManager scenes_;
    TemplateRegistry templates_;
    Timers timers_;
    RoutineScheduler routines_;
    TweenManager tweens_;
    Random random_;
    Log log_;
    Trace trace_;
    Services services_;
    std::vector<EngineSystem*> systems_;
    bool quit_ = false;
};

} // namespace cs
