#include "LaidLevel.h"

#include "road/GenerateRoad.h"

#include <gtest/gtest.h>

#if !defined(NDEBUG) || defined(CURBSIDE_CHECKS)

namespace cs::test {
namespace {

TEST(MissingTemplateDeathTest, ARoadPieceWithoutItsTemplateStopsTheBuilder) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Laid without the straight piece, the road would quietly come out shorter.
    EXPECT_DEATH(LaidLevel(1, 0, 7, [](RoadDump::Level& l) { l.roads->Roads[0] = TemplateId{}; }),
                 "road builder: no template at 0 in a list of 49");
    EXPECT_DEATH(LaidLevel(1, 0, 7, [](RoadDump::Level& l) { l.roads->Roads.resize(2); }),
                 "road builder: no template at [0-9]+ in a list of 2");
}

} // namespace
} // namespace cs::test

#endif
