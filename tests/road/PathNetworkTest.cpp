/*
 * Builds small paths out of plain world objects and checks what the road code makes of them:
 * control points, curve samples, node records and plate offsets. Nodes go into FollowPath::points,
 * the first GetBerzierPoints call gathers them into the path's control points, and later calls
 * only sample that chain again until InitializeBerzierPath rebuilds it. A test therefore has to
 * place its nodes before it first asks for points.
 */
#include "road/BezierPath.h"
#include "road/FollowPath.h"
#include "road/NodeBehaviour.h"
#include "road/NodePath.h"
#include "road/PathPoints.h"

#include "../platform/core/EngineFixture.h"

#include <gtest/gtest.h>

namespace cs {
namespace {

constexpr float kEps = 1e-4f;

// Leaves z unchecked. A failure is reported at these lines, not at the caller's, so the printed
// values have to tell which call it was.
void expectNear(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, kEps);
    EXPECT_NEAR(a.y, b.y, kEps);
}

class PathNetwork : public test::EngineTest {
protected:
    /// A node at `at` with handle children at the given offsets (incoming first).
    GameObject* node(GameObject* path, Vec3 at, Vec3 in, Vec3 out) {
        GameObject* n = world().createObject("Node", path);
        n->transform().setPosition(at);
        // In has to be created before Out, because the child order decides which of them is the
        // incoming handle.
        world().createObject("In", n)->transform().setPosition(at + in);
        world().createObject("Out", n)->transform().setPosition(at + out);
        return n;
    }

    // Sets the loop flag either way because a new FollowPath starts out looping.
    FollowPath* threeNodes(bool loop) {
        GameObject* obj = world().createObject("Path");
        FollowPath* p = obj->addComponent<FollowPath>();
        p->setLoop(loop);
        p->points = {node(obj, nodes[0], {0, -1}, {0, 2}), node(obj, nodes[1], {-1, -1}, {2, 1}),
                     node(obj, nodes[2], {-3, 0}, {1, 0})};
        return p;
    }

