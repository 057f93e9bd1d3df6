#include "tests/support/filebytes.h"
#include "tests/support/tempdir.h"

#include "gamefiles/fileio.h"
#include "gamefiles/mapimage.h"
#include "sampleworld/landtilefacts.h"
#include "sampleworld/samplemaps.h"
#include "sampleworld/sampleworld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <vector>

namespace
{

// Every variant of the table small enough to write in a test, each in its
// own right: its block order, its block height (181 is odd).
TEST(SampleMaps, SmallVariantsHaveExactSizeTerrainAndHeaders)
{
    TempDir folder;
    int written = 0;
    for (const MapVariant& variant : kMapVariants) {
        if (variant.fileSize > 20'000'000)
            continue;
        SCOPED_TRACE(std::string(variant.name));
        const auto file = writeMap(
            folder.path() / sampleMapFolderName(variant) / std::string(variant.fileName), variant);
        ++written;
        ASSERT_EQ(std::filesystem::file_size(file), variant.fileSize);
        const MapImage image = MapImage::load(file);
        ASSERT_TRUE(image.variant());
        EXPECT_EQ(image.variant()->name, variant.name);

        const int w = variant.width, h = variant.height;
        for (const auto& [x, y] : {std::pair{0, 0},
                                   {7, 0},
                                   {0, 8},
                                   {w - 1, 0},
                                   {0, h - 1},
                                   {w / 2, h / 3},
                                   {w - 1, h - 1},
                                   {540, 270}})
            EXPECT_EQ(image.ReadCell(x, y), sampleTerrainCell(x, y)) << x << "," << y;

        const std::uint64_t blocks = std::uint64_t(w / 8) * std::uint64_t(h / 8);
        for (const std::uint64_t block :
             {std::uint64_t{0}, std::uint64_t{1}, blocks / 2, blocks - 1})
            EXPECT_EQ(le32(image.bytes(), block * kBlockBytes), sampleBlockHeader(block)) << block;
    }
    EXPECT_EQ(written, 4);
}

// The world writer cuts the maps of block height 512 from the largest map; a
// cut must equal the map generated for the smaller variant, trailing bytes included.
TEST(SampleMaps, MapCutFromALargerOneEqualsTheGeneratedMap)
{
    const MapVariant large{"map0.mul", 6 * 4 * kBlockBytes, "large", "48x32", 48, 32, 4};
    const MapVariant small{"map0.mul", 2 * 4 * kBlockBytes + 7, "small", "16x32", 16, 32, 4};
    const MapVariant otherOrder{"map0.mul", 2 * 4 * kBlockBytes, "other", "32x16", 32, 16, 2};
    ASSERT_TRUE(sampleworld::blocksArePrefix(small, large));
    ASSERT_FALSE(sampleworld::blocksArePrefix(otherOrder, large));

    TempDir folder;
    const auto largeBytes = sampleworld::buildMapBytes(large);
    sampleworld::writeMapFromPrefix(folder / "cut.mul", small, largeBytes);
    const auto cut = readWholeFile(folder / "cut.mul");
    const auto generated = sampleworld::buildMapBytes(small);
    EXPECT_EQ(cut, generated);
    ASSERT_EQ(generated.size(), small.fileSize);
    for (std::size_t i = 0; i < 7; ++i)
        EXPECT_EQ(generated[2 * 4 * kBlockBytes + i], sampleTrailingByte(i));
}

TEST(SampleMaps, SparseMapHasTheSizeAndNoContent)
{
    TempDir folder;
    const auto file = writeSparseMap(folder / "sub" / "MAP4.MUL", 6421156);
    EXPECT_EQ(file, folder / "sub" / "MAP4.MUL");
    const auto bytes = readWholeFile(file);
    ASSERT_EQ(bytes.size(), 6421156u);
    EXPECT_TRUE(std::all_of(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b == 0; }));
}

