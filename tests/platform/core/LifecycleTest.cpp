/*
 * Steps an engine tick by tick and compares the shared journal written by Recorder components with
 * the hook order a frame should give. Most tests build objects, clear the journal once the setup
 * hooks are in it, then act and tick, so the entries that remain belong to the step under test.
 * Activation hooks land in the journal inside the call that causes them, while start, updates and
 * destroy hooks wait for a tick. Handles, name and tag lookups and reparenting are checked on the
 * same world.
 */
#include "EngineFixture.h"

#include <algorithm>

#include "platform/core/Ref.h"

#include <functional>

namespace cs::test {
namespace {

using Journal = std::vector<std::string>;

TEST_F(EngineTest, HooksRunInOrderAcrossAFrame) {
    Journal& j = journal;
    GameObject* o = world().createObject("A");
    o->addComponent<Recorder>(&j, "a", true);
    EXPECT_EQ(j, (Journal{"a:awake", "a:enable"})); // at once, outside a build

    engine.tick(); // 1/60 s: no fixed step is due yet
    EXPECT_EQ(j, (Journal{"a:awake", "a:enable", "a:start", "a:update", "a:late"}));

    j.clear();
    engine.tick(); // 2/60 s: one fixed step (0.02 s) falls in this frame
    EXPECT_EQ(j, (Journal{"a:fixed", "a:update", "a:late"}));

    j.clear();
    o->setActive(false);
    // The object is already disabled, so destroying it adds no second disable, and its destroy
    // hook waits for the tick.
    world().destroy(o);
    EXPECT_EQ(j, (Journal{"a:disable"}));
    engine.tick();
    EXPECT_EQ(j, (Journal{"a:disable", "a:destroy"}));
}

TEST_F(EngineTest, FixedStepsFollowScaledTime) {
    Journal& j = journal;
    auto* r = world().createObject("A")->addComponent<Recorder>(&j, "a");
    // Sixty frames of 1/60 s make 1.0 s, and 1.0 / 0.02 is 50 steps. The count is compared
    // exactly, so rounding in the summed frame times must not cost the fiftieth step.
    frames(60); // one second
    EXPECT_EQ(r->fixedUpdates, 50);
    engine.time().setTimeScale(0.0);
    frames(60);
    EXPECT_EQ(r->fixedUpdates, 50); // paused
    EXPECT_EQ(r->updates, 120);     // frames still run
    EXPECT_NEAR(engine.time().time(), 1.0, 1e-9);
    EXPECT_NEAR(engine.time().unscaledTime(), 2.0, 1e-9);
}

// Spawns an object from inside its own update, once.
class Spawner : public Component {
public:
    explicit Spawner(Journal* j) : j_(j) {}
    Recorder* child = nullptr;

protected:
    void update() override {
        // The child pointer doubles as the guard: later updates find it set and spawn nothing
        // more.
        if (child == nullptr) {
            child = world().createObject("B")->addComponent<Recorder>(j_, "b", true);
            // Written after addComponent returns, so its place in the journal shows that awake and
            // enable ran inside that call.
            j_->push_back("spawned");
        }
    }

private:
    Journal* j_;
};

TEST_F(EngineTest, ObjectSpawnedMidFrameStartsBeforeItsFirstUpdateNextFrame) {
    Journal& j = journal;
    auto* s = world().createObject("S")->addComponent<Spawner>(&j);
    engine.tick();
    ASSERT_NE(s->child, nullptr);
    EXPECT_EQ(j, (Journal{"b:awake", "b:enable", "spawned"})); // no update, no late yet
    j.clear();
    engine.tick();
    // An assertion rather than an expectation, because the indexing below would read past the end
    // of a shorter journal.
    ASSERT_GE(j.size(), 2u);
    EXPECT_EQ(j[0], "b:start");
    // Two frames make 0.033 s, so a fixed step of 0.02 s is due here, and start has to come before
    // that too, not just before the first update.
    EXPECT_EQ(j[1], "b:fixed");
}

TEST_F(EngineTest, BuildDefersAwakeUntilTheTreeIsComplete) {
    Journal& j = journal;
    world().beginBuild();
    GameObject* root = world().createObject("Root");
    root->addComponent<Recorder>(&j, "root");
    GameObject* hidden = world().createObject("Hidden", root);
    hidden->addComponent<Recorder>(&j, "hidden");
    // Deactivated while the build is still open, so endBuild passes it over and its awake stays
    // pending.
    hidden->setActive(false);
    j.push_back("built");
    world().endBuild();
    EXPECT_EQ(j, (Journal{"built", "root:awake", "root:enable"}));
    j.clear();
    hidden->setActive(true); // the inactive part wakes when first activated
    EXPECT_EQ(j, (Journal{"hidden:awake", "hidden:enable"}));
}

namespace {
// Makes another object while it wakes, as a scene's coordinator makes its working objects.
class WakingMaker : public Recorder {
public:
    using Recorder::Recorder;
    // Set by the test after construction, since the pointer Recorder keeps is private to it. It
    // must be set before awake runs.
    Journal* journal = nullptr;

protected:
    void awake() override {
        // The maker's own awake is noted first, ahead of the hooks of the object it makes.
        Recorder::awake();
        world().createObject("Made")->addComponent<Recorder>(journal, "made");
    }
};
} // namespace

TEST_F(EngineTest, WhatAnAwakeMakesStartsAfterItsMaker) {
    Journal& j = journal;
    world().beginBuild();
    GameObject* maker = world().createObject("Maker");
    // The open build holds awake back until endBuild, which leaves time to set the journal after
    // addComponent. Outside a build awake would run inside addComponent and find it null.
    maker->addComponent<WakingMaker>(&j, "maker")->journal = &j;
    world().endBuild();
    engine.tick();
    std::vector<std::string> starts;
    for (const std::string& e : j) {
        // Awake and enable entries are in the journal as well; the order of the starts alone is
        // under test.
        if (e.find(":start") != std::string::npos) {
            starts.push_back(e);
        }
    }
    EXPECT_EQ(starts, (Journal{"maker:start", "made:start"}));
}

TEST_F(EngineTest, AnObjectDestroyedBeforeItStartsNeverStarts) {
    Journal& j = journal;
    GameObject* o = world().createObject("Doomed");
    o->addComponent<Recorder>(&j, "doomed");
    world().destroy(o);
    engine.tick();
    // Counting entries instead of comparing the whole journal leaves the place of the enable and
    // disable hooks open.
    EXPECT_EQ(std::count(j.begin(), j.end(), "doomed:start"), 0);
    EXPECT_EQ(std::count(j.begin(), j.end(), "doomed:destroy"), 1);
}

TEST_F(EngineTest, DeactivatingAParentDisablesTheSubtreeAndReactivatingEnablesIt) {
    Journal& j = journal;
    GameObject* p = world().createObject("P");
    GameObject* c = world().createObject("C", p);
    c->addComponent<Recorder>(&j, "c");
    j.clear();
    p->setActive(false);
    EXPECT_FALSE(c->activeInHierarchy());
    // The child's own flag is untouched by its parent, which is why it comes back when the parent
    // does.
    EXPECT_TRUE(c->activeSelf());
    c->setActive(false); // already hidden: no second disable
    c->setActive(true);
    EXPECT_EQ(j, (Journal{"c:disable"}));
    p->setActive(true);
    EXPECT_EQ(j, (Journal{"c:disable", "c:enable"}));
}

TEST_F(EngineTest, DestroyIsDeferredAndHandlesGoStale) {
    Journal& j = journal;
    GameObject* p = world().createObject("P");
    GameObject* c = world().createObject("C", p);
    auto* rec = c->addComponent<Recorder>(&j, "c");
    ObjectRef parentRef(p);
    ObjectRef childRef(c);
    Ref<Recorder> compRef(rec);

    world().destroy(p);
    EXPECT_TRUE(parentRef); // still there until the frame ends
    // Destroying the parent marks the child at once, and c can still be read because removal waits
    // for the tick.
    EXPECT_TRUE(c->destroyed());
    engine.tick();
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(compRef);
    EXPECT_EQ(compRef.get(), nullptr);
    EXPECT_EQ(world().objectCount(), 0u);

    // A new object may reuse the slot; the old handles must not see it.
    world().createObject("Fresh");
    // Two new objects for the two that went, so both freed slots can be taken again while the old
    // handles are tested.
    world().createObject("Fresh too");
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);
}

TEST_F(EngineTest, DelayedDestroyWaitsOnScaledTime) {
    GameObject* o = world().createObject("O");
    ObjectRef ref(o);
    world().destroy(o, 0.5);
    // Stops after 27 frames, at 0.45 s. The next call stops after 32 frames, at 0.533 s, which
    // leaves a little room past the 0.5 s delay.
    runUntil(0.45);
    EXPECT_TRUE(ref);
    runUntil(0.52);
    EXPECT_FALSE(ref);
}

TEST_F(EngineTest, FindByNameAndTagSeesOnlyActiveObjects) {
    GameObject* a = world().createObject("Car");
    a->setTag("Car");
    GameObject* b = world().createObject("Roads");
    GameObject* piece = world().createObject("Piece", b);
    piece->setTag("RoadForColor");
    EXPECT_EQ(world().find("Piece"), piece);
    EXPECT_EQ(world().findWithTag("Car"), a);
    EXPECT_EQ(b->findChild("Piece"), piece);
    EXPECT_EQ(world().findWithTag("RoadForColor"), piece);
    // The piece keeps its own active flag; an inactive parent is enough to hide it from the
    // lookups.
    b->setActive(false);
    EXPECT_EQ(world().find("Piece"), nullptr);
    EXPECT_TRUE(world().findAllWithTag("RoadForColor").empty());
    EXPECT_EQ(world().findWithTag("RoadForColor"), nullptr);
    // The first found is the first listed: an inactive one is passed over.
    GameObject* second = world().createObject("Second");
    second->setTag("Car");
    EXPECT_EQ(world().findWithTag("Car"), a);
    a->setActive(false);
    EXPECT_EQ(world().findWithTag("Car"), second);
}

TEST_F(EngineTest, ReparentingKeepsWorldPlacement) {
    GameObject* p = world().createObject("P");
    p->transform().setPosition({10, 5, 0});
    p->transform().setLocalRotation(90);
    p->transform().setLocalScale({2, 2, 1});
    GameObject* c = world().createObject("C");
    c->transform().setPosition({12, 5, 0});
    // The world offset (2, 0) turned back by 90 degrees is (0, -2), and halved by the parent's
    // scale it is (0, -1). The child's local rotation and scale have to make up for the parent's
    // in the same way.
    c->setParent(p, true);
    EXPECT_NEAR(c->transform().position().x, 12, 1e-5);
    EXPECT_NEAR(c->transform().position().y, 5, 1e-5);
    EXPECT_NEAR(c->transform().localPosition().x, 0, 1e-5);
    EXPECT_NEAR(c->transform().localPosition().y, -1, 1e-5); // rotated frame, scale 2
    EXPECT_NEAR(c->transform().rotation(), 0, 1e-5);
    EXPECT_NEAR(c->transform().lossyScale().x, 1, 1e-5);
    // A car's forward is its local up: rotated 90 degrees it points to -x.
    EXPECT_NEAR(p->transform().up().x, -1, 1e-5);
}

} // namespace
} // namespace cs::test

namespace cs::test {
namespace {

TEST_F(EngineTest, ComponentRemovedWhileItsObjectIsDestroyedGoesOnce) {
    Journal& j = journal;
    GameObject* o = world().createObject("O");
    auto* r = o->addComponent<Recorder>(&j, "r");
    auto* keep = o->addComponent<Recorder>(&j, "k");
    engine.tick();
    j.clear();
    world().destroy(r);
    EXPECT_EQ(o->getComponent<Recorder>(), keep); // a removed component is no longer found
    // Component and object are destroyed with no tick between them, so r is reached by both calls.
    // It must still go through its hooks once, and in full before k.
    world().destroy(o);
    engine.tick();
    EXPECT_EQ(j, (Journal{"r:disable", "r:destroy", "k:disable", "k:destroy"}));
}

} // namespace
} // namespace cs::test
