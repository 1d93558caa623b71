#pragma once

#include "../core/EngineFixture.h"

#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace cs::test {

/// Writes each physics event its object hears as "object:trigger:other" or
/// "object:collision:other", keeps the last collision, and may react to an event.
class ContactLog : public Component {
public:
    explicit ContactLog(std::vector<std::string>* log) : log_(log) {}

    void onTriggerEnter(Collider& other) override {
        log_->push_back(gameObject().name() + ":trigger:" + other.gameObject().name());
        if (react) {
            react(other.gameObject());
        }
    }
    void onCollisionEnter(const Collision& c) override {
        log_->push_back(gameObject().name() + ":collision:" + c.gameObject->name());
        collisions.push_back(c);
        if (react) {
            react(*c.gameObject);
        }
    }

    std::vector<Collision> collisions;
    std::function<void(GameObject& other)> react;

private:
    std::vector<std::string>* log_;
};

/// Runs a function in every fixed update, before the physics step.
class Driver : public Component {
public:
    explicit Driver(std::function<void()> fn) : fn_(std::move(fn)) {}

protected:
    void fixedUpdate() override { fn_(); }

private:
    std::function<void()> fn_;
};

/// An engine with physics; `events` collects what ContactLogs hear.
class PhysicsTest : public EngineTest {
protected:
    /// Ticks frames until n more fixed steps have run (never two in a 1/60 s frame).
    void steps(int n) {
        const uint64_t target = physics.stepCount() + static_cast<uint64_t>(n);
        while (physics.stepCount() < target) {
            engine.tick();
        }
    }

    /// A root object with a box collider, a ContactLog, and a body unless `type` is empty.
    GameObject* box(const std::string& name, Vec2 at, std::optional<BodyType> type,
                    bool trigger = false, Vec2 size = {1.0f, 1.0f}) {
        GameObject* o = world().createObject(name);
        o->transform().setPosition(Vec3(at));
        if (type) {
            o->addComponent<Rigidbody2D>()->setBodyType(*type);
        }
        auto* c = o->addComponent<BoxCollider2D>();
        c->setSize(size);
        c->setTrigger(trigger);
        o->addComponent<ContactLog>(&events);
        return o;
    }

    static Rigidbody2D* body(GameObject* o) { return o->getComponent<Rigidbody2D>(); }
    static BoxCollider2D* collider(GameObject* o) { return o->getComponent<BoxCollider2D>(); }
    static ContactLog* log(GameObject* o) { return o->getComponent<ContactLog>(); }

    int count(const std::string& entry) const {
        int n = 0;
        for (const std::string& e : events) {
            n += e == entry ? 1 : 0;
        }
        return n;
    }

    std::vector<std::string> events;
    PhysicsWorld physics{engine};
};

} // namespace cs::test
