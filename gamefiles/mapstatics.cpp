#include "gamefiles/mapstatics.h"

#include "gamefiles/fileio.h"
#include "gamefiles/littleendian.h"
#include "gamefiles/messages.h"
#include "gamefiles/statics.h"

#include <system_error>

namespace fs = std::filesystem;

std::string staticsIndexName(int mapNumber, bool xLayer)
{
    return "staidx" + std::to_string(mapNumber) + (xLayer ? "x" : "") + ".mul";
}

std::string staticsDataName(int mapNumber, bool xLayer)
{
    return "statics" + std::to_string(mapNumber) + (xLayer ? "x" : "") + ".mul";
}

MapStatics MapStatics::read(const fs::path& indexFile, const fs::path& dataFile, int blockColumns,
                            int blockHeight, std::optional<std::string>& problem)
{
    MapStatics statics;
    std::error_code error;
    if (!fs::exists(indexFile, error) || !fs::exists(dataFile, error))
        return statics;
    const ByteBuffer index = readWholeGameFile(indexFile);
    statics.data_ = readWholeGameFile(dataFile);
    statics.blockColumns_ = blockColumns;
    statics.blockHeight_ = blockHeight;
    const std::size_t blocks =
        static_cast<std::size_t>(blockColumns) * static_cast<std::size_t>(blockHeight);
    statics.blocks_.resize(blocks);
    const auto tell = [&problem](const fs::path& file, const std::string& fault) {
        if (!problem)
            problem = msg::staticsDamaged(displayPath(file), fault);
    };

    const std::size_t records = index.size() / kStaticIndexRecBytes;
    if (records < blocks)
        tell(indexFile, "it holds the records of " + std::to_string(records) +
                            " blocks, the map has " + std::to_string(blocks));
    const std::uint64_t dataSize = statics.data_.size();
    for (std::size_t b = 0; b < blocks && b < records; ++b) {
        const std::uint8_t* rec = index.data() + b * kStaticIndexRecBytes;
        const std::uint32_t position = readLe32(rec);
        const std::uint32_t length = readLe32(rec + 4);
        if (position == kNoStatics || length == 0)
            continue;
        if (length % kStaticRecBytes != 0) {
            tell(indexFile, "a block's length is not a whole number of statics");
            continue;
        }
        if (position > dataSize || length > dataSize - position) {
            tell(dataFile, "a block of the index lies beyond its end");
            continue;
        }
        statics.blocks_[b] =
            BlockRef{position, static_cast<std::uint32_t>(length / kStaticRecBytes)};
    }
    return statics;
}

const MapStatics::BlockRef* MapStatics::block(int bx, int by) const
{
    if (bx < 0 || by < 0 || bx >= blockColumns_ || by >= blockHeight_)
        return nullptr;
    return &blocks_[static_cast<std::size_t>(bx) * static_cast<std::size_t>(blockHeight_) +
                    static_cast<std::size_t>(by)];
}

StaticItem MapStatics::item(const std::uint8_t* record)
{
    return StaticItem{readLe16(record), record[2], record[3], static_cast<std::int8_t>(record[4]),
                      readLe16(record + 5)};
}

void MapStatics::stack(CellStatics& cell, const StaticItem& found)
{
    // The top-most: the highest, and of equal altitudes the later record.
    if (cell.count == 0 || found.z >= cell.top.z)
        cell.top = found;
    ++cell.count;
}

CellStatics MapStatics::cell(int x, int y) const
{
    CellStatics result;
    if (x < 0 || y < 0)
        return result;
    const BlockRef* ref = block(x / 8, y / 8);
    if (ref == nullptr)
        return result;
    const std::uint8_t* record = data_.data() + ref->first;
    for (std::uint32_t i = 0; i < ref->count; ++i, record += kStaticRecBytes) {
        // A record's cell within its block; bytes beyond 7 name no cell.
        if (record[2] != x % 8 || record[3] != y % 8)
            continue;
        stack(result, item(record));
    }
    return result;
}

std::array<CellStatics, 64> MapStatics::blockCells(int bx, int by) const
{
    std::array<CellStatics, 64> cells{};
    const BlockRef* ref = bx < 0 || by < 0 ? nullptr : block(bx, by);
    if (ref == nullptr)
        return cells;
    const std::uint8_t* record = data_.data() + ref->first;
    for (std::uint32_t i = 0; i < ref->count; ++i, record += kStaticRecBytes)
        if (record[2] < 8 && record[3] < 8)
            stack(cells[static_cast<std::size_t>(record[3] * 8 + record[2])], item(record));
    return cells;
}

std::optional<StaticItem> MapStatics::blockTop(int bx, int by) const
{
    const BlockRef* ref = block(bx, by);
    if (ref == nullptr || ref->count == 0)
        return std::nullopt;
    const std::uint8_t* record = data_.data() + ref->first;
    StaticItem top = item(record);
    for (std::uint32_t i = 1; i < ref->count; ++i) {
        record += kStaticRecBytes;
        const StaticItem found = item(record);
        if (found.z >= top.z)
            top = found;
    }
    return top;
}
