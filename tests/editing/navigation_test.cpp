#include "editing/navigation.h"

#include <gtest/gtest.h>

namespace
{

TEST(JumpToCell, TargetIsLimitedToTheGrid)
{
    struct Case {
        long long x, y;
        GridCoord expected;
    };
    const Case cases[] = {{99999, 10, {2303, 10}},
                          {-5, -1, {0, 0}},
                          {2303, 1599, {2303, 1599}},
                          {100, 99999, {100, 1599}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(clampJumpTarget(c.x, c.y, 2304, 1600), c.expected);
    }
}

TEST(JumpToCell, MovesAwayFirstWhenACoordinateIsAlreadyTheTarget)
{
    EXPECT_EQ(jumpMoves({1, 2}, {5, 6}), (std::vector<GridCoord>{{5, 2}, {5, 6}}));
    EXPECT_EQ(jumpMoves({5, 6}, {5, 6}), (std::vector<GridCoord>{{4, 6}, {4, 5}, {5, 5}, {5, 6}}));
    EXPECT_EQ(jumpMoves({0, 3}, {0, 9}), (std::vector<GridCoord>{{1, 3}, {0, 3}, {0, 9}}));
}

TEST(HoverCell, ClampedByTheShownMapSize)
{
    struct Case {
        int column, row;
        const char* size;
        GridCoord expected;
    };
    const Case cases[] = {
        {-3, -1, "7168x4096", {0, 0}},
        {9000, 5000, "7168x4096", {7167, 4095}},
        {9000, 5000, "6144x4096", {6143, 4095}},
        {9000, 5000, "2304x1600", {2303, 1599}},
        {9000, 5000, "2560x2048", {2559, 2047}},
        {9000, 5000, "1448x1448", {1447, 1447}},
        {9000, 5000, "1280x4096", {1279, 4095}},
        {9000, 5000, "None", {9000, 5000}},
        {-1, 12, "", {0, 12}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        EXPECT_EQ(clampHoverCell(c.column, c.row, c.size), c.expected);
    }
}

} // namespace
