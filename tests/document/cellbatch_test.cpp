#include "document/cellbatch.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace
{

using Cells = std::vector<std::pair<int, int>>;

Cells listed(const CellBatch& batch)
{
    Cells out;
    batch.forEach([&](int x, int y) { out.emplace_back(x, y); });
    return out;
}

// Runs along rows and columns either way, turns, jumps and repeats all come
// back as written, and the area holds them exactly.
TEST(CellBatch, GivesBackEveryWriteInItsOrderAndTheAreaAroundThem)
{
    const struct {
        const char* name;
        Cells writes;
        CellBounds area;
    } cases[] = {
        {"lone cell", {{5, 7}}, {5, 7, 5, 7}},
        {"row", {{2, 1}, {3, 1}, {4, 1}}, {2, 1, 4, 1}},
        {"row backwards", {{4, 1}, {3, 1}, {2, 1}}, {2, 1, 4, 1}},
        {"column then row", {{0, 0}, {0, 1}, {0, 2}, {1, 2}, {2, 2}}, {0, 0, 2, 2}},
        {"column upwards then a jump", {{3, 3}, {3, 2}, {3, 1}, {9, 0}, {9, 1}}, {3, 0, 9, 3}},
        {"turn back on itself", {{1, 1}, {2, 1}, {1, 1}, {0, 1}}, {0, 1, 2, 1}},
        {"same cell twice", {{6, 6}, {6, 6}, {6, 7}}, {6, 6, 6, 7}},
        {"diagonal", {{0, 0}, {1, 1}, {2, 2}}, {0, 0, 2, 2}},
        {"row, then off it by a row", {{0, 0}, {1, 0}, {2, 1}}, {0, 0, 2, 1}},
        {"column, then off it by a column", {{0, 0}, {0, 1}, {1, 2}}, {0, 0, 1, 2}},
    };
    for (const auto& c : cases) {
        CellBatch batch;
        for (const auto& [x, y] : c.writes)
            batch.add(x, y);
        EXPECT_EQ(listed(batch), c.writes) << c.name;
        EXPECT_EQ(batch.size(), c.writes.size()) << c.name;
        EXPECT_EQ(batch.area(), c.area) << c.name;
    }
}

TEST(CellBatch, ClearStartsAfresh)
{
    CellBatch batch;
    batch.add(4, 4);
    batch.add(5, 4);
    batch.clear();
    EXPECT_TRUE(batch.empty());
    EXPECT_TRUE(listed(batch).empty());
    batch.add(1, 2);
    EXPECT_EQ(listed(batch), (Cells{{1, 2}}));
    EXPECT_EQ(batch.area(), (CellBounds{1, 2, 1, 2}));
}

} // namespace
