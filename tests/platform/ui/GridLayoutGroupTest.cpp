/*
 * Checks where a grid layout puts five children for different start corners, axes, column or row
 * limits and alignments. A table of cases drives one loop, and each pass builds its own engine,
 * canvas and grid, ticks a frame so the components start, and then runs the layout. Canvas
 * rectangles are read back and turned into offsets from the grid's top-left corner, because the
 * canvas has y going up while the table counts y down.
 */
#include "UiTestScene.h"

#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/UiLayout.h"

#include <gtest/gtest.h>

namespace cs::test {
namespace {

// One row of the table; cells needs an entry for each of the five children, since the checking
// loop indexes it by child number.
struct GridCase {
    const char* name;
    // Decides the order inside the block of cells, while alignment places the block itself. From
    // the lower left, the first child sits at y 55, the lower of two rows, and not at the bottom
    // of the 200 high grid.
    GridLayoutGroup::Corner corner;
    GridLayoutGroup::Axis axis;
    GridLayoutGroup::Constraint constraint;
    // Read as columns or rows depending on constraint; the Flexible cases pass 0. A fixed single
    // row runs on past the grid's edge: the fifth cell starts at 440 in a grid 340 wide.
    int constraintCount;
    Alignment alignment;
    /// Top-left corner of each child's cell, from the grid's top-left corner (x right, y down).
    std::vector<Vec2> cells;
};

TEST(GridLayoutGroup, PlacesChildrenInCells) {
    using G = GridLayoutGroup;
    // Five 100 x 50 cells, spacing 10 x 5, in a 340 x 200 grid: three fit across, three down.
    const GridCase cases[] = {
        {"rows from the upper left",
         G::Corner::UpperLeft,
         G::Axis::Horizontal,
         G::Constraint::Flexible,
         0,
         Alignment::UpperLeft,
         {{0, 0}, {110, 0}, {220, 0}, {0, 55}, {110, 55}}},
        {"rows from the upper right",
         G::Corner::UpperRight,
         G::Axis::Horizontal,
         G::Constraint::Flexible,
         0,
         Alignment::UpperLeft,
         {{220, 0}, {110, 0}, {0, 0}, {220, 55}, {110, 55}}},
        {"rows from the lower left",
         G::Corner::LowerLeft,
         G::Axis::Horizontal,
         G::Constraint::Flexible,
         0,
         Alignment::UpperLeft,
         {{0, 55}, {110, 55}, {220, 55}, {0, 0}, {110, 0}}},
        {"columns first",
         G::Corner::UpperLeft,
         G::Axis::Vertical,
         G::Constraint::Flexible,
         0,
         Alignment::UpperLeft,
         {{0, 0}, {0, 55}, {0, 110}, {110, 0}, {110, 55}}},
        {"two columns",
         G::Corner::UpperLeft,
         G::Axis::Horizontal,
         G::Constraint::FixedColumnCount,
         2,
         Alignment::UpperLeft,
         {{0, 0}, {110, 0}, {0, 55}, {110, 55}, {0, 110}}},
        {"one row",
         G::Corner::UpperLeft,
         G::Axis::Horizontal,
         G::Constraint::FixedRowCount,
         1,
         Alignment::UpperLeft,
         {{0, 0}, {110, 0}, {220, 0}, {330, 0}, {440, 0}}},
        // 320 wide used of 340 and 105 high of 200: centred shifts by (10, 47.5).
        {"centred",
         G::Corner::UpperLeft,
         G::Axis::Horizontal,
         G::Constraint::Flexible,
         0,
         Alignment::MiddleCenter,
         {{10, 47.5f}, {120, 47.5f}, {230, 47.5f}, {10, 102.5f}, {120, 102.5f}}},
    };
    for (const GridCase& c : cases) {
        SCOPED_TRACE(c.name);
        Engine engine;
        World& w = engine.world();
        GameObject* canvas = makeCanvas(w);
        // Anchor and pivot are both the top-left corner, so the offset (100, -100) moves that
        // corner right and down.
        RectTransform* gridRect = makeRect(w, canvas, "Grid", {0, 1}, {340, 200}, {100, -100});
        auto* grid = gridRect->gameObject().addComponent<GridLayoutGroup>();
        grid->cellSize = {100, 50};
        grid->spacing = {10, 5};
        grid->startCorner = c.corner;
        grid->startAxis = c.axis;
        grid->constraint = c.constraint;
        grid->constraintCount = c.constraintCount;
        grid->childAlignment = c.alignment;
        std::vector<RectTransform*> kids;
        for (int i = 0; i < 5; ++i) {
            // The 1 x 1 size and centred anchor differ from what is expected later, so a child the
            // grid failed to place would fail the checks.
            auto* k = makeRect(w, &gridRect->gameObject(), "Cell", {0.5f, 0.5f}, {1, 1});
            k->pivot = {0.5f, 0.5f};
            kids.push_back(k);
        }
        // An inactive child takes no cell.
        makeRect(w, &gridRect->gameObject(), "Hidden", {0.5f, 0.5f}, {1, 1})
            ->gameObject()
            .setActive(false);
        engine.tick(1.0 / 60);
        UiLayout layout;
        layout.build(w, {});
        const Vec2 gridTopLeft{100, 1920 - 100};
        for (size_t i = 0; i < kids.size(); ++i) {
            const UiRect r = canvasBounds(*kids[i]);
            EXPECT_NEAR(r.x - gridTopLeft.x, c.cells[i].x, 1e-3) << "child " << i;
            // The top edge of a y-up rectangle is y + h; subtracting it from the grid's top gives
            // the distance downwards.
            EXPECT_NEAR(gridTopLeft.y - (r.y + r.h), c.cells[i].y, 1e-3) << "child " << i;
            EXPECT_NEAR(r.w, 100, 1e-3);
            EXPECT_NEAR(r.h, 50, 1e-3);
        }
    }
}

} // namespace
} // namespace cs::test
