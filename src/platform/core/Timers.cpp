/*
 * Keeps a flat list of delayed calls and fires the due ones from run(), picking the earliest again
 * after every call so that callbacks may schedule or cancel freely. Cancelling only marks an
 * entry; run() skips marked entries and sweeps them out at its end.
 */
#include "platform/core/Timers.h"

#include "platform/core/Component.h"

#include <algorithm>

namespace cs {

void Timers::schedule(Component& owner, std::string name, double delay, std::function<void()> fn,
                      double repeat) {
    if (!fn) {
        return;
    }
    entries_.push_back({&owner, owner.serial(), std::move(name), now_ + std::max(0.0, delay),
                        repeat, nextOrder_++, std::move(fn)});
}

void Timers::cancel(const Component& owner, std::string_view name) {
    for (Entry& e : entries_) {
        // The serial is compared as well as the address, so a newer component at a reused address
        // does not match an old one's calls.
        if (e.owner == &owner && e.ownerSerial == owner.serial() && e.name == name) {
            e.cancelled = true;
        }
    }
}

void Timers::cancelAll(const Component& owner) {
    for (Entry& e : entries_) {
        if (e.owner == &owner && e.ownerSerial == owner.serial()) {
            e.cancelled = true;
        }
    }
}

bool Timers::isPending(const Component& owner, std::string_view name) const {
    return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) {
        return !e.cancelled && e.owner == &owner && e.ownerSerial == owner.serial() &&
               e.name == name;
    });
}

bool Timers::isPending(const Component& owner) const {
    return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) {
        return !e.cancelled && e.owner == &owner && e.ownerSerial == owner.serial();
    });
}

namespace {
// Frame times are sums of 1/60: a call due "now" must not slip a frame on rounding.
constexpr double kTimeSlack = 1e-9;
} // namespace

void Timers::run(double now) {
    now_ = now;
    // A run() from inside a callback only moves the clock on; the outer loop keeps firing against
    // its own `now`.
    if (running_) {
        return;
    }
    running_ = true;
    // Fire due calls one at a time, earliest first; a call may schedule or cancel others.
    for (;;) {
        Entry* next = nullptr;
        for (Entry& e : entries_) {
            if (!e.cancelled && e.due <= now + kTimeSlack &&
                (next == nullptr || e.due < next->due ||
                 (e.due == next->due && e.order < next->order))) {
                next = &e;
            }
        }
        if (next == nullptr) {
            break;
        }
        // The call is held in a local while it runs, because scheduling from it can reallocate
        // entries_ and leave next dangling.
        std::function<void()> fn;
        if (next->repeat > 0.0) {
            fn = next->fn;
            // Stepping from the old due time catches up on missed calls: due 1.0, repeat 0.5 and
            // now 2.2 fire for 1.0, 1.5 and 2.0, leaving 2.5.
            next->due += next->repeat;
            next->order = nextOrder_++;
        } else {
            fn = std::move(next->fn);
            next->cancelled = true;
        }
        fn();
    }
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                  [](const Entry& e) { return e.cancelled; }),
                   entries_.end());
    running_ = false;
}

} // namespace cs
