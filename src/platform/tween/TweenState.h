#pragma once

#include "platform/core/Handle.h"
#include "platform/core/Ref.h"
#include "platform/core/SmallFunction.h"
#include "platform/tween/Ease.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace cs {

enum class LoopType {
    Restart, ///< each repetition starts again from the beginning
    Yoyo,    ///< every other repetition plays backwards
};

/// One running tween or sequence. A value tween captures its start value when its delay
/// has passed (`value` asked with `starting`) and then writes eased progress through it. A
/// sequence drives children on its own timeline.
struct TweenState {
    /// Room for a value tween's getter, setter and values without the heap.
    static constexpr std::size_t kValueRoom = 192;
    using Callback = SmallFunction<void()>;
    using Value = SmallFunction<void(bool starting, float progress), kValueRoom>;

    struct Item {
        double at = 0.0;
        std::unique_ptr<TweenState> tween; // null for a callback
        Callback callback;
        bool done = false; // finished (or fired) in the current pass of the timeline
    };

    Handle handle;
    std::string id;
    ObjectRef target;
    bool hasTarget = false;
    double duration = 0.0;
    double delay = 0.0;
    Ease ease = kDefaultEase;
    int loops = 1; // -1 repeats forever
    LoopType loopType = LoopType::Restart;
    bool unscaled = false;
    bool paused = false;
    bool killed = false;
    bool begun = false;

    Value value;
    Callback onComplete;

    bool isSequence = false;
    std::vector<Item> items;

    double elapsed = 0.0; // time since the tween was committed, delay included
    int cycleSeen = 0;    // sequence: the repetition last evaluated

    /// One repetition's length (a sequence: its longest item end).
    double cycleLength() const;
    /// Delay plus every repetition; infinite for endless loops.
    double totalLength() const;
    /// True once the tween's target object has gone.
    bool targetLost() const { return hasTarget && !target; }

    /// Moves the tween to `time` since commit; returns true when it has completed.
    bool evaluate(double time);
    /// Back to a new tween's state, keeping the room its buffers have (the items must have
    /// been taken out).
    void reset();

private:
    void applyAt(double local);
    void evaluateTimeline(double s, bool forward);
    void finishTimeline();
    void rewindTimeline();
};

} // namespace cs
