/*
 * Lays roads, either from a stored level of the catalogue or from short lists written in the test,
 * and checks what ends up on them: pieces, final stretch, stop lines, crossings, decorations and
 * name plates. A LaidLevel built directly has its road already, while one from unlaid waits until
 * the test draws it, which leaves time to change its input. Kinds and codes are parallel lists
 * with one entry per piece, but connectors are added between pieces, so an entry's index can
 * differ from its piece's index. Random choices follow the seed, and tests that expect several
 * outcomes collect them over a range of seeds.
 */
#include "LaidLevel.h"

#include "content/RoadTemplates.h"
#include "driving/ManSpawner.h"
#include "game/LevelGenerator.h"
#include "game/ProgressKeys.h"
#include "hud/GameCanvasControl.h"
#include "road/CrossingControl.h"
#include "road/DropLineControl.h"
#include "road/FollowPath.h"
#include "road/GenerateRoad.h"
#include "road/IndexControl.h"
#include "road/LastDestinationControl.h"
#include "road/LocationControl.h"
#include "road/LocationGenerator.h"
#include "road/PathPoints.h"
#include "road/PickUpLineControl.h"
#include "road/RoadRules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace cs {
namespace {

using test::LaidLevel;

constexpr float kEps = 1e-3f;

// A stored level with the city index expected for it and the final-destination flag, which is 1 on
// the last level of a city and 0 on the others.
struct CityCase {
    int stored;
    int city;
    int last;
};

class LevelFacts : public ::testing::TestWithParam<CityCase> {};

TEST_P(LevelFacts, CityAndFinalDestinationFollowTheStoredLevel) {
    const CityCase c = GetParam();
    // No road is needed here: both answers are asked for before anything is drawn.
    auto laid = LaidLevel::unlaid(c.stored);
    EXPECT_EQ(laid->roads().GetCityInfoIndex(), c.city);
    EXPECT_EQ(laid->roads().GetLastLoctionIndex(), c.last);
}

// The cases sit at the edges of the cities' level ranges: 5 closes city 0 and 6 opens city 1, 12
// closes city 1 and 13 opens city 2, 20 and 21 do the same for cities 2 and 3. From 121 on the
// ranges are ten levels long, so 130 closes city 0, and 250 closes city 12 before 251 starts over.
INSTANTIATE_TEST_SUITE_P(
    Table, LevelFacts,
    ::testing::Values(CityCase{5, 0, 1}, CityCase{10, 1, 0}, CityCase{12, 1, 1}, CityCase{20, 2, 1},
                      CityCase{30, 3, 1}, CityCase{130, 0, 1}, CityCase{131, 1, 0},
                      CityCase{250, 12, 1}, CityCase{251, 0, 0}, CityCase{1, 0, 0},
                      CityCase{6, 1, 0}, CityCase{13, 2, 0}, CityCase{21, 3, 0},
                      CityCase{120, 12, 1}, CityCase{121, 0, 0}, CityCase{260, 0, 1},
                      CityCase{261, 1, 0}));

TEST(LevelFacts, FromLevel121TheCitiesRepeatInBlocksOfTen) {
    // 3 * 130 covers three full rounds of the 13 cities. Level 251, for example, gives (251 - 121)
    // / 10 = 13, and 13 % 13 = 0, so it is back at the first city.
    for (int stored = 121; stored <= 121 + 3 * 130; ++stored) {
        const int block = ((stored - 121) / 10) % 13; // 0 for 121-130, 1 for 131-140, ...
        EXPECT_EQ(RoadRules::CityIndexOfLevel(stored), block) << stored;
        EXPECT_EQ(RoadRules::LastLocationOfLevel(stored), stored % 10 == 0 ? 1 : 0) << stored;
    }
}

// Level 1: kinds 0 0 0 4 5 0, codes 3 1 1 0 0 1.
class LevelOne : public ::testing::TestWithParam<int> {};

TEST_P(LevelOne, PiecesConnectorAndFinalStretch) {
    const int placement = GetParam();
    LaidLevel laid(1, placement);
    // The 8 is a connector, put in between the third straight and the curve 4. The 5 follows a
    // curve and gets none, and neither does the turn that opens the final stretch below.
    std::vector<int> expected = {0, 0, 0, 8, 4, 5, 0};
    // A turning finish adds four pieces, the curve and three straights in the new direction; a
    // straight finish adds three.
    if (placement == 2) {
        expected.insert(expected.end(), {4, 2, 2, 2});
    } else if (placement == 3) {
        expected.insert(expected.end(), {7, 3, 3, 3});
    } else {
        expected.insert(expected.end(), {0, 0, 0});
    }
    EXPECT_EQ(laid.kinds(), expected);
    EXPECT_EQ(laid.roads().finalPlacement(), placement);
}

INSTANTIATE_TEST_SUITE_P(Placements, LevelOne, ::testing::Values(0, 2, 3));

TEST(LevelOne, StopLinesAndCrossingsSitOnTheirPieces) {
    LaidLevel laid(1);
    const GenerateRoad& roads = laid.roads();
    const GameObject* pickUps = roads.PickUpPoints.get();
    ASSERT_NE(pickUps, nullptr);
    ASSERT_EQ(pickUps->childCount(), 1);
    const GameObject* pick = pickUps->child(0);
    EXPECT_EQ(pick->getComponent<PickUpLineControl>()->IndexNumber, 0);
    EXPECT_EQ(pick->getComponent<PickUpLineControl>()->IC->IndexNumber, 0);
    // The pick-up line comes from code 3, which is the first entry of the level's codes.
    EXPECT_EQ(laid.pieceAt(pick->transform().position()), 0);

    // Crossings on the second, third and seventh child, all in the first segment.
    std::vector<int> on;
    for (const Ref<CrossingControl>& c : roads.FirstCrossings) {
        on.push_back(laid.pieceAt(c->transform().position()));
    }
    // Code 1 stands at entries 1, 2 and 5. The connector becomes child 3 and pushes entry 5 on to
    // child 6.
    EXPECT_EQ(on, (std::vector<int>{1, 2, 6}));
    EXPECT_TRUE(roads.SeccondCrossings.empty());

    // The only drop line is the final one, on the first piece of the final stretch.
    const GameObject* drops = roads.DropOffPoints.get();
    ASSERT_EQ(drops->childCount(), 1);
    const GameObject* drop = drops->child(0);
    EXPECT_EQ(drop->getComponent<DropLineControl>()->IndexNumber, 0);
    // Six entries and one connector fill children 0 to 6, so the final stretch begins at 7.
    EXPECT_EQ(laid.pieceAt(drop->transform().position()), 7);
    const std::string name = drop->name();
    EXPECT_TRUE(name == "DropOffLeft(Clone)" || name == "DropOffRight(Clone)") << name;
    EXPECT_EQ(roads.RoadSegment, 0);
}

TEST(GenerateRoad, LaysContainersInitialRoadsAndTheFirstPiece) {
    // Left undrawn so that the log sink is in place before the road is laid; otherwise the first
    // log line would be missed.
    auto laid = LaidLevel::unlaid(1);
    std::vector<std::string> lines;
    laid->engine().log().addSink([&](std::string_view l) { lines.emplace_back(l); });
    laid->level.catalogue->generateRoadMap();
    World& w = laid->engine().world();

    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines.front(), "DrawRoad Called");
    EXPECT_NE(std::find(lines.begin(), lines.end(), "DrawRoad Called End"), lines.end());
    for (const char* name :
         {"Pick Up Points", "Drop Off Points", "Crossings", "Decos", "Enemy Cars"}) {
        const GameObject* o = w.find(name);
        ASSERT_NE(o, nullptr) << name;
        EXPECT_EQ(o->parent(), nullptr) << name;
    }
    EXPECT_EQ(laid->roads().EnemyCarsContainer->childCount(), 0);

