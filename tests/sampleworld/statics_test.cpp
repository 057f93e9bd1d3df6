// What the sample world stands on its maps, read back through the editor's
// statics reader from a map of odd block height.

#include "tests/support/mapvariants.h"
#include "tests/support/tempdir.h"

#include "gamefiles/mapimage.h"
#include "gamefiles/mapstatics.h"
#include "sampleworld/landtilefacts.h"
#include "sampleworld/samplestatics.h"
#include "sampleworld/sampleworld.h"

#include <gtest/gtest.h>

#include <map>

namespace
{

using namespace sampleworld;

landtiles::Ground groundOf(std::uint16_t tile)
{
    for (const auto& fact : landtiles::kFacts)
        if (fact.id == tile)
            return fact.ground;
    return landtiles::Ground::Cave;
}

TEST(SampleStatics, TreesOnGrassRocksOnRockAndTheHouseAndRoadStandWhereTheyShould)
{
    TempDir dir;
    const MapVariant& tokuno = variantNamed("Tokuno");
    const MapImage map = MapImage::load(writeMap(dir / "map4.mul", tokuno));
    writeSampleStatics(dir.path(), 4, tokuno, map.bytes());
    std::optional<std::string> problem;
    const MapStatics statics = MapStatics::read(dir / staticsIndexName(4), dir / staticsDataName(4),
                                                tokuno.width / 8, tokuno.blockHeight, problem);
    ASSERT_FALSE(problem) << *problem;

    // Every static stands alone on its cell at the cell's altitude, and only
    // on the ground it belongs to.
    std::map<std::uint16_t, int> counts;
    for (int y = 0; y < tokuno.height; ++y) {
        for (int x = 0; x < tokuno.width; ++x) {
            const CellStatics here = statics.cell(x, y);
            if (here.count == 0)
                continue;
            ASSERT_EQ(here.count, 1) << x << "," << y;
            const MapCell cell = *map.ReadCell(x, y);
            ASSERT_EQ(here.top.z, cell.altitude) << x << "," << y;
            ++counts[here.top.id];
            if (here.top.id == kTree.id) {
                ASSERT_EQ(groundOf(cell.tileId), landtiles::Ground::Grass) << x << "," << y;
            }
            if (here.top.id == kRock.id) {
                ASSERT_EQ(groundOf(cell.tileId), landtiles::Ground::Rock) << x << "," << y;
            }
        }
    }
    EXPECT_GT(counts[kTree.id], 1000);
    EXPECT_GT(counts[kRock.id], 10);

    // The house: walls round a floor, with a door in the bottom wall.
    EXPECT_EQ(statics.cell(kHouseLeft, kHouseTop).top.id, kWall.id);
    EXPECT_EQ(statics.cell(kHouseRight, kHouseBottom).top.id, kWall.id);
    EXPECT_EQ(statics.cell(kHouseLeft + 1, kHouseBottom).top.id, kWall.id);
    EXPECT_EQ(statics.cell(kHouseDoorX, kHouseBottom).top.id, kFloor.id);
    EXPECT_EQ(statics.cell(kHouseLeft + 2, kHouseTop + 2).top.id, kFloor.id);
    EXPECT_EQ(counts[kWall.id],
              2 * (kHouseRight - kHouseLeft) + 2 * (kHouseBottom - kHouseTop) - 1);
    // The road: two rows from the left edge.
    for (const int x : {0, 7, 8, kRoadEnd - 1})
        EXPECT_EQ(statics.cell(x, kRoadY + 1).top.id, kRoad.id) << x;
    EXPECT_EQ(counts[kRoad.id], 2 * kRoadEnd);
}

} // namespace
