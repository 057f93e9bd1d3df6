#include "tests/support/filebytes.h"
#include "tests/support/staticsfiles.h"
#include "tests/support/tempdir.h"

#include "gamefiles/mapstatics.h"
#include "gamefiles/statics.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>

namespace fs = std::filesystem;

namespace
{

MapStatics readStatics(const Bytes& index, const Bytes& data, int columns, int height,
                       std::optional<std::string>& problem, TempDir& dir)
{
    return MapStatics::read(dir.write("staidx2.mul", index), dir.write("statics2.mul", data),
                            columns, height, problem);
}

} // namespace

TEST(MapStatics, TheTopMostStaticIsTheHighestAndTheLaterOnATie)
{
    // A map of 3 x 2 blocks, far smaller than the diff's 768 columns.
    const BlockStatics statics = {
        {{0, 0}, {{0x100, 1, 2, 5, 0}, {0x101, 1, 2, 20, 0}, {0x102, 1, 2, -3, 0}}},
        {{2, 1}, {{0x200, 7, 7, 10, 0}, {0x201, 7, 7, 10, 0}, {0x202, 0, 0, 100, 0}}},
        {{1, 0}, {{0x300, 3, 3, -128, 0x44}}},
    };
    const auto [index, data] = staticsFiles(3, 2, statics);
    TempDir dir;
    std::optional<std::string> problem;
    const MapStatics read = readStatics(index, data, 3, 2, problem, dir);
    EXPECT_FALSE(problem) << *problem;

    const struct {
        int x, y, count;
        std::uint16_t topId;
    } cases[] = {
        {1, 2, 3, 0x101},   // highest of three
        {23, 15, 2, 0x201}, // a tie: the later record
        {16, 8, 1, 0x202},  // another cell of the same block
        {11, 3, 1, 0x300},  // lowest altitude still counts
        {0, 0, 0, 0},       {2, 2, 0, 0}, {-1, 0, 0, 0}, {24, 0, 0, 0}, {0, 16, 0, 0},
    };
    for (const auto& c : cases) {
        const CellStatics cell = read.cell(c.x, c.y);
        EXPECT_EQ(cell.count, c.count) << c.x << "," << c.y;
        if (c.count > 0) {
            EXPECT_EQ(cell.top.id, c.topId) << c.x << "," << c.y;
        }
    }
    EXPECT_EQ(read.cell(11, 3).top, (StaticItem{0x300, 3, 3, -128, 0x44}));
    // A whole block at once gives each cell what cell() gives, also outside the map.
    for (int bx = -1; bx <= 3; ++bx) {
        for (int by = -1; by <= 2; ++by) {
            const std::array<CellStatics, 64> cells = read.blockCells(bx, by);
            for (int i = 0; i < 64; ++i) {
                const CellStatics one = read.cell(bx * 8 + i % 8, by * 8 + i / 8);
                const CellStatics& all = cells[static_cast<std::size_t>(i)];
                EXPECT_EQ(all.count, one.count) << bx << "," << by << " cell " << i;
                EXPECT_EQ(all.top, one.top) << bx << "," << by << " cell " << i;
            }
        }
    }
    EXPECT_EQ(read.blockTop(2, 1)->id, 0x202);
    EXPECT_EQ(read.blockTop(0, 0)->id, 0x101);
    EXPECT_FALSE(read.blockTop(0, 1));
    EXPECT_FALSE(read.blockTop(3, 0));
}

TEST(MapStatics, MissingFilesAreNoneAndDamagedOnesKeepTheirWholeBlocksAndSayWhy)
{
    TempDir dir;
    std::optional<std::string> problem;
    EXPECT_TRUE(MapStatics::read(dir / "staidx0.mul", dir / "statics0.mul", 4, 4, problem).empty());
    EXPECT_FALSE(problem);

    const BlockStatics statics = {{{0, 0}, {{0x100, 0, 0, 1, 0}}}, {{1, 1}, {{0x200, 0, 0, 1, 0}}}};
    const auto [index, data] = staticsFiles(2, 2, statics);
    const std::string damaged =
        "The statics file \"" + (dir / "staidx2.mul").string() + "\" is damaged: ";
    const std::string damagedData =
        "The statics file \"" + (dir / "statics2.mul").string() + "\" is damaged: ";
    struct Case {
        const char* what;
        Bytes index, data;
        std::string problem;
        bool firstBlockKept, lastBlockKept;
    };
    Bytes shortIndex(index.begin(), index.end() - 12);
    Bytes beyond = index;
    put32(beyond, 3 * 12, static_cast<std::uint32_t>(data.size()));
    Bytes notWhole = index;
    put32(notWhole, 3 * 12 + 4, 8);
    const Case cases[] = {
        {"index cut", shortIndex, data,
         damaged + "it holds the records of 3 blocks, the map has 4.", true, false},
        {"block beyond the data", beyond, data,
         damagedData + "a block of the index lies beyond its end.", true, false},
        {"length not whole", notWhole, data,
         damaged + "a block's length is not a whole number of statics.", true, false},
    };
    for (const Case& c : cases) {
        std::optional<std::string> found;
        const MapStatics read = readStatics(c.index, c.data, 2, 2, found, dir);
        EXPECT_EQ(found.value_or("(none)"), c.problem) << c.what;
        EXPECT_EQ(read.cell(0, 0).count, c.firstBlockKept ? 1 : 0) << c.what;
        EXPECT_EQ(read.cell(8, 8).count, c.lastBlockKept ? 1 : 0) << c.what;
    }
}
