#pragma once

#include "platform/core/Handle.h"

#include "platform/core/Coroutine.h"
#include "platform/core/RoutineFrames.h"
#include <cstddef>
#include <cstdint>
#include <exception>
#include <utility>

namespace cs {

/// What a suspended routine waits for.
struct RoutineWait {
    enum class Kind { None, ScaledTime, RealTime, Frame };
    Kind kind = Kind::None;
    double until = 0.0; // time to reach, on the scaled or real clock
    uint64_t frame = 0; // frame number to reach
};

/// A timed routine: a coroutine that co_awaits WaitSeconds, WaitRealSeconds, NextFrame or
/// another Routine. Start it with Component::startRoutine; it stops with its owner.
class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        coro::coroutine_handle<promise_type> child; // a routine this one is waiting on
        coro::coroutine_handle<promise_type> parent;

        Routine get_return_object() {
            return Routine{coro::coroutine_handle<promise_type>::from_promise(*this)};
        }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { std::terminate(); }
        // Frames come from kept blocks (see RoutineFrames).
        static void* operator new(std::size_t bytes) { return RoutineFrames::take(bytes); }
        static void operator delete(void* frame, std::size_t bytes) noexcept {
            RoutineFrames::give(frame, bytes);
        }
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { reset(); }

    /// Gives up ownership of the coroutine frame (to the scheduler).
    Handle release() { return std::exchange(handle_, {}); }
    bool valid() const { return static_cast<bool>(handle_); }

    // Awaiting a routine runs it as a nested step: the awaiting routine resumes when it ends.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    void await_suspend(Handle parent) noexcept {
        Handle child = release();
        child.promise().parent = parent;
        parent.promise().child = child;
    }
    void await_resume() const noexcept {}

private:
    void reset() {
        if (handle_) {
            handle_.destroy();
            handle_ = {};
        }
    }
    Handle handle_;
};

/// Waits for `seconds` of scaled game time (paused while the time scale is 0).
struct WaitSeconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

/// Waits for `seconds` of unscaled time.
struct WaitRealSeconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

/// Waits until the routine pass of the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

/// A started routine; stale once it has finished or been stopped.
struct RoutineHandle {
    cs::Handle id;
    explicit operator bool() const { return static_cast<bool>(id); }
};

} // namespace cs
