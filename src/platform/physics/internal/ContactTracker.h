#pragma once

// Private to the physics layer: game code never includes this.

#include "platform/core/Ref.h"
#include "platform/math/Vec2.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

class b2Fixture;
class b2World;

namespace cs {

class Collider;
class PhysicsWorld;

/// Tells new overlaps from lasting ones and reports them. After each step it tests every
/// pair Box2D's broad-phase keeps against the poses the step ended with, compares the
/// overlapping pairs with the last step's, and queues an event for each pair that is new
/// or changed kind (a collider switched between trigger and solid); the events go out
/// once the step is over, to components of both objects.
class ContactTracker {
public:
    /// Overlapping pairs (and events of a step) held without growing a buffer.
    static constexpr size_t kRoom = 512;

    explicit ContactTracker(const PhysicsWorld& physics) : physics_(physics) {
        overlaps_.reserve(kRoom);
        previous_.reserve(kRoom);
        pairs_.reserve(kRoom);
        events_.reserve(kRoom);
    }

    /// Finds the pairs that began to overlap in the step just taken.
    void collect(b2World& world);
    /// Sends the queued events; a pair whose collider or object went meanwhile is skipped.
    void deliver();

private:
    struct Overlap {
        uint64_t key; // both collider ids, the smaller in the high half
        bool trigger;
        b2Fixture* a;
        b2Fixture* b;
    };
    struct Pair {
        uint64_t key;
        bool trigger;
    };
    struct Event {
        Ref<Collider> a;
        Ref<Collider> b;
        bool trigger = false;
        std::array<Vec2, 2> points{};
        int pointCount = 0;
        Vec2 normal{}; // from a towards b
    };

    void queue(const Overlap& o);
    static void touchPoints(const b2Fixture* fa, const b2Fixture* fb, Event& e);
    static void send(const Event& e, const Ref<Collider>& self, const Ref<Collider>& other,
                     Vec2 normal);

    const PhysicsWorld& physics_;
    std::vector<Overlap> overlaps_;
    std::vector<Pair> previous_; // the pairs overlapping after the last step, by key
    std::vector<Pair> pairs_;
    std::vector<Event> events_;
};

} // namespace cs
