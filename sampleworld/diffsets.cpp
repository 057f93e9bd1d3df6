#include "sampleworld/diffsets.h"

#include "sampleworld/landtilefacts.h"
#include "sampleworld/outputfile.h"
#include "sampleworld/samplemaps.h"
#include "sampleworld/sampleworld.h"
#include "sampleworld/terrain.h"

#include "gamefiles/glebeerror.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace sampleworld
{

namespace
{

constexpr int kIndexRecordBytes = 12;
constexpr int kStaticRecordBytes = 7;
constexpr std::uint32_t kNoStatics = 0xFFFFFFFFu;
constexpr std::uint64_t kDiffMapBytes =
    static_cast<std::uint64_t>(kDiffBlockColumns) * kDiffBlockRows * kBlockBytes;

constexpr std::uint32_t kStaticsSeed = 0x57A7;
constexpr std::uint32_t kExtraSeed = 0xE7A;
constexpr std::uint32_t kAddedSeed = 0xADD;
// Static object ids (trees, bushes, rocks) the blocks are furnished with.
constexpr std::array<std::uint16_t, 6> kStaticIds{0x0CCA, 0x0CCB, 0x0CD0, 0x0CD3, 0x0D41, 0x1363};

// What the modified set does to a block's statics.
enum class StaticsChange {
    Added,          // a block without statics gets three
    Emptied,        // all records gone, index offset 0xFFFFFFFF
    EmptiedInPlace, // all records gone, index points at a valid place with length 0
    RemovedOne,     // the first record gone
    MovedWithin,    // the first record stands on another cell of the block
    MovedOut,       // the last record moves to the block below ...
    MovedIn,        // ... and is appended here
    Relocated,      // same records written elsewhere in the data file
    ExtraOnly,      // only the index record's Extra field changes
};

struct StaticsEdit {
    BlockRef block;
    StaticsChange change;
};

constexpr std::array<StaticsEdit, 10> kStaticsEdits{{
    {{1, 2}, StaticsChange::Added},
    {{10, 20}, StaticsChange::Emptied},
    {{11, 20}, StaticsChange::EmptiedInPlace},
    {{50, 60}, StaticsChange::RemovedOne},
    {{300, 100}, StaticsChange::MovedWithin},
    {{400, 400}, StaticsChange::MovedOut},
    {{400, 401}, StaticsChange::MovedIn},
    {{500, 300}, StaticsChange::Relocated},
    {{600, 10}, StaticsChange::ExtraOnly},
    {{767, 511}, StaticsChange::Added},
}};

bool recordsChange(StaticsChange change)
{
    return change != StaticsChange::Relocated && change != StaticsChange::ExtraOnly;
}

// What the modified map does to a block.
enum class MapChange {
    CaveStamp,  // a 3 x 3 cave set stamped into the block
    Raise,      // every altitude of the block raised by 10
    OneTile,    // one cell gets another tile
    HeaderOnly, // the cells stay, the block header differs
    LastCell,   // the block's last cell changes its altitude
};

struct MapEdit {
    BlockRef block;
    MapChange change;
};

// Includes blocks of the last block column, which the map's CRC value leaves out.
constexpr std::array<MapEdit, 6> kMapEdits{{
    {{0, 0}, MapChange::CaveStamp},
    {{5, 7}, MapChange::Raise},
    {{100, 200}, MapChange::OneTile},
    {{383, 255}, MapChange::HeaderOnly},
    {{767, 0}, MapChange::OneTile},
    {{767, 511}, MapChange::LastCell},
}};

using StaticRecord = std::array<std::uint8_t, kStaticRecordBytes>;

const StaticsEdit* findStaticsEdit(int bx, int by)
{
    for (const auto& edit : kStaticsEdits)
        if (edit.block.bx == bx && edit.block.by == by)
            return &edit;
    return nullptr;
}

StaticRecord makeStatic(int bx, int by, std::uint32_t h)
{
    const int x = static_cast<int>(h & 7), y = static_cast<int>((h >> 3) & 7);
    const std::uint16_t id = kStaticIds[(h >> 6) % kStaticIds.size()];
    const MapCell ground = sampleTerrainCell(bx * 8 + x, by * 8 + y);
    StaticRecord r{};
    putLe16(r.data(), id);
    r[2] = static_cast<std::uint8_t>(x);
    r[3] = static_cast<std::uint8_t>(y);
    r[4] = static_cast<std::uint8_t>(ground.altitude);
    putLe16(r.data() + 5, 0); // hue
    return r;
}

// The original statics of a block: about one block in eight is furnished;
// blocks the modified set changes get what their change needs.
std::vector<StaticRecord> originalStatics(int bx, int by)
{
    const std::uint32_t h = latticeHash(bx, by, kStaticsSeed);
    int count = (h & 7) == 0 ? 1 + static_cast<int>((h >> 3) % 4) : 0;
    if (const StaticsEdit* edit = findStaticsEdit(bx, by)) {
        if (edit->change == StaticsChange::Added)
            count = 0;
        else if (edit->change != StaticsChange::MovedIn)
            count = 3;
    }
    std::vector<StaticRecord> records;
    for (int i = 0; i < count; ++i)
        records.push_back(makeStatic(bx, by, latticeHash(bx * 8 + i, by, kStaticsSeed + 1)));
    return records;
}

struct StaticsSet {
    std::vector<std::uint8_t> index;
    std::vector<std::uint8_t> data;

    std::uint8_t* record(BlockRef b)
    {
        return index.data() +
               (static_cast<std::size_t>(b.bx) * kDiffBlockRows + static_cast<std::size_t>(b.by)) *
                   kIndexRecordBytes;
    }

    // Appends the records at the end of the data and points the block's index record at them.
    void append(BlockRef b, const std::vector<StaticRecord>& records)
    {
        putLe32(record(b), static_cast<std::uint32_t>(data.size()));
        putLe32(record(b) + 4, static_cast<std::uint32_t>(records.size() * kStaticRecordBytes));
        for (const auto& r : records)
            data.insert(data.end(), r.begin(), r.end());
    }
};

StaticsSet buildOriginalStatics()
{
    StaticsSet set;
    set.index.resize(static_cast<std::size_t>(kDiffBlockColumns) * kDiffBlockRows *
                     kIndexRecordBytes);
    for (int bx = 0; bx < kDiffBlockColumns; ++bx) {
        for (int by = 0; by < kDiffBlockRows; ++by) {
            const auto records = originalStatics(bx, by);
            std::uint8_t* rec = set.record({bx, by});
            if (records.empty()) {
                putLe32(rec, kNoStatics);
                putLe32(rec + 4, 0);
                putLe32(rec + 8, 0);
            } else {
                set.append({bx, by}, records);
                putLe32(rec + 8, latticeHash(bx, by, kExtraSeed));
            }
        }
    }
    return set;
}

StaticsSet buildModifiedStatics(const StaticsSet& original)
{
    StaticsSet set = original;
    for (const auto& edit : kStaticsEdits) {
        const BlockRef b = edit.block;
        auto records = originalStatics(b.bx, b.by);
        std::uint8_t* rec = set.record(b);
        switch (edit.change) {
        case StaticsChange::Added:
            for (int i = 0; i < 3; ++i)
                records.push_back(makeStatic(b.bx, b.by, latticeHash(b.bx, b.by + i, kAddedSeed)));
            set.append(b, records);
            break;
        case StaticsChange::Emptied:
            putLe32(rec, kNoStatics);
            putLe32(rec + 4, 0);
            break;
        case StaticsChange::EmptiedInPlace:
            set.append(b, {});
            break;
        case StaticsChange::RemovedOne:
            records.erase(records.begin());
            set.append(b, records);
            break;
        case StaticsChange::MovedWithin:
            records.front()[2] = static_cast<std::uint8_t>((records.front()[2] + 3) & 7);
            set.append(b, records);
            break;
        case StaticsChange::MovedOut:
            records.pop_back();
            set.append(b, records);
            break;
        case StaticsChange::MovedIn:
            records.push_back(originalStatics(b.bx, b.by - 1).back());
            set.append(b, records);
            break;
        case StaticsChange::Relocated:
            set.append(b, records);
            break;
        case StaticsChange::ExtraOnly:
            putLe32(rec + 8, latticeHash(b.bx, b.by, kExtraSeed) ^ 0x5A5A5A5Au);
            break;
        }
    }
    return set;
}

std::uint8_t* blockAt(std::vector<std::uint8_t>& map, BlockRef b)
{
    return map.data() +
           (static_cast<std::size_t>(b.bx) * kDiffBlockRows + static_cast<std::size_t>(b.by)) *
               kBlockBytes;
}

std::uint8_t* cellAt(std::vector<std::uint8_t>& map, BlockRef b, int cx, int cy)
{
    return blockAt(map, b) + kBlockHeaderBytes + static_cast<std::size_t>(cy) * 24 +
           static_cast<std::size_t>(cx) * kCellBytes;
}

void applyMapEdits(std::vector<std::uint8_t>& map)
{
    for (const auto& edit : kMapEdits) {
        const BlockRef b = edit.block;
        switch (edit.change) {
        case MapChange::CaveStamp:
            for (int r = 0; r < 3; ++r)
                for (int c = 0; c < 3; ++c) {
                    std::uint8_t* p = cellAt(map, b, 1 + c, 1 + r);
                    putLe16(p, landtiles::kCaveSet[r][c]);
                    p[2] = 0;
                }
            break;
        case MapChange::Raise:
            for (int cy = 0; cy < 8; ++cy)
                for (int cx = 0; cx < 8; ++cx) {
                    std::uint8_t* p = cellAt(map, b, cx, cy);
                    p[2] = static_cast<std::uint8_t>(
                        std::min(static_cast<std::int8_t>(p[2]) + 10, 127));
                }
            break;
        case MapChange::OneTile: {
            std::uint8_t* p = cellAt(map, b, 4, 4);
            const bool isFirstGrass = p[0] == 0x03 && p[1] == 0;
            putLe16(p, isFirstGrass ? 0x0004 : 0x0003);
            break;
        }
        case MapChange::HeaderOnly:
            blockAt(map, b)[2] ^= 0x01;
            break;
        case MapChange::LastCell: {
            std::uint8_t* p = cellAt(map, b, 7, 7);
            p[2] =
                static_cast<std::uint8_t>(static_cast<std::int8_t>(p[2]) == 127 ? 126 : p[2] + 1);
            break;
        }
        }
    }
}

std::vector<BlockRef> sortedBlocks(std::vector<BlockRef> blocks)
{
    std::sort(blocks.begin(), blocks.end(), [](const BlockRef& a, const BlockRef& b) {
        return a.bx != b.bx ? a.bx < b.bx : a.by < b.by;
    });
    return blocks;
}

} // namespace

void writeDiffSetsFrom(const std::filesystem::path& dir,
                       std::span<const std::uint8_t> mapWithBlockHeight512)
{
    if (mapWithBlockHeight512.size() < kDiffMapBytes)
        throw GlebeError("The diff sets need a map of at least 768 x 512 blocks");
    const auto original = mapWithBlockHeight512.first(kDiffMapBytes);
    std::vector<std::uint8_t> modified(original.begin(), original.end());
    applyMapEdits(modified);
    const StaticsSet origStatics = buildOriginalStatics();
    const StaticsSet modStatics = buildModifiedStatics(origStatics);

    writeFileParts(dir / "orig" / "map0.mul", {original});
    writeFileParts(dir / "orig" / "staidx0.mul", {origStatics.index});
    writeFileParts(dir / "orig" / "statics0.mul", {origStatics.data});
    writeFileParts(dir / "mod" / "map0.mul", {modified});
    writeFileParts(dir / "mod" / "staidx0.mul", {modStatics.index});
    writeFileParts(dir / "mod" / "statics0.mul", {modStatics.data});
}

} // namespace sampleworld

void writeDiffSets(const std::filesystem::path& dir)
{
    const auto variant = findMapVariant("map0.mul", sampleworld::kDiffMapBytes);
    if (!variant)
        throw GlebeError("No map variant of 768 x 512 blocks");
    sampleworld::writeDiffSetsFrom(dir, sampleworld::buildMapBytes(*variant));
}

SampleDiffBlocks sampleDiffBlocks()
{
    using namespace sampleworld;
    SampleDiffBlocks diff;
    for (const auto& edit : kMapEdits)
        diff.mapBlocks.push_back(edit.block);
    for (const auto& edit : kStaticsEdits)
        (recordsChange(edit.change) ? diff.staticsBlocks : diff.staticsSameContentBlocks)
            .push_back(edit.block);
    diff.mapBlocks = sortedBlocks(diff.mapBlocks);
    diff.staticsBlocks = sortedBlocks(diff.staticsBlocks);
    diff.staticsSameContentBlocks = sortedBlocks(diff.staticsSameContentBlocks);
    return diff;
}
