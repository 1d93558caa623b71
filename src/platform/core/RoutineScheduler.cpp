/*
 * Drives coroutine chains, one pool entry for each started routine. Awaiting a wait type stores a
 * due time or frame in the promise; awaiting another Routine links it as a child, and advance()
 * resumes the innermost frame until it must wait or the root ends. start() makes the first advance
 * and run() the later ones. finish() ends the handle at once, but frames inside resume() stay
 * until advance() regains control.
 */
#include "platform/core/RoutineScheduler.h"

#include "platform/core/Component.h"
#include "platform/core/Time.h"

namespace cs {

thread_local RoutineScheduler* RoutineScheduler::current_ = nullptr;

// The clock is that of the scheduler now resuming the routine: at time 2.0, 0.5 seconds gives 2.5.
// With no current scheduler the clock counts as 0.
void WaitSeconds::await_suspend(Routine::Handle h) const noexcept {
    const RoutineScheduler* s = RoutineScheduler::current();
    h.promise().wait = {RoutineWait::Kind::ScaledTime, (s ? s->time().time() : 0.0) + seconds, 0};
}

void WaitRealSeconds::await_suspend(Routine::Handle h) const noexcept {
    const RoutineScheduler* s = RoutineScheduler::current();
    h.promise().wait = {RoutineWait::Kind::RealTime, (s ? s->time().unscaledTime() : 0.0) + seconds,
                        0};
}

// Awaited in frame 41, this is due from frame 42 on.
void NextFrame::await_suspend(Routine::Handle h) const noexcept {
    const RoutineScheduler* s = RoutineScheduler::current();
    h.promise().wait = {RoutineWait::Kind::Frame, 0.0, (s ? s->time().frameCount() : 0) + 1};
}

RoutineScheduler::~RoutineScheduler() {
    for (uint32_t i = 0; i < entries_.slotCount(); ++i) {
        if (entries_.live(i)) {
            destroyChain(entries_[i].root);
        }
    }
}

void RoutineScheduler::destroyChain(Routine::Handle root) {
    // Destroy innermost first: a child frame is owned by its parent's wait.
    Routine::Handle h = root;
    while (h && h.promise().child) {
        h = h.promise().child;
    }
    while (h) {
        // Read before destroy(), because the promise lives inside the frame.
        Routine::Handle parent = h.promise().parent;
        h.destroy();
        h = parent;
    }
}

namespace {
// Frame times are sums of 1/60: a wait due "now" must not slip a frame on rounding.
constexpr double kTimeSlack = 1e-9;
} // namespace

// With until at 0.5, a clock at 0.4999999995 already counts as due. Frame numbers are whole and
// need no slack.
bool RoutineScheduler::ready(const RoutineWait& w) const {
    switch (w.kind) {
    case RoutineWait::Kind::None:
        return true;
    case RoutineWait::Kind::ScaledTime:
        return time_.time() + kTimeSlack >= w.until;
    case RoutineWait::Kind::RealTime:
        return time_.unscaledTime() + kTimeSlack >= w.until;
    case RoutineWait::Kind::Frame:
        return time_.frameCount() >= w.frame;
    }
    return true;
}

RoutineScheduler::Step RoutineScheduler::advance(uint32_t index) {
    for (;;) {
        Routine::Handle h = entries_[index].root;
        while (h.promise().child) {
            h = h.promise().child;
        }
        if (h.done()) {
            if (h == entries_[index].root) {
                return Step::Ended;
            }
            Routine::Handle parent = h.promise().parent;
            // Unlinked first, or the next walk down the chain would reach a destroyed frame.
            parent.promise().child = {};
            h.destroy();
            continue; // the awaiting routine goes on in the same pass
        }
        if (!ready(h.promise().wait)) {
            return Step::Waiting;
        }
        // Cleared so that a routine which now awaits a child has no old wait left when that child
        // ends.
        h.promise().wait = {};
        entries_[index].executing = true;
        h.resume(); // may start routines (entries_ may grow) or stop this one
        Entry& e = entries_[index];
        e.executing = false;
        // finish() was called for this entry during resume() and left the frames and the slot to
        // be released here. Step::Stopped tells the caller that nothing remains to finish.
        if (e.stopDeferred) {
            e.stopDeferred = false;
            destroyChain(e.root);
            e.root = {};
            entries_.recycle(index);
            return Step::Stopped;
        }
        // Returns even if the new wait is already due, so a loop on WaitSeconds{0} gives way once
        // per pass. A finished frame or a new child goes round again.
        if (!h.done() && !h.promise().child) {
            return Step::Waiting;
        }
    }
}

RoutineHandle RoutineScheduler::start(Component& owner, Routine routine) {
    Routine::Handle h = routine.release();
    if (!h) {
        return {};
    }
    const RoutineHandle handle{entries_.alloc()};
    const uint32_t index = handle.id.index;
    Entry& e = entries_[index];
    e.root = h;
    e.owner = &owner;
    e.ownerSerial = owner.serial();
    CurrentScope scope(this);
    // A routine that ends without waiting is finished here, so the returned handle is already
    // stale.
    if (advance(index) == Step::Ended) {
        finish(index);
    }
    return handle;
}

void RoutineScheduler::finish(uint32_t index) {
    if (!entries_.live(index)) {
        return;
    }
    // Retired before the frames go, so a destructor in them that calls stop() with this handle
    // does nothing.
    entries_.retire(index);
    Entry& e = entries_[index];
    e.owner = nullptr;
    if (e.executing) {
        e.stopDeferred = true; // destroyed once its resume() returns
        return;
    }
    Routine::Handle root = e.root;
    e.root = {};
    destroyChain(root);
    entries_.recycle(index);
}

void RoutineScheduler::stop(RoutineHandle h) {
    if (running(h)) {
        finish(h.id.index);
    }
}

void RoutineScheduler::stopAll(const Component& owner) {
    for (uint32_t i = 0; i < entries_.slotCount(); ++i) {
        // The serial is compared too, since a later component may occupy the same address.
        if (entries_.live(i) && entries_[i].owner == &owner &&
            entries_[i].ownerSerial == owner.serial()) {
            finish(i);
        }
    }
}

bool RoutineScheduler::running(RoutineHandle h) const {
    return entries_.live(h.id);
}

void RoutineScheduler::run() {
    CurrentScope scope(this);
    // Routines started during this pass have already run to their first wait.
    const uint32_t n = entries_.slotCount();
    for (uint32_t i = 0; i < n; ++i) {
        if (entries_.live(i) && !entries_[i].executing && advance(i) == Step::Ended) {
            finish(i);
        }
    }
}

} // namespace cs
