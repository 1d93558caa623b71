/*
 * Checks the road builder against a second, simpler model of its rules, for each catalogue level
 * combined with three final placements. The function expect walks the catalogue's kinds and codes
 * and works out which children the builder should create and which of them carry pick-up lines,
 * drop lines and crossings. The EveryLevel fixture lays the same level for real, and the tests
 * compare the two. The last two tests need no model: they measure the laid pieces themselves, for
 * paths that join and surfaces that stay apart.
 */
#include "LaidLevel.h"

#include "driving/ManSpawner.h"
#include "game/LevelCatalogue.h"
#include "road/CrossingControl.h"
#include "road/DropLineControl.h"
#include "road/FollowPath.h"
#include "road/GenerateRoad.h"
#include "road/IndexControl.h"
#include "road/PathPoints.h"
#include "road/PickUpLineControl.h"
#include "road/RoadSurface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace cs {
namespace {

using test::LaidLevel;

// The connector laid before each curve that takes one.
const std::map<int, int> kConnectors = {{4, 8},  {7, 8},   {5, 10}, {16, 10},
                                        {6, 11}, {27, 11}, {19, 9}, {21, 9}};

// What the builder should produce for one level. Positions are builder child numbers, which run
// ahead of the level's own piece numbers once a connector has been laid.
struct Expected {
    std::vector<int> kinds;
    std::vector<int> childOf;                   // level piece i -> builder child
    std::vector<int> pickUps;                   // children carrying pick-up lines
    std::vector<int> drops;                     // children carrying drop lines, final last
    std::vector<std::pair<int, int>> crossings; // (child, segment)
};

// Replays the laying rules in road order. For kinds {0, 4, 4} the first 4 follows a straight and
// gets connector 8, while the second follows a curve and gets none, giving {0, 8, 4, 4}.
Expected expect(int level, int placement) {
    const std::vector<int>& kinds = LevelCatalogue::roadKinds(level);
    const std::vector<int>& codes = LevelCatalogue::crossingCodes(level);
    Expected e;
    int segment = 0;
    for (size_t i = 0; i < kinds.size(); ++i) {
        const int k = kinds[i];
        // The first piece is treated as following kind 0, which is no curve, so a curve in first
        // place gets its connector too.
        const int before = i > 0 ? kinds[i - 1] : 0;
        if (kConnectors.count(k) && !kConnectors.count(before)) {
            e.kinds.push_back(kConnectors.at(k));
        }
        // Taken after the connector and before the piece is added, so it is the number of the
        // piece itself. A level piece 1 that needs a connector becomes child 2.
        const int child = static_cast<int>(e.kinds.size());
        e.kinds.push_back(k);
        e.childOf.push_back(child);
        const int c = codes[i];
        // These kinds have a crossing of their own, whatever the code says.
        if (k >= 46 && k <= 48) {
            e.crossings.emplace_back(child, segment);
        }
        // Code 81 counts as a crossing only on kinds 0 and 1; on other kinds it adds nothing.
        if (c == 81 && (k == 0 || k == 1)) {
            e.crossings.emplace_back(child, segment);
        }
        // Codes 3 and 4 are left out of the range because they stand for pick-up and drop lines,
        // handled below.
        const bool crossing = c == 1 || c == 2 || (c >= 5 && c <= 40);
        if (crossing) {
            e.crossings.emplace_back(child, segment);
        }
        if (c == 3) {
            e.pickUps.push_back(child);
        }
        if (c == 4) {
            e.drops.push_back(child);
            // A drop line closes its segment, so crossings on later pieces count towards the next
            // one.
            ++segment;
        }
    }
    // Placements 2 and 3 first turn the road with one curve, which gets no connector here. With
    // ten pieces so far and placement 2, kind 4 becomes child 10 and the stretch takes children 11
    // to 13.
    if (placement == 2) {
        e.kinds.push_back(4);
    } else if (placement == 3) {
        e.kinds.push_back(7);
    }
    const int stretch = placement == 2 ? 2 : (placement == 3 ? 3 : 0);
    // Read before the stretch is added, so the final drop line belongs to the first of its three
    // pieces.
    e.drops.push_back(static_cast<int>(e.kinds.size()));
    e.kinds.insert(e.kinds.end(), {stretch, stretch, stretch});
    return e;
}

struct Case {
    int level;
    int placement;
};

// Gives names such as Level3Final2. GoogleTest needs them to be unique and made of letters, digits
// and underscores.
std::string caseName(const ::testing::TestParamInfo<Case>& info) {
    return "Level" + std::to_string(info.param.level) + "Final" +
           std::to_string(info.param.placement);
}

std::vector<Case> allCases() {
    std::vector<Case> out;
    for (int n = 1; n <= LevelCatalogue::kLevelCount; ++n) {
        for (int p : {0, 2, 3}) {
            out.push_back({n, p});
        }
    }
    return out;
}

class EveryLevel : public ::testing::TestWithParam<Case> {
protected:
    // GoogleTest builds a new fixture for each test, so every check starts from a freshly laid
    // level.
    EveryLevel()
        : laid(GetParam().level, GetParam().placement),
          e(expect(GetParam().level, GetParam().placement)) {}
    LaidLevel laid;
    Expected e;
};

TEST_P(EveryLevel, PiecesAreTheLevelWithConnectorsAndFinalStretch) {
    EXPECT_EQ(laid.kinds(), e.kinds);
    for (const GameObject* piece : laid.pieces()) {
        const std::string& name = piece->name();
        EXPECT_EQ(name.substr(0, 5), "Road ");
        // The suffix has 7 characters. A shorter name would wrap the unsigned start position and
        // make substr throw, which also fails the test.
        EXPECT_EQ(name.substr(name.size() - 7), "(Clone)");
    }
}

TEST_P(EveryLevel, StopLinesAreNumberedInRoadOrder) {
    const GenerateRoad& roads = laid.roads();
    const ManSpawner& spawner = *laid.level.spawner;
    // The sizes are asserted first because the loop uses one index for both the spawner's list and
    // the expected one.
    ASSERT_EQ(roads.PickUpPoints->childCount(), static_cast<int>(e.pickUps.size()));
    ASSERT_EQ(spawner.PickUpPoints.size(), e.pickUps.size());
    for (size_t i = 0; i < e.pickUps.size(); ++i) {
        const PickUpLineControl* line = spawner.PickUpPoints[i].get();
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->IndexNumber, static_cast<int>(i));
        EXPECT_EQ(line->IC->IndexNumber, static_cast<int>(i));
        // The number alone could be right on a misplaced line, so the line's position is traced
        // back to the piece under it.
        EXPECT_EQ(laid.pieceAt(line->transform().position()), e.pickUps[i]) << "pick-up " << i;
    }
    // One drop line per passenger; the last is the final one.
    ASSERT_EQ(spawner.DropOffPoints.size(), e.pickUps.size());
    ASSERT_EQ(spawner.DropOffPoints.size(), e.drops.size());
    for (size_t i = 0; i < e.drops.size(); ++i) {
        const DropLineControl* line = spawner.DropOffPoints[i].get();
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->IndexNumber, static_cast<int>(i));
        EXPECT_EQ(line->IG->IndexNumber, static_cast<int>(i));
        EXPECT_EQ(laid.pieceAt(line->transform().position()), e.drops[i]) << "drop " << i;
        // Only the final drop line shows the destination.
        EXPECT_EQ(line->LastMonumentSprite->activeSelf(), i + 1 == e.drops.size());
    }
    // The final drop line opens no further segment: three drop lines leave the counter at 2.
    EXPECT_EQ(laid.roads().RoadSegment, static_cast<int>(e.drops.size()) - 1);
}

