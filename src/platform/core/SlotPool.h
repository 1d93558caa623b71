#pragma once

#include "platform/core/Handle.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace cs {

/// Values in reusable slots, reached through generation-checked handles. Freeing a slot
/// bumps its generation, so every handle to the old value resolves to nothing; the most
/// recently freed slot is handed out first. Generation 0 is never given out, so a default
/// Handle is the null handle.
template <class T> class SlotPool {
public:
    /// Takes a slot for a new value (T{} until the caller fills it) and returns its handle.
    Handle alloc() {
        uint32_t index;
        if (!free_.empty()) {
            index = free_.back();
            free_.pop_back();
        } else {
            index = static_cast<uint32_t>(slots_.size());
            slots_.emplace_back();
        }
        slots_[index].live = true;
        ++live_;
        return handle(index);
    }

    /// Ends the slot's handles, then clears its value and makes the slot reusable.
    void free(uint32_t index) {
        retire(index);
        recycle(index);
    }

    /// Ends the slot's handles at once but keeps its value (and the slot) until recycle():
    /// for a value that is still in use while it is being stopped.
    void retire(uint32_t index) {
        Slot& s = slots_[index];
        if (!s.live) {
            return;
        }
        s.live = false;
        s.generation = s.generation == UINT32_MAX ? 1 : s.generation + 1;
        --live_;
    }

    /// Clears a retired slot's value and makes the slot reusable.
    void recycle(uint32_t index) {
        {
            // Moved out first: the old value's destructor may reach the pool.
            [[maybe_unused]] T old = std::move(slots_[index].value);
            slots_[index].value = T{};
        }
        free_.push_back(index);
    }

    T* resolve(Handle h) { return live(h) ? &slots_[h.index].value : nullptr; }
    const T* resolve(Handle h) const { return live(h) ? &slots_[h.index].value : nullptr; }

    /// True while the handle's slot has not been freed or retired since it was handed out.
    bool live(Handle h) const {
        return h.index < slots_.size() && slots_[h.index].live &&
               slots_[h.index].generation == h.generation;
    }
    bool live(uint32_t index) const { return slots_[index].live; }
    /// The handle that reaches the slot's current value.
    Handle handle(uint32_t index) const { return {index, slots_[index].generation}; }

    T& operator[](uint32_t index) { return slots_[index].value; }
    const T& operator[](uint32_t index) const { return slots_[index].value; }

    /// Slots made so far, live or not: the bound for walking them by index.
    uint32_t slotCount() const { return static_cast<uint32_t>(slots_.size()); }
    size_t liveCount() const { return live_; }
    void reserve(size_t n) { slots_.reserve(n); }

private:
    struct Slot {
        T value{};
        uint32_t generation = 1;
        bool live = false;
    };
    std::vector<Slot> slots_;
    std::vector<uint32_t> free_;
    size_t live_ = 0;
};

} // namespace cs