    GameObject* first = w.find("Initial Road 1");
    GameObject* second = w.find("Initial Road 2");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->parent(), nullptr);
    EXPECT_EQ(second->parent(), nullptr);
    EXPECT_EQ(first->transform().position(), Vec3{});
    EXPECT_EQ(second->transform().position(), (Vec3{0.0f, -8.32f, 0.0f}));
    // The first level piece: authored at (0, 1.82), lifted by 6.5.
    const Vec3 p0 = laid->pieces().front()->transform().position();
    EXPECT_NEAR(p0.x, 0.0f, kEps);
    EXPECT_NEAR(p0.y, 8.32f, kEps);
    // The car never drives the initial roads: their node paths go.
    laid->engine().tick();
    EXPECT_EQ(first->getComponent<PathPoints>()->m_pathController.get(), nullptr);
    EXPECT_EQ(second->getComponent<PathPoints>()->m_pathController.get(), nullptr);
    EXPECT_NE(laid->pieces().front()->getComponent<PathPoints>()->m_pathController.get(), nullptr);
}

TEST(GenerateRoad, TellsTheHudAndTheSpawner) {
    LaidLevel laid(13);
    EXPECT_EQ(laid.level.hud->cityInfoIndex, 2);
    const ManSpawner& spawner = *laid.level.spawner;
    // The spawner has handed the level to the display.
    EXPECT_EQ(laid.level.hud->City, 2);
    ASSERT_EQ(spawner.PickUpPoints.size(), 2u);
    // The passenger of pick-up line i is dropped at drop line i; the last at the final one.
    ASSERT_EQ(spawner.DropOffPoints.size(), 2u);
    // Index i of either list must hold the line numbered i, because a passenger's pick-up and drop
    // are matched by position.
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(spawner.PickUpPoints[i]->IndexNumber, static_cast<int>(i));
        EXPECT_EQ(spawner.DropOffPoints[i]->IndexNumber, static_cast<int>(i));
    }
    EXPECT_EQ(spawner.DropOffPoints[1]->gameObject().parent(), laid.roads().DropOffPoints.get());
}

