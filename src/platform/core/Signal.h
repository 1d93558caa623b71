#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace cs {

/// A list of listeners; emit calls them in subscription order. Listeners removed during
/// an emit are skipped; listeners added during an emit wait for the next one.
template <class... Args> class Signal {
public:
    using Id = uint64_t;

    Id connect(std::function<void(Args...)> fn) {
        slots_.push_back({++nextId_, std::move(fn)});
        return nextId_;
    }
    void disconnect(Id id) {
        for (auto& s : slots_) {
            if (s.id == id) {
                s.fn = nullptr;
            }
        }
    }
    void emit(Args... args) {
        const size_t n = slots_.size();
        for (size_t i = 0; i < n; ++i) {
            if (slots_[i].fn) {
                auto fn = slots_[i].fn; // a listener may disconnect itself
                fn(args...);
            }
        }
        std::erase_if(slots_, [](const Slot& s) { return !s.fn; });
    }
    size_t size() const {
        size_t n = 0;
        for (const auto& s : slots_) {
            n += s.fn ? 1 : 0;
        }
        return n;
    }

private:
    struct Slot {
        Id id;
        std::function<void(Args...)> fn;
    };
    std::vector<Slot> slots_;
    Id nextId_ = 0;
};

} // namespace cs
