#include "LaidLevel.h"

#include <gtest/gtest.h>

#include <cmath>

namespace cs {
namespace {

// The words on the start and finish lines read the way the car drives over them, on a
// final stretch straight on, to the right and to the left.
TEST(PaintedWord, ReadsTheWayTheCarDrives) {
    struct Case {
        int level;
        int placement;
        Vec2 drive; // at the finish
    };
    for (const Case c :
         {Case{3, 0, {0.0f, 1.0f}}, Case{3, 2, {1.0f, 0.0f}}, Case{3, 3, {-1.0f, 0.0f}}}) {
        test::LaidLevel laid(c.level, c.placement);
        laid.engine().tick();
        for (GameObject* line : {laid.level.startLine, laid.level.finishLine}) {
            ASSERT_NE(line, nullptr);
            ASSERT_FALSE(line->children().empty());
            const GameObject& word = *line->children().front();
            const Vec2 drive = line == laid.level.startLine ? Vec2{0.0f, 1.0f} : c.drive;
            const float r = word.transform().rotation() * 3.14159265f / 180.0f;
            const Vec2 up{-std::sin(r), std::cos(r)};
            SCOPED_TRACE(testing::Message() << "placement " << c.placement << ", " << line->name());
            EXPECT_NEAR(up.x, drive.x, 1e-3f);
            EXPECT_NEAR(up.y, drive.y, 1e-3f);
            // Just past the line, not before it.
            const Vec2 along = word.transform().position().xy() - line->transform().position().xy();
            EXPECT_GT(along.dot(drive), 0.5f);
        }
    }
}

} // namespace
} // namespace cs