    const Vec3 nodes[3] = {{0, 0}, {4, 6}, {10, 6}};
};

TEST_F(PathNetwork, OpenPathOfThreeNodesSamplesTwoCurves) {
    FollowPath* p = threeNodes(false);
    const std::vector<Vec3> s = p->GetBerzierPoints(p->segmentsForCurve);
    ASSERT_TRUE(p->path);
    // Two curves sharing their middle node take 1 + 2 * 3 = 7 control points; the eighth is left
    // over and starts no curve.
    EXPECT_EQ(p->path->GetControlPoints().size(), 8u);
    EXPECT_EQ(p->path->curveCount, 2);
    // Ten steps on each curve plus the starting point make 21 samples, so the nodes fall on 0, 10
    // and 20. Index 5 is then t = 0.5 on the first curve and index 13 is t = 0.3 on the second.
    ASSERT_EQ(s.size(), 21u);
    expectNear(s[0], nodes[0]);
    expectNear(s[10], nodes[1]);
    expectNear(s[20], nodes[2]);
    // The outgoing handle of a node is its second child, the incoming one its first.
    expectNear(s[5], BezierPath::CalculateBezierPoint(0.5f, nodes[0], nodes[0] + Vec3{0, 2},
                                                      nodes[1] + Vec3{-1, -1}, nodes[1]));
    expectNear(s[13], BezierPath::CalculateBezierPoint(0.3f, nodes[1], nodes[1] + Vec3{2, 1},
                                                       nodes[2] + Vec3{-3, 0}, nodes[2]));
}

TEST_F(PathNetwork, LoopedPathClosesOnItsFirstNode) {
    FollowPath* p = threeNodes(true);
    const std::vector<Vec3> s = p->GetBerzierPoints(10);
    // Closing the loop uses up all control points: 1 + 3 * 3 = 10 for three curves, with the first
    // node taken again as the end.
    EXPECT_EQ(p->path->GetControlPoints().size(), 10u);
    EXPECT_EQ(p->path->curveCount, 3);
    ASSERT_EQ(s.size(), 31u);
    expectNear(s[20], nodes[2]);
    expectNear(s[30], nodes[0]);
    // Back into the first node along its incoming handle.
    expectNear(s[25], BezierPath::CalculateBezierPoint(0.5f, nodes[2], nodes[2] + Vec3{1, 0},
                                                       nodes[0] + Vec3{0, -1}, nodes[0]));
}

TEST_F(PathNetwork, ASingleNodeMakesNoCurve) {
    GameObject* obj = world().createObject("Path");
    FollowPath* p = obj->addComponent<FollowPath>();
    p->setLoop(false);
    p->points = {node(obj, {1, 1}, {0, -1}, {0, 1})};
    EXPECT_TRUE(p->GetBerzierPoints(10).empty());
    EXPECT_EQ(p->path->GetControlPoints().size(), 2u);
    EXPECT_EQ(p->path->curveCount, 0);
}

TEST_F(PathNetwork, NodeHandlesAreRelativeToThePathObject) {
    GameObject* obj = world().createObject("Path");
    obj->transform().setPosition({5, 5});
    FollowPath* p = obj->addComponent<FollowPath>();
    p->setLoop(false);
    for (Vec3 at : {Vec3{5, 5}, Vec3{5, 11}}) {
        GameObject* n = world().createObject("Node", obj);
        n->transform().setPosition(at);
        auto* h = n->addComponent<NodePath>();
        // The path object's position is taken off because the path adds it back to these handles.
        // For the second node, 11 - 5 - 2 gives y = 4, which comes out as 9 in cp[2].
        h->handler1 = at - Vec3{5, 5} - Vec3{0, 2};
        h->handler2 = at - Vec3{5, 5} + Vec3{0, 2};
        p->points.emplace_back(n);
    }
    // A node object with handle children as well: the node record wins.
    world().createObject("Ignored", p->points[0].get());
    world().createObject("Ignored", p->points[0].get());
    const std::vector<Vec3> s = p->GetBerzierPoints(4);
    const auto& cp = p->path->GetControlPoints();
    ASSERT_EQ(cp.size(), 5u);
    expectNear(cp[1], {5, 7});
    expectNear(cp[2], {5, 9});
    ASSERT_EQ(s.size(), 5u);
    // The control points lie evenly on a line, at y = 5, 7, 9 and 11, so the four steps are equal:
    // 5, 6.5, 8, 9.5, 11.
    for (int i = 0; i <= 4; ++i) {
        expectNear(s[static_cast<size_t>(i)], {5, 5 + 1.5f * static_cast<float>(i)});
    }
}

TEST_F(PathNetwork, TheChainIsBuiltOnceAndResampledPerRequest) {
    FollowPath* p = threeNodes(false);
    p->GetBerzierPoints(10);
    // Moved after the chain was built, so the next request must still give the old place. Two
    // steps on each curve make 2 * 2 + 1 = 5 samples, with the middle node at index 2.
    p->points[1]->transform().setPosition({100, 100});
    const std::vector<Vec3> coarse = p->GetBerzierPoints(2);
    ASSERT_EQ(coarse.size(), 5u);
    expectNear(coarse[2], nodes[1]);
    EXPECT_EQ(p->path->SEGMENTS_PER_CURVE, 2);
    // Built again, it is sampled again from where the nodes are now.
    p->InitializeBerzierPath();
    const std::vector<Vec3> moved = p->GetBerzierPoints(2);
    ASSERT_EQ(moved.size(), 5u);
    expectNear(moved[2], {100, 100});
    expectNear(p->GetBerzierPoints(10)[10], {100, 100});
}

TEST_F(PathNetwork, LoopAndReturnExcludeEachOther) {
    FollowPath* p = world().createObject("Path")->addComponent<FollowPath>();
    EXPECT_TRUE(p->loop());
    EXPECT_FALSE(p->pathReturn());
    p->setPathReturn(true);
    EXPECT_TRUE(p->pathReturn());
    EXPECT_FALSE(p->loop());
    p->setLoop(true);
    EXPECT_TRUE(p->loop());
    EXPECT_FALSE(p->pathReturn());
    // Switching one off leaves the other as it is.
    p->setLoop(false);
    EXPECT_FALSE(p->loop());
    EXPECT_FALSE(p->pathReturn());
}

TEST_F(PathNetwork, NodeRecordsFileThemselvesWhenActive) {
    GameObject* obj = world().createObject("Path");
    FollowPath* p = obj->addComponent<FollowPath>();
    // Configured the way a template is: the record wakes once the tree is complete.
    auto record = [&](int index, bool active) {
        world().beginBuild();
        GameObject* n = world().createObject("Node", obj);
        n->setActive(active);
        auto* b = n->addComponent<NodeBehaviour>();
        b->path = p;
        b->node = index;
        world().endBuild();
        return b;
    };
    // Two records with the same index both stay in the list, but the lookup returns the one filed
    // first. The third is inactive and files only once it is switched on.
    NodeBehaviour* first = record(2, true);
    NodeBehaviour* second = record(2, true);
    NodeBehaviour* later = record(5, false);
    EXPECT_EQ(p->nodesBehaviour.size(), 2u);
    EXPECT_EQ(p->GetNodeBehaviour(2), first);
    EXPECT_NE(p->GetNodeBehaviour(2), second);
    EXPECT_EQ(p->GetNodeBehaviour(5), nullptr);
    later->gameObject().setActive(true);
    EXPECT_EQ(p->GetNodeBehaviour(5), later);
    // Going off and on again must not file the record a second time.
    later->gameObject().setActive(false);
    later->gameObject().setActive(true);
    EXPECT_EQ(p->nodesBehaviour.size(), 3u);
    // A record without a path files nowhere.
    world().createObject("Loose", obj)->addComponent<NodeBehaviour>();
    EXPECT_EQ(p->nodesBehaviour.size(), 3u);
}

TEST(NodePathHandles, ReadAndWriteByIndex) {
    NodePath h;
    h.setHandlerByIndex(0, {1, 2});
    h.setHandlerByIndex(1, {3, 4});
    // Indices other than 0 and 1 are ignored when writing and read back as a zero vector.
    h.setHandlerByIndex(2, {9, 9});
    h.setHandlerByIndex(-1, {9, 9});
    EXPECT_EQ(h.getHandlerPositionByIndex(0), (Vec3{1, 2}));
    EXPECT_EQ(h.getHandlerPositionByIndex(1), (Vec3{3, 4}));
    EXPECT_EQ(h.getHandlerPositionByIndex(2), Vec3{});
    EXPECT_EQ(h.handler1, (Vec3{1, 2}));
    EXPECT_EQ(h.handler2, (Vec3{3, 4}));
}

TEST(BezierChain, FewerThanFourControlPointsGiveNothing) {
    BezierPath b;
    for (size_t n : {0u, 1u, 3u}) {
        b.SetControlPoints(std::vector<Vec3>(n, Vec3{1, 1}));
        EXPECT_EQ(b.curveCount, 0) << n;
        EXPECT_TRUE(b.GetDrawingPoints().empty()) << n;
    }
    // Six points hold one curve, (6 - 1) / 3 rounded down; the last two are too few for a second.
    // The default of ten steps then gives 11 points.
    b.SetControlPoints({{0, 0}, {0, 1}, {0, 2}, {0, 3}, {5, 5}, {6, 6}});
    EXPECT_EQ(b.curveCount, 1);
    EXPECT_EQ(b.GetDrawingPoints().size(), 11u);
}

TEST_F(PathNetwork, PlateOffsetsBySideAndLoad) {
    PathPoints* pp = world().createObject("Piece")->addComponent<PathPoints>();
    pp->PointerPositionLeft = {-1, 0};
    pp->PointerPositionRight = {1, 0};
    pp->PointerPositionLeftCrossing = {-1, 2};
    pp->PointerPositionRightCrossing = {1, 2};
    EXPECT_EQ(pp->ReturnPointerPositioin(true, false), pp->PointerPositionLeft);
    EXPECT_EQ(pp->ReturnPointerPositioin(true, true), pp->PointerPositionLeftCrossing);
    EXPECT_EQ(pp->ReturnPointerPositioin(false, false), pp->PointerPositionRight);
    EXPECT_EQ(pp->ReturnPointerPositioin(false, true), pp->PointerPositionRightCrossing);
    EXPECT_EQ(pp->FixedPoints.size(), 2u);
    EXPECT_EQ(pp->FixedPointTypeIndex.size(), 2u);
}

TEST_F(PathNetwork, DestroyingThePathKeepsThePiece) {
    GameObject* piece = world().createObject("Piece");
    PathPoints* pp = piece->addComponent<PathPoints>();
    GameObject* pathObject = world().createObject("Path", piece);
    pp->m_pathController = pathObject->addComponent<FollowPath>();
    // These references turn false once their object is gone, so they can be tested after the
    // destruction, unlike the raw pointers.
    ObjectRef pieceRef = piece;
    ObjectRef pathRef = pathObject;
    pp->DestroyTheFollowPath();
    frames(1);
    EXPECT_FALSE(pathRef);
    EXPECT_TRUE(pieceRef);
    EXPECT_EQ(pp->m_pathController.get(), nullptr);
    pp->DestroyTheFollowPath(); // nothing left to destroy
    frames(1);
    EXPECT_TRUE(pieceRef);
}

} // namespace
} // namespace cs
