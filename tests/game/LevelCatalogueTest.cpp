#include "game/LevelCatalogue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <vector>

namespace cs {
namespace {

// The number of pieces of every level, kept apart from the lists themselves so a dropped or
// doubled entry in a list shows.
const std::vector<int> kPieceCounts = {6,  18, 16, 21, 29, 20, 23, 31, 27, 31, 32, 47, 24, 31, 32,
                                       40, 32, 46, 51, 53, 29, 33, 37, 35, 36, 39, 43, 45, 53, 49,
                                       42, 30, 47, 39, 48, 52, 52, 54, 57, 53, 35, 31, 30, 39, 45,
                                       41, 34, 54, 52, 46, 37, 38, 31, 32, 53, 58, 54, 47, 72, 72};

TEST(LevelCatalogue, HoldsSixtyLevelsAsPairsOfLists) {
    EXPECT_EQ(LevelCatalogue::lists().size(), 120u);
    ASSERT_EQ(kPieceCounts.size(), 60u);
    size_t total = 0;
    for (int n = 1; n <= LevelCatalogue::kLevelCount; ++n) {
        SCOPED_TRACE(n);
        const auto& kinds = LevelCatalogue::roadKinds(n);
        const auto& codes = LevelCatalogue::crossingCodes(n);
        EXPECT_EQ(static_cast<int>(kinds.size()), kPieceCounts[static_cast<size_t>(n - 1)]);
        EXPECT_EQ(kinds.size(), codes.size());
        EXPECT_GE(kinds.size(), 6u);
        EXPECT_LE(kinds.size(), 72u);
        EXPECT_EQ(&kinds, &LevelCatalogue::lists()[static_cast<size_t>(2 * n - 2)]);
        EXPECT_EQ(&codes, &LevelCatalogue::lists()[static_cast<size_t>(2 * n - 1)]);
        total += kinds.size();
    }
    EXPECT_EQ(total, 2384u);
}

TEST(LevelCatalogue, EveryLevelStartsStraightUpAndEndsSo) {
    for (int n = 1; n <= LevelCatalogue::kLevelCount; ++n) {
        SCOPED_TRACE(n);
        const auto& kinds = LevelCatalogue::roadKinds(n);
        EXPECT_EQ(kinds.front(), 0);
        // Level 33 alone ends on a connector straight.
        EXPECT_EQ(kinds.back(), n == 33 ? 8 : 0);
    }
}

TEST(LevelCatalogue, PickUpsAndDropsAlternateFromAPickUpToAPickUp) {
    for (int n = 1; n <= LevelCatalogue::kLevelCount; ++n) {
        SCOPED_TRACE(n);
        std::vector<int> stops;
        for (int c : LevelCatalogue::crossingCodes(n)) {
            if (c == 3 || c == 4) {
                stops.push_back(c);
            }
        }
        ASSERT_FALSE(stops.empty());
        EXPECT_EQ(stops.front(), 3);
        EXPECT_EQ(stops.back(), 3);
        for (size_t i = 0; i < stops.size(); ++i) {
            EXPECT_EQ(stops[i], i % 2 == 0 ? 3 : 4) << "stop " << i;
        }
        const auto pickUps = std::count(stops.begin(), stops.end(), 3);
        EXPECT_GE(pickUps, 1);
        EXPECT_LE(pickUps, 5);
        EXPECT_EQ(std::count(stops.begin(), stops.end(), 4), pickUps - 1);
    }
}

TEST(LevelCatalogue, UsesOnlyKindsAndCodesTheBuilderKnows) {
    const std::vector<int> unusedKinds = {18, 30, 35, 36, 39, 45};
    for (int n = 1; n <= LevelCatalogue::kLevelCount; ++n) {
        SCOPED_TRACE(n);
        for (int k : LevelCatalogue::roadKinds(n)) {
            EXPECT_GE(k, 0);
            EXPECT_LE(k, 48);
            EXPECT_EQ(std::count(unusedKinds.begin(), unusedKinds.end(), k), 0) << k;
        }
        for (int c : LevelCatalogue::crossingCodes(n)) {
            const bool known = (c >= 0 && c <= 40) || c == 75 || c == 76 || c == 80 || c == 81;
            EXPECT_TRUE(known) << c;
            EXPECT_NE(c, 11);
            EXPECT_NE(c, 36);
        }
    }
}

// Spot rows against the table they were copied from, first, middle and last.
TEST(LevelCatalogue, RowsReadAsPublished) {
    EXPECT_EQ(LevelCatalogue::roadKinds(1), (std::vector<int>{0, 0, 0, 4, 5, 0}));
    EXPECT_EQ(LevelCatalogue::crossingCodes(1), (std::vector<int>{3, 1, 1, 0, 0, 1}));
    EXPECT_EQ(LevelCatalogue::roadKinds(33).back(), 8);
    EXPECT_EQ(LevelCatalogue::crossingCodes(13),
              (std::vector<int>{1, 3, 81, 39, 1, 80, 0,  2, 4, 0, 0, 1,
                                3, 1, 0,  0,  0, 0,  15, 0, 0, 0, 1, 1}));
    const auto& last = LevelCatalogue::roadKinds(60);
    EXPECT_EQ(std::accumulate(last.begin(), last.end(), 0), 348);
    const auto& lastCodes = LevelCatalogue::crossingCodes(60);
    EXPECT_EQ(std::accumulate(lastCodes.begin(), lastCodes.end(), 0), 712);
}

// Level 50 is the one row that differs from the level table the catalogue was copied
// from: the right-to-left bend before its last climb is laid as kind 13, which swings out
// via the top, where the table has 23, which swings out via the bottom and would send the
// climb back across the road that led into the bend.
TEST(LevelCatalogue, LevelFiftyTurnsBeforeItsLastClimbViaTheTop) {
    std::vector<int> kinds = {0,  0,  0, 4, 2,  2,  5, 0,  0, 0, 0, 4,  5, 0, 4,  2,
                              46, 2,  2, 2, 28, 21, 2, 16, 1, 1, 1, 21, 2, 2, 10, 2,
                              2,  23, 3, 6, 0,  0,  0, 0,  0, 0, 0, 0,  0, 0};
    kinds[33] = 13;
    EXPECT_EQ(LevelCatalogue::roadKinds(50), kinds);
    EXPECT_EQ(LevelCatalogue::crossingCodes(50),
              (std::vector<int>{1,  3, 1,  75, 35, 0, 75, 1, 4, 81, 1, 0, 0, 3, 0, 0,
                                0,  0, 2,  4,  0,  0, 3,  0, 1, 1,  4, 0, 2, 3, 0, 75,
                                75, 6, 75, 0,  75, 1, 1,  4, 1, 81, 3, 1, 1, 1}));
}

TEST(LevelCatalogue, LevelNumbersOutsideTheCatalogueAreClamped) {
    EXPECT_EQ(&LevelCatalogue::roadKinds(0), &LevelCatalogue::roadKinds(1));
    EXPECT_EQ(&LevelCatalogue::crossingCodes(-3), &LevelCatalogue::crossingCodes(1));
    EXPECT_EQ(&LevelCatalogue::roadKinds(61), &LevelCatalogue::roadKinds(60));
}

} // namespace
} // namespace cs
