#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace cs {

class Component;
class World;

/// Delayed calls by name, owned by a component: due on scaled time, cancelled with
/// their owner. Calls due in the same frame run in due-time, then scheduling, order.
class Timers {
public:
    void schedule(Component& owner, std::string name, double delay, std::function<void()> fn,
                  double repeat = 0.0);
    void cancel(const Component& owner, std::string_view name);
    void cancelAll(const Component& owner);
    bool isPending(const Component& owner, std::string_view name) const;
    bool isPending(const Component& owner) const;
    /// Runs every call due at scaled time `now`.
    void run(double now);
    void setNow(double now) { now_ = now; }
    size_t size() const { return entries_.size(); }

private:
    struct Entry {
        const Component* owner;
        uint64_t ownerSerial;
        std::string name;
        double due;
        double repeat;
        uint64_t order;
        std::function<void()> fn;
        bool cancelled = false;
    };
    std::vector<Entry> entries_;
    double now_ = 0.0;
    uint64_t nextOrder_ = 0;
    bool running_ = false;
};

} // namespace cs
