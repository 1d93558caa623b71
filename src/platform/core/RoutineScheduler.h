#pragma once

#include "platform/core/Routine.h"
#include "platform/core/SlotPool.h"

#include <cstdint>
#include <vector>

namespace cs {

class Component;
class Time;

/// Runs timed routines after the frame's update. Each routine belongs to a component
/// and ends when that component's object is destroyed or deactivated.
class RoutineScheduler {
public:
    explicit RoutineScheduler(const Time& time) : time_(time) {}
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;
    ~RoutineScheduler();

    /// Runs `routine` at once up to its first wait; returns a handle to stop it.
    RoutineHandle start(Component& owner, Routine routine);
    void stop(RoutineHandle h);
    void stopAll(const Component& owner);
    bool running(RoutineHandle h) const;
    /// Resumes every routine whose wait is over.
    void run();
    size_t size() const { return entries_.liveCount(); }

    /// The scheduler whose routines are being resumed (awaitables read its clocks).
    static RoutineScheduler* current() { return current_; }
    const Time& time() const { return time_; }

private:
    struct Entry {
        Routine::Handle root;
        const Component* owner = nullptr;
        uint64_t ownerSerial = 0;
        bool executing = false; // inside resume(): its frame cannot be destroyed yet
        bool stopDeferred = false;
    };
    enum class Step { Waiting, Ended, Stopped };
    struct CurrentScope {
        RoutineScheduler* saved;
        explicit CurrentScope(RoutineScheduler* s) : saved(current_) { current_ = s; }
        ~CurrentScope() { current_ = saved; }
    };
    bool ready(const RoutineWait& w) const;
    /// Advances one routine as far as it goes this pass.
    Step advance(uint32_t index);
    void finish(uint32_t index);
    static void destroyChain(Routine::Handle root);

    const Time& time_;
    SlotPool<Entry> entries_;
    static thread_local RoutineScheduler* current_;
};

} // namespace cs
