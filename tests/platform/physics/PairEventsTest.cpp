/*
 * Checks which event a pair of colliders raises, and what the event carries, for the mixes of
 * bodies, triggers and ways of moving listed in the tables. For the pair table, make() builds the
 * two sides, drive() sets them moving towards each other, and the shared `events` list is read
 * after 60 steps. The later tests look at contact points and normals, at objects with several
 * colliders or a collider on a child, and at a dynamic body that solids stop.
 */
#include "PhysicsFixture.h"

#include <cmath>

namespace cs::test {
namespace {

// Which event a pair of colliders raises when they first overlap, for every combination
// of bodies the game puts together.

enum class Kind { None, Trigger, Collision };
// StaticCollider: a collider with no body; Unsimulated: a kinematic body switched off.
enum class Carrier { StaticCollider, Static, Kinematic, Dynamic, Unsimulated };
// Requests: MovePosition each step; Velocity: set once; Transform: game code moves it.
enum class Drive { Still, Requests, Velocity, Transform };

struct Side {
    Carrier carrier;
    bool trigger;
    Drive drive;
};

// Read as a row of the table below: two sides, and the one kind of event both must hear.
struct PairCase {
    const char* name;
    Side mover;  // starts at (-3, 0) and drives right to the origin, then stays
    Side target; // at the origin; a moving target crosses the origin from (0, 3) downwards
    Kind expected;
};

std::ostream& operator<<(std::ostream& os, const PairCase& c) {
    return os << c.name;
}

// The rows follow one rule. Without a simulated kinematic or dynamic body on either side nothing
// is raised; otherwise one trigger among the two makes it a trigger event, and two solids make a
// collision. How the mover is driven does not change the outcome.
const PairCase kPairs[] = {
    {"CarByRequestsEntersStaticTriggerArea",
     {Carrier::Kinematic, false, Drive::Requests},
     {Carrier::StaticCollider, true, Drive::Still},
     Kind::Trigger},
    {"CarByRequestsHitsSolidTrafficMovingByVelocity",
     {Carrier::Kinematic, false, Drive::Requests},
     {Carrier::Kinematic, false, Drive::Velocity},
     Kind::Collision},
    {"CarMeetsTrafficThatIsATrigger",
     {Carrier::Kinematic, false, Drive::Requests},
     {Carrier::Kinematic, true, Drive::Velocity},
     Kind::Trigger},
    {"CarTriggerMeetsStaticSolid",
     {Carrier::Kinematic, true, Drive::Requests},
     {Carrier::StaticCollider, false, Drive::Still},
     Kind::Trigger},
    {"CarHitsStaticSolidCollider",
     {Carrier::Kinematic, false, Drive::Requests},
     {Carrier::StaticCollider, false, Drive::Still},
     Kind::Collision},
    {"CarHitsStaticBody",
     {Carrier::Kinematic, false, Drive::Requests},
     {Carrier::Static, false, Drive::Still},
     Kind::Collision},
    {"TrafficByVelocityReachesStaticTrigger",
     {Carrier::Kinematic, true, Drive::Velocity},
     {Carrier::StaticCollider, true, Drive::Still},
     Kind::Trigger},
    {"KinematicMovedByItsTransformEntersTrigger",
     {Carrier::Kinematic, false, Drive::Transform},
     {Carrier::StaticCollider, true, Drive::Still},
     Kind::Trigger},
    {"TwoKinematicTriggers",
     {Carrier::Kinematic, true, Drive::Requests},
     {Carrier::Kinematic, true, Drive::Velocity},
     Kind::Trigger},
    {"StaticColliderMovedOntoStaticTriggerRaisesNothing",
     {Carrier::StaticCollider, false, Drive::Transform},
     {Carrier::StaticCollider, true, Drive::Still},
     Kind::None},
    {"StaticBodyMovedOntoStaticSolidRaisesNothing",
     {Carrier::Static, false, Drive::Transform},
     {Carrier::StaticCollider, false, Drive::Still},
     Kind::None},
    {"DynamicHitsStaticSolid",
     {Carrier::Dynamic, false, Drive::Velocity},
     {Carrier::StaticCollider, false, Drive::Still},
     Kind::Collision},
    {"DynamicEntersStaticTrigger",
     {Carrier::Dynamic, false, Drive::Velocity},
     {Carrier::StaticCollider, true, Drive::Still},
     Kind::Trigger},
    {"DynamicHitsDynamic",
     {Carrier::Dynamic, false, Drive::Velocity},
     {Carrier::Dynamic, false, Drive::Still},
     Kind::Collision},
    {"DynamicMeetsKinematic",
     {Carrier::Dynamic, false, Drive::Velocity},
     {Carrier::Kinematic, false, Drive::Still},
     Kind::Collision},
    {"UnsimulatedBodyRaisesNothing",
     {Carrier::Unsimulated, false, Drive::Transform},
     {Carrier::StaticCollider, true, Drive::Still},
     Kind::None},
};

class PairEvents : public PhysicsTest, public ::testing::WithParamInterface<PairCase> {
protected:
    GameObject* make(const std::string& name, Vec2 at, const Side& side) {
        std::optional<BodyType> type;
        switch (side.carrier) {
        // The type stays empty, so box() adds no Rigidbody2D and the object has a collider alone.
        case Carrier::StaticCollider:
            break;
        case Carrier::Static:
            type = BodyType::Static;
            break;
        case Carrier::Kinematic:
        case Carrier::Unsimulated:
            type = BodyType::Kinematic;
            break;
        case Carrier::Dynamic:
            type = BodyType::Dynamic;
            break;
        }
        GameObject* o = box(name, at, type, side.trigger);
        // Switched off only after box() has made the body, since the setting belongs to the body.
        if (side.carrier == Carrier::Unsimulated) {
            body(o)->setSimulated(false);
        }
        return o;
    }