// What is expected of one kind of final stretch: the finish line's rotation, its sideways offset
// from the piece it stands on, and the drop line's template. A null template name means the name
// is not checked, since a straight finish may use the left or the right drop line.
struct FinishCase {
    int placement;
    float rotation;
    float shiftX;
    const char* dropLine;
};

class FinalStretch : public ::testing::TestWithParam<FinishCase> {};

TEST_P(FinalStretch, FinishDropLineAndDestination) {
    const FinishCase f = GetParam();
    // The callback changes the level before its road is drawn. Level 3 is an ordinary level, so
    // the destination reads slot 0 of the normal lists, which is filled here with a known gap and
    // name.
    LaidLevel laid(3, f.placement, 7, [](RoadDump::Level& level) {
        level.destination->NormalLocationGap[0] = {1.5f, 2.0f};
        level.destination->NormalMonumentName[0] = "Post Office";
    });
    const auto& pieces = laid.pieces();
    const size_t n = pieces.size();
    // The last three pieces are the straights of the final stretch. The drop line sits on the
    // first of them, at n - 3, and the finish line on the second, at n - 2.
    const GameObject* second = pieces[n - 2];
    const GameObject* finish = laid.engine().world().findWithTag("Finish");
    ASSERT_NE(finish, nullptr);
    const Vec3 expected = second->transform().position() + Vec3{f.shiftX, 0.0f, 0.0f};
    EXPECT_NEAR(finish->transform().position().x, expected.x, kEps);
    EXPECT_NEAR(finish->transform().position().y, expected.y, kEps);
    EXPECT_NEAR(finish->transform().rotation(), f.rotation, kEps);

    const GameObject* drops = laid.roads().DropOffPoints.get();
    const GameObject* last = drops->child(drops->childCount() - 1);
    EXPECT_EQ(laid.pieceAt(last->transform().position()), static_cast<int>(n - 3));
    if (f.dropLine != nullptr) {
        EXPECT_EQ(last->name(), std::string(f.dropLine) + "(Clone)");
    }
    const DropLineControl* line = last->getComponent<DropLineControl>();
    EXPECT_EQ(line->IndexNumber, drops->childCount() - 1);
    EXPECT_FALSE(line->Shade->activeSelf());
    EXPECT_TRUE(line->LastMonumentSprite->activeSelf());

    const LastDestinationControl& d = *laid.level.destination;
    EXPECT_TRUE(d.set);
    EXPECT_EQ(d.FinalorNormal, 0);
    EXPECT_EQ(d.destinationName(), "Post Office");
    // The destination stands at the drop point plus the gap set above, 1.5 across and 2 up, while
    // lastDropPosition keeps the bare drop point.
    const Vec3 at = line->DropPoint->transform().position() + Vec3{1.5f, 2.0f, 0.0f};
    EXPECT_NEAR(d.transform().position().x, at.x, kEps);
    EXPECT_NEAR(d.transform().position().y, at.y, kEps);
    EXPECT_EQ(d.lastDropPosition, line->DropPoint->transform().position());
    EXPECT_TRUE(d.gameObject().activeSelf());
    // It is shown through the drop line only.
    EXPECT_EQ(d.transform().localScale(), Vec3{});
}

INSTANTIATE_TEST_SUITE_P(Kinds, FinalStretch,
                         ::testing::Values(FinishCase{0, 0.0f, 0.0f, nullptr},
                                           FinishCase{2, 90.0f, -5.5f, "DropLineTop"},
                                           FinishCase{3, 90.0f, 5.5f, "DropLineTopLeft"}));

