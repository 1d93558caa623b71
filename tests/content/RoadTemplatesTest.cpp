/*
 * Checks that the road templates fit together as a laid road needs: path ends and headings, plates
 * and scenery clear of the asphalt, crossings in line with their host pieces, stop lines facing
 * the traffic, and a drawing order that stacks. The fixture registers the templates in a fresh
 * engine for each test, and the tests spawn objects by template id and inspect their components,
 * children and positions. An index into set.roads is also the piece's kind, which ties the heading
 * and host tables to the spawned objects. Looks of pieces differ from spawn to spawn, so the tests
 * of pictures spawn each piece several times.
 */
#include "content/RoadTemplates.h"
#include "content/PieceScenery.h"
#include "content/RoadPictures.h"
#include "content/RoadShapes.h"
#include "platform/core/Engine.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextMesh.h"
#include "road/CrossingControl.h"
#include "road/DropLineControl.h"
#include "road/FollowPath.h"
#include "road/IndexControl.h"
#include "road/LocationControl.h"
#include "road/PathPoints.h"
#include "road/PickUpLineControl.h"
#include "road/RoadPainter.h"
#include "road/RoadSurface.h"
#include "road/RoadVocabulary.h"
#include "road/RoadsideClearance.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace cs {
namespace {

// Slack for comparing positions and lengths in world units; directions are compared through dot or
// cross products, with bounds of their own.
constexpr float kEps = 0.01f;

const Vec2 kUp{0, 1};
const Vec2 kDown{0, -1};
const Vec2 kRight{1, 0};
const Vec2 kLeft{-1, 0};

// Both are unit vectors pointing the way the car drives, so a dot product with a measured
// direction is the cosine of the angle between them.
struct Headings {
    Vec2 enter;
    Vec2 leave;
};

// The heading each kind is entered and left in, as the level catalogue joins them.
std::map<int, Headings> catalogueHeadings() {
    // Kinds 18, 30, 35, 36, 39 and 45 have no entry. The heading test relies on that absence to
    // pick its looser check, so adding a kind here also tightens what is asked of its piece.
    std::map<int, Headings> h;
    auto set = [&h](std::initializer_list<int> kinds, Vec2 in, Vec2 out) {
        for (int k : kinds) {
            h[k] = {in, out};
        }
    };
    set({0, 8, 48}, kUp, kUp);
    set({1, 9}, kDown, kDown);
    set({2, 10, 46}, kRight, kRight);
    set({3, 11, 47}, kLeft, kLeft);
    set({4, 14, 40, 43}, kUp, kRight);
    set({7, 15, 41, 42}, kUp, kLeft);
    set({5, 29}, kRight, kUp);
    set({6, 32, 44}, kLeft, kUp);
    set({16, 28}, kRight, kDown);
    set({19}, kDown, kLeft);
    set({21, 31}, kDown, kRight);
    set({27}, kLeft, kDown);
    set({12, 22, 34}, kLeft, kRight);
    set({13, 23, 37}, kRight, kLeft);
    set({20, 25, 26, 33}, kUp, kDown);
    set({17, 24, 38}, kDown, kUp);
    return h;
}

// The kinds each crossing template is laid on in the catalogue.
const std::map<int, std::vector<int>> kCrossingHosts = {
    {0, {0, 1}}, {1, {0, 1}}, {2, {2, 3, 10}}, {3, {2, 3, 10}}, {4, {12, 13}}, {6, {23}},
    {7, {13}},   {8, {12}},   {9, {25}},       {10, {26}},      {12, {17}},    {13, {12}},
    {14, {22}},  {15, {13}},  {16, {23}},      {17, {25}},      {18, {26}},    {19, {14}},
    {20, {15}},  {21, {29}},  {22, {32}},      {23, {33}},      {24, {37}},    {25, {34}},
    {26, {41}},  {27, {40}},  {28, {0}},       {29, {0}},       {30, {0}},     {31, {2}},
    {32, {3}},   {33, {0}},   {34, {1}},       {35, {2}},       {37, {0}},     {38, {0}},
    {39, {0}},   {40, {0}},   {41, {3}},       {42, {3}}};

// Zero when the vectors are parallel, whether they point the same way or opposite ways; for unit
// vectors it is the sine of the angle from a to b. Up against right gives 0 * 0 - 1 * 1 = -1.
float cross(Vec2 a, Vec2 b) {
    return a.x * b.y - a.y * b.x;
}

class RoadTemplatesTest : public ::testing::Test {
protected:
    RoadTemplatesTest() : set(RoadTemplates::registerAll(engine.templates())) {}

    GameObject* spawn(TemplateId t) { return engine.templates().spawn(t); }