TEST_P(EveryLevel, CrossingsBelongToTheSegmentBetweenTheirDropLines) {
    std::vector<std::pair<int, int>> actual;
    for (int s = 0; s < GenerateRoad::kSegmentCount; ++s) {
        for (const Ref<CrossingControl>& c : *laid.roads().segmentCrossings(s)) {
            ASSERT_NE(c.get(), nullptr);
            actual.emplace_back(laid.pieceAt(c->transform().position()), s);
            // At the start only the first segment's crossings are spawning.
            EXPECT_EQ(c->isSpawning(), s == 0);
        }
    }
    // Order within a segment is not part of the rule, so both lists are sorted. Duplicates survive
    // sorting, so a crossing laid twice still fails.
    std::vector<std::pair<int, int>> expected = e.crossings;
    std::sort(actual.begin(), actual.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(actual, expected);
}

TEST_P(EveryLevel, PathsJoinEndToEndFromTheStart) {
    const auto& pieces = laid.pieces();
    const GameObject* start = laid.engine().world().find("Initial Road 1");
    ASSERT_NE(start, nullptr);
    // A car leaving the start area drives up the first initial road into the first piece.
    const Vec3 startTop =
        start->transform().position() + start->getComponent<PathPoints>()->nextPlaceGap;
    EXPECT_NEAR(startTop.x, 0.0f, 0.01f);
    EXPECT_NEAR(startTop.y, 4.16f, 0.01f);
    const Vec3 startLine = laid.level.startLine->transform().position();
    EXPECT_NEAR(startLine.x, 0.0f, 0.01f);
    // The start line has to lie on the first initial road, below its top and above its lower end.
    EXPECT_LT(startLine.y, startTop.y);
    EXPECT_GT(startLine.y, start->transform().position().y - 4.16f);

    Vec3 previousEnd = startTop;
    for (size_t i = 0; i < pieces.size(); ++i) {
        const std::vector<Vec3> path = laid.path(static_cast<int>(i));
        ASSERT_GE(path.size(), 2u) << "piece " << i;
        EXPECT_NEAR(path.front().x, previousEnd.x, 0.01f) << "piece " << i;
        EXPECT_NEAR(path.front().y, previousEnd.y, 0.01f) << "piece " << i;
        // The join points the builder used are the ends of the path.
        const PathPoints* pp = pieces[i]->getComponent<PathPoints>();
        const Vec3 at = pieces[i]->transform().position();
        // A piece sits at the previous end plus its placeGap, and the next one starts from its
        // position plus nextPlaceGap. If a path ended elsewhere, the surfaces would meet but the
        // paths would not.
        EXPECT_NEAR(Vec3::distance(path.front(), at - pp->placeGap), 0.0f, 0.01f) << i;
        EXPECT_NEAR(Vec3::distance(path.back(), at + pp->nextPlaceGap), 0.0f, 0.01f) << i;
        previousEnd = path.back();
    }
}

TEST_P(EveryLevel, PiecesDoNotOverlapExceptWhereTheyJoin) {
    std::vector<std::vector<Box2>> surfaces;
    // The second initial road comes first because the list must follow the road: the first laid
    // piece joins Initial Road 1, which therefore has to be its neighbour.
    for (const char* name : {"Initial Road 2", "Initial Road 1"}) {
        const GameObject* o = laid.engine().world().find(name);
        ASSERT_NE(o, nullptr);
        surfaces.push_back(o->getComponent<RoadSurface>()->worldBoxes());
    }
    for (const GameObject* piece : laid.pieces()) {
        const RoadSurface* s = piece->getComponent<RoadSurface>();
        ASSERT_NE(s, nullptr);
        surfaces.push_back(s->worldBoxes());
        ASSERT_FALSE(surfaces.back().empty());
    }
    for (size_t a = 0; a < surfaces.size(); ++a) {
        // Starting at a + 2 leaves out direct neighbours, which may overlap where they join.
        for (size_t b = a + 2; b < surfaces.size(); ++b) {
            float overlap = 0.0f;
            for (const Box2& x : surfaces[a]) {
                for (const Box2& y : surfaces[b]) {
                    // The largest overlap of two boxes is kept, not the sum, so the limit applies
                    // to each pair of boxes.
                    overlap = std::max(overlap, x.overlapArea(y));
                }
            }
            // Children are numbered after the two initial roads.
            const int ca = static_cast<int>(a) - 2;
            const int cb = static_cast<int>(b) - 2;
            EXPECT_LT(overlap, 1e-4f) << "pieces " << ca << " and " << cb;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Catalogue, EveryLevel, ::testing::ValuesIn(allCases()), caseName);

} // namespace
} // namespace cs