    // Moves `o` by `step` each fixed step until `done` says it has arrived.
    static void drive(GameObject* o, Drive how, Vec2 step, std::function<bool()> done) {
        // A StaticCollider side has no body, so a row may combine it only with Still or Transform;
        // the other two drives use rb.
        Rigidbody2D* rb = body(o);
        // 0.02 is the length of a fixed step in seconds: a step of 0.1 becomes 5 units a second.
        if (how == Drive::Velocity) {
            rb->setVelocity(step / 0.02f);
        }
        // `done` and `step` are copied into the component, because drive() has returned long
        // before the first fixed update runs them.
        o->addComponent<Driver>([o, rb, how, step, done] {
            // Asked before moving, so an arrival is noticed in the fixed update after the step
            // that got there.
            const bool arrived = done();
            // A velocity lasts until it is changed and has to be cleared on arrival, while the
            // other two drives stop by no longer asking. A dynamic mover held up by a static solid
            // does not arrive, and since its velocity was set only once it is not pushed on.
            if (how == Drive::Velocity && arrived) {
                rb->setVelocity({});
            } else if (how == Drive::Requests && !arrived) {
                rb->MovePosition(rb->position() + step);
            } else if (how == Drive::Transform && !arrived) {
                // Moves the object past its body, as game code would, so the physics has to pick
                // the new place up from the transform.
                o->transform().translate(Vec3(step));
            }
        });
    }
};

TEST_P(PairEvents, FirstOverlapRaisesTheExpectedEventOnBothSides) {
    const PairCase& pc = GetParam();
    GameObject* mover = make("Mover", {-3.0f, 0.0f}, pc.mover);
    const bool targetMoves = pc.target.drive != Drive::Still;
    // A moving target starts as far from the origin as the mover and is as fast. Both come within
    // 1 of the origin after about 20 steps, so they meet there and not somewhere along the way.
    GameObject* target = make("Target", {0.0f, targetMoves ? 3.0f : 0.0f}, pc.target);
    // The margin of 0.001 absorbs the rounding of thirty additions of 0.1; without it a mover just
    // short of 0 would take one step too many.
    drive(mover, pc.mover.drive, {0.1f, 0.0f},
          [mover] { return mover->transform().position().x >= -0.001f; });
    if (targetMoves) {
        drive(target, pc.target.drive, {0.0f, -0.1f}, [] { return false; }); // drives on
    }

    steps(60); // the mover arrives after 30 steps; a moving target passes by step 40

    const char* kind = pc.expected == Kind::Trigger ? ":trigger:" : ":collision:";
    if (pc.expected == Kind::None) {
        EXPECT_TRUE(events.empty()) << events.front();
    } else {
        // One entry on each side and two in total: this rules out repeats during the overlap as
        // well as an event of the other kind.
        EXPECT_EQ(count(std::string("Mover") + kind + "Target"), 1);
        EXPECT_EQ(count(std::string("Target") + kind + "Mover"), 1);
        EXPECT_EQ(events.size(), 2u);
    }
}

INSTANTIATE_TEST_SUITE_P(Physics, PairEvents, ::testing::ValuesIn(kPairs),
                         [](const auto& info) { return std::string(info.param.name); });

// Where two solids touch, seen from each side, for cars coming from several directions.
struct Approach {
    const char* name;
    // Start and step lie on one axis through the block's centre, so the car, 1 wide, meets the
    // middle of a face that is 2 wide.
    Vec2 start;
    Vec2 step;
    Vec2 carNormal;  // from the block into the car
    bool blockMoves; // a stopped traffic car; else a static solid, whose outline Box2D
                     // grows by a skin of 0.01 for its solver
};

class ContactGeometry : public PhysicsTest, public ::testing::WithParamInterface<Approach> {};

TEST_P(ContactGeometry, PointsLieOnTheTouchingFacesAndNormalsOppose) {
    const Approach& a = GetParam();
    GameObject* car = box("Car", a.start, BodyType::Kinematic);
    const std::optional<BodyType> blockBody =
        a.blockMoves ? std::optional(BodyType::Kinematic) : std::nullopt;
    GameObject* block = box("Block", {0.0f, 0.0f}, blockBody, false, {2.0f, 2.0f});
    // Tolerance for the contact points: the 0.01 skin plus 0.001 for rounding against the static
    // solid, and the rounding alone against a body.
    const float skin = a.blockMoves ? 1e-3f : 0.011f;
    Rigidbody2D* rb = body(car);
    car->addComponent<Driver>([rb, &a] {
        // The faces touch at a distance of 1.5, yet the car drives on to about 1.0. The extra
        // travel inside the block must not add a second collision.
        if (rb->position().length() > 1.0f) {
            rb->MovePosition(rb->position() + a.step);
        }
    });
    steps(40);

    // Asserted rather than expected, because the first element is read right below.
    ASSERT_EQ(log(car)->collisions.size(), 1u);
    ASSERT_EQ(log(block)->collisions.size(), 1u);
    const Collision& seenByCar = log(car)->collisions[0];
    const Collision& seenByBlock = log(block)->collisions[0];
    // Each side is told about the other one. The static block has no body, so in that case the car
    // must be given none either.
    EXPECT_EQ(seenByCar.collider, collider(block));
    EXPECT_EQ(seenByCar.rigidbody, body(block));
    EXPECT_EQ(seenByBlock.collider, collider(car));
    EXPECT_EQ(seenByBlock.rigidbody, rb);
    // The normal points towards the object that hears the event, so the two sides get opposite
    // signs.
    EXPECT_NEAR(seenByCar.normal.x, a.carNormal.x, 1e-4f);
    EXPECT_NEAR(seenByCar.normal.y, a.carNormal.y, 1e-4f);
    EXPECT_NEAR(seenByBlock.normal.x, -a.carNormal.x, 1e-4f);
    EXPECT_NEAR(seenByBlock.normal.y, -a.carNormal.y, 1e-4f);

    // Face on face: two points, on the block's face (within one step of travel), spanning
    // the car's width.
    ASSERT_EQ(seenByCar.pointCount, 2);
    const Vec2 face = a.carNormal;
    // The face normal turned by a quarter, which measures positions along the face. For a car from
    // the left, (-1, 0) gives (0, -1).
    const Vec2 along{-face.y, face.x};
    float spread = 0.0f;
    for (int i = 0; i < seenByCar.pointCount; ++i) {
        const Vec2 p = seenByCar.points[static_cast<size_t>(i)];
        // The distance from the block's centre along the normal, which is 1 on its face. The point
        // (-1, 0.5) with the normal (-1, 0) gives exactly 1.
        EXPECT_NEAR(p.dot(face), 1.0f, 0.1f) << i;
        EXPECT_LE(std::fabs(p.dot(along)), 0.5f + skin) << i;
        // Adds the first point and subtracts the second, leaving the signed distance between them:
        // 0.5 - (-0.5) = 1. Which point comes first is not fixed, hence the fabs below.
        spread += p.dot(along) * (i == 0 ? 1.0f : -1.0f);
        EXPECT_EQ(p, seenByBlock.points[static_cast<size_t>(i)]);
    }
    // Both ends may be off by the skin, so the tolerance is doubled.
    EXPECT_NEAR(std::fabs(spread), 1.0f, 2.0f * skin);
}

// The step of 0.07 does not divide the way evenly: the car goes from 1.53 to 1.46 in step 22 and
// is first seen 0.04 deep, within the 0.1 allowed for the points.
const Approach kApproaches[] = {
    {"IntoTrafficFromTheLeft", {-3.0f, 0.0f}, {0.1f, 0.0f}, {-1.0f, 0.0f}, true},
    {"IntoTrafficFromAbove", {0.0f, 3.0f}, {0.0f, -0.1f}, {0.0f, 1.0f}, true},
    {"IntoTrafficFromTheRight", {3.0f, 0.0f}, {-0.07f, 0.0f}, {1.0f, 0.0f}, true},
    {"IntoAStaticSolidFromBelow", {0.0f, -3.0f}, {0.0f, 0.1f}, {0.0f, -1.0f}, false},
};

INSTANTIATE_TEST_SUITE_P(Physics, ContactGeometry, ::testing::ValuesIn(kApproaches),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, EachColliderOfAnObjectMeetsTheAreaOnItsOwn) {
    GameObject* car = box("Car", {-3.0f, 0.0f}, BodyType::Kinematic);
    auto* rear = car->addComponent<BoxCollider2D>();
    // The second box spans -0.7 to -0.5 behind the car's centre, next to the first one, and fits
    // inside the area, which reaches 2 to each side.
    rear->setOffset({-0.6f, 0.0f});
    rear->setSize({0.2f, 0.2f});
    GameObject* area = box("Area", {0.0f, 0.0f}, std::nullopt, true, {4.0f, 4.0f});
    body(car)->MovePosition({0.0f, 0.0f}); // a jump: both colliders land inside at once
    steps(3);
    // Events go by pairs of colliders and not of objects, so both logs hold two equal entries.
    EXPECT_EQ(count("Car:trigger:Area"), 2);
    EXPECT_EQ(count("Area:trigger:Car"), 2);
    EXPECT_EQ(collider(area)->attachedRigidbody(), nullptr);
    EXPECT_EQ(rear->attachedRigidbody(), body(car));
}

TEST_F(PhysicsTest, ColliderOnAChildRidesOnTheParentsBodyAndBothObjectsHear) {
    // Built by hand instead of with box(), because the car must have a body and a log but no
    // collider of its own.
    GameObject* car = world().createObject("Car");
    car->transform().setPosition({-3.0f, 0.0f, 0.0f});
    auto* rb = car->addComponent<Rigidbody2D>();
    rb->setBodyType(BodyType::Kinematic);
    car->addComponent<ContactLog>(&events);
    GameObject* bumper = world().createObject("Bumper", car);
    // In the world this is x = -2.5, so the bumper's front edge starts at -2.4 and has 2.3 to go
    // to the line's edge at -0.1.
    bumper->transform().setLocalPosition({0.5f, 0.0f, 0.0f});
    auto* c = bumper->addComponent<BoxCollider2D>();
    c->setSize({0.2f, 1.0f});
    bumper->addComponent<ContactLog>(&events);
    box("Line", {0.0f, 0.0f}, std::nullopt, true, {0.2f, 2.0f});

    rb->setVelocity({5.0f, 0.0f});
    steps(26); // the bumper, 0.5 ahead of the car, overlaps the line from step 24
    // Three entries, not four: the child with the collider and the parent with the body both hear
    // the line, while the line hears once and is given the collider's object.
    EXPECT_EQ(events, (std::vector<std::string>{"Bumper:trigger:Line", "Car:trigger:Line",
                                                "Line:trigger:Bumper"}));
    EXPECT_EQ(c->attachedRigidbody(), rb);
    EXPECT_NEAR(bumper->transform().position().x, -3.0f + 26 * 0.1f + 0.5f, 1e-4f);
}

TEST_F(PhysicsTest, DynamicBodyIsStoppedBySolidsAndPassesTriggers) {
    GameObject* ball = box("Ball", {-3.0f, 0.0f}, BodyType::Dynamic);
    box("Gate", {-1.5f, 0.0f}, std::nullopt, true, {0.2f, 2.0f});
    // The wall's near face is at -0.5, so the ball, 0.5 from centre to edge, should stop with its
    // centre near -1 after about 20 steps.
    box("Wall", {0.0f, 0.0f}, std::nullopt, false, {1.0f, 4.0f});
    body(ball)->setVelocity({5.0f, 0.0f});
    // The steps left after the impact would show a resting contact that is reported again.
    steps(50);
    EXPECT_EQ(events, (std::vector<std::string>{"Ball:trigger:Gate", "Gate:trigger:Ball",
                                                "Ball:collision:Wall", "Wall:collision:Ball"}));
    // Resting against the wall's face at x = -0.5, within Box2D's skin.
    EXPECT_NEAR(ball->transform().position().x, -1.0f, 0.03f);
    // The solver takes the speed away, unlike in the kinematic cases above, where a solid is
    // reported but does not hold the car back.
    EXPECT_NEAR(body(ball)->velocity().x, 0.0f, 1e-3f);
}

} // namespace
} // namespace cs::test