    // With segments left at 0 the line comes back at the piece's own resolution, as the car would
    // follow it; a positive count gives a finer line for measuring directions and distances. The
    // count applies to each stretch between two path nodes, not to the whole line.
    static std::vector<Vec3> samples(GameObject* piece, int segments = 0) {
        FollowPath* p = piece->getComponent<PathPoints>()->m_pathController.get();
        return p->GetBerzierPoints(segments > 0 ? segments : p->segmentsForCurve);
    }

    // Looks at direct children only and returns the first match, or null. A tagged object nested
    // deeper does not count, so the tests using this also pin where in the hierarchy the tag sits.
    static const GameObject* tagged(const GameObject* root, const char* tag) {
        for (const GameObject* c : root->children()) {
            if (c->compareTag(tag)) {
                return c;
            }
        }
        return nullptr;
    }

    // Every template spawned once (pieces a few times, as their looks vary).
    std::vector<GameObject*> spawnAll() {
        std::vector<GameObject*> out;
        // Three rounds of 49 pieces, 58 crossings, stop lines and decorations, and the two lines
        // make 207 objects. The location plate is not among them; it is spawned in the decorations
        // test.
        for (int round = 0; round < 3; ++round) {
            for (TemplateId t : set.roads) {
                out.push_back(spawn(t));
            }
        }
        for (const auto* list : {&set.crossings, &set.pickUpLines, &set.dropLines, &set.decos}) {
            for (TemplateId t : *list) {
                out.push_back(spawn(t));
            }
        }
        out.push_back(spawn(set.startLine));
        out.push_back(spawn(set.finishLine));
        return out;
    }

    static std::vector<SpriteRenderer*> picturesOf(const GameObject* root) {
        std::vector<SpriteRenderer*> out;
        root->getComponentsInChildren<SpriteRenderer>(out, true);
        return out;
    }

