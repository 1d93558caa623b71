/*
 * Puts a tween or sequence at an absolute time rather than stepping it. evaluate() takes off the
 * delay, then either lets applyAt() turn the rest into eased progress, or picks the repetition and
 * runs the items through evaluateTimeline(), which evaluates child tweens the same way. The items'
 * done flags and cycleSeen remember between calls what has already happened, so times should come
 * in rising order, and a state used again has to go through reset() first.
 */
#include "platform/tween/TweenState.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace cs {

double TweenState::cycleLength() const {
    if (!isSequence) {
        return duration;
    }
    double end = 0.0;
    for (const Item& it : items) {
        end = std::max(end, it.at + (it.tween ? it.tween->totalLength() : 0.0));
    }
    return end;
}

double TweenState::totalLength() const {
    if (loops < 0) {
        return std::numeric_limits<double>::infinity();
    }
    // Zero loops count as one. A delay of 0.5, a cycle of 2 and 3 loops give 6.5.
    return delay + cycleLength() * std::max(1, loops);
}

void TweenState::applyAt(double local) {
    // local: time since the delay ended, for a value tween
    const double len = duration;
    // The start value is captured before the first write and not again while begun stays set, so
    // each repetition runs from the same start.
    if (!begun) {
        begun = true;
        if (value) {
            value(true, 0.0f);
        }
    }
    double t;
    const int reps = loops < 0 ? std::numeric_limits<int>::max() : std::max(1, loops);
    if (len <= 0.0) {
        // There is no length to divide by, so go straight to the end, which for an even number of
        // Yoyo passes is the start value.
        const bool backwards = loopType == LoopType::Yoyo && reps % 2 == 0;
        t = backwards ? 0.0 : 1.0;
    } else {
        const double pos = local / len;
        double cycle = std::floor(pos);
        double frac = pos - cycle;
        // At the very end of 3 loops pos is 3.0, and cycle 3 with frac 0 would snap back to the
        // start; it becomes cycle 2 with frac 1.
        if (cycle >= reps) {
            cycle = reps - 1;
            frac = 1.0;
        }
        const bool backwards = loopType == LoopType::Yoyo && static_cast<long>(cycle) % 2 == 1;
        t = backwards ? 1.0 - frac : frac;
    }
    if (value) {
        value(false, evaluateEase(ease, static_cast<float>(t)));
    }
}

void TweenState::evaluateTimeline(double s, bool forward) {
    for (Item& it : items) {
        const double local = s - it.at;
        if (!it.tween) {
            if (forward && !it.done && local >= 0.0) {
                it.done = true;
                if (it.callback) {
                    it.callback();
                }
            }
            continue;
        }
        if (local < 0.0) {
            continue; // not reached (or, playing backwards, already left behind)
        }
        TweenState& child = *it.tween;
        const double len = child.totalLength();
        // A finished child is left alone, or it would write its end value over that of a later
        // item moving the same thing.
        if (forward && it.done) {
            continue;
        }
        child.evaluate(std::min(local, len));
        if (forward && local >= len) {
            it.done = true;
            if (child.onComplete && !child.killed) {
                child.onComplete();
            }
        }
    }
}

void TweenState::rewindTimeline() {
    // Latest items first, so the earliest start value is the one left standing.
    for (size_t i = items.size(); i-- > 0;) {
        if (items[i].tween && items[i].tween->begun) {
            items[i].tween->evaluate(0.0);
        }
    }
}

void TweenState::finishTimeline() {
    for (Item& it : items) {
        if (!it.done) {
            evaluateTimeline(cycleLength(), true);
            break;
        }
    }
}

void TweenState::reset() {
    handle = {};
    id.clear();
    target = {};
    hasTarget = false;
    duration = 0.0;
    delay = 0.0;
    ease = kDefaultEase;
    loops = 1;
    loopType = LoopType::Restart;
    unscaled = false;
    paused = false;
    killed = false;
    begun = false;
    value = nullptr;
    onComplete = nullptr;
    isSequence = false;
    items.clear();
    elapsed = 0.0;
    cycleSeen = 0;
}

namespace {
// Elapsed times are sums of frame times: an end due "now" must not slip a frame on rounding.
constexpr double kTimeSlack = 1e-9;
} // namespace

bool TweenState::evaluate(double time) {
    elapsed = time;
    double local = time - delay;
    if (local < -kTimeSlack) {
        return false;
    }
    local = std::max(local, 0.0);
    if (!isSequence) {
        const double end = totalLength() - delay;
        // Ten frames of 0.1 add up to just under 1.0; the slack ends a one-second tween there, and
        // the larger time makes applyAt() write the exact end.
        const bool done = loops >= 0 && local + kTimeSlack >= end;
        applyAt(done ? std::max(local, end) : local);
        return done;
    }

    // Sequence: find the repetition and the position on the timeline.
    begun = true;
    const double len = cycleLength();
    const int reps = loops < 0 ? std::numeric_limits<int>::max() : std::max(1, loops);
    if (loops >= 0 && local + kTimeSlack >= len * reps) {
        local = std::max(local, len * reps);
    }
    int cycle = 0;
    double s = len;
    if (len > 0.0) {
        const double pos = local / len;
        // With a length of 2, 3 loops and local 5, pos is 2.5, so cycle is 2 and s is 1. At local
        // 6 the cap keeps cycle at 2 and s is the full 2.
        cycle = static_cast<int>(std::min<double>(std::floor(pos), reps - 1));
        s = std::min(len, local - cycle * len);
    } else {
        cycle = reps - 1;
    }
    // Finish every repetition passed over since the last evaluation.
    while (cycleSeen < cycle) {
        const bool wasBackwards = loopType == LoopType::Yoyo && cycleSeen % 2 == 1;
        if (wasBackwards) {
            rewindTimeline();
        } else {
            finishTimeline();
        }
        for (Item& it : items) {
            it.done = false;
        }
        ++cycleSeen;
        if (loopType == LoopType::Restart) {
            // restart: every child plays again from its own start value
            for (Item& it : items) {
                if (it.tween) {
                    // A nested sequence keeps its own marks, which would otherwise leave its items
                    // finished and silent in the new pass.
                    it.tween->cycleSeen = 0;
                    for (Item& sub : it.tween->items) {
                        sub.done = false;
                    }
                }
            }
        }
    }
    const bool backwards = loopType == LoopType::Yoyo && cycle % 2 == 1;
    if (backwards) {
        // Counted from the far end: 0.5 into a backward pass of length 2 is position 1.5.
        // Callbacks do not fire in this direction.
        evaluateTimeline(len - s, false);
    } else {
        evaluateTimeline(s, true);
    }
    return loops >= 0 && local >= len * reps;
}

} // namespace cs
