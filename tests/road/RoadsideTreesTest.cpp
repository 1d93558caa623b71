#include "../platform/core/EngineFixture.h"

#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "road/TreeDestroyer.h"
#include "road/TreeManagerStateRoad.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace cs::test {

namespace {

class RoadsideTrees : public EngineTest {
protected:
    /// A piece with `count` trees named "0", "1", ... in a row beside it.
    TreeManagerStateRoad* piece(const std::string& type, int count) {
        GameObject* root = world().createObject("Piece");
        auto* trees = root->addComponent<TreeManagerStateRoad>();
        // Type and tree list are filled in before a frame runs, because the component works from
        // them once the frames start.
        trees->RoadType = type;
        for (int i = 0; i < count; ++i) {
            GameObject* t = world().createObject(std::to_string(i), root);
            t->transform().setPosition({3.0f, static_cast<float>(i) * 2.0f, 0.0f});
            trees->RandomTree.emplace_back(t);
        }
        return trees;
    }
    std::vector<std::string> standing(const GameObject& root) {
        std::vector<std::string> names;
        for (const GameObject* c : root.children()) {
            // A destroyed object can still be among the children, so it is skipped by its flag.
            if (!c->destroyed()) {
                names.push_back(c->name());
            }
        }
        return names;
    }
    // The base class, and with it the engine, is constructed before this member and destroyed
    // after it, so the physics world never outlives its engine.
    PhysicsWorld physics{engine};
};

// First removal: index 0 or 1 of four; second: index 1 or 2 of the three left. So the
// survivors are one of {1,2}, {1,3}, {0,2}, {0,3} by name, and across seeds all four come.
TEST_F(RoadsideTrees, AStatePieceOfFourTreesKeepsTwo) {
    // Removing index 0 leaves 1, 2, 3; then index 1 takes tree 2 and leaves {1, 3}, or index 2
    // takes tree 3 and leaves {1, 2}. Removing index 1 first leads to {0, 3} or {0, 2} in the same
    // way.
    const std::set<std::vector<std::string>> possible = {
        {"1", "2"}, {"1", "3"}, {"0", "2"}, {"0", "3"}};
    std::set<std::vector<std::string>> seen;
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        // The seed is set before the piece exists, so the outcome depends on the seed alone and a
        // failure can be repeated.
        engine.random().setSeed(seed);
        TreeManagerStateRoad* trees = piece("STATE", 4);
        frames(2);
        const std::vector<std::string> left = standing(trees->gameObject());
        EXPECT_EQ(trees->RandomTree.size(), 2u);
        EXPECT_TRUE(possible.count(left) == 1) << "seed " << seed << ": " << left.size();
        seen.insert(left);
        // Clears the piece away so that the next seed starts with an empty scene.
        world().destroyNonPersistent();
        frames(1);
    }
    EXPECT_EQ(seen, possible);
}

// A "STATE" piece needs four trees to lose two: with fewer, the second draw (index 1 or 2
// of what is left) could fall past the list, so it keeps them all.
TEST_F(RoadsideTrees, EveryTreeIsMarkedAndOnlyAStatePieceOfFourOrMoreLosesAny) {
    struct Case {
        const char* type;
        int trees;
        size_t left;
    };
    for (const Case c : {Case{"STATE", 5, 3}, Case{"STATE", 4, 2}, Case{"STATE", 3, 3},
                         Case{"STATE", 2, 2}, Case{"CITY", 5, 5}, Case{"", 5, 5}}) {
        SCOPED_TRACE(testing::Message() << c.type << " with " << c.trees);
        TreeManagerStateRoad* trees = piece(c.type, c.trees);
        frames(2);
        EXPECT_EQ(standing(trees->gameObject()).size(), c.left);
        for (const ObjectRef& t : trees->RandomTree) {
            ASSERT_NE(t.get(), nullptr);
            EXPECT_TRUE(t->compareTag("RTree"));
            const auto* box = t->getComponent<BoxCollider2D>();
            ASSERT_NE(box, nullptr);
            EXPECT_TRUE(box->isTrigger());
        }
        world().destroyNonPersistent();
        frames(1);
    }
}

// A moving object with a tree destroyer deletes the marked trees it comes over, and only
// those, each with a log line.
TEST_F(RoadsideTrees, ATreeDestroyerDeletesTheMarkedTreesItOverlaps) {
    std::vector<std::string> log;
    engine.log().addSink([&log](std::string_view l) { log.emplace_back(l); });
    TreeManagerStateRoad* trees = piece("CITY", 3);
    GameObject* unmarked = world().createObject("Bush");
    // The bush stands between the trees at y 0 and 2 with a trigger box like theirs. It lacks only
    // the tag, so only the tag can spare it.
    unmarked->transform().setPosition({3.0f, 1.0f, 0.0f});
    unmarked->addComponent<BoxCollider2D>()->setTrigger(true);
    frames(2);
    GameObject* sweeper = world().createObject("Sweeper");
    sweeper->transform().setPosition({3.0f, -3.0f, 0.0f});
    auto* body = sweeper->addComponent<Rigidbody2D>();
    body->setBodyType(BodyType::Kinematic);
    auto* box = sweeper->addComponent<BoxCollider2D>();
    box->setSize({1.0f, 1.0f});
    sweeper->addComponent<TreeDestroyer>();
    frames(1);
    // The test never made this box a trigger, so the TreeDestroyer must have done it.
    EXPECT_TRUE(box->isTrigger());
    // One second at speed 10 carries the sweeper from y -3 to about 7, past the trees at 0, 2 and
    // 4.
    body->setVelocity({0.0f, 10.0f});
    runUntil(engine.time().time() + 1.0);
    EXPECT_TRUE(standing(trees->gameObject()).empty());
    EXPECT_FALSE(unmarked->destroyed());
    // Exactly three lines: one for each tree, with none repeated while the boxes overlap and none
    // for the bush.
    EXPECT_EQ(std::count(log.begin(), log.end(), "=================Tree Deleted================"),
              3);
}

} // namespace
} // namespace cs::test
