/*
 * Moves bodies by request, velocity, gravity and by setting transforms, and compares the places
 * they reach after a known number of fixed steps of 0.02 s. Control passes both ways: a step
 * writes the body's movement into its transform, and a transform set by the game puts the body
 * there before the next step. Contacts are logged as strings, which shows whether an overlap
 * survives changes to bodies. The last test builds its own engine, so that it can create and drop
 * the physics world while objects live on.
 */
#include "PhysicsFixture.h"

#include <cmath>

namespace cs::test {
namespace {

// --- Move requests -----------------------------------------------------------------------

struct Request {
    bool rotate; // else a position
    Vec2 target; // x is the angle for a rotation
};

// One row of the request table. The end position and rotation are those after a single step,
// before the body goes on at its own velocity.
struct MoveCase {
    const char* name;
    BodyType type;
    Vec2 velocity; // set before the requests
    std::vector<Request> requests;
    Vec2 endPosition;
    float endRotation;
};

std::ostream& operator<<(std::ostream& os, const MoveCase& c) {
    return os << c.name;
}

// Combines the physics fixture with a table row, so each row starts from its own world.
class MoveRequests : public PhysicsTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(MoveRequests, TheLastRequestOfAStepIsWhereTheBodyEndsIt) {
    const MoveCase& mc = GetParam();
    GameObject* o = box("Car", {0.0f, 0.0f}, mc.type);
    Rigidbody2D* rb = body(o);
    rb->setVelocity(mc.velocity);
    // The driver's callback runs again in later steps, so this flag limits the requests to the
    // first one. Otherwise the second step would repeat them and hide the body's own velocity.
    bool asked = false;
    o->addComponent<Driver>([&] {
        if (asked) {
            return;
        }
        asked = true;
        for (const Request& r : mc.requests) {
            if (r.rotate) {
                rb->MoveRotation(r.target.x);
            } else {
                rb->MovePosition(r.target);
            }
        }
    });
    steps(1);
    const Transform& t = o->transform();
    EXPECT_NEAR(t.position().x, mc.endPosition.x, 1e-4f);
    EXPECT_NEAR(t.position().y, mc.endPosition.y, 1e-4f);
    EXPECT_NEAR(t.rotation(), mc.endRotation, 1e-3f);
    // The body is asked as well as the transform, since the two must agree after a step.
    EXPECT_NEAR(rb->position().x, mc.endPosition.x, 1e-4f);
    EXPECT_NEAR(rb->rotation(), mc.endRotation, 1e-3f);
    // The request borrowed the velocity for one step only.
    EXPECT_NEAR(rb->velocity().x, mc.velocity.x, 1e-4f);
    EXPECT_NEAR(rb->velocity().y, mc.velocity.y, 1e-4f);
    EXPECT_NEAR(rb->angularVelocity(), 0.0f, 1e-4f);
    steps(1); // and the body goes on at its own velocity
    // A step adds velocity times 0.02. In the row with velocity 2,0 the body ends the first step
    // at 0,0.4 and the second at 0.04,0.4.
    EXPECT_NEAR(t.position().x, mc.endPosition.x + mc.velocity.x * 0.02f, 1e-4f);
    EXPECT_NEAR(t.position().y, mc.endPosition.y + mc.velocity.y * 0.02f, 1e-4f);
}

// The far rows ask for more than a body would normally travel: 7 units in 0.02 s would be 350
// units a second, and 170 degrees would be 8500 a second. They must still arrive within the one
// step.
const MoveCase kMoves[] = {
    {"OneRequest", BodyType::Kinematic, {}, {{false, {0.3f, -0.2f}}}, {0.3f, -0.2f}, 0.0f},
    {"LastOfSeveralWins",
     BodyType::Kinematic,
     {},
     {{false, {0.3f, 0.0f}}, {false, {-0.4f, 0.5f}}},
     {-0.4f, 0.5f},
     0.0f},
    {"RequestOverridesTheVelocityForAStep",
     BodyType::Kinematic,
     {2.0f, 0.0f},
     {{false, {0.0f, 0.4f}}},
     {0.0f, 0.4f},
     0.0f},
    {"FarRequestJumps", BodyType::Kinematic, {}, {{false, {7.0f, -5.0f}}}, {7.0f, -5.0f}, 0.0f},
    {"Rotation", BodyType::Kinematic, {}, {{true, {30.0f, 0.0f}}}, {}, 30.0f},
    {"LastRotationWins",
     BodyType::Kinematic,
     {},
     {{true, {30.0f, 0.0f}}, {true, {-45.0f, 0.0f}}},
     {},
     -45.0f},
    {"FarRotationJumps", BodyType::Kinematic, {}, {{true, {170.0f, 0.0f}}}, {}, 170.0f},
    {"PositionAndRotationTogether",
     BodyType::Kinematic,
     {},
     {{true, {20.0f, 0.0f}}, {false, {0.1f, 0.1f}}},
     {0.1f, 0.1f},
     20.0f},
    {"DynamicBody", BodyType::Dynamic, {0.0f, 1.0f}, {{false, {0.5f, 0.0f}}}, {0.5f, 0.0f}, 0.0f},
    {"StaticBodyJumps", BodyType::Static, {}, {{false, {0.5f, 0.5f}}}, {0.5f, 0.5f}, 0.0f},
};

// GoogleTest takes only letters, digits and underscores in these names, so the names in the table
// must keep to them.
INSTANTIATE_TEST_SUITE_P(Physics, MoveRequests, ::testing::ValuesIn(kMoves),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, RequestMadeOutsideTheFixedStepLandsAtTheNextStep) {
    GameObject* o = box("Car", {0.0f, 0.0f}, BodyType::Kinematic);
    steps(1);
    body(o)->MovePosition({1.0f, 1.0f}); // from an ordinary update, say
    // The request alone leaves the transform where it was; it waits for the step.
    EXPECT_EQ(o->transform().position().x, 0.0f);
    steps(1);
    EXPECT_NEAR(o->transform().position().x, 1.0f, 1e-4f);
    EXPECT_NEAR(o->transform().position().y, 1.0f, 1e-4f);
}

TEST_F(PhysicsTest, DeactivatedBodyForgetsItsRequest) {
    GameObject* o = box("Car", {0.0f, 0.0f}, BodyType::Kinematic);
    body(o)->MovePosition({1.0f, 0.0f});
    o->setActive(false);
    o->setActive(true);
    // Two steps give a request that was merely delayed the chance to show itself. The exact 0
    // means that it was dropped when the object was switched off.
    steps(2);
    EXPECT_EQ(o->transform().position().x, 0.0f);
}

// --- Transforms and bodies ------------------------------------------------------------

TEST_F(PhysicsTest, VelocityMovesTheTransformAndGameMovesTeleportTheBody) {
    GameObject* o = box("Traffic", {0.0f, 0.0f}, BodyType::Kinematic);
    o->transform().setPosition({0.0f, 0.0f, 3.0f}); // depth rides along
    body(o)->setVelocity({0.0f, -5.0f});
    steps(10);
    // Ten steps of 0.02 s at -5 make -1. The step writes x and y only, so the depth set above
    // stays as it was.
    EXPECT_NEAR(o->transform().position().y, -1.0f, 1e-4f);
    EXPECT_EQ(o->transform().position().z, 3.0f);
    o->transform().setPosition({4.0f, 4.0f, 3.0f}); // a spawner takes it back to the start
    o->transform().setRotation(-90.0f);
    steps(1);
    EXPECT_NEAR(o->transform().position().x, 4.0f, 1e-4f);
    // The velocity outlives the teleport: from y 4 one step at -5 takes off 0.1, leaving 3.9.
    EXPECT_NEAR(o->transform().position().y, 3.9f, 1e-4f);
    EXPECT_NEAR(body(o)->rotation(), -90.0f, 1e-3f);
    EXPECT_NEAR(o->transform().rotation(), -90.0f, 1e-3f);
}

TEST_F(PhysicsTest, BodyUnderARotatedParentWritesItsWorldPlacement) {
    GameObject* parent = world().createObject("Enemy Cars");
    parent->transform().setPosition({10.0f, 0.0f, 0.0f});
    parent->transform().setRotation(90.0f);
    GameObject* car = world().createObject("Traffic", parent);
    auto* rb = car->addComponent<Rigidbody2D>();
    rb->setBodyType(BodyType::Kinematic);
    car->addComponent<BoxCollider2D>();
    // The velocity is in world axes, so the parent's rotation does not turn it.
    rb->setVelocity({1.0f, 0.0f});
    rb->setAngularVelocity(45.0f);
    steps(50);
    EXPECT_NEAR(car->transform().position().x, 11.0f, 1e-3f);
    EXPECT_NEAR(car->transform().position().y, 0.0f, 1e-3f);
    // After 50 steps, one second, the car is 1 unit from its parent along world x. Seen from a
    // parent turned by 90 degrees that offset is 0,-1. The rotation splits the same way: 135 in
    // the world is the parent's 90 plus a local 45.
    EXPECT_NEAR(car->transform().localPosition().y, -1.0f, 1e-3f);
    EXPECT_NEAR(car->transform().rotation(), 90.0f + 45.0f, 1e-2f);
    EXPECT_NEAR(car->transform().localRotation(), 45.0f, 1e-2f);
    EXPECT_NEAR(rb->angularVelocity(), 45.0f, 1e-3f);
}

struct FallCase {
    const char* name;
    BodyType type;
    float gravityScale;
    float drop; // after one second under gravity 10
};

std::ostream& operator<<(std::ostream& os, const FallCase& c) {
    return os << c.name;
}

// Uses the fixture for rows that differ only in body type and gravity scale.
class Gravity : public PhysicsTest, public ::testing::WithParamInterface<FallCase> {};

TEST_P(Gravity, PullsOnlyDynamicBodies) {
    const FallCase& fc = GetParam();
    EXPECT_EQ(physics.gravity(), Vec2{}); // seen from above: none unless asked for
    physics.setGravity({0.0f, -10.0f});
    GameObject* o = box("Box", {0.0f, 0.0f}, fc.type);
    body(o)->setGravityScale(fc.gravityScale);
    steps(50);
    // Symplectic Euler over 50 steps: 10 * 0.02^2 * (1 + 2 + ... + 50) = 5.1 units.
    EXPECT_NEAR(-o->transform().position().y, fc.drop, 1e-3f);
}

// The drop grows in line with the scale, so half of 5.1 is 2.55. The last two rows keep the full
// scale to show that the body type alone rules gravity out.
const FallCase kFalls[] = {
    {"Dynamic", BodyType::Dynamic, 1.0f, 5.1f},
    {"DynamicHalfScale", BodyType::Dynamic, 0.5f, 2.55f},
    {"DynamicNoScale", BodyType::Dynamic, 0.0f, 0.0f},
    {"KinematicIgnoresGravity", BodyType::Kinematic, 1.0f, 0.0f},
    {"StaticStays", BodyType::Static, 1.0f, 0.0f},
};

INSTANTIATE_TEST_SUITE_P(Physics, Gravity, ::testing::ValuesIn(kFalls),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, PooledBodyKeepsItsVelocityThroughDeactivation) {
    GameObject* o = box("Traffic", {0.0f, 0.0f}, BodyType::Kinematic);
    body(o)->setVelocity({5.0f, 0.0f});
    steps(2);
    o->setActive(false);
    // The velocity can still be read while the object is inactive, which a pool needs when it
    // hands the object out again.
    EXPECT_EQ(body(o)->velocity(), (Vec2{5.0f, 0.0f}));
    o->transform().setPosition({-10.0f, 0.0f, 0.0f});
    o->setActive(true);
    steps(1);
    // The body starts from the place set while it was off, not from where it stopped: -10 plus 5 *
    // 0.02 is -9.9.
    EXPECT_NEAR(o->transform().position().x, -9.9f, 1e-4f);
}

TEST_F(PhysicsTest, ChangingTheBodyTypeKeepsTheObjectInPlace) {
    GameObject* o = box("Box", {1.0f, 2.0f}, BodyType::Dynamic);
    GameObject* area = box("Area", {1.0f, 2.0f}, std::nullopt, true);
    steps(1);
    // One overlap logs two entries, one for each object.
    ASSERT_EQ(events.size(), 2u);
    body(o)->setBodyType(BodyType::Kinematic);
    body(o)->setVelocity({1.0f, 0.0f});
    steps(1);
    // One step at velocity 1 moves the body from 1 to 1.02, so the type change itself has not
    // shifted it.
    EXPECT_NEAR(o->transform().position().x, 1.02f, 1e-4f);
    EXPECT_EQ(events.size(), 2u); // still the same overlap
    body(o)->setBodyType(BodyType::Static);
    // The velocity was set before the body became static, yet two more steps must not move it.
    steps(2);
    EXPECT_NEAR(o->transform().position().x, 1.02f, 1e-4f);
    (void)area;
}

TEST_F(PhysicsTest, CollidersMoveOntoABodyAddedLaterAndOffItWhenItGoes) {
    // Passing nullopt makes a box with a collider but no body, which physics treats as static.
    GameObject* car = box("Car", {-3.0f, 0.0f}, std::nullopt);
    box("Area", {0.0f, 0.0f}, std::nullopt, true);
    steps(1);
    car->transform().setPosition({0.0f, 0.0f, 0.0f}); // two static colliders: nothing
    steps(1);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(collider(car)->attachedRigidbody(), nullptr);

    // The collider was there first and has to move over to the new body. The overlap that was
    // ignored between two static colliders is then reported without either object moving.
    auto* rb = car->addComponent<Rigidbody2D>();
    rb->setBodyType(BodyType::Kinematic);
    steps(1);
    EXPECT_EQ(collider(car)->attachedRigidbody(), rb);
    EXPECT_EQ(events, (std::vector<std::string>{"Car:trigger:Area", "Area:trigger:Car"}));

    // After the next step the collider must no longer point to the destroyed body.
    world().destroy(rb);
    steps(1);
    EXPECT_EQ(collider(car)->attachedRigidbody(), nullptr);
    // Moving out and back in would start a new overlap if the car still had a body.
    car->transform().setPosition({-3.0f, 0.0f, 0.0f});
    steps(1);
    car->transform().setPosition({0.0f, 0.0f, 0.0f});
    steps(1);
    EXPECT_EQ(events.size(), 2u); // static again: it no longer meets the area
}

// --- The world itself --------------------------------------------------------------------

TEST(PhysicsWorldLifetime, JoinsRunningObjectsAndLeavesThemWorkingWhenItGoes) {
    EngineConfig config;
    config.deterministic = true;
    Engine engine(config);
    std::vector<std::string> events;
    GameObject* car = engine.world().createObject("Car");
    car->addComponent<Rigidbody2D>()->setBodyType(BodyType::Kinematic);
    car->addComponent<BoxCollider2D>();
    car->addComponent<ContactLog>(&events);
    GameObject* area = engine.world().createObject("Area");
    area->addComponent<BoxCollider2D>()->setTrigger(true);
    area->addComponent<ContactLog>(&events);
    EXPECT_EQ(PhysicsWorld::of(engine), nullptr);
    {
        // The inner block sets the lifetime: the world finds the objects already there when it is
        // built, and it is gone at the closing brace.
        PhysicsWorld physics(engine);
        EXPECT_EQ(PhysicsWorld::of(engine), &physics);
        engine.tick();
        engine.tick();
        EXPECT_EQ(events, (std::vector<std::string>{"Car:trigger:Area", "Area:trigger:Car"}));
        // No tick follows inside the block, so this velocity has not moved the car when the world
        // goes.
        car->getComponent<Rigidbody2D>()->setVelocity({1.0f, 0.0f});
    }
    EXPECT_EQ(PhysicsWorld::of(engine), nullptr);
    for (int i = 0; i < 10; ++i) {
        engine.tick(); // no physics now: nothing moves, nothing breaks
    }
    EXPECT_EQ(car->transform().position().x, 0.0f);
    // The component keeps the velocity itself, which is why the car can go on at the same speed
    // under a later world.
    EXPECT_EQ(car->getComponent<Rigidbody2D>()->velocity(), (Vec2{1.0f, 0.0f}));
    engine.world().destroy(area);
    car->setActive(false);
    engine.tick();

    PhysicsWorld again(engine); // a new world picks the car up when it runs again
    car->setActive(true);
    // A tick need not contain a fixed step, so the loop waits for the first one. Stopping after
    // exactly one makes the distance 1 * 0.02.
    while (again.stepCount() < 1) {
        engine.tick();
    }
    EXPECT_NEAR(car->transform().position().x, 0.02f, 1e-4f);
}

} // namespace
} // namespace cs::test