// Scans a whole generated map: only sample tiles, every kind of ground and
// the cave set, water low and snow high, no cliffs between land cells.
TEST(SampleTerrain, GroundKindsLieInAltitudeBandsAndSlopesAreGentle)
{
    std::vector<std::string_view> names(0x10000);
    for (const SampleTile& tile : sampleTiles())
        names[tile.id] = tile.name;
    const auto isCave = [](std::uint16_t id) { return id >= 0x1D3 && id <= 0x1DB; };

    const MapVariant& tokuno =
        *std::find_if(kMapVariants.begin(), kMapVariants.end(),
                      [](const MapVariant& v) { return v.fileName == "map4.mul"; });
    const MapImage image(sampleworld::buildMapBytes(tokuno), tokuno);
    std::vector<std::pair<int, int>> altitudes(0x10000, {1000, -1000}); // per tile: min, max
    int steepest = 0;
    for (int y = 0; y < tokuno.height; ++y) {
        for (int x = 0; x < tokuno.width; ++x) {
            const MapCell cell = *image.ReadCell(x, y);
            ASSERT_FALSE(names[cell.tileId].empty()) << cell.tileId;
            auto& [low, high] = altitudes[cell.tileId];
            low = std::min<int>(low, cell.altitude);
            high = std::max<int>(high, cell.altitude);
            if (x + 1 < tokuno.width && names[cell.tileId] != "water" && !isCave(cell.tileId)) {
                const MapCell right = *image.ReadCell(x + 1, y);
                if (names[right.tileId] != "water" && !isCave(right.tileId))
                    steepest = std::max(steepest, std::abs(cell.altitude - right.altitude));
            }
        }
    }
    std::map<std::string_view, std::pair<int, int>> byGround; // ground -> min, max
    int caveTiles = 0;
    for (int id = 0; id < 0x10000; ++id) {
        if (altitudes[id].first > altitudes[id].second)
            continue;
        if (isCave(static_cast<std::uint16_t>(id))) {
            ++caveTiles;
            continue;
        }
        auto [it, fresh] = byGround.try_emplace(names[id], altitudes[id]);
        it->second = {std::min(it->second.first, altitudes[id].first),
                      std::max(it->second.second, altitudes[id].second)};
    }
    EXPECT_EQ(caveTiles, 9);
    for (const char* ground : {"water", "sand", "grass", "dirt", "rock", "snow"})
        EXPECT_TRUE(byGround.count(ground)) << ground;
    EXPECT_LT(byGround["water"].second, byGround["grass"].first);
    EXPECT_LE(byGround["sand"].second, byGround["grass"].first);
    EXPECT_LT(byGround["grass"].second, byGround["snow"].first);
    EXPECT_LE(steepest, 5);
}

// The editor opens on the map's top-left corner: the first screen at the
// largest cells and the corner around it show every kind of ground, the
// whole cave set and altitudes from under water to above the snow line.
TEST(SampleTerrain, OpeningViewShowsEveryKindOfGround)
{
    using landtiles::Ground;
    struct Case {
        int width, height;
        std::vector<Ground> grounds;
        int altitudes;    // at least this many different altitudes
        int highestAbove; // some cell lies higher than this
    };
    const Case cases[] = {
        {10,
         8,
         {Ground::DeepWater, Ground::CoastWater, Ground::Sand, Ground::Grass, Ground::Cave},
         8,
         10},
        {64,
         48,
         {Ground::DeepWater, Ground::CoastWater, Ground::Sand, Ground::Grass, Ground::Dirt,
          Ground::Rock, Ground::Snow, Ground::Cave},
         40,
         50},
    };
    std::map<std::uint16_t, Ground> groundOf;
    for (const auto& fact : landtiles::kFacts)
        groundOf[fact.id] = fact.ground;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        std::set<Ground> grounds;
        std::set<int> altitudes;
        std::set<std::uint16_t> caveIds;
        for (int y = 0; y < c.height; ++y) {
            for (int x = 0; x < c.width; ++x) {
                const MapCell cell = sampleTerrainCell(x, y);
                ASSERT_TRUE(groundOf.count(cell.tileId)) << cell.tileId;
                const Ground ground = groundOf[cell.tileId];
                grounds.insert(ground);
                altitudes.insert(cell.altitude);
                if (ground == Ground::Cave)
                    caveIds.insert(cell.tileId);
            }
        }
        for (const Ground ground : c.grounds)
            EXPECT_TRUE(grounds.count(ground)) << static_cast<int>(ground);
        EXPECT_EQ(caveIds.size(), 9u);
        EXPECT_GE(static_cast<int>(altitudes.size()), c.altitudes);
        EXPECT_LT(*altitudes.begin(), 0);
        EXPECT_GT(*altitudes.rbegin(), c.highestAbove);
    }
}

} // namespace