    // Must stay declared before set: members are initialised in declaration order, and the
    // constructor fills set from this engine's templates.
    Engine engine;
    RoadTemplates::Set set;
};

TEST_F(RoadTemplatesTest, RegistersEveryTemplateOnce) {
    EXPECT_EQ(set.roads.size(), 49u);
    EXPECT_EQ(set.crossings.size(), 43u);
    EXPECT_EQ(set.pickUpLines.size(), 5u);
    EXPECT_EQ(set.dropLines.size(), 5u);
    EXPECT_EQ(set.decos.size(), 5u);
    // Registering a second time must add nothing and hand back the same ids, so that callers can
    // ask for the set repeatedly without duplicating templates.
    const size_t registered = engine.templates().size();
    const RoadTemplates::Set again = RoadTemplates::registerAll(engine.templates());
    EXPECT_EQ(engine.templates().size(), registered);
    EXPECT_EQ(again.roads, set.roads);
    EXPECT_EQ(again.finishLine, set.finishLine);
    for (TemplateId t : set.roads) {
        EXPECT_TRUE(t);
    }
}

TEST_F(RoadTemplatesTest, PiecesRunInTheCatalogueHeadings) {
    const auto headings = catalogueHeadings();
    for (int k = 0; k < RoadTemplates::kRoadKinds; ++k) {
        SCOPED_TRACE(k);
        GameObject* piece = spawn(set.roads[static_cast<size_t>(k)]);
        ASSERT_NE(piece, nullptr);
        EXPECT_EQ(piece->getComponent<RoadSurface>()->kind, k);
        const PathPoints* pp = piece->getComponent<PathPoints>();
        ASSERT_NE(pp, nullptr);
        FollowPath* path = pp->m_pathController.get();
        ASSERT_NE(path, nullptr);
        EXPECT_FALSE(path->loop());
        EXPECT_TRUE(path->gameObject().isChildOf(piece));
        // Compared exactly: a spawned piece stands where it was authored, not at the origin, which
        // is why the path checks below work relative to its position.
        EXPECT_EQ(piece->transform().position(), RoadTemplates::kPieceAuthoredAt);

        const std::vector<Vec3> s = samples(piece);
        ASSERT_GE(s.size(), 2u);
        const Vec3 at = piece->transform().position();
        // The gaps are offsets around the piece's position: the path starts at position - placeGap
        // and ends at position + nextPlaceGap. A piece put at the previous position + nextPlaceGap
        // + its own placeGap therefore starts exactly where the previous one ended.
        EXPECT_LT(Vec3::distance(s.front(), at - pp->placeGap), kEps);
        EXPECT_LT(Vec3::distance(s.back(), at + pp->nextPlaceGap), kEps);
        // Every node of the path is a sample: node j at j * segmentsForCurve.
        for (size_t j = 0; j < path->points.size(); ++j) {
            const size_t index = j * static_cast<size_t>(path->segmentsForCurve);
            // Fatal on purpose, as the next line indexes with this value. With 6 segments per
            // stretch, node 2 is sample 12, so the line needs at least 13 samples.
            ASSERT_LT(index, s.size());
            EXPECT_LT(Vec3::distance(s[index], path->points[j]->transform().position()), kEps);
        }
        // Directions at the ends, from a finely sampled line.
        const std::vector<Vec3> fine = samples(piece, 64);
        // The first and last chords stand in for the tangents at the ends. At a bend's own coarse
        // resolution the first chord could already lean noticeably away from the entry heading.
        const Vec2 in = (fine[1] - fine[0]).xy().normalized();
        const Vec2 out = (fine[fine.size() - 1] - fine[fine.size() - 2]).xy().normalized();
        // Listed kinds must match their heading to within about 8 degrees (cosine 0.99). For the
        // others the larger component must exceed 0.999, which means within about 2.6 degrees of
        // an axis, in whichever direction.
        if (auto it = headings.find(k); it != headings.end()) {
            EXPECT_GT(in.dot(it->second.enter), 0.99f);
            EXPECT_GT(out.dot(it->second.leave), 0.99f);
        } else {
            // Kinds no level uses still enter and leave square to the screen.
            EXPECT_GT(std::max(std::fabs(in.x), std::fabs(in.y)), 0.999f);
            EXPECT_GT(std::max(std::fabs(out.x), std::fabs(out.y)), 0.999f);
        }
    }
}

TEST_F(RoadTemplatesTest, StraightsAreOneLengthConnectorsShortAndBothCheap) {
    // The four connectors are kinds 8 to 11; the rest are full straights, including 46 to 48,
    // which carry a crossing of their own.
    for (int k : {0, 1, 2, 3, 8, 9, 10, 11, 46, 47, 48}) {
        SCOPED_TRACE(k);
        GameObject* piece = spawn(set.roads[static_cast<size_t>(k)]);
        const std::vector<Vec3> s = samples(piece);
        // One sampled segment: each sample costs the car a step.
        ASSERT_EQ(s.size(), 2u);
        const float length = Vec3::distance(s.front(), s.back());
        // A full straight is four connectors long: 4 * 2.08 = 8.32. The start line and scenery
        // checks further down depend on the same length.
        EXPECT_NEAR(length, (k >= 8 && k <= 11) ? 2.08f : 8.32f, kEps);
        // The piece's position is the middle of its straight.
        EXPECT_LT(
            Vec3::distance(Vec3::lerp(s.front(), s.back(), 0.5f), piece->transform().position()),
            kEps);
        // Straights carry no fixed plate positions; pieces that do have this flag set and are
        // examined in the next test.
        EXPECT_FALSE(piece->getComponent<PathPoints>()->FixedLocationPointters);
    }
}

TEST_F(RoadTemplatesTest, TurnsPutTheirFixedPlatesOffTheAsphalt) {
    for (int k = 0; k < RoadTemplates::kRoadKinds; ++k) {
        GameObject* piece = spawn(set.roads[static_cast<size_t>(k)]);
        const PathPoints* pp = piece->getComponent<PathPoints>();
        if (!pp->FixedLocationPointters) {
            continue;
        }
        SCOPED_TRACE(k);
        ASSERT_FALSE(pp->FixedPoints.empty());
        // The two lists run in parallel, one type index for each fixed point, so they have to grow
        // and shrink together.
        ASSERT_EQ(pp->FixedPoints.size(), pp->FixedPointTypeIndex.size());
        const std::vector<Vec3> line = samples(piece, 32);
        // Measured at the piece's own resolution, unlike the line above: 19 samples are at most 18
        // steps for the car, which keeps turns cheap to drive.
        EXPECT_LE(samples(piece).size(), 19u);
        const float half = piece->getComponent<RoadSurface>()->width * 0.5f;
        for (const Vec3& offset : pp->FixedPoints) {
            const Vec3 plate = piece->transform().position() + offset;
            // The distance is taken to the nearest sample, not to the stretch between samples, so
            // it can come out slightly too large. The 32 segments per stretch keep that error
            // small.
            float nearest = 1e9f;
            for (const Vec3& p : line) {
                nearest = std::min(nearest, Vec3::distance(p, plate));
            }
            // Half the road's width reaches the edge of the asphalt; the further 0.5 keeps the
            // plate's centre off the edge as well.
            EXPECT_GT(nearest, half + 0.5f);
        }
    }
}

// Bends of one family and headings are told apart by the side they swing out to, and
// their names say which; the level laid through them depends on it.
TEST_F(RoadTemplatesTest, BendsSwingOutToTheSideTheirNameSays) {
    using namespace RoadKind;
    const std::vector<std::pair<int, Vec2>> bends = {
        {BendLeftRightViaTop, kUp},       {BendLeftRightViaBottom, kDown},
        {BendRightLeftViaTop, kUp},       {BendRightLeftViaBottom, kDown},
        {BendDownUpViaRight, kRight},     {BendDownUpViaLeft, kLeft},
        {BendUpDownViaRight, kRight},     {BendUpDownViaLeft, kLeft},
        {OpenBendUpDownViaRight, kRight}, {OpenBendUpDownViaLeft, kLeft},
    };
    for (const auto& [kind, side] : bends) {
        SCOPED_TRACE(kind);
        const GameObject* piece = spawn(set.roads[static_cast<size_t>(kind)]);
        // The piece's position is the apex; placeGap runs to it from the entry.
        const Vec2 out = piece->getComponent<PathPoints>()->placeGap.xy();
        // The sign of the dot product tells the two variants apart. For a bend via the top, an
        // apex 3 above the entry gives 3 and passes, while one 3 below gives -3 and fails; more
        // than a full unit is asked for, so a nearly flat bend fails too.
        EXPECT_GT(out.dot(side), 1.0f);
    }
}

TEST_F(RoadTemplatesTest, PiecesWithACrossingOfTheirOwn) {
    for (int k = 0; k < RoadTemplates::kRoadKinds; ++k) {
        const GameObject* piece = spawn(set.roads[static_cast<size_t>(k)]);
        const CrossingControl* c = piece->getComponent<CrossingControl>();
        // Checked in both directions: kinds 46 to 48 must have the component and the other kinds
        // must not.
        EXPECT_EQ(c != nullptr, k >= 46 && k <= 48) << k;
        if (c != nullptr) {
            EXPECT_TRUE(c->Sign);
            EXPECT_NE(tagged(piece, "EnemyCarDestroyer"), nullptr);
        }
    }
}

TEST_F(RoadTemplatesTest, CrossingsLieAcrossTheirHostPieces) {
    for (int i = 0; i < RoadTemplates::kCrossings; ++i) {
        SCOPED_TRACE(i);
        GameObject* crossing = spawn(set.crossings[static_cast<size_t>(i)]);
        ASSERT_NE(crossing, nullptr);
        EXPECT_EQ(crossing->name(), "Crossing " + std::to_string(i));
        const CrossingControl* c = crossing->getComponent<CrossingControl>();
        ASSERT_NE(c, nullptr);
        ASSERT_TRUE(c->Sign);
        EXPECT_TRUE(c->Sign->isChildOf(crossing));
        EXPECT_NE(tagged(crossing, "EnemyCarDestroyer"), nullptr);
        // A crossing counts as a railway by having a train spawner. The two collision tags must
        // then both be present, and both be absent on a crossing without one, which needs a car or
        // truck spawner instead.
        const bool rail = crossing->findChild("Train Spawner") != nullptr;
        EXPECT_EQ(rail, tagged(crossing, "TrainCollisionEnabler") != nullptr);
        EXPECT_EQ(rail, tagged(crossing, "TrainCollisionDisabler") != nullptr);
        EXPECT_TRUE(rail || crossing->findChild("Car Spawner") != nullptr ||
                    crossing->findChild("Truck Spawner") != nullptr);
        // consecutiveSpawner is only valid together with multiSpawner; the reverse is not
        // required.
        if (c->consecutiveSpawner) {
            EXPECT_TRUE(c->multiSpawner);
        }

        // Templates 5, 11 and 36 have no entry in the table, so their own parts are checked above
        // but not their alignment with a road.
        const auto hosts = kCrossingHosts.find(i);
        if (hosts == kCrossingHosts.end()) {
            continue; // no level uses this template
        }
        for (int kind : hosts->second) {
            GameObject* piece = spawn(set.roads[static_cast<size_t>(kind)]);
            const Vec3 at = piece->transform().position();
            const std::vector<Vec3> line = samples(piece, 64);
            size_t nearest = 0;
            for (size_t j = 0; j < line.size(); ++j) {
                if (Vec3::distance(line[j], at) < Vec3::distance(line[nearest], at)) {
                    nearest = j;
                }
            }
            // The piece's position is on its centre line ...
            EXPECT_LT(Vec3::distance(line[nearest], at), 0.05f) << "kind " << kind;
            // The direction comes from the samples on either side of the nearest one, held inside
            // the line at its ends: nearest 32 of 65 samples uses 31 and 33, while nearest 0 uses
            // 0 and 1. The two indexes differ as long as the line has two samples.
            const size_t a = nearest > 0 ? nearest - 1 : 0;
            const size_t b = std::min(nearest + 1, line.size() - 1);
            // The cross product below accepts a road running with or against the crossing's up, so
            // one template can serve both kind 0, heading up, and kind 1, heading down. The 0.02
            // tolerance is about one degree.
            const Vec2 along = (line[b] - line[a]).xy().normalized();
            // ... and the crossing's own "up" runs with the road there.
            EXPECT_NEAR(cross(crossing->transform().up(), along), 0.0f, 0.02f) << "kind " << kind;
        }
    }
}

TEST_F(RoadTemplatesTest, PickUpLinesFaceTheirRoads) {
    // Entry 0 and 1 on roads heading up, 2 left, 3 right, 4 down.
    const Vec2 heading[5] = {kUp, kUp, kLeft, kRight, kDown};
    for (int i = 0; i < RoadTemplates::kStopLines; ++i) {
        SCOPED_TRACE(i);
        GameObject* line = spawn(set.pickUpLines[static_cast<size_t>(i)]);
        const PickUpLineControl* c = line->getComponent<PickUpLineControl>();
        ASSERT_NE(c, nullptr);
        ASSERT_TRUE(c->IC);
        EXPECT_TRUE(c->Banch);
        EXPECT_EQ(c->Treeassets.size(), 8u);
        // The trees are present in the template but start inactive.
        for (const ObjectRef& tree : c->Treeassets) {
            EXPECT_FALSE(tree->activeSelf());
        }
        const GameObject* brake = tagged(line, "PickUp");
        const GameObject* stop = tagged(line, "Stop");
        ASSERT_NE(brake, nullptr);
        ASSERT_NE(stop, nullptr);
        // The vector from the braking trigger to the stop trigger gives the driving direction, so
        // this checks both the line's rotation and that a car meets the braking trigger first.
        const Vec2 ahead = (stop->transform().position() - brake->transform().position()).xy();
        EXPECT_GT(ahead.normalized().dot(heading[i]), 0.99f);
    }
    // The two up-road lines wait on opposite sides.
    const float a =
        spawn(set.pickUpLines[0])->getComponent<PickUpLineControl>()->IC->transform().position().x;
    const float b =
        spawn(set.pickUpLines[1])->getComponent<PickUpLineControl>()->IC->transform().position().x;
    EXPECT_LT(a, 0.0f);
    EXPECT_GT(b, 0.0f);
}

TEST_F(RoadTemplatesTest, DropLinesAreNamedAndLaidOutForTheirRoads) {
    const char* names[5] = {"DropOffLeft", "DropOffRight", "DropLineTop", "DropLineDownWard",
                            "DropLineTopLeft"};
    // This order differs from that of the pick-up lines: entry 2 is for a road heading right here
    // but left there, and entries 3 and 4 differ as well. An index for one list must not be used
    // for the other.
    const Vec2 heading[5] = {kUp, kUp, kRight, kDown, kLeft};
    for (int i = 0; i < RoadTemplates::kStopLines; ++i) {
        SCOPED_TRACE(i);
        // The lookup function and the spawned object's name are both held to this list, so a
        // rename has to be made in both places.
        EXPECT_STREQ(RoadTemplates::dropLineName(i), names[i]);
        GameObject* line = spawn(set.dropLines[static_cast<size_t>(i)]);
        EXPECT_EQ(line->name(), names[i]);
        const DropLineControl* c = line->getComponent<DropLineControl>();
        ASSERT_NE(c, nullptr);
        for (const ObjectRef* part : {&c->Shade, &c->Platfrom, &c->DropPoint, &c->joiningPath,
                                      &c->LastMonumentSprite, &c->Ltext}) {
            EXPECT_TRUE(*part);
        }
        ASSERT_TRUE(c->IG);
        // The final destination's picture starts hidden; SpawnLastPosition brings out the final
        // look, which the next test covers.
        EXPECT_FALSE(c->LastMonumentSprite->activeSelf());
        EXPECT_EQ(c->GardenList.size(), 2u);
        for (const char* tag : {"Drop", "Stop", "ManDropDetector", "ManDropPoint"}) {
            EXPECT_NE(tagged(line, tag), nullptr) << tag;
        }
        const Vec2 ahead = (tagged(line, "Stop")->transform().position() -
                            tagged(line, "Drop")->transform().position())
                               .xy();
        EXPECT_GT(ahead.normalized().dot(heading[i]), 0.99f);
    }
    auto platform = [&](int i) {
        return spawn(set.dropLines[static_cast<size_t>(i)])
            ->getComponent<DropLineControl>()
            ->Platfrom->transform()
            .position();
    };
    EXPECT_LT(platform(0).x, 0.0f);
    EXPECT_GT(platform(1).x, 0.0f);
    EXPECT_GT(platform(2).y, 0.0f); // "Top": above the road heading right
    EXPECT_GT(platform(4).y, 0.0f); // and above the road heading left
}

// Every drop line is told the destination's name, but only the final one may show it: the
// name hangs under the destination's picture, upright whichever way the road runs.
TEST_F(RoadTemplatesTest, OnlyTheFinalDropLineShowsTheDestination) {
    for (int i = 0; i < RoadTemplates::kStopLines; ++i) {
        SCOPED_TRACE(i);
        GameObject* line = spawn(set.dropLines[static_cast<size_t>(i)]);
        auto* c = line->getComponent<DropLineControl>();
        const TextMesh* name = c->Ltext->getComponent<TextMesh>();
        ASSERT_NE(name, nullptr);
        // A landmark's name stands near the kerb, often at the view's side: it moves in
        // rather than being cut, and keeps clear of the top bar and the banner.
        EXPECT_GE(name->keepInside, 0.0f);
        EXPECT_GT(name->clearTop, 0.0f);
        EXPECT_GT(name->clearBottom, 0.0f);
        EXPECT_GT(name->outline.a, 0.0f);
        ASSERT_NE(c->LastMonumentSprite->getComponent<SpriteRenderer>(), nullptr);
        // The state is checked on both sides of the call: before it the shade shows and the name
        // is hidden, and SpawnLastPosition swaps them. A line that is not the final one never gets
        // this call and so keeps the name hidden.
        EXPECT_FALSE(c->Ltext->activeInHierarchy());
        EXPECT_TRUE(c->Shade->activeInHierarchy());
        c->SpawnLastPosition();
        EXPECT_TRUE(c->Ltext->activeInHierarchy());
        EXPECT_FALSE(c->Shade->activeInHierarchy());
        // Measured in world axes, so on lines laid out for sideways or downward roads the picture
        // must cancel the line's own turn to stand upright.
        EXPECT_GT(c->LastMonumentSprite->transform().up().dot(kUp), 0.999f);
        EXPECT_LT(c->Ltext->transform().position().y,
                  c->LastMonumentSprite->transform().position().y);
    }
}

TEST_F(RoadTemplatesTest, DecorationsPlateAndLines) {
    for (int i = 0; i < RoadTemplates::kDecorations; ++i) {
        const GameObject* deco = spawn(set.decos[static_cast<size_t>(i)]);
        // Decoration 4 is the one that carries a crossing control; the other four must not have
        // it.
        EXPECT_EQ(deco->getComponent<CrossingControl>() != nullptr, i == 4) << i;
        EXPECT_GT(deco->childCount(), 0) << i;
    }
    const GameObject* plate = spawn(set.locationPoint);
    ASSERT_NE(plate->getComponent<LocationControl>(), nullptr);
    EXPECT_TRUE(plate->getComponent<LocationControl>()->LocationIndiator);

    const GameObject* start = spawn(set.startLine);
    const GameObject* finish = spawn(set.finishLine);
    EXPECT_TRUE(start->compareTag("Start"));
    EXPECT_TRUE(finish->compareTag("Finish"));
    // The text is looked up by position, so it has to remain the first child of its line.
    EXPECT_EQ(start->child(0)->name(), "StartLine Text");
    EXPECT_EQ(finish->child(0)->name(), "FinishLine Text");
    // On the first initial road (centred at the origin, 8.32 long), below its top.
    EXPECT_EQ(start->transform().position().x, 0.0f);
    // Half of 8.32 is 4.16, so the initial road covers y from -4.16 to 4.16 and the line has to
    // lie within that.
    EXPECT_LT(std::fabs(start->transform().position().y), 4.16f);
}

TEST_F(RoadTemplatesTest, EveryPictureTheTemplatesDrawIsShipped) {
    namespace fs = std::filesystem;
    const fs::path folder = fs::path(CURBSIDE_SOURCE_DIR) / "assets" / "sprites";
    // A set, because the same picture appears on many objects; each file is then looked up once.
    std::set<std::string> names;
    for (const GameObject* root : spawnAll()) {
        for (const SpriteRenderer* r : picturesOf(root)) {
            // The final destination's picture slot is filled while the level runs.
            if (r->gameObject().name() == "LastMonument") {
                EXPECT_TRUE(r->sprite.empty());
                continue;
            }
            ASSERT_FALSE(r->sprite.empty()) << r->gameObject().name();
            names.insert(r->sprite.name());
        }
    }
    for (const std::string& name : names) {
        // Picture names are paths below the sprite folder without an extension: "road/rail" must
        // exist as assets/sprites/road/rail.svg.
        EXPECT_TRUE(fs::is_regular_file(folder / (name + ".svg"))) << name;
    }
    // The set is a real mix: road furniture, trees, houses, blocks and street furniture.
    for (const char* expected :
         {"road/pickup-line", "road/drop-line", "road/start-line", "road/finish-line", "road/rail",
          "road/cross-road", "road/bridge", "scenery/bench", "scenery/platform", "scenery/footpath",
          "scenery/garden-0", "scenery/garden-1", "scenery/sign-crossing", "scenery/sign-railway",
          "scenery/barrier", "scenery/tree-0", "scenery/house-0", "scenery/block-0",
          "scenery/shelter-0"}) {
        EXPECT_TRUE(names.count(expected)) << expected;
    }
}

// Road below the lines, lines below what stands beside the road; piece scenery under the
// side roads and rails, so a side road runs over any tree in its way rather than under it.
TEST_F(RoadTemplatesTest, DrawingOrderStacksRoadLinesAndScenery) {
    const auto* painter = spawn(set.roads[0])->findChild("Asphalt")->getComponent<RoadPainter>();
    ASSERT_NE(painter, nullptr);
    // Each pair starts at opposite extremes, so the first picture of a group replaces both values
    // and later ones widen the range.
    int lowestWay = 1000, highestWay = -1000, lowestLine = 1000, highestLine = -1000;
    int lowestBeside = 1000, highestPieceScenery = -1000;
    for (const GameObject* root : spawnAll()) {
        for (const SpriteRenderer* r : picturesOf(root)) {
            const std::string& n = r->sprite.name();
            const int o = r->sortingOrder;
            // The first matching branch takes the picture, so the order of the tests matters.
            // rfind with position 0 is a prefix test that also catches variants of the cross-road
            // picture. The last branch counts whatever remains as standing beside the road,
            // leaving out the bridge, which is checked separately, and the destination slot, which
            // is still empty.
            if (n.rfind("road/cross-road", 0) == 0 || n == "road/junction" || n == "road/rail") {
                lowestWay = std::min(lowestWay, o);
                highestWay = std::max(highestWay, o);
            } else if (n == "road/pickup-line" || n == "road/drop-line" || n == "road/start-line" ||
                       n == "road/finish-line" || r->gameObject().name() == "Stop Marker") {
                lowestLine = std::min(lowestLine, o);
                highestLine = std::max(highestLine, o);
            } else if (r->gameObject().compareTag(RoadsideClearance::kSceneryTag)) {
                highestPieceScenery = std::max(highestPieceScenery, o);
            } else if (n != "road/bridge" && r->gameObject().name() != "LastMonument") {
                lowestBeside = std::min(lowestBeside, o);
            }
        }
    }
    // Together these four form one chain: asphalt, piece scenery, side roads and rails, lines,
    // then what stands beside the road. Comparing the highest of one layer with the lowest of the
    // next keeps the layers from interleaving.
    EXPECT_LT(painter->sortingOrder, highestPieceScenery);
    EXPECT_LT(highestPieceScenery, lowestWay);
    EXPECT_LT(highestWay, lowestLine);
    EXPECT_LT(highestLine, lowestBeside);
    // A fly-over's deck covers the car passing under it and lies below its own traffic,
    // which is drawn at 11 and 12.
    const GameObject* flyOver = nullptr;
    // Keeps the last crossing that has a bridge; the assertion after the loop makes sure there was
    // one before its deck is read.
    for (TemplateId t : set.crossings) {
        const GameObject* c = spawn(t);
        if (c->findChild("Bridge") != nullptr) {
            flyOver = c;
        }
    }
    ASSERT_NE(flyOver, nullptr);
    const int deck = flyOver->findChild("Bridge")->getComponent<SpriteRenderer>()->sortingOrder;
    EXPECT_GT(deck, lowestBeside);
    EXPECT_LT(deck, 11);
}

// Crossings 0 to 3 are turned by the road builder by a quarter, one way on a road heading
// up (or right), the other on a road heading down (or left); either way the sign must end
// up beside the road on the driver's right before the crossing, facing the driver.
TEST_F(RoadTemplatesTest, BuilderTurnPutsTheSignBeforeTheCrossingOnTheRight) {
    struct Case {
        int crossing;
        Vec2 heading;
        float builderAngle; // as the road builder sets it for that crossing and heading
    };
    const Case cases[] = {{0, kUp, -90.0f},   {0, kDown, 90.0f},   {1, kUp, 90.0f},
                          {1, kDown, -90.0f}, {2, kRight, -90.0f}, {2, kLeft, 90.0f},
                          {3, kRight, 90.0f}, {3, kLeft, -90.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "crossing " << c.crossing << " heading (" << c.heading.x
                                        << ", " << c.heading.y << ")");
        GameObject* crossing = spawn(set.crossings[static_cast<size_t>(c.crossing)]);
        auto* control = crossing->getComponent<CrossingControl>();
        // Applies the turn the way the road builder does, so the positions read below are those
        // after the turn.
        control->setRotationAndPosition(c.builderAngle);
        const GameObject* picture = control->Sign->findChild("Sign Picture");
        ASSERT_NE(picture, nullptr);
        const Vec2 d = (picture->transform().position() - crossing->transform().position()).xy();
        // The heading turned a quarter clockwise: up (0, 1) gives (1, 0), and right (1, 0) gives
        // (0, -1).
        const Vec2 right{c.heading.y, -c.heading.x};
        EXPECT_GT(d.dot(right), RoadShapes::kRoadWidth * 0.5f + 0.5f);
        // The offset's part along the heading is negative when the sign comes before the crossing.
        // Heading up, an offset of (3, -3) is 3 to the driver's right and 3 ahead of the crossing.
        EXPECT_LT(d.dot(c.heading), -RoadShapes::kRoadWidth * 0.5f);
        EXPECT_GT(picture->transform().up().dot(c.heading), 0.99f);
    }
}

TEST_F(RoadTemplatesTest, PieceSceneryStaysOnItsOwnGround) {
    // Half the road plus a margin of 0.22 on each side, which the pictures may not touch.
    const float kerb = RoadShapes::kRoadWidth * 0.5f + 0.22f;
    for (int k = 0; k < RoadTemplates::kRoadKinds; ++k) {
        SCOPED_TRACE(k);
        const PieceShape& shape = RoadShapes::shape(k);
        const std::vector<Vec3> line = shape.centreLine(32);
        // Becomes the box around the centre line. The huge starting values, low for hi and high
        // for lo, make the first point set both corners.
        Vec2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
        for (const Vec3& p : line) {
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
        }
        std::set<std::string> looks;
        for (int round = 0; round < 8; ++round) {
            GameObject* piece = spawn(set.roads[static_cast<size_t>(k)]);
            // A fingerprint of one spawn: its picture names in order, each ended by a semicolon so
            // that neighbouring names cannot run together. It stays empty when the piece has no
            // scenery pictures.
            std::string look;
            const GameObject* scenery = piece->findChild("Scenery");
            ASSERT_NE(scenery, nullptr);
            for (const SpriteRenderer* r : picturesOf(scenery)) {
                const GameObject& o = r->gameObject();
                ASSERT_TRUE(o.compareTag(RoadsideClearance::kSceneryTag)) << o.name();
                look += r->sprite.name() + ";";
                // Its square in the piece's own axes.
                const Vec3 at = piece->transform().inverseTransformPoint(o.transform().position());
                // Half the longer side, so a picture that is not square is treated as the larger
                // square around it.
                const float half = std::max(r->size.x, r->size.y) * 0.5f;
                float nearest = 1e9f;
                for (size_t i = 0; i + 1 < line.size(); ++i) {
                    const Vec2 a = line[i].xy(), ab = line[i + 1].xy() - a;
                    // Projects the picture's centre onto the stretch and clamps to its ends. For a
                    // = (0, 0) and ab = (0, 2), a centre at (3, 1) gives t = 2 / 4 = 0.5 and
                    // distance 3; at (3, 5) t would be 2.5 and becomes 1, the end at (0, 2).
                    // Neighbouring samples must differ, since ab.dot(ab) is the divisor.
                    const float t = std::clamp((at.xy() - a).dot(ab) / ab.dot(ab), 0.0f, 1.0f);
                    nearest = std::min(nearest, Vec2::distance(at.xy(), a + ab * t));
                }
                EXPECT_GT(nearest - half, kerb) << r->sprite.name() << " on the asphalt";
                // A straight's centre line has no width, so its box cannot limit scenery sideways
                // and a fixed reach is used instead. Lengthwise the limit is the piece's end: with
                // hi.y at 4.16, a picture of size 1 may be centred at most about 3.66 from the
                // middle. A piece that turns is held to the box around its own line, which keeps
                // scenery off the ground of neighbouring pieces.
                if (shape.enter == shape.leave) {
                    EXPECT_LE(std::fabs(at.x) + half, PieceScenery::kStraightReach + 0.01f);
                    EXPECT_LE(std::fabs(at.y) + half, hi.y + 0.01f);
                } else {
                    EXPECT_GE(at.x - half, lo.x - 0.02f);
                    EXPECT_LE(at.x + half, hi.x + 0.02f);
                    EXPECT_GE(at.y - half, lo.y - 0.02f);
                    EXPECT_LE(at.y + half, hi.y + 0.02f);
                }
            }
            looks.insert(look);
        }
        // Connectors are exempt, so they may look alike or have no scenery. A full straight needs
        // at least three different looks in eight spawns.
        if (shape.enter == shape.leave && !shape.connector) {
            // Pieces of one kind in a row do not all look alike.
            EXPECT_GT(looks.size(), 2u);
            // An empty fingerprint would mean that one of the eight spawns had no scenery at all.
            EXPECT_FALSE(looks.count(""));
        }
    }
}

} // namespace
} // namespace cs