TEST(FinalStretch, ARandomTurnIsEitherTurnAndAnUnknownKindGoesStraight) {
    std::set<int> seen;
    // Placement 1 asks for a random turn. It is settled as 2 or 3 when the road is laid, and
    // finalPlacement reports the settled value, not the 1.
    for (uint64_t seed = 1; seed <= 12; ++seed) {
        LaidLevel laid(1, 1, seed);
        const int t = laid.roads().finalPlacement();
        seen.insert(t);
        const std::vector<int> kinds = laid.kinds();
        // Fourth from the end, just ahead of the three closing straights, stands the curve: 4 for
        // a turn of 2, 7 for a turn of 3.
        EXPECT_EQ(kinds[kinds.size() - 4], t == 2 ? 4 : 7);
    }
    EXPECT_EQ(seen, (std::set<int>{2, 3}));

    LaidLevel odd(1, 9);
    const std::vector<int> kinds = odd.kinds();
    // The first of the four zeros is the level's own last piece and the other three are the
    // straight final stretch.
    EXPECT_EQ(std::vector<int>(kinds.end() - 4, kinds.end()), (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(odd.roads().DropOffPoints->child(0)->name(), "DropOffLeft(Clone)");
}

TEST(FinalStretch, AFinalLevelUsesItsCityAndTheFirstCitysSecondLandmark) {
    for (int shown : {0, 1}) {
        LaidLevel laid(5, 0, 7, [shown](RoadDump::Level& level) {
            // There are 14 names for 13 cities: slot 13 holds the first city's second landmark,
            // which is used once NewYorkShown is set.
            level.hud->lastLocation.assign(14, "");
            level.hud->lastLocation[0] = "Statue";
            level.hud->lastLocation[13] = "Bridge";
            // The two lists get different values, 2 and 3, so that the placement found at the end
            // tells which list was read. Entry 13 has no slot of its own here, yet 2 is expected
            // for it too, because the placement goes by city.
            level.destination->PlacementType.assign(13, 2);
            level.destination->NormalPlacementType.assign(10, 3);
            level.roads->engine().services().store->setInt(ProgressKeys::NewYorkShown, shown);
        });
        const LastDestinationControl& d = *laid.level.destination;
        EXPECT_EQ(d.FinalorNormal, 1);
        EXPECT_EQ(d.savedCityIndex, shown ? 13 : 0);
        EXPECT_EQ(d.destinationName(), shown ? "Bridge" : "Statue");
        // The city's own kind of final stretch, not the ordinary destination's.
        EXPECT_EQ(laid.roads().finalPlacement(), 2);
    }
}

// Crossing template index from a spawned crossing's name.
int templateOf(LaidLevel& laid, const GameObject& crossing) {
    const GenerateRoad& roads = *laid.level.roads;
    // A spawned object carries its template's name with "(Clone)" added, so comparing names gives
    // the index back. This needs distinct template names: with two alike, the lower index would be
    // returned.
    for (size_t i = 0; i < roads.crossings.size(); ++i) {
        if (laid.level.roads->engine().templates().name(roads.crossings[i]) + "(Clone)" ==
            crossing.name()) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Lists the template indexes in the order of the container's children, with -1 for a crossing that
// matches no template. Callers read position i as the i-th crossing along the road.
std::vector<int> templatesInOrder(LaidLevel& laid) {
    std::vector<int> out;
    for (const GameObject* c : laid.roads().Crossings->children()) {
        out.push_back(templateOf(laid, *c));
    }
    return out;
}

// Replaces the catalogue's road with the given lists and draws it. Pass one code per kind, and a
// level from unlaid, so that the road is drawn once. Connectors are not part of the lists but do
// appear among the pieces.
void layCustom(LaidLevel& laid, std::vector<int> kinds, std::vector<int> codes) {
    laid.level.catalogue->RoadType = std::move(kinds);
    laid.level.catalogue->crossingIndex = std::move(codes);
    laid.roads().DrawRoad();
}

TEST(Crossings, CodeOneTemplatesTakeTurns) {
    std::set<int> firsts;
    for (uint64_t seed = 1; seed <= 10; ++seed) {
        LaidLevel laid(1, 0, seed);
        const std::vector<int> t = templatesInOrder(laid);
        // Level 1 has three entries with code 1. They alternate between templates 0 and 1, and the
        // seed decides which comes first, hence the set of first templates.
        ASSERT_EQ(t.size(), 3u);
        EXPECT_NE(t[0], t[1]);
        EXPECT_NE(t[1], t[2]);
        for (int x : t) {
            EXPECT_TRUE(x == 0 || x == 1) << x;
        }
        firsts.insert(t[0]);
    }
    EXPECT_EQ(firsts, (std::set<int>{0, 1}));
}

TEST(Crossings, CodesTwoAndFiveBetweenFlipTheTurn) {
    for (uint64_t seed = 1; seed <= 6; ++seed) {
        auto laid = LaidLevel::unlaid(1, seed);
        // If the first crossing takes template 0, the turn passes to 1. Code 5 places template 4
        // and flips the turn back, so the third crossing takes 0 again. Code 2 then places 3 and
        // flips the turn once more, so the last is 0 as well: 0 4 0 3 0. Starting from 1 gives 1 4
        // 1 2 1.
        layCustom(*laid, {0, 0, 0, 2, 0}, {1, 5, 1, 2, 1});
        const std::vector<int> t = templatesInOrder(*laid);
        ASSERT_EQ(t.size(), 5u);
        EXPECT_EQ(t[1], 4);
        EXPECT_EQ(t[0], t[2]); // the code-5 crossing took the other's turn
        EXPECT_EQ(t[3], t[2] == 1 ? 2 : 3);
        EXPECT_EQ(t[4], t[2]); // and so did the code-2 crossing
    }
}

struct SignCase {
    int kind;
    int code;
};

TEST(Crossings, SignsFaceTheTrafficByTemplateAndKind) {
    // Besides the matching pairs, this holds code 1 on kind 2 and code 2 on kind 0, where the sign
    // is expected to stay at 0.
    const std::vector<SignCase> cases = {{0, 1},  {8, 1}, {1, 1},  {9, 1}, {2, 1}, {2, 2},
                                         {10, 2}, {3, 2}, {11, 2}, {0, 2}, {0, 1}, {1, 1}};
    std::vector<int> kinds;
    std::vector<int> codes;
    for (const SignCase& c : cases) {
        kinds.push_back(c.kind);
        codes.push_back(c.code);
    }
    auto laid = LaidLevel::unlaid(1);
    layCustom(*laid, kinds, codes);
    const auto& spawned = laid->roads().Crossings->children();
    // One crossing per entry, which is what lets crossing i be compared with case i below.
    ASSERT_EQ(spawned.size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        const int t = templateOf(*laid, *spawned[i]);
        const int k = cases[i].kind;
        float expected = 0.0f;
        // The template sets the sign of the angle and the opposite kind of straight reverses it.
        // Template 0 on kind 0 gives -90, and on kind 1 or 9 it gives 90. Code 2 works the same
        // way with template 3 against the other, on kinds 2 and 10 and reversed on 3 and 11.
        if (cases[i].code == 1) {
            const float up = t == 1 ? 90.0f : -90.0f;
            expected = (k == 0 || k == 8) ? up : (k == 1 || k == 9) ? -up : 0.0f;
        } else {
            const float right = t == 3 ? 90.0f : -90.0f;
            expected = (k == 2 || k == 10) ? right : (k == 3 || k == 11) ? -right : 0.0f;
        }
        const CrossingControl* c = spawned[i]->getComponent<CrossingControl>();
        EXPECT_FLOAT_EQ(c->Sign->transform().localRotation(), expected) << "crossing " << i;
    }
}

TEST(Crossings, CodeFiveShiftsOnTheTwoBends) {
    auto laid = LaidLevel::unlaid(1);
    layCustom(*laid, {0, 12, 13, 0}, {0, 5, 5, 5});
    const auto& pieces = laid->pieces();
    const auto& spawned = laid->roads().Crossings->children();
    ASSERT_EQ(spawned.size(), 3u);
    // Kind 12 moves its crossing 0.7 to the left, kind 13 moves it 0.7 to the right, and the
    // straight leaves it in the middle.
    const float dx[3] = {-0.7f, 0.7f, 0.0f};
    for (size_t i = 0; i < 3; ++i) {
        // i + 1, because the first piece has code 0 and carries no crossing.
        const Vec3 piece = pieces[i + 1]->transform().position();
        EXPECT_NEAR(spawned[i]->transform().position().x, piece.x + dx[i], kEps);
        EXPECT_NEAR(spawned[i]->transform().position().y, piece.y, kEps);
        EXPECT_EQ(templateOf(*laid, *spawned[i]), 4);
    }
}

TEST(Crossings, RandomPairsAndNumberedTemplates) {
    std::set<int> pair39;
    std::set<int> pair40;
    for (uint64_t seed = 1; seed <= 16; ++seed) {
        auto laid = LaidLevel::unlaid(1, seed);
        // Codes 17 and 38 name their template directly, but 39 and 40 each stand for a random
        // pair: 39 gives template 39 or 40, and 40 gives 41 or 42. Code 40 therefore does not lead
        // to template 40.
        layCustom(*laid, {0, 3, 0, 0}, {39, 40, 17, 38});
        const std::vector<int> t = templatesInOrder(*laid);
        ASSERT_EQ(t.size(), 4u);
        pair39.insert(t[0]);
        pair40.insert(t[1]);
        EXPECT_EQ(t[2], 17);
        EXPECT_EQ(t[3], 38);
    }
    EXPECT_EQ(pair39, (std::set<int>{39, 40}));
    EXPECT_EQ(pair40, (std::set<int>{41, 42}));
}

TEST(Crossings, SegmentsStartAndStopTogether) {
    LaidLevel laid(2); // three pick-ups, so segments 0 to 2
    GenerateRoad& roads = laid.roads();
    // Counts the crossings of a segment that are sending traffic. The segment has to be 0 to 4,
    // since segmentCrossings returns null for any other number and the result is dereferenced
    // here.
    auto running = [&](int s) {
        int on = 0;
        for (const Ref<CrossingControl>& c : *roads.segmentCrossings(s)) {
            on += c->isSpawning() ? 1 : 0;
        }
        return on;
    };
    ASSERT_FALSE(roads.FirstCrossings.empty());
    ASSERT_FALSE(roads.SeccondCrossings.empty());
    // The first segment is already running when the road has been laid; the others wait to be
    // started.
    EXPECT_EQ(running(0), static_cast<int>(roads.FirstCrossings.size()));
    EXPECT_EQ(running(1), 0);
    roads.SpawnCarForSegment(1);
    roads.StopSpawnCarForSegment(0);
    EXPECT_EQ(running(0), 0);
    EXPECT_EQ(running(1), static_cast<int>(roads.SeccondCrossings.size()));
    // Numbers outside 0 to 4 and empty segments do nothing.
    roads.SpawnCarForSegment(-1);
    roads.SpawnCarForSegment(5);
    roads.StopSpawnCarForSegment(7);
    // 4 is a valid segment, but a level with three pick-ups files no crossings under it, so this
    // covers the empty list and not the range check.
    roads.SpawnCarForSegment(4);
    EXPECT_EQ(running(1), static_cast<int>(roads.SeccondCrossings.size()));
    EXPECT_EQ(roads.segmentCrossings(5), nullptr);
    // Every crossing knows the traffic container.
    for (const Ref<CrossingControl>& c : roads.FirstCrossings) {
        EXPECT_EQ(c->enemyCarsContainer(), roads.EnemyCarsContainer.get());
    }
}

TEST(Crossings, AssignFilesNothingBeyondTheFifthSegment) {
    auto laid = LaidLevel::unlaid(1);
    GenerateRoad& roads = laid->roads();
    GameObject* crossing = laid->engine().world().createObject("Crossing");
    crossing->addComponent<CrossingControl>();
    // RoadSegment selects the list a crossing is filed in. 4 is the last one with a list; with 5,
    // neither the crossing nor a null is filed, so the sum over all lists stays at 1.
    roads.RoadSegment = 4;
    roads.AssignCrosssings(crossing);
    EXPECT_EQ(roads.FifthCrossings.size(), 1u);
    roads.RoadSegment = 5;
    roads.AssignCrosssings(crossing);
    roads.AssignCrosssings(nullptr);
    size_t total = 0;
    for (int s = 0; s < GenerateRoad::kSegmentCount; ++s) {
        total += roads.segmentCrossings(s)->size();
    }
    EXPECT_EQ(total, 1u);
}

TEST(Decorations, SideDecorationsByKindAndTheCrossingOne) {
    for (uint64_t seed = 1; seed <= 8; ++seed) {
        auto laid = LaidLevel::unlaid(1, seed);
        // Code 80 puts a side decoration on straights, from one pair of templates on kind 0 and
        // another on kind 2, and nothing on the curve. Code 81 puts the side street on kind 1 and
        // nothing on kind 3.
        layCustom(*laid, {0, 2, 1, 4, 0, 3}, {80, 80, 81, 80, 0, 81});
        const auto& decos = laid->roads().Decorations->children();
        ASSERT_EQ(decos.size(), 3u); // nothing on the curve or on kind 3's code 81
        const std::string a = decos[0]->name();
        EXPECT_TRUE(a == "Deco Park(Clone)" || a == "Deco Shops(Clone)") << a;
        const float ra = decos[0]->transform().rotation();
        // 0 or 180 degrees, as the decoration may face either side of the road. On the sideways
        // straight below the two choices are 90 and -90.
        EXPECT_TRUE(std::fabs(ra) < kEps || std::fabs(ra - 180.0f) < kEps) << ra;
        const std::string b = decos[1]->name();
        EXPECT_TRUE(b == "Deco Fountain(Clone)" || b == "Deco Playground(Clone)") << b;
        EXPECT_NEAR(std::fabs(decos[1]->transform().rotation()), 90.0f, kEps);
        EXPECT_EQ(decos[2]->name(), "Deco Side Street(Clone)");
        // The side street is traffic of the first segment.
        ASSERT_EQ(laid->roads().FirstCrossings.size(), 1u);
        EXPECT_EQ(&laid->roads().FirstCrossings[0]->gameObject(), decos[2]);
        for (size_t i = 0; i < 3; ++i) {
            // The indexes agree because the decorated entries are the first three pieces, ahead of
            // any connector.
            EXPECT_EQ(decos[i]->transform().position(), laid->pieces()[i]->transform().position());
        }
    }
}

// Plates beside vertical straights: about 6.8 to the side, near the piece's middle.
std::vector<const LocationControl*> platesBeside(const LaidLevel& laid, int piece) {
    std::vector<const LocationControl*> out;
    const Vec3 p = laid.pieces()[static_cast<size_t>(piece)]->transform().position();
    for (const GameObject* m : laid.level.locations->gameObject().children()) {
        const Vec3 q = m->transform().position();
        // The bound of 4.1 takes in the furthest place a plate can be pushed to along its piece,
        // 2.8 + 0.5 + 0.75 = 4.05. A smaller bound would lose plates beside stop lines.
        if (std::fabs(std::fabs(q.x - p.x) - 6.8f) < kEps && std::fabs(q.y - p.y) < 4.1f) {
            out.push_back(m->getComponent<LocationControl>());
        }
    }
    return out;
}

// The kind and code sets the plate rules are made of, as the catalogue's builder lists
// them. Six of these kinds are in no level, so laying the catalogue never tries them.
TEST(PlateRules, KindAndCodeSets) {
    // A predicate with the full set of numbers it should accept. The loops below try every number
    // in a range, so a number wrongly accepted fails just like one wrongly refused.
    struct Rule {
        const char* name;
        bool (*holds)(int);
        std::set<int> members;
    };
    std::set<int> busy;
    std::set<int> takesTurnPlates = {5};
    // Busy codes form two runs, 5 to 25 and 28 to 32; 26 and 27 between them are not busy.
    for (int c = 5; c <= 25; ++c) {
        busy.insert(c);
    }
    for (int c = 28; c <= 32; ++c) {
        busy.insert(c);
    }
    for (int c : {19, 20, 21, 22, 23, 24, 25, 33, 34, 35, 36}) {
        takesTurnPlates.insert(c);
    }
    const std::vector<Rule> kindRules = {
        {"takesConnector", RoadRules::takesConnector, {4, 5, 6, 7, 16, 19, 21, 27}},
        {"crowdingKind",
         RoadRules::crowdingKind,
         {12, 13, 17, 20, 22, 23, 24, 25, 26, 33, 34, 35, 36, 37, 38, 39, 40, 41}},
        {"plateCurve", RoadRules::plateCurve, {4, 5, 6, 7, 16, 19, 21, 27, 42, 43, 44, 45}},
        {"crowdedNeighbour", RoadRules::crowdedNeighbour, {20, 33, 34, 35, 36, 37, 38, 39, 46, 47}},
        {"turningBefore", RoadRules::turningBefore, {4,  5,  6,  7,  12, 13, 16, 17, 19, 21,
                                                     22, 23, 24, 25, 26, 27, 42, 43, 44, 45}},
        {"platesAnyway",
         RoadRules::platesAnyway,
         {14, 15, 18, 20, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39}},
    };
    for (const Rule& r : kindRules) {
        // Begins at -1 and runs past the largest member, 47, so that values outside the sets are
        // tried on both sides.
        for (int k = -1; k <= 49; ++k) {
            EXPECT_EQ(r.holds(k), r.members.count(k) == 1) << r.name << " kind " << k;
        }
    }
    const std::vector<Rule> codeRules = {
        {"busyCode", RoadRules::busyCode, busy},
        {"takesTurnPlates", RoadRules::takesTurnPlates, takesTurnPlates}};
    for (const Rule& r : codeRules) {
        for (int c = -1; c <= 82; ++c) {
            EXPECT_EQ(r.holds(c), r.members.count(c) == 1) << r.name << " code " << c;
        }
    }
    const std::map<int, int> connectors = {{4, 8},  {7, 8},   {5, 10}, {16, 10},
                                           {6, 11}, {27, 11}, {19, 9}, {21, 9}};
    // A kind without a connector must give -1. The eight kinds that have one are the same eight
    // that takesConnector accepts.
    for (int k = -1; k <= 49; ++k) {
        const auto it = connectors.find(k);
        EXPECT_EQ(RoadRules::connectorFor(k), it != connectors.end() ? it->second : -1) << k;
    }
}

TEST(Plates, BusyNeighboursSilenceStraightsFromTheThirdPieceOn) {
    auto laid = LaidLevel::unlaid(1);
    // Code 9 is a busy code on piece 2. That piece and piece 3 after it lose their plates, but
    // piece 1 keeps its own although it is a neighbour too, because the rule starts with the third
    // piece.
    layCustom(*laid, {0, 0, 0, 0, 0}, {0, 0, 9, 0, 0});
    const size_t expected[5] = {1, 1, 0, 0, 1};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(platesBeside(*laid, i).size(), expected[i]) << "piece " << i;
    }
    // Sides alternate, and the text runs towards the road.
    const LocationControl* a = platesBeside(*laid, 0).front();
    const LocationControl* b = platesBeside(*laid, 1).front();
    const LocationControl* c = platesBeside(*laid, 4).front();
    EXPECT_NE(a->textAllignMent, b->textAllignMent);
    EXPECT_EQ(a->textAllignMent, c->textAllignMent);
    for (const LocationControl* plate : {a, b, c}) {
        // This road runs straight up at x 0, so the sign of a plate's x tells its side. A plate on
        // the left has its text laid out to the right, towards the road.
        const bool left = plate->transform().position().x < 0.0f;
        EXPECT_EQ(plate->textAllignMent, left ? LocationControl::Right : LocationControl::Left);
    }
}

TEST(Plates, CodesAndKindsThatKeepPlatesAway) {
    auto laid = LaidLevel::unlaid(1);
    // Pieces 1 to 4 are silenced by their own codes and piece 5 by its kind, 8. Pieces 7 and 9
    // lose their plates to the bend of kind 13 between them, while 6 and 10 are far enough from it
    // to keep theirs.
    layCustom(*laid, {0, 0, 0, 0, 0, 8, 0, 0, 13, 0, 0}, {0, 75, 37, 80, 81, 0, 0, 0, 0, 0, 0});
    const size_t expected[11] = {1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1};
    for (int i = 0; i < 11; ++i) {
        if (i == 8) {
            continue; // the bend: fixed plates, checked below
        }
        EXPECT_EQ(platesBeside(*laid, i).size(), expected[i]) << "piece " << i;
    }
    // The bend shows its fixed plate.
    const GameObject* bend = laid->pieces()[8];
    const PathPoints* pp = bend->getComponent<PathPoints>();
    ASSERT_TRUE(pp->FixedLocationPointters);
    // A fixed point is an offset from its piece's position.
    const Vec3 fixed = bend->transform().position() + pp->FixedPoints[0];
    int found = 0;
    for (const GameObject* m : laid->level.locations->gameObject().children()) {
        found += Vec3::distance(m->transform().position(), fixed) < kEps ? 1 : 0;
    }
    EXPECT_EQ(found, 1);
}

TEST(Plates, StopLinesAndCrossingsPushThePlateFurtherAlong) {
    for (uint64_t seed = 1; seed <= 6; ++seed) {
        auto up = LaidLevel::unlaid(1, seed);
        layCustom(*up, {0, 0, 0, 0}, {3, 1, 0, 0});
        // Heading down (between two U-turns), "further along" is further down.
        auto down = LaidLevel::unlaid(1, seed);
        // The U-turns of kinds 20 and 24 make the straights between them run downwards. Piece 3
        // has a stop line, code 4, and lies clear of both turns, so its plate is the one measured.
        layCustom(*down, {0, 20, 1, 1, 1, 24, 0}, {0, 0, 0, 4, 0, 0, 0});
        // Gives the plate's signed height above the middle of its piece. Without a plate it
        // records a failure and returns 0, since front() may not be called on an empty vector.
        auto along = [](const LaidLevel& laid, int piece) {
            const auto plates = platesBeside(laid, piece);
            EXPECT_EQ(plates.size(), 1u) << piece;
            return plates.empty()
                       ? 0.0f
                       : plates.front()->transform().position().y -
                             laid.pieces()[static_cast<size_t>(piece)]->transform().position().y;
        };
        const float pick = along(*up, 0);
        // A crossing moves the plate 2.8 plus a random 0.25 to 0.5 along the road, which gives
        // 3.05 to 3.3. A stop line adds another 0.75, for 3.8 to 4.05, and heading down the same
        // numbers turn negative. A plain piece stays within 0.5 of its middle.
        EXPECT_GE(pick, 2.8f + 0.25f + 0.75f - kEps);
        EXPECT_LE(pick, 2.8f + 0.5f + 0.75f + kEps);
        const float crossing = along(*up, 1);
        EXPECT_GE(crossing, 2.8f + 0.25f - kEps);
        EXPECT_LE(crossing, 2.8f + 0.5f + kEps);
        EXPECT_LE(std::fabs(along(*up, 2)), 0.5f + kEps);
        const float drop = along(*down, 3);
        EXPECT_LE(drop, -(2.8f + 0.25f + 0.75f) + kEps);
        EXPECT_GE(drop, -(2.8f + 0.5f + 0.75f) - kEps);
        EXPECT_TRUE(platesBeside(*down, 2).empty()); // beside the U-turn
    }
}

TEST(Plates, ACurveAfterACurveShowsItsPlatesOnlyWhenAsked) {
    for (int code : {0, 76}) {
        auto laid = LaidLevel::unlaid(1);
        // The connector becomes piece 1, so kind 4 is piece 2 and kind 5 is piece 3. The code
        // under test belongs to the second curve: 76 asks for its plates, 0 leaves them out.
        layCustom(*laid, {0, 4, 5, 0}, {0, 0, code, 0});
        // Tells whether a plate stands at the piece's first fixed point. The piece needs at least
        // one such point.
        auto shows = [&](int piece) {
            const GameObject* p = laid->pieces()[static_cast<size_t>(piece)];
            const Vec3 fixed =
                p->transform().position() + p->getComponent<PathPoints>()->FixedPoints[0];
            for (const GameObject* m : laid->level.locations->gameObject().children()) {
                if (Vec3::distance(m->transform().position(), fixed) < kEps) {
                    return true;
                }
            }
            return false;
        };
        EXPECT_EQ(laid->kinds()[1], 8);
        EXPECT_TRUE(shows(2)) << code;           // kind 4 after a straight
        EXPECT_EQ(shows(3), code == 76) << code; // kind 5 after kind 4
    }
}

} // namespace
} // namespace cs
