/*
 * Compares the engine's physics layer with plain Box2D on the same field of moving boxes and
 * trigger areas. The field is drawn once from a fixed seed and handed to both runs, which time one
 * step at a time and turn the boxes round on the same steps. The layer's run also counts trigger
 * entries; if there were none, the benchmark fails before any ratio is reported. Otherwise the
 * layer may take up to 1.5 times the bare time.
 */
#include "BenchHarness.h"

#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"

#include <box2d/box2d.h>

#include <cstdio>
#include <vector>

namespace cs::bench {
namespace {

constexpr int kMovers = 300;
constexpr int kAreas = 100;
constexpr float kStep = 0.02f;
constexpr int kRuns = 301;
// At 5 units a second, the top speed on an axis, 100 steps of 0.02 s carry a box 10 units out and
// the next 100 bring it back, so it stays near the lines it started among.
constexpr int kTurnEvery = 100; // steps; the boxes drive back and forth over the field
const Vec2 kCarSize{1.0f, 2.0f};
const Vec2 kLineSize{4.0f, 0.5f};

// Traffic-like boxes over a field of line-like trigger areas, the same for both runs.
struct Field {
    std::vector<Vec2> carAt;
    std::vector<Vec2> carVelocity;
    std::vector<Vec2> lineAt;
};

Field field() {
    // Positions and velocities share one generator, so an extra draw anywhere shifts the values
    // after it and changes the field.
    Random r(11);
    Field f;
    for (int i = 0; i < kMovers; ++i) {
        f.carAt.emplace_back(r.range(-40.0f, 40.0f), r.range(-40.0f, 40.0f));
        f.carVelocity.emplace_back(r.range(-5.0f, 5.0f), r.range(-5.0f, 5.0f));
    }
    for (int i = 0; i < kAreas; ++i) {
        f.lineAt.emplace_back(r.range(-40.0f, 40.0f), r.range(-40.0f, 40.0f));
    }
    return f;
}

class EnterCounter : public Component {
public:
    explicit EnterCounter(int* count) : count_(count) {}
    void onTriggerEnter(Collider&) override { ++*count_; }

private:
    // Not owned: it points at the caller's count, which must outlive the engine's use of this
    // component.
    int* count_;
};

double throughTheLayer(const Field& f, int& enters) {
    EngineConfig config;
    config.deterministic = true;
    Engine engine(config);
    PhysicsWorld physics(engine);
    std::vector<Rigidbody2D*> cars;
    for (int i = 0; i < kMovers; ++i) {
        GameObject* o = engine.world().createObject("Traffic");
        o->transform().setPosition(Vec3(f.carAt[static_cast<size_t>(i)]));
        auto* rb = o->addComponent<Rigidbody2D>();
        rb->setBodyType(BodyType::Kinematic);
        rb->setVelocity(f.carVelocity[static_cast<size_t>(i)]);
        o->addComponent<BoxCollider2D>()->setSize(kCarSize);
        o->addComponent<EnterCounter>(&enters);
        cars.push_back(rb);
    }
    for (int i = 0; i < kAreas; ++i) {
        GameObject* o = engine.world().createObject("Line");
        o->transform().setPosition(Vec3(f.lineAt[static_cast<size_t>(i)]));
        auto* c = o->addComponent<BoxCollider2D>();
        c->setSize(kLineSize);
        c->setTrigger(true);
    }
    int step = 0;
    return medianMs(
        [&] {
            // Steps the physics directly and not through engine.tick(), so the figure leaves out
            // the rest of a frame.
            physics.fixedStep(kStep);
            // With 3 warm-up steps and 301 timed ones the turn falls on steps 100, 200 and 300,
            // too few to move the median.
            if (++step % kTurnEvery == 0) {
                for (Rigidbody2D* rb : cars) {
                    rb->setVelocity(-rb->velocity());
                }
            }
        },
        kRuns);
}

// The same bodies as the layer makes them: kinematic boxes as Box2D dynamic bodies
// without gravity or rotation, every fixture a sensor with no skin.
double bareBox2d(const Field& f) {
    b2World world(b2Vec2(0.0f, 0.0f));
    world.SetAllowSleeping(false);
    std::vector<b2Body*> cars;
    const auto fixture = [](b2Body* body, Vec2 size) {
        b2PolygonShape shape;
        // SetAsBox takes half extents: a 1 x 2 car passes 0.5 and 1.0.
        shape.SetAsBox(size.x * 0.5f, size.y * 0.5f);
        shape.m_radius = 0.0f;
        b2FixtureDef def;
        def.shape = &shape;
        def.isSensor = true;
        def.density = 1.0f;
        body->CreateFixture(&def);
    };
    for (int i = 0; i < kMovers; ++i) {
        b2BodyDef def;
        // Box2D makes no contact between two bodies when neither is dynamic, so kinematic bodies
        // here would skip the overlap work that is being compared.
        def.type = b2_dynamicBody;
        def.position = {f.carAt[static_cast<size_t>(i)].x, f.carAt[static_cast<size_t>(i)].y};
        def.linearVelocity = {f.carVelocity[static_cast<size_t>(i)].x,
                              f.carVelocity[static_cast<size_t>(i)].y};
        def.gravityScale = 0.0f;
        def.fixedRotation = true;
        def.allowSleep = false;
        b2Body* body = world.CreateBody(&def);
        fixture(body, kCarSize);
        cars.push_back(body);
    }
    for (int i = 0; i < kAreas; ++i) {
        b2BodyDef def;
        def.position = {f.lineAt[static_cast<size_t>(i)].x, f.lineAt[static_cast<size_t>(i)].y};
        fixture(world.CreateBody(&def), kLineSize);
    }
    int step = 0;
    return medianMs(
        [&] {
            world.Step(kStep, 8, 3);
            if (++step % kTurnEvery == 0) {
                for (b2Body* b : cars) {
                    b->SetLinearVelocity(-b->GetLinearVelocity());
                }
            }
        },
        kRuns);
}

} // namespace

bool physicsBenchmarks() {
    std::printf("physics\n");
    const Field f = field();
    int enters = 0;
    const double ours = throughTheLayer(f, enters);
    const double bare = bareBox2d(f);
    if (enters == 0) {
        std::printf("physics bench: no trigger events happened; the field is wrong\n");
        return false;
    }
    return reportRatio("fixed step, 300 moving boxes, 100 trigger areas, vs bare Box2D", ours, bare,
                       1.5);
}

} // namespace cs::bench
