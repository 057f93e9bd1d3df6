// Applying a diff patch to the original set, checked byte for byte on a set
// and a patch made in code: the new statics pair holds the blocks in index
// order, the map takes the patch's blocks.

#include "tests/support/filebytes.h"
#include "tests/support/tempdir.h"

#include "patches/diffapply.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace diffpatch;

// Found beside DiffParts, which is not in a namespace of its own.
static void PrintTo(const DiffParts& parts, std::ostream* os)
{
    *os << (parts.statics && parts.map ? "statics and map" : parts.statics ? "statics" : "map");
}

namespace
{

constexpr std::uint32_t kNo = 0xFFFFFFFF;
constexpr std::uint64_t kMapBytes = 77070336; // 768 x 512 blocks

Bytes recordsOf(int count, std::uint8_t seed)
{
    Bytes r(static_cast<std::size_t>(count) * 7);
    for (std::size_t i = 0; i < r.size(); ++i)
        r[i] = static_cast<std::uint8_t>(seed + i);
    return r;
}

std::uint32_t xorWords(std::span<const std::uint8_t> bytes)
{
    std::uint32_t crc = 0;
    for (std::size_t i = 0; i + 4 <= bytes.size(); i += 4)
        crc ^= le32(bytes, i);
    return crc;
}

enum class Entry { Unchanged, Emptied, Replaced, None /* past the patch's blocks */ };

// One statics block: what the original holds, what the patch says, and the
// record the new index must hold for it.
struct StaticsRow {
    const char* what;
    std::size_t n; // record number; rows are in this order
    bool originalHasStatics;
    Bytes original;
    Entry entry;
    Bytes patched;
    std::uint32_t offset, length; // expected in the new index
    Bytes records;                // expected at offset in the new data file
};

// Original index records: kNo offset and length 35 where there are no
// statics, so that a record taken over unread shows; Extra differs per row.
const std::vector<StaticsRow> kStaticsRows = {
    {"replaced", 0, true, recordsOf(2, 10), Entry::Replaced, recordsOf(3, 20), 0, 21,
     recordsOf(3, 20)},
    {"emptied", 5, true, recordsOf(1, 30), Entry::Emptied, {}, kNo, 0, {}},
    {"new where there were none",
     7,
     false,
     {},
     Entry::Replaced,
     recordsOf(1, 40),
     21,
     7,
     recordsOf(1, 40)},
    {"emptied where there were none", 8, false, {}, Entry::Emptied, {}, kNo, 0, {}},
    {"unchanged, moved",
     600,
     true,
     recordsOf(3, 50),
     Entry::Unchanged,
     {},
     28,
     21,
     recordsOf(3, 50)},
    {"unchanged without statics", 601, false, {}, Entry::Unchanged, {}, kNo, 35, {}},
    {"last block unchanged",
     393215,
     true,
     recordsOf(1, 60),
     Entry::Unchanged,
     {},
     49,
     7,
     recordsOf(1, 60)},
    {"past the patch's blocks",
     393216,
     true,
     recordsOf(1, 70),
     Entry::None,
     {},
     56,
     7,
     recordsOf(1, 70)},
};

using Block = std::array<std::uint8_t, kMapBlockBytes>;

Block blockOf(std::uint8_t seed)
{
    Block b{};
    for (std::size_t i = 0; i < b.size(); ++i)
        b[i] = static_cast<std::uint8_t>(seed + i * 3);
    return b;
}

struct MapRow {
    std::size_t n;  // block number, bx * 512 + by
    Block original; // zero where the original has nothing
    Block patched;
};

const std::vector<MapRow> kMapRows = {
    {0, blockOf(1), blockOf(2)},
    {513, Block{}, blockOf(3)},
    {767 * 512 + 4, blockOf(4), blockOf(5)}, // the last column, outside the CRC value
};

std::uint32_t extraOf(std::size_t row)
{
    return 0x1000u + static_cast<std::uint32_t>(row);
}

// The original set: an index of one record more than the patch's blocks, the
// data file with the blocks in reverse order behind five bytes of no block,
// and a full-size map, or a short one where the map is not patched.
struct OriginalSet {
    Bytes index;
    Bytes data{0xD0, 0xD1, 0xD2, 0xD3, 0xD4};
    Bytes map;

    explicit OriginalSet(bool fullMap)
        : index((kStaticIndexRecords + 1) * 12), map(fullMap ? kMapBytes : 1000, 0x5A)
    {
        for (std::size_t n = 0; n < kStaticIndexRecords + 1; ++n) {
            put32(index, n * 12, kNo);
            put32(index, n * 12 + 4, 0);
            put32(index, n * 12 + 8, 0);
        }
        for (std::size_t i = kStaticsRows.size(); i-- > 0;) {
            const StaticsRow& row = kStaticsRows[i];
            const std::size_t at = row.n * 12;
            if (row.originalHasStatics) {
                put32(index, at, static_cast<std::uint32_t>(data.size()));
                put32(index, at + 4, static_cast<std::uint32_t>(row.original.size()));
                data.insert(data.end(), row.original.begin(), row.original.end());
            } else {
                put32(index, at + 4, 35);
            }
            put32(index, at + 8, extraOf(i));
        }
        if (fullMap) {
            std::fill(map.begin(), map.end(), 0);
            for (const MapRow& row : kMapRows)
                std::memcpy(map.data() + row.n * kMapBlockBytes, row.original.data(),
                            kMapBlockBytes);
        }
    }

