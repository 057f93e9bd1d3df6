#pragma once

#include "gamefiles/bigbuffer.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// What stands on a land map: the statics of the same map number
// ("staidx{n}.mul", "statics{n}.mul"), held as the data file's bytes and one
// reference per block, so that any cell's statics are found at once without
// a table per cell. The index holds 12 bytes per block (u32 position in the
// data file, u32 length, u32 not used here), blocks column by column as in
// the map; the data file holds 7 bytes per static: u16 id, u8 x and u8 y
// within the block, i8 altitude, u16 hue.

// One static object.
struct StaticItem {
    std::uint16_t id = 0;
    std::uint8_t x = 0; // 0..7 within its block
    std::uint8_t y = 0;
    std::int8_t z = 0;
    std::uint16_t hue = 0;
    friend bool operator==(const StaticItem&, const StaticItem&) = default;
};

// The statics of one cell: how many, and the top-most one (the highest
// altitude; of equal altitudes the later record).
struct CellStatics {
    int count = 0;
    StaticItem top;
};

// The index and data file names of map `mapNumber` ("staidx2.mul",
// "statics2.mul"), or of its x layer ("staidx2x.mul", "statics2x.mul").
std::string staticsIndexName(int mapNumber, bool xLayer = false);
std::string staticsDataName(int mapNumber, bool xLayer = false);

class MapStatics
{
public:
    // No statics at all.
    MapStatics() = default;

    // Reads the two files for a map of `blockColumns` x `blockHeight` blocks.
    // Missing files give no statics and no problem. A damaged index or data
    // file keeps every block that is whole and sets `problem` to the first
    // fault, naming its file; GlebeError only when a file exists but cannot
    // be read.
    static MapStatics read(const std::filesystem::path& indexFile,
                           const std::filesystem::path& dataFile, int blockColumns, int blockHeight,
                           std::optional<std::string>& problem);

    bool empty() const { return blocks_.empty(); }
    // The statics of cell (x, y); none outside the map.
    CellStatics cell(int x, int y) const;
    // The statics of the 64 cells of block (bx, by), cell (x, y) of the block
    // at y * 8 + x, as cell() gives them: one pass over the block for views
    // that show many cells. All empty outside the map.
    std::array<CellStatics, 64> blockCells(int bx, int by) const;
    // The top-most static of block (bx, by); empty for a block without any.
    std::optional<StaticItem> blockTop(int bx, int by) const;

private:
    struct BlockRef {
        std::uint32_t first = 0; // byte position in data_
        std::uint32_t count = 0; // records
    };
    const BlockRef* block(int bx, int by) const;
    static StaticItem item(const std::uint8_t* record);
    // Counts `found` on `cell` and keeps the top-most of them.
    static void stack(CellStatics& cell, const StaticItem& found);

    ByteBuffer data_;
    std::vector<BlockRef> blocks_;
    int blockColumns_ = 0;
    int blockHeight_ = 0;
};
