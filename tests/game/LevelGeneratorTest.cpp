/*
 * Checks how the stored level number picks a catalogue level, and that the road builder lays that
 * level. LaidLevel(n) prepares a store holding n and lays the road at once, while unlaid(n) stops
 * before laying so a test can change the wiring first. Stored numbers keep growing past the
 * catalogue's 60 levels, and the choice then cycles through levels 21 to 60.
 */
#include "game/LevelGenerator.h"
#include "game/LevelCatalogue.h"
#include "game/ProgressKeys.h"
#include "road/GenerateRoad.h"

#include "../road/LaidLevel.h"

#include <gtest/gtest.h>

namespace cs {
namespace {

using test::LaidLevel;

struct Mapping {
    int stored;
    int catalogue;
};

class LevelMapping : public ::testing::TestWithParam<Mapping> {};

TEST_P(LevelMapping, StoredLevelPlaysItsCatalogueLevel) {
    const Mapping m = GetParam();
    EXPECT_EQ(LevelGenerator::CatalogueLevel(m.stored), m.catalogue);

    LaidLevel laid(m.stored);
    const LevelGenerator& lg = *laid.level.catalogue;
    // LevelNumber is the index of the road list among the paired lists, not the level itself:
    // catalogue level 21 gives 40, and its crossing codes follow at 41.
    EXPECT_EQ(lg.LevelNumber, 2 * m.catalogue - 2);
    EXPECT_EQ(lg.RoadType, LevelCatalogue::roadKinds(m.catalogue));
    EXPECT_EQ(lg.crossingIndex, LevelCatalogue::crossingCodes(m.catalogue));
    // The builder took its own copy and laid from it.
    EXPECT_EQ(laid.roads().RoadTypes, lg.RoadType);
    EXPECT_EQ(laid.roads().crossingIndex, lg.crossingIndex);
    EXPECT_GT(laid.pieces().size(), lg.RoadType.size());
    // The store keeps the number the player reached, so 61 stays 61 although catalogue level 21 is
    // laid.
    EXPECT_EQ(laid.store().getInt(ProgressKeys::CurrentLevel), m.stored);
}

// The values sit on both sides of the turns. Above 60 the level is 21 + (stored - 61) % 40: 100
// gives 21 + 39 = 60, 101 gives 21 again, and 1000 gives 21 + 939 % 40 = 40.
INSTANTIATE_TEST_SUITE_P(Cycle, LevelMapping,
                         ::testing::Values(Mapping{1, 1}, Mapping{60, 60}, Mapping{61, 21},
                                           Mapping{80, 40}, Mapping{81, 41}, Mapping{100, 60},
                                           Mapping{101, 21}, Mapping{120, 40}, Mapping{121, 41},
                                           Mapping{20, 20}, Mapping{141, 21}, Mapping{1000, 40}));

TEST(LevelMapping, LevelsOneToTwentyAreNeverReplayed) {
    for (int stored = 61; stored <= 400; ++stored) {
        const int n = LevelGenerator::CatalogueLevel(stored);
        EXPECT_GE(n, 21) << stored;
        EXPECT_LE(n, 60) << stored;
        // The cycle is 40 long, the number of levels from 21 to 60.
        EXPECT_EQ(n, LevelGenerator::CatalogueLevel(stored + 40)) << stored;
    }
}

TEST(LevelGenerator, AFreshInstallStartsAtLevelOneAndStoresIt) {
    LaidLevel laid(0);
    EXPECT_EQ(laid.store().getInt(ProgressKeys::CurrentLevel), 1);
    EXPECT_EQ(laid.level.catalogue->LevelNumber, 0);
    EXPECT_EQ(laid.roads().RoadTypes, (std::vector<int>{0, 0, 0, 4, 5, 0}));
    EXPECT_EQ(laid.roads().crossingIndex, (std::vector<int>{3, 1, 1, 0, 0, 1}));
}

TEST(LevelGenerator, ANegativeStoredLevelIsTreatedAsNothingPlayed) {
    LaidLevel laid(-4);
    EXPECT_EQ(laid.store().getInt(ProgressKeys::CurrentLevel), 1);
    EXPECT_EQ(laid.level.catalogue->LevelNumber, 0);
}

TEST(LevelGenerator, HoldsTheWholeCatalogueFromConstructionAndNothingChosen) {
    LevelGenerator lg;
    // RoadTypes here is the whole catalogue and RoadType the chosen level; on the builder,
    // RoadTypes holds just the level being laid.
    EXPECT_EQ(lg.RoadTypes, LevelCatalogue::lists());
    EXPECT_TRUE(lg.RoadType.empty());
    EXPECT_TRUE(lg.crossingIndex.empty());
}

TEST(LevelGenerator, WithoutABuilderOnlyChoosesTheLevel) {
    auto laid = LaidLevel::unlaid(7);
    // With the link to the builder emptied, generateRoadMap() must still fill in the level and
    // return without laying a piece.
    laid->level.catalogue->GR = Ref<GenerateRoad>();
    laid->level.catalogue->generateRoadMap();
    EXPECT_EQ(laid->level.catalogue->RoadType, LevelCatalogue::roadKinds(7));
    EXPECT_TRUE(laid->pieces().empty());
}

} // namespace
} // namespace cs