    DiffFileSet write(const TempDir& dir) const
    {
        DiffFileSet files{dir.write("staidx0.mul", index), dir.write("statics0.mul", data),
                          dir.sparse("map0.mul", map.size())};
        // Only the blocks with content: the rest of the map reads as zeros.
        std::fstream out(files.map, std::ios::in | std::ios::out | std::ios::binary);
        if (map.size() < kMapBytes)
            out.write(reinterpret_cast<const char*>(map.data()),
                      static_cast<std::streamsize>(map.size()));
        else
            for (const MapRow& row : kMapRows) {
                out.seekp(static_cast<std::streamoff>(row.n * kMapBlockBytes));
                out.write(reinterpret_cast<const char*>(row.original.data()), kMapBlockBytes);
            }
        return files;
    }
};

// The modified map as the rows define it.
Bytes modifiedMap(const OriginalSet& o)
{
    Bytes map = o.map;
    for (const MapRow& row : kMapRows)
        std::memcpy(map.data() + row.n * kMapBlockBytes, row.patched.data(), kMapBlockBytes);
    return map;
}

// The patch as the generation lays it out: header, the records and blocks it
// holds, the statics table, the map table.
Bytes patchOf(const OriginalSet& o, DiffParts parts)
{
    Bytes patch(kHeaderBytes, 0);
    TGCDInfo info;
    if (parts.statics) {
        Bytes table(kStaticsTableBytes, 0xFF);
        for (const StaticsRow& row : kStaticsRows) {
            if (row.entry == Entry::Emptied)
                put32(table, row.n * 8 + 4, 0);
            if (row.entry != Entry::Replaced)
                continue;
            put32(table, row.n * 8, static_cast<std::uint32_t>(patch.size()));
            put32(table, row.n * 8 + 4, static_cast<std::uint32_t>(row.patched.size()));
            patch.insert(patch.end(), row.patched.begin(), row.patched.end());
        }
        info.StaticsIndexPos = static_cast<std::uint32_t>(patch.size());
        info.OrigStaIdxCrc = xorWords(std::span(o.index).first(kStaticIndexBytes));
        info.OrigStaticsSize = static_cast<std::uint32_t>(o.data.size());
        patch.insert(patch.end(), table.begin(), table.end());
    }
    if (parts.map) {
        Bytes table(kMapTableBytes, 0xFF);
        for (const MapRow& row : kMapRows) {
            put32(table, row.n * 4, static_cast<std::uint32_t>(patch.size()));
            patch.insert(patch.end(), row.patched.begin(), row.patched.end());
        }
        info.MapIndexPos = static_cast<std::uint32_t>(patch.size());
        const Bytes modified = modifiedMap(o);
        info.ModMapCrc = xorWords(std::span(modified).first(767 * kMapColumnBytes));
        patch.insert(patch.end(), table.begin(), table.end());
    }
    const auto header = info.bytes();
    std::copy(header.begin(), header.end(), patch.begin());
    return patch;
}

class DiffApply : public ::testing::TestWithParam<DiffParts>
{
};

TEST_P(DiffApply, GivesTheModifiedSetByteForByte)
{
    const DiffParts parts = GetParam();
    const OriginalSet o(parts.map);
    TempDir dir;
    const Bytes patch = patchOf(o, parts);
    const DiffFileSet files = o.write(dir);
    const DiffSetBytes out = applyDiffPatch(patch, files);

    // Applied into buffers that held another set, the set is the same.
    DiffSetBytes reused{Bytes(7, 1), Bytes(kStaticIndexBytes + 100, 2), Bytes(3, 3)};
    applyDiffPatch(patch, files, reused);
    EXPECT_TRUE(reused.staIdx == out.staIdx && reused.statics == out.statics &&
                reused.map == out.map);

    if (!parts.statics) {
        EXPECT_TRUE(out.staIdx == o.index);
        EXPECT_TRUE(out.statics == o.data);
    } else {
        Bytes index = o.index;
        Bytes data;
        for (std::size_t i = 0; i < kStaticsRows.size(); ++i) {
            const StaticsRow& row = kStaticsRows[i];
            SCOPED_TRACE(row.what);
            const std::size_t at = row.n * 12;
            ASSERT_LE(at + 12, out.staIdx.size());
            EXPECT_EQ(le32(out.staIdx, at), row.offset);
            EXPECT_EQ(le32(out.staIdx, at + 4), row.length);
            EXPECT_EQ(le32(out.staIdx, at + 8), extraOf(i));
            put32(index, at, row.offset);
            put32(index, at + 4, row.length);
            if (row.offset != kNo) {
                EXPECT_EQ(row.offset, data.size());
                data.insert(data.end(), row.records.begin(), row.records.end());
            }
        }
        EXPECT_TRUE(out.staIdx == index) << "records of no row changed";
        EXPECT_EQ(out.statics, data);
    }
    EXPECT_TRUE(out.map == (parts.map ? modifiedMap(o) : o.map));
}

INSTANTIATE_TEST_SUITE_P(Parts, DiffApply,
                         ::testing::Values(DiffParts{true, true}, DiffParts{true, false},
                                           DiffParts{false, true}),
                         [](const auto& info) {
                             return std::string(info.param.statics ? "Statics" : "") +
                                    (info.param.map ? "Map" : "");
                         });

} // namespace
