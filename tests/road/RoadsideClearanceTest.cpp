/*
 * Places scenery near crossings, plates and monuments, ticks the engine and checks what
 * RoadsideClearance has taken away. Scenery is recognised by its tag, and its size counts as well
 * as its position. The clearing happens during the tick, so trees and settings have to be in place
 * before it; ObjectRefs then tell which objects are gone. The tests with road templates also cover
 * side-road tiles, which change their drawing order instead of being removed.
 */
#include "road/RoadsideClearance.h"
#include "content/RoadPictures.h"
#include "content/RoadTemplates.h"
#include "platform/core/Engine.h"
#include "platform/render/SpriteRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

namespace cs {
namespace {

class RoadsideClearanceTest : public ::testing::Test {
protected:
    Engine engine;
};

TEST_F(RoadsideClearanceTest, RemovesTheSceneryInItsWayOnly) {
    World& w = engine.world();
    GameObject* keeper = w.createObject("Crossing");
    keeper->transform().setPosition({10.0f, 20.0f, 0.0f});
    keeper->transform().setRotation(90.0f); // its x runs up the screen
    auto* clearance = keeper->addComponent<RoadsideClearance>();
    // The second pair counts outwards from the middle: 4 along the keeper's x and 1 across. Turned
    // by 90 degrees, that covers y from 16 to 24 and x from 9 to 11, so the tree at y = 23.5 goes
    // and the one at 25.5 stays.
    clearance->areas = {{{0.0f, 0.0f}, {4.0f, 1.0f}}};
    GameObject* shown = w.createObject("Monument", keeper);
    // The turn makes 8 down into 8 to the right, so the monument stands at (18, 20). The tree at x
    // = 18.5 is within its radius of 2, while the one at 21.5 is 3.5 away.
    shown->transform().setLocalPosition({0.0f, -8.0f, 0.0f});
    clearance->extra = shown;
    clearance->extraRadius = 2.0f;
    struct Case {
        const char* what;
        Vec2 at; // world
        float size;
        const char* tag;
        bool removed;
    };
    // The tree reaching in shows that its reach is more than half a side: 12.2 - 1.1 = 11.1 would
    // still miss the area's edge at 11.
    const Case cases[] = {
        {"in the middle", {10.0f, 20.0f}, 1.0f, "RTree", true},
        {"along the area's length", {10.0f, 23.5f}, 1.0f, "RTree", true},
        {"beyond its end", {10.0f, 25.5f}, 1.0f, "RTree", false},
        {"beside it, clear", {12.5f, 20.0f}, 1.0f, "RTree", false},
        {"beside it, reaching in", {12.2f, 20.0f}, 2.2f, "RTree", true},
        {"untagged, in the middle", {10.0f, 20.0f}, 1.0f, "Untagged", false},
        {"by the shown monument", {18.5f, 20.0f}, 1.0f, "RTree", true},
        {"far from the monument", {21.5f, 20.0f}, 1.0f, "RTree", false},
    };
    std::vector<ObjectRef> objects;
    for (const Case& c : cases) {
        GameObject* o = w.createObject(c.what);
        o->setTag(c.tag);
        o->transform().setPosition({c.at.x, c.at.y, 0.0f});
        o->addComponent<SpriteRenderer>()->size = {c.size, c.size};
        objects.emplace_back(o);
    }
    engine.tick();
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(!objects[i], cases[i].removed) << cases[i].what;
    }
}

TEST_F(RoadsideClearanceTest, KeepsPlaceNamesReadable) {
    World& w = engine.world();
    GameObject* plates = w.createObject("Plates");
    GameObject* shown = w.createObject("Plate", plates);
    shown->transform().setPosition({1.0f, 5.0f, 0.0f});
    // The plate shows its name away from its own position.
    GameObject* name = w.createObject("Name", shown);
    // The tree under the name is more than 4 units from the plate's own position, so only
    // measuring from the name can remove it.
    name->transform().setPosition({5.0f, 4.5f, 0.0f});
    GameObject* hidden = w.createObject("Plate", plates);
    hidden->transform().setPosition({-5.0f, 5.0f, 0.0f});
    // The tree 0.5 below this plate is within the radius of 1, so it would go if hidden plates
    // counted.
    hidden->setActive(false);
    auto* clearance = w.createObject("Start")->addComponent<RoadsideClearance>();
    clearance->aroundChildrenOf = "Plates";
    clearance->childRadius = 1.0f;
    auto tree = [&](Vec2 at) {
        GameObject* o = w.createObject("Tree");
        o->setTag(RoadsideClearance::kSceneryTag);
        o->transform().setPosition({at.x, at.y, 0.0f});
        return ObjectRef(o);
    };
    const ObjectRef underName = tree({5.0f, 3.4f}); // 0.9 below the name's middle
    const ObjectRef aside = tree({7.5f, 5.0f});     // 2.5 from the middle, reach 0.7
    const ObjectRef byHidden = tree({-5.0f, 4.5f}); // the plate is not shown
    engine.tick();
    EXPECT_FALSE(underName);
    EXPECT_TRUE(aside);
    EXPECT_TRUE(byHidden);
}

TEST_F(RoadsideClearanceTest, IgnoresAHiddenMonument) {
    World& w = engine.world();
    GameObject* keeper = w.createObject("Drop Line");
    auto* clearance = keeper->addComponent<RoadsideClearance>();
    GameObject* hidden = w.createObject("Monument", keeper);
    hidden->setActive(false);
    clearance->extra = hidden;
    clearance->extraRadius = 3.0f;
    GameObject* tree = w.createObject("Tree");
    tree->setTag(RoadsideClearance::kSceneryTag);
    // About 1.4 from the monument and well within its radius of 3, so only the hiding saves the
    // tree.
    tree->transform().setPosition({1.0f, 1.0f, 0.0f});
    const ObjectRef kept(tree);
    engine.tick();
    EXPECT_TRUE(kept);
}

// Two crossings on parallel roads: where their side roads meet between the roads, the one
// laid second goes under the road from there on, so neither runs over the other; but every
// tile stays, as the traffic drives on all of them.
TEST_F(RoadsideClearanceTest, SideRoadsMeetingGoUnderTheRoadAndStay) {
    const RoadTemplates::Set set = RoadTemplates::registerAll(engine.templates());
    GameObject* crossings = engine.world().createObject("Crossings");
    struct Case {
        Vec2 other;
        bool meet;
    };
    // Each side road reaches 20.8 from its crossing, so at 30 apart the two overlap (41.6 > 30)
    // and at 45 they do not. The third pair is close enough in x, but its side roads run 6 apart
    // in height.
    const Case cases[] = {{{18.7f, -2.1f}, true},
                          {{30.0f, 0.0f}, true},
                          {{18.7f, 6.0f}, false},
                          {{45.0f, 0.0f}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.other.x << ", " << c.other.y);
        GameObject* a =
            engine.templates().spawn(set.crossings[0], {0.0f, 0.0f, 0.0f}, 0.0f, crossings);
        GameObject* b = engine.templates().spawn(set.crossings[1], {c.other.x, c.other.y, 0.0f},
                                                 0.0f, crossings);
        engine.tick();
        // How far each side road reaches drawn over the road, towards the other.
        auto overRoad = [](GameObject* crossing, float side) {
            float reach = 0.0f;
            for (const ObjectRef& t : crossing->getComponent<RoadsideClearance>()->outerTiles) {
                EXPECT_TRUE(t->activeSelf()) << "traffic drives on every tile";
                const float x = t->transform().localPosition().x;
                const auto* picture = t->getComponent<SpriteRenderer>();
                if (picture->sortingOrder > RoadPictures::kRoad && x * side > 0.0f) {
                    reach = std::max(reach, std::fabs(x) + 2.08f);
                }
            }
            return reach;
        };
        const float aReach = overRoad(a, 1.0f);
        const float bReach = overRoad(b, -1.0f);
        if (c.meet) {
            // Only the sum is checked, not which of the two gave way.
            EXPECT_LE(aReach + bReach, c.other.x + 0.01f);
        } else {
            EXPECT_NEAR(aReach, 20.8f, 0.01f);
            EXPECT_NEAR(bReach, 20.8f, 0.01f);
        }
        // Destroyed with a tick of its own, so that the next pair does not meet these crossings.
        engine.world().destroy(a);
        engine.world().destroy(b);
        engine.tick();
    }
}

// Crossing 33's side road runs straight to the left and bends down on the right: the
// scenery goes from its asphalt round the bend and stays where the straight half it no
// longer has would have run.
TEST_F(RoadsideClearanceTest, ABendingSideRoadClearsItsWayRoundTheBend) {
    const RoadTemplates::Set set = RoadTemplates::registerAll(engine.templates());
    GameObject* crossings = engine.world().createObject("Crossings");
    engine.templates().spawn(set.crossings[33], {10.0f, 20.0f, 0.0f}, 0.0f, crossings);
    struct Case {
        const char* what;
        Vec2 at; // from the crossing's middle
        bool removed;
    };
    // The last point is as far out as the first, 6 units, but on the side where the road bends
    // away, so it tells a cleared bend from a cleared straight road.
    const Case cases[] = {
        {"on the straight half", {-6.0f, 0.5f}, true},
        {"in the bend", {5.25f, -1.05f}, true},
        {"on the way out", {6.3f, -5.5f}, true},
        {"outside the bend", {9.6f, -3.0f}, false},
        {"where a straight half would run", {6.0f, 2.0f}, false},
    };
    std::vector<ObjectRef> objects;
    for (const Case& c : cases) {
        GameObject* o = engine.world().createObject(c.what);
        o->setTag(RoadsideClearance::kSceneryTag);
        o->transform().setPosition({10.0f + c.at.x, 20.0f + c.at.y, 0.0f});
        o->addComponent<SpriteRenderer>()->size = {0.6f, 0.6f};
        objects.emplace_back(o);
    }
    engine.tick();
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(!objects[i], cases[i].removed) << cases[i].what;
    }
}

} // namespace
} // namespace cs
