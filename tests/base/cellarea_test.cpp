#include "base/cellarea.h"
#include "base/cellclip.h"
#include "base/cellrecast.h"
#include "gamefiles/glebeerror.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

// A 3 x 2 area whose cells tell where they came from: tile 10 * y + x.
CellArea sample()
{
    CellArea area = CellArea::blank(3, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            area.at(x, y) =
                MapCell{static_cast<std::uint16_t>(10 * y + x), static_cast<std::int8_t>(x - y)};
    return area;
}

// The tiles of an area row by row.
std::vector<int> tiles(const CellArea& area)
{
    std::vector<int> ids;
    for (const MapCell& cell : area.cells)
        ids.push_back(cell.tileId);
    return ids;
}

// Recasts every cell of `area` in place; answers how many altitudes were held.
std::size_t recastArea(CellArea& area, const CellRecast& recast)
{
    std::size_t clamped = 0;
    for (MapCell& cell : area.cells) {
        bool held = false;
        cell = recast.apply(cell, held);
        clamped += held ? 1 : 0;
    }
    return clamped;
}

} // namespace

TEST(CellArea, TurnsAndMirrorsKeepingEveryCell)
{
    // 0  1  2        10  0
    // 10 11 12  -->  11  1
    //                12  2
    const CellArea turned = rotatedClockwise(sample());
    EXPECT_EQ(turned.width, 2);
    EXPECT_EQ(turned.height, 3);
    EXPECT_EQ(tiles(turned), (std::vector<int>{10, 0, 11, 1, 12, 2}));
    EXPECT_EQ(turned.at(1, 2), sample().at(2, 0)) << "altitudes travel with their tiles";
    EXPECT_EQ(rotatedClockwise(rotatedClockwise(rotatedClockwise(turned))), sample());

    EXPECT_EQ(tiles(mirroredLeftRight(sample())), (std::vector<int>{2, 1, 0, 12, 11, 10}));
    EXPECT_EQ(tiles(mirroredTopBottom(sample())), (std::vector<int>{10, 11, 12, 0, 1, 2}));
    // A middle row stays where it is.
    CellArea three = rotatedClockwise(sample());
    EXPECT_EQ(tiles(mirroredTopBottom(three)), (std::vector<int>{12, 2, 11, 1, 10, 0}));
}

TEST(CellRecast, ShiftsAltitudesWithinTheByteAndCountsWhatIsHeld)
{
    struct Case {
        int altitude, shift, landed;
        bool clamped;
    };
    const Case cases[] = {
        {0, 5, 5, false},         {120, 7, 127, false},     {120, 8, 127, true},
        {-128, -1, -128, true},   {-100, -28, -128, false}, {127, -256, -128, true},
        {-5, 1000000, 127, true}, {7, 0, 7, false},
    };
    for (const Case& c : cases) {
        bool clamped = false;
        EXPECT_EQ(shiftedAltitude(static_cast<std::int8_t>(c.altitude), c.shift, clamped), c.landed)
            << c.altitude << " + " << c.shift;
        EXPECT_EQ(clamped, c.clamped) << c.altitude << " + " << c.shift;
    }

    CellRecast recast;
    recast.zShift = 127;
    CellArea area = sample(); // altitudes 0, 1, 2, -1, 0, 1: three pass 127
    EXPECT_EQ(recastArea(area, recast), 3u);
    EXPECT_EQ(area.at(0, 1).altitude, 126);
}

TEST(TileRemap, ReadsPairsAsTheProgramReadsNumbersAndAppliesEachOnce)
{
    const TileRemap remap = TileRemap::parse("3 4\r\n\n  $A  $0B \n4\t5\n65535 0");
    EXPECT_EQ(remap.size(), 4u);
    EXPECT_EQ(remap.apply(3), 4) << "not on to 5: each pair applies once";
    EXPECT_EQ(remap.apply(4), 5);
    EXPECT_EQ(remap.apply(10), 11);
    EXPECT_EQ(remap.apply(0xFFFF), 0);
    EXPECT_EQ(remap.apply(7), 7);
    EXPECT_TRUE(TileRemap::parse("").empty());

    CellRecast recast;
    recast.remap = remap;
    CellArea area = sample();
    EXPECT_EQ(recastArea(area, recast), 0u);
    EXPECT_EQ(area.at(0, 0).altitude, 0);
    EXPECT_EQ(tiles(area), (std::vector<int>{0, 1, 2, 11, 11, 12}));
}

TEST(TileRemap, RefusesLinesThatAreNoPairOfTileIds)
{
    const std::pair<const char*, const char*> cases[] = {
        {"1 2\n5", "Line 2 of the remap list: it is not a pair \"FROM TO\""},
        {"1 2 3", "Line 1 of the remap list: it is not a pair \"FROM TO\""},
        {"\n\nx 2", "Line 3 of the remap list: ''x'' is not a valid integer value"},
        {"65536 1", "Line 1 of the remap list: 65536 is not a tile id (0 to 65535)"},
        {"1 -1", "Line 1 of the remap list: -1 is not a tile id (0 to 65535)"},
        // A tile given twice is named as the line that repeats it writes it.
        {"$10 1\n16 2", "Line 2 of the remap list: tile 16 is remapped twice"},
        {"16 1\n$010 2", "Line 2 of the remap list: tile $010 is remapped twice"},
    };
    for (const auto& [text, message] : cases) {
        try {
            TileRemap::parse(text);
            ADD_FAILURE() << "accepted: " << text;
        } catch (const GlebeError& e) {
            EXPECT_EQ(std::string(e.what()), message);
        }
    }
}

TEST(CellClip, AreasComeBackWholeAndOtherBytesAreRefused)
{
    CellArea area = sample();
    area.at(2, 1) = MapCell{0xBEEF, -128};
    const std::vector<std::uint8_t> bytes = encodeCellClip(area);
    EXPECT_EQ(decodeCellClip(bytes), area);
    EXPECT_EQ(cellClipText(area),
              "cells 3 2\n$0000 0\t$0001 1\t$0002 2\n$000A -1\t$000B 0\t$BEEF -128\n");

    auto changed = [&](std::size_t at, std::uint8_t value) {
        std::vector<std::uint8_t> copy = bytes;
        copy[at] = value;
        return copy;
    };
    std::vector<std::uint8_t> shorter(bytes.begin(), bytes.end() - 1);
    std::vector<std::uint8_t> longer = bytes;
    longer.push_back(0);
    const std::vector<std::uint8_t> damaged[] = {
        {},
        std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 13),
        changed(0, 'X'),                                              // another kind
        changed(8, 2),                                                // another version
        changed(10, 0),                                               // no columns
        encodeCellClip(CellArea::blank(1, kCellClipLargestSide + 1)), // taller than any map
        shorter,
        longer,
        // The header alone, claiming the largest area.
        [&] {
            std::vector<std::uint8_t> claim(bytes.begin(), bytes.begin() + 14);
            claim[10] = claim[12] = kCellClipLargestSide & 0xFF;
            claim[11] = claim[13] = kCellClipLargestSide >> 8;
            return claim;
        }(),
    };
    for (std::size_t i = 0; i < std::size(damaged); ++i) {
        try {
            decodeCellClip(damaged[i]);
            ADD_FAILURE() << "accepted case " << i;
        } catch (const GlebeError& e) {
            EXPECT_EQ(std::string(e.what()), "The clipboard holds no map cells.");
        }
    }
}
