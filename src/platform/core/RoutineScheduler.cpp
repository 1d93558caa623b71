#include "platform/core/RoutineScheduler.h"

#include "platform/core/Component.h"
#include "platform/core/Time.h"

namespace cs {

thread_local RoutineScheduler* RoutineScheduler::current_ = nullptr;

void WaitSeconds::await_suspend(Routine::Handle h) const noexcept {
    const RoutineScheduler* s = RoutineScheduler::current();
    h.promise().wait = {RoutineWait::Kind::ScaledTime, (s ? s->time().time() : 0.0) + seconds, 0};
}

void WaitRealSeconds::await_suspend(Routine::Handle h) const noexcept {
    const RoutineScheduler* s = RoutineScheduler::current();
    h.promise().wait = {RoutineWait::Kind::RealTime, (s ? s->time().unscaledTime() : 0.0) + seconds,
                        0};
}

void NextFrame::await_suspend(Routine::Handle h) const noexcept {
    const RoutineScheduler* s = RoutineScheduler::current();
    h.promise().wait = {RoutineWait::Kind::Frame, 0.0, (s ? s->time().frameCount() : 0) + 1};
}

RoutineScheduler::~RoutineScheduler() {
    for (Entry& e : entries_) {
        if (e.alive) {
            destroyChain(e.root);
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
        Routine::Handle parent = h.promise().parent;
        h.destroy();
        h = parent;
    }
}

namespace {
// Frame times are sums of 1/60: a wait due "now" must not slip a frame on rounding.
constexpr double kTimeSlack = 1e-9;
} // namespace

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
            parent.promise().child = {};
            h.destroy();
            continue; // the awaiting routine goes on in the same pass
        }
        if (!ready(h.promise().wait)) {
            return Step::Waiting;
        }
        h.promise().wait = {};
        entries_[index].executing = true;
        h.resume(); // may start routines (entries_ may grow) or stop this one
        Entry& e = entries_[index];
        e.executing = false;
        if (e.stopDeferred) {
            e.stopDeferred = false;
            destroyChain(e.root);
            e.root = {};
            recycle(index);
            return Step::Stopped;
        }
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
    uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<uint32_t>(entries_.size());
        entries_.emplace_back();
    }
    Entry& e = entries_[index];
    e.root = h;
    e.owner = &owner;
    e.ownerSerial = owner.serial();
    e.alive = true;
    const RoutineHandle handle{{index, e.generation}};
    CurrentScope scope(this);
    if (advance(index) == Step::Ended) {
        finish(index);
    }
    return handle;
}

void RoutineScheduler::finish(uint32_t index) {
    Entry& e = entries_[index];
    if (!e.alive) {
        return;
    }
    e.alive = false;
    e.owner = nullptr;
    e.generation = e.generation == UINT32_MAX ? 1 : e.generation + 1;
    if (e.executing) {
        e.stopDeferred = true; // destroyed once its resume() returns
        return;
    }
    Routine::Handle root = e.root;
    e.root = {};
    destroyChain(root);
    recycle(index);
}

void RoutineScheduler::recycle(uint32_t index) {
    free_.push_back(index);
}

void RoutineScheduler::stop(RoutineHandle h) {
    if (running(h)) {
        finish(h.id.index);
    }
}

void RoutineScheduler::stopAll(const Component& owner) {
    for (uint32_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].alive && entries_[i].owner == &owner &&
            entries_[i].ownerSerial == owner.serial()) {
            finish(i);
        }
    }
}

bool RoutineScheduler::running(RoutineHandle h) const {
    return h.id.index < entries_.size() && entries_[h.id.index].alive &&
           entries_[h.id.index].generation == h.id.generation;
}

void RoutineScheduler::run() {
    CurrentScope scope(this);
    // Routines started during this pass have already run to their first wait.
    const size_t n = entries_.size();
    for (uint32_t i = 0; i < n; ++i) {
        if (entries_[i].alive && !entries_[i].executing && advance(i) == Step::Ended) {
            finish(i);
        }
    }
}

size_t RoutineScheduler::size() const {
    size_t n = 0;
    for (const Entry& e : entries_) {
        n += e.alive ? 1 : 0;
    }
    return n;
}

} // namespace cs
