/*
 * Checks the table that names physics layers, then ray casts against small scenes of boxes. The
 * layer tests work on a bare PhysicsLayers. The others build boxes through the fixture, run fixed
 * steps and compare what physics.raycast returns with distances worked out from the box edges. The
 * tests after the table of rays pin down timing: layer, trigger and simulated changes reach the
 * next query, while a moved object is found at its new place after a step.
 */
#include "PhysicsFixture.h"

namespace cs::test {
namespace {

// The layer traffic would sit on; the engine itself gives it no name.
constexpr int kTraffic = 8;

// --- The layer table ---------------------------------------------------------------------

TEST(PhysicsLayers, NamesAndIndicesGoBothWays) {
    // A fresh table names layer 0 alone, so "Traffic" is unknown until setName gives it to layer
    // 8.
    PhysicsLayers layers;
    EXPECT_EQ(layers.nameToLayer("Default"), 0);
    EXPECT_EQ(layers.layerToName(0), "Default");
    EXPECT_EQ(layers.nameToLayer("Traffic"), -1); // the engine names nothing else
    ASSERT_TRUE(layers.setName(kTraffic, "Traffic"));
    EXPECT_EQ(layers.nameToLayer("Traffic"), kTraffic);
    EXPECT_EQ(layers.layerToName(kTraffic), "Traffic");
    EXPECT_EQ(layers.maskOf("Traffic"), LayerMask{1} << kTraffic);
    EXPECT_EQ(layers.nameToLayer("traffic"), -1); // names are exact
    EXPECT_EQ(layers.nameToLayer(""), -1);
    EXPECT_EQ(layers.layerToName(3), "");
    EXPECT_EQ(layers.layerToName(-1), "");
    EXPECT_EQ(layers.layerToName(32), "");
    // An unknown name adds no bits instead of failing. In the next line Default gives 0x001,
    // Traffic gives 0x100 and Nowhere gives nothing, which makes 0x101.
    EXPECT_EQ(layers.maskOf("Nowhere"), 0u);
    EXPECT_EQ(layers.maskOf({"Default", "Traffic", "Nowhere"}), 0x101u);
    EXPECT_EQ(PhysicsLayers::bit(31), 0x80000000u);
    // Layers outside 0 to 31 fall back to the default layer's bit. Shifting a 32-bit value by 32
    // or by a negative count is undefined in C++, so bit has to catch these first.
    EXPECT_EQ(PhysicsLayers::bit(32), PhysicsLayers::bit(PhysicsLayers::kDefault));
    EXPECT_EQ(PhysicsLayers::bit(-1), PhysicsLayers::bit(PhysicsLayers::kDefault));
}

TEST(PhysicsLayers, NamingRefusesWhatWouldMakeNamesAmbiguous) {
    // One attempt to name a layer, made on a table where Traffic already holds layer 8, and
    // whether setName should take it.
    struct Row {
        const char* what;
        int layer;
        std::string_view name;
        bool accepted;
    };
    const Row rows[] = {
        {"Default keeps its name", 0, "Ground", false},
        {"below the range", -1, "Ground", false},
        {"above the range", 32, "Ground", false},
        {"empty name", 9, "", false},
        {"a name another layer has", 9, "Traffic", false},
        {"Default's name", 9, "Default", false},
        {"the same name again", kTraffic, "Traffic", true},
        {"a free layer", 31, "Ground", true},
    };
    // Each row gets its own table, so a name accepted in one row cannot make a later row fail as a
    // duplicate.
    for (const Row& r : rows) {
        PhysicsLayers layers;
        ASSERT_TRUE(layers.setName(kTraffic, "Traffic"));
        EXPECT_EQ(layers.setName(r.layer, r.name), r.accepted) << r.what;
        if (!r.accepted) { // a refusal changes nothing
            EXPECT_EQ(layers.nameToLayer("Traffic"), kTraffic) << r.what;
            EXPECT_EQ(layers.nameToLayer("Default"), 0) << r.what;
            // Layer 9 is the target of the refused rows whose index is in range and free, so it
            // must still be nameless afterwards.
            EXPECT_EQ(layers.layerToName(9), "") << r.what;
        } else {
            EXPECT_EQ(layers.nameToLayer(r.name), r.layer) << r.what;
        }
    }
}

// --- Ray casts ---------------------------------------------------------------------------

struct RayCase {
    const char* name;
    Vec2 origin;
    Vec2 direction;
    // The furthest the ray may go, in world units, whatever the length of direction.
    float distance;
    LayerMask mask;
    const char* hit; // "" for none
    // This and the normal are compared only when a hit is expected; rows that expect none leave
    // them zero.
    float hitDistance;
    Vec2 normal;
};

// GoogleTest finds this overload through the argument's namespace and prints the case's name in
// its messages instead of the raw bytes of the struct.
std::ostream& operator<<(std::ostream& os, const RayCase& c) {
    return os << c.name;
}

class Raycast : public PhysicsTest, public ::testing::WithParamInterface<RayCase> {
protected:
    // Around the origin: a default-layer box above, traffic behind it, a train to the
    // right, a switched-off car to the left and a hidden one below.
    void SetUp() override {
        // The boxes are one unit across, so an edge lies half a unit from the centre: the lower
        // edge of Near is at y = 1.5 and that of Traffic at 3.5. Near therefore covers Traffic for
        // an upward ray from the origin that takes in both layers.
        box("Near", {0.0f, 2.0f}, std::nullopt);
        box("Traffic", {0.0f, 4.0f}, BodyType::Kinematic)->setLayer(kEnemy);
        box("Train", {3.0f, 0.0f}, BodyType::Kinematic, true)->setLayer(kEnemy);
        GameObject* off = box("Off", {-3.0f, 0.0f}, BodyType::Kinematic);
        off->setLayer(kEnemy);
        collider(off)->setEnabled(false);
        GameObject* hidden = box("Hidden", {0.0f, -3.0f}, std::nullopt);
        hidden->setLayer(kEnemy);
        hidden->setActive(false);
        steps(1);
    }
    // SetUp can use this before its declaration because member function bodies are compiled as if
    // the class were complete.
    static constexpr int kEnemy = kTraffic;
};

TEST_P(Raycast, FindsTheNearestColliderOnTheMaskedLayers) {
    const RayCase& rc = GetParam();
    const auto hit = physics.raycast(rc.origin, rc.direction, rc.distance, rc.mask);
    if (std::string(rc.hit).empty()) {
        // The message is evaluated only when the expectation fails, which is when hit holds a
        // value, so the dereference does not touch an empty optional.
        EXPECT_FALSE(hit.has_value()) << hit->gameObject->name();
        return;
    }
    // Must be an ASSERT: the lines below dereference hit.
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->gameObject->name(), rc.hit);
    EXPECT_EQ(hit->collider, hit->gameObject->getComponent<BoxCollider2D>());
    EXPECT_EQ(hit->rigidbody, hit->gameObject->getComponent<Rigidbody2D>());
    EXPECT_NEAR(hit->distance, rc.hitDistance, 1e-4f);
    EXPECT_NEAR(hit->normal.x, rc.normal.x, 1e-4f);
    EXPECT_NEAR(hit->normal.y, rc.normal.y, 1e-4f);
    // The distance counts along the unit direction. For direction (0, 10) and distance 3.5 the
    // point is (0, 3.5), not (0, 35). The zero direction expects no hit and has returned above, so
    // it is not normalized here.
    const Vec2 expectedPoint = rc.origin + rc.direction.normalized() * rc.hitDistance;
    EXPECT_NEAR(hit->point.x, expectedPoint.x, 1e-4f);
    EXPECT_NEAR(hit->point.y, expectedPoint.y, 1e-4f);
}

const LayerMask kEnemyMask = PhysicsLayers::bit(kTraffic);
const LayerMask kDefaultMask = PhysicsLayers::bit(PhysicsLayers::kDefault);
// The numbers follow from the box edges. Traffic starts at 4 - 0.5 = 3.5, so a ray of 3.4 misses
// and one of 3.6 hits. From (0, 7) downwards its upper edge at 4.5 is 2.5 away. A ray starting
// inside a box on the mask reports distance 0 and a normal against its direction. One starting in
// Near at (0, 2) with the traffic mask passes out of it and goes 1.5 to Traffic.
const RayCase kRays[] = {
    {"AllLayersStopAtTheNearestBox",
     {0, 0},
     {0, 1},
     10,
     PhysicsLayers::kAll,
     "Near",
     1.5f,
     {0, -1}},
    {"TrafficMaskSeesPastOtherLayers", {0, 0}, {0, 1}, 10, kEnemyMask, "Traffic", 3.5f, {0, -1}},
    {"DefaultMaskSeesOnlyDefault", {0, 0}, {0, 1}, 10, kDefaultMask, "Near", 1.5f, {0, -1}},
    {"TooShortToReach", {0, 0}, {0, 1}, 3.4f, kEnemyMask, "", 0, {}},
    {"JustLongEnough", {0, 0}, {0, 1}, 3.6f, kEnemyMask, "Traffic", 3.5f, {0, -1}},
    {"TriggersAreHit", {0, 0}, {1, 0}, 10, kEnemyMask, "Train", 2.5f, {-1, 0}},
    {"DisabledColliderIsNotHit", {0, 0}, {-1, 0}, 10, kEnemyMask, "", 0, {}},
    {"InactiveObjectIsNotHit", {0, 0}, {0, -1}, 10, PhysicsLayers::kAll, "", 0, {}},
    {"DirectionNeedNotBeUnit", {0, 0}, {0, 10}, 10, kEnemyMask, "Traffic", 3.5f, {0, -1}},
    {"StartingInsideHitsAtOnce", {0.2f, 4.1f}, {0, 1}, 1, kEnemyMask, "Traffic", 0.0f, {0, -1}},
    {"StartingInsideOnAnotherLayerLooksOn",
     {0, 2},
     {0, 1},
     10,
     kEnemyMask,
     "Traffic",
     1.5f,
     {0, -1}},
    {"HitFromTheFarSide", {0, 7}, {0, -1}, 10, kEnemyMask, "Traffic", 2.5f, {0, 1}},
    {"EmptyMaskHitsNothing", {0, 0}, {0, 1}, 10, 0, "", 0, {}},
    {"ZeroDirectionHitsNothing", {0, 0}, {0, 0}, 10, PhysicsLayers::kAll, "", 0, {}},
    {"NegativeDistanceHitsNothing", {0, 0}, {0, 1}, -1, PhysicsLayers::kAll, "", 0, {}},
};

// GoogleTest needs these names to be unique and free of spaces and punctuation, so the rows are
// named in one word each.
INSTANTIATE_TEST_SUITE_P(Physics, Raycast, ::testing::ValuesIn(kRays),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, RaysFollowLayerChangesAndNewColliderAtOnce) {
    GameObject* car = box("Traffic", {0.0f, 2.0f}, BodyType::Kinematic);
    car->setLayer(kTraffic);
    // Objects hold a layer by index, so naming the layer after the car was put on it works just as
    // well.
    physics.layers().setName(kTraffic, "Traffic");
    const LayerMask enemy = physics.layers().maskOf("Traffic");
    // Built for the query itself: no step has run yet.
    ASSERT_TRUE(physics.raycast({0, 0}, {0, 1}, 5, enemy).has_value());
    car->setLayer(PhysicsLayers::kDefault); // a fly-over leaves the traffic layer
    EXPECT_FALSE(physics.raycast({0, 0}, {0, 1}, 5, enemy).has_value());
    car->setLayer(kTraffic);
    collider(car)->setTrigger(true);
    EXPECT_TRUE(physics.raycast({0, 0}, {0, 1}, 5, enemy).has_value());
    // Switching off simulation on the body takes its collider out of queries too, again with no
    // step in between.
    body(car)->setSimulated(false);
    EXPECT_FALSE(physics.raycast({0, 0}, {0, 1}, 5, enemy).has_value());
}

// A still collider goes where its parents take it, at the next step: moved, turned, or
// given to another parent.
TEST_F(PhysicsTest, StillCollidersFollowTheirParentsAtTheNextStep) {
    // The collider hangs two levels below the road and is given no body of its own, so its place
    // comes from the whole chain of parents.
    GameObject* road = world().createObject("Road");
    GameObject* crossing = world().createObject("Crossing", road);
    GameObject* line = world().createObject("Line", crossing);
    line->transform().setLocalPosition({0.0f, 2.0f, 0.0f});
    line->addComponent<BoxCollider2D>();
    steps(2);
    ASSERT_TRUE(physics.raycast({0, 0}, {0, 1}, 5).has_value());

    road->transform().setPosition({6.0f, 0.0f, 0.0f});
    steps(1);
    EXPECT_FALSE(physics.raycast({0, 0}, {0, 1}, 5).has_value());
    EXPECT_TRUE(physics.raycast({6, 0}, {0, 1}, 5).has_value());

    // A quarter turn counter-clockwise takes the local (0, 2) to (-2, 0), which puts the line at
    // (4, 0). The ray starts at y = -3 to be outside the box and meets its lower edge at -0.5.
    crossing->transform().setLocalRotation(90.0f); // the line now lies at x = 6 - 2
    steps(1);
    EXPECT_FALSE(physics.raycast({6, 0}, {0, 1}, 5).has_value());
    EXPECT_TRUE(physics.raycast({4, -3}, {0, 1}, 5).has_value());

    GameObject* other = world().createObject("Other Road");
    other->transform().setPosition({-6.0f, 0.0f, 0.0f});
    // With false the line keeps its local position (0, 2) instead of its world one, so under the
    // new parent it stands at (-6, 2).
    line->setParent(other, false);
    steps(1);
    EXPECT_FALSE(physics.raycast({4, -3}, {0, 1}, 5).has_value());
    EXPECT_TRUE(physics.raycast({-6, 0}, {0, 1}, 5).has_value());
}

TEST_F(PhysicsTest, RaysSeeBodiesWhereTheLastStepLeftThem) {
    GameObject* car = box("Traffic", {0.0f, 2.0f}, BodyType::Kinematic);
    steps(1);
    // The body keeps its old pose until the next step reads the transform, so the ray still finds
    // the car at x = 0. A layer change, by contrast, needs no step.
    car->transform().setPosition({5.0f, 2.0f, 0.0f}); // game code moves it between steps
    auto hit = physics.raycast({0, 0}, {0, 1}, 5);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->gameObject, car);
    steps(1);
    EXPECT_FALSE(physics.raycast({0, 0}, {0, 1}, 5).has_value());
    hit = physics.raycast({5, 0}, {0, 1}, 5);
    ASSERT_TRUE(hit.has_value());
    EXPECT_NEAR(hit->distance, 1.5f, 1e-4f);
}

} // namespace
} // namespace cs::test
