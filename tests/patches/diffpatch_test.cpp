#include "tests/support/filebytes.h"
#include "tests/support/tempdir.h"

#include "gamefiles/glebeerror.h"
#include "gamefiles/mapcontainer.h"
#include "patches/diffpatch.h"
#include "sampleworld/sampleworld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace diffpatch;

namespace
{

constexpr std::uint64_t kMapBytes = 77070336; // 768 x 512 blocks
// Marks absence in two places: as the offset of an index record it means the block has no statics,
// and as a position in a patch table it means the patch holds no data for the block.
constexpr std::uint32_t kNo = 0xFFFFFFFF;
constexpr std::size_t kBlocks = 393216;

// Blocks are numbered down each column of 512 before moving to the next one, so block (3, 4) is 3
// * 512 + 4 = 1540. The index, the map and both patch tables use this order.
std::size_t blockNumber(int bx, int by)
{
    return static_cast<std::size_t>(bx) * 512 + static_cast<std::size_t>(by);
}

using Block = std::array<std::uint8_t, kMapBlockBytes>;

// A block whose bytes all derive from `seed`.
Block blockOf(std::uint8_t seed)
{
    // The sum wraps at 256. Two blocks with different seeds differ in every byte, since their
    // difference is the same at each position.
    Block b{};
    for (std::size_t i = 0; i < b.size(); ++i)
        b[i] = static_cast<std::uint8_t>(seed + i * 7);
    return b;
}

Bytes bytesOf(const Block& b)
{
    return Bytes(b.begin(), b.end());
}

// Makes `count` statics records of 7 bytes each, with byte values counting up from the seed:
// recordsOf(2, 1) gives the 14 bytes 1 to 14.
Bytes recordsOf(int count, std::uint8_t seed)
{
    Bytes r(static_cast<std::size_t>(count) * 7);
    for (std::size_t i = 0; i < r.size(); ++i)
        r[i] = static_cast<std::uint8_t>(seed + i);
    return r;
}

// One set of the three files, made in code: the index starts with every
// block empty, the map is a sparse zero file with the blocks given.
struct FileSet {
    Bytes index = emptyIndex();
    Bytes data;
    std::uint64_t mapSize = kMapBytes;
    std::map<std::uint64_t, Block> mapBlocks; // by byte position

    static Bytes emptyIndex()
    {
        Bytes index(kStaticIndexBytes, 0);
        for (std::size_t n = 0; n < kBlocks; ++n)
            putLe32(index.data() + n * 12, kNo);
        return index;
    }
    void setIndex(int bx, int by, std::uint32_t offset, std::uint32_t length,
                  std::uint32_t extra = 0)
    {
        std::uint8_t* p = index.data() + blockNumber(bx, by) * 12;
        putLe32(p, offset);
        putLe32(p + 4, length);
        putLe32(p + 8, extra);
    }
    // Appends the records to the data and points the block at them.
    void setStatics(int bx, int by, const Bytes& records)
    {
        setIndex(bx, by, static_cast<std::uint32_t>(data.size()),
                 static_cast<std::uint32_t>(records.size()));
        data.insert(data.end(), records.begin(), records.end());
    }
    void setBlock(int bx, int by, const Block& b)
    {
        mapBlocks[static_cast<std::uint64_t>(bx) * kMapColumnBytes +
                  static_cast<std::uint64_t>(by) * 196] = b;
    }

    void write(const TempDir& dir, const std::string& name) const
    {
        dir.write(name + "/staidx0.mul", index);
        dir.write(name + "/statics0.mul", data);
        const fs::path map = dir.sparse(name + "/map0.mul", mapSize);
        std::fstream out(map, std::ios::in | std::ios::out | std::ios::binary);
        for (const auto& [at, b] : mapBlocks) {
            out.seekp(static_cast<std::streamoff>(at));
            out.write(reinterpret_cast<const char*>(b.data()),
                      static_cast<std::streamsize>(b.size()));
        }
    }
};

struct Paths {
    fs::path origIdx, origData, origMap, modIdx, modData, modMap, patch;
};

// The patch lies beside the two set folders, which is why the tests that count entries expect two
// without a patch and three with one.
Paths pathsIn(const TempDir& dir)
{
    return {dir / "orig/staidx0.mul", dir / "orig/statics0.mul", dir / "orig/map0.mul",
            dir / "mod/staidx0.mul",  dir / "mod/statics0.mul",  dir / "mod/map0.mul",
            dir / "out.ogc"};
}

void generate(const Paths& p, DiffParts parts, const ProgressFn& progress = {},
              const DiffHooks& hooks = {})
{
    GenerateDiffPatch(p.origIdx, p.origData, p.origMap, p.modIdx, p.modData, p.modMap, p.patch,
                      progress, parts, hooks);
}

// XORs little-endian 32-bit words, so `count` must be a multiple of 4 and within the data. Zero
// words change nothing: the value of a map with one non-zero block equals the value of that
// block's 196 bytes alone.
std::uint32_t xorWords(const Bytes& bytes, std::size_t count)
{
    std::uint32_t crc = 0;
    for (std::size_t i = 0; i < count; i += 4)
        crc ^= readLe32(bytes.data() + i);
    return crc;
}

// The patch as the block-by-block rules define it, built in memory from the
// whole files, for comparison with the buffered generation.
Bytes referencePatch(const FileSet& orig, const FileSet& mod, DiffParts parts)
{
    Bytes out(kHeaderBytes, 0);
    TGCDInfo info;
    auto recordsAt = [](const FileSet& set, std::size_t n) {
        const std::uint32_t offset = le32(set.index, n * 12);
        if (offset == kNo)
            return Bytes{};
        const std::uint32_t length = le32(set.index, n * 12 + 4);
        return Bytes(set.data.begin() + offset, set.data.begin() + offset + length);
    };
    if (parts.statics) {
        info.OrigStaIdxCrc = xorWords(orig.index, kStaticIndexBytes);
        info.ModStaIdxCrc = xorWords(mod.index, kStaticIndexBytes);
        info.OrigStaticsSize = static_cast<std::uint32_t>(orig.data.size());
        info.ModStaticsSize = static_cast<std::uint32_t>(mod.data.size());
        Bytes table;
        for (std::size_t n = 0; n < kBlocks; ++n) {
            std::uint32_t pos = kNo, len = kNo;
            const bool sameRec =
                std::memcmp(orig.index.data() + n * 12, mod.index.data() + n * 12, 8) == 0;
            if (le32(mod.index, n * 12) == kNo) {
                len = 0;
            } else if (!sameRec && recordsAt(orig, n) != recordsAt(mod, n)) {
                const Bytes r = recordsAt(mod, n);
                pos = static_cast<std::uint32_t>(out.size());
                len = static_cast<std::uint32_t>(r.size());
                out.insert(out.end(), r.begin(), r.end());
            }
            put32(table, table.size(), pos);
            put32(table, table.size(), len);
        }
        info.StaticsIndexPos = static_cast<std::uint32_t>(out.size());
        out.insert(out.end(), table.begin(), table.end());
    }
    if (parts.map) {
        auto mapBytes = [](const FileSet& set) {
            Bytes map(static_cast<std::size_t>(set.mapSize), 0);
            for (const auto& [at, b] : set.mapBlocks)
                std::memcpy(map.data() + at, b.data(), b.size());
            return map;
        };
        const Bytes o = mapBytes(orig), m = mapBytes(mod);
        info.ModMapCrc = xorWords(m, 767 * kMapColumnBytes);
        Bytes table;
        for (std::size_t n = 0; n < kBlocks; ++n) {
            std::uint32_t pos = kNo;
            if (std::memcmp(o.data() + n * 196, m.data() + n * 196, 196) != 0) {
                pos = static_cast<std::uint32_t>(out.size());
                out.insert(out.end(), m.begin() + static_cast<std::ptrdiff_t>(n * 196),
                           m.begin() + static_cast<std::ptrdiff_t>(n * 196 + 196));
            }
            put32(table, table.size(), pos);
        }
        info.MapIndexPos = static_cast<std::uint32_t>(out.size());
        out.insert(out.end(), table.begin(), table.end());
    }
    const auto header = info.bytes();
    std::copy(header.begin(), header.end(), out.begin());
    return out;
}

std::pair<std::uint32_t, std::uint32_t> staticsEntry(const Bytes& patch, int bx, int by)
{
    // A statics entry is 8 bytes, position then length, and the table's own place is read from the
    // header. With statics left out that place is kNo, so this must not be called on such a patch.
    const std::size_t at = le32(patch, kStaticsIndexPosAt) + blockNumber(bx, by) * 8;
    return {le32(patch, at), le32(patch, at + 4)};
}

std::uint32_t mapEntry(const Bytes& patch, int bx, int by)
{
    return le32(patch, le32(patch, kMapIndexPosAt) + blockNumber(bx, by) * 4);
}

// Only GlebeError is turned into text. Another exception type passes through and fails the test,
// and an action that succeeds gives a text that matches no expected message.
std::string errorOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const GlebeError& e) {
        return e.what();
    }
    return "(no error)";
}

// ---------------------------------------------------------------------------

struct EdgeCase {
    const char* name;
    DiffParts parts;
    // Receives two fresh sets with every block empty and all-zero maps, and changes them before
    // they are written to disk.
    std::function<void(FileSet& orig, FileSet& mod)> make;
    std::function<void(const Bytes& patch, const FileSet& orig, const FileSet& mod)> check;
};

// GoogleTest finds this overload by argument type and uses it to show the parameter; otherwise it
// would print the struct's raw bytes.
void PrintTo(const EdgeCase& c, std::ostream* os)
{
    *os << c.name;
}

class DiffEdgeCases : public ::testing::TestWithParam<EdgeCase>
{
};

TEST_P(DiffEdgeCases, GivesThePatchOfTheBlockRules)
{
    const EdgeCase& c = GetParam();
    TempDir dir;
    FileSet orig, mod;
    c.make(orig, mod);
    orig.write(dir, "orig");
    mod.write(dir, "mod");
    const Paths p = pathsIn(dir);
    generate(p, c.parts);
    const Bytes patch = readFile(p.patch);
    const Bytes expected = referencePatch(orig, mod, c.parts);
    // Stops here if the sizes differ, because the mismatch search below relies on the expected
    // patch being at least as long as the generated one.
    ASSERT_EQ(patch.size(), expected.size());
    const auto differ = std::mismatch(patch.begin(), patch.end(), expected.begin());
    // Reports the first differing position instead of printing both patches, which run to millions
    // of bytes.
    ASSERT_TRUE(differ.first == patch.end())
        << c.name << ": first difference at byte " << (differ.first - patch.begin());
    // Signature "OGPatch" in UTF-16LE and version 3.
    EXPECT_EQ(Bytes(patch.begin(), patch.begin() + 18),
              (Bytes{'O', 0, 'G', 0, 'P', 0, 'a', 0, 't', 0, 'c', 0, 'h', 0, 3, 0, 0, 0}));
    c.check(patch, orig, mod);
}

const EdgeCase kEdgeCases[] = {
    {"IdenticalSets",
     {true, true},
     [](FileSet& o, FileSet& m) {
         o.setStatics(3, 4, recordsOf(2, 1));
         // A valid offset with length 0 is not an empty block by the index's rule. Being the same
         // in both sets, it is expected as (kNo, kNo) below, unlike block (0, 0).
         o.setIndex(767, 511, 0, 0, 77);
         o.setBlock(0, 0, blockOf(9));
         m = o;
     },
     [](const Bytes& patch, const FileSet&, const FileSet&) {
         // With nothing changed the patch is header plus tables: 1024 + 393216 * 8 + 393216 * 4 =
         // 4719616. The map table therefore starts at 1024 + 3145728 = 3146752.
         EXPECT_EQ(patch.size(), 4719616u);
         EXPECT_EQ(le32(patch, kStaticsIndexPosAt), 1024u);
         EXPECT_EQ(le32(patch, kMapIndexPosAt), 3146752u);
         EXPECT_EQ(staticsEntry(patch, 3, 4), std::pair(kNo, kNo));
         EXPECT_EQ(staticsEntry(patch, 767, 511), std::pair(kNo, kNo));
         EXPECT_EQ(staticsEntry(patch, 0, 0), std::pair(kNo, 0u)); // no statics in the modified set
         EXPECT_EQ(mapEntry(patch, 0, 0), kNo);
         EXPECT_EQ(mapEntry(patch, 767, 511), kNo);
     }},
    {"MapOnly",
     {false, true},
     [](FileSet& o, FileSet& m) {
         m.setStatics(1, 1, recordsOf(1, 3)); // statics are left out
         m.setBlock(2, 3, blockOf(1));
         m.setBlock(700, 0, blockOf(2));
         o.setBlock(700, 0, blockOf(3));
         o.setBlock(5, 5, blockOf(4)); // same as the modified one below
         m.setBlock(5, 5, blockOf(4));
     },
     [](const Bytes& patch, const FileSet&, const FileSet&) {
         // A part that is left out has no table, which the header shows by kNo as its position.
         EXPECT_EQ(le32(patch, kStaticsIndexPosAt), kNo);
         EXPECT_EQ(Bytes(patch.begin() + 22, patch.begin() + 38), Bytes(16, 0));
         EXPECT_EQ(le32(patch, kMapIndexPosAt), 1024u + 2 * 196);
         // Data is stored in block number order, whatever order the test set it in: (2, 3) is
         // number 1027 and comes before (700, 0), number 358400.
         EXPECT_EQ(mapEntry(patch, 2, 3), 1024u);
         EXPECT_EQ(mapEntry(patch, 700, 0), 1024u + 196);
         EXPECT_EQ(mapEntry(patch, 5, 5), kNo);
     }},
    {"NoStaticsInModifiedIndexEvenWhereTheOriginalHasNone",
     {true, false},
     [](FileSet& o, FileSet& m) {
         o.setStatics(4, 4, recordsOf(2, 5));
         // Only the offset decides that a block is empty. The 35 would otherwise be a plausible
         // length of five records.
         m.setIndex(4, 4, kNo, 35); // emptied; the length is not looked at
     },
     [](const Bytes& patch, const FileSet&, const FileSet&) {
         EXPECT_EQ(staticsEntry(patch, 4, 4), std::pair(kNo, 0u));
         EXPECT_EQ(staticsEntry(patch, 4, 5), std::pair(kNo, 0u)); // neither has statics
         EXPECT_EQ(le32(patch, kMapIndexPosAt), kNo);
         EXPECT_EQ(le32(patch, kModMapCrcAt), 0u);
         EXPECT_EQ(patch.size(), 1024u + kStaticsTableBytes);
     }},
    {"SameOffsetAndLengthCountAsUnchangedThoughTheDataDiffer",
     {true, false},
     [](FileSet& o, FileSet& m) {
         o.setStatics(9, 9, recordsOf(3, 1));
         m.setStatics(9, 9, recordsOf(3, 100));
         // Both sets hold 21 bytes at offset 0 for this block, so the index records agree in the 8
         // compared bytes. Extra changes the check value of the index, but not the block's entry.
         m.setIndex(9, 9, 0, 21, 0xABCD); // Extra differs too
     },
     [](const Bytes& patch, const FileSet& o, const FileSet& m) {
         EXPECT_EQ(staticsEntry(patch, 9, 9), std::pair(kNo, kNo));
         EXPECT_EQ(le32(patch, kStaticsIndexPosAt), 1024u);
         EXPECT_NE(le32(patch, kOrigStaIdxCrcAt), le32(patch, kModStaIdxCrcAt));
         EXPECT_EQ(le32(patch, kOrigStaticsSizeAt), o.data.size());
         EXPECT_EQ(le32(patch, kModStaticsSizeAt), m.data.size());
     }},
    {"EmptyBlockGetsThreeRecords",
     {true, true},
     [](FileSet& o, FileSet& m) {
         o.setStatics(0, 1, recordsOf(1, 50));
         m = o;
         m.setStatics(100, 200, recordsOf(3, 60));
     },
     [](const Bytes& patch, const FileSet&, const FileSet&) {
         // The new records start at 7 in the modified data, after the 7 bytes copied from the
         // original, but at 1024 in the patch. The entry gives the place in the patch.
         EXPECT_EQ(staticsEntry(patch, 100, 200), std::pair(1024u, 21u));
         EXPECT_EQ(Bytes(patch.begin() + 1024, patch.begin() + 1045), recordsOf(3, 60));
         EXPECT_EQ(staticsEntry(patch, 0, 1), std::pair(kNo, kNo));
         EXPECT_EQ(le32(patch, kStaticsIndexPosAt), 1045u);
     }},
    {"ValidOffsetWithLengthZeroReplacesRecords",
     {true, true},
     [](FileSet& o, FileSet& m) {
         o.setStatics(7, 7, recordsOf(2, 1));
         m = o;
         // Offset 3 is valid, so the block is not marked empty; its 14 bytes of records change to
         // none. That makes it a changed block with a position and length 0.
         m.setIndex(7, 7, 3, 0);
         m.setStatics(7, 8, recordsOf(1, 9));
     },
     [](const Bytes& patch, const FileSet&, const FileSet&) {
         // Nothing is written at P: the next changed block starts there too.
         EXPECT_EQ(staticsEntry(patch, 7, 7), std::pair(1024u, 0u));
         EXPECT_EQ(staticsEntry(patch, 7, 8), std::pair(1024u, 7u));
     }},
    {"ChangeOnlyInTheLastBlockColumn",
     {false, true},
     [](FileSet& o, FileSet& m) {
         o.setBlock(0, 0, blockOf(5));
         m.setBlock(0, 0, blockOf(5));
         m.setBlock(767, 300, blockOf(6));
     },
     [](const Bytes& patch, const FileSet&, const FileSet&) {
         EXPECT_EQ(mapEntry(patch, 767, 300), 1024u);
         // The CRC value of the original map: the change lies outside it.
         EXPECT_EQ(le32(patch, kModMapCrcAt), xorWords(bytesOf(blockOf(5)), 196));
     }},
    {"MapLargerThan768BlockColumns",
     {false, true},
     [](FileSet& o, FileSet& m) {
         o.mapSize = m.mapSize = 89915392; // 7168 x 4096
         m.setBlock(767, 511, blockOf(1));
         m.setBlock(768, 0, blockOf(2));   // beyond the compared columns
         m.setBlock(895, 511, blockOf(3)); // the last block of the file
     },
     [](const Bytes& patch, const FileSet&, const FileSet&) {
         EXPECT_EQ(mapEntry(patch, 767, 511), 1024u);
         EXPECT_EQ(le32(patch, kMapIndexPosAt), 1024u + 196);
         EXPECT_EQ(patch.size(), 1024u + 196 + kMapTableBytes);
     }},
};

// The case names become part of the test names, so they must be unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(EdgeCases, DiffEdgeCases, ::testing::ValuesIn(kEdgeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DiffPatch, ContainersInPlaceOfTheMapsGiveThePatchOfThePlainMaps)
{
    TempDir dir;
    FileSet orig, mod;
    orig.setBlock(0, 0, blockOf(1));
    orig.setBlock(300, 17, blockOf(2));
    mod = orig;
    mod.setBlock(0, 1, blockOf(3));
    mod.setBlock(300, 17, blockOf(4));
    mod.setBlock(767, 511, blockOf(5)); // the last block, outside the check value
    orig.write(dir, "orig");
    mod.write(dir, "mod");
    Paths p = pathsIn(dir);
    // The patch from the plain maps is the yardstick: a container holds the same map bytes, so it
    // must lead to the same patch.
    generate(p, {true, true});
    const Bytes plainPatch = readFile(p.patch);

    // Pieces that no block column fits, spread over several tables.
    for (const char* set : {"orig", "mod"}) {
        const ByteBuffer container =
            buildMapContainer(readFile(dir / set / "map0.mul"), 0, 100000, 100);
        dir.write(std::string(set) + "/map0LegacyMUL.uop", container);
    }
    const Paths plain = p;
    const struct {
        const char* what;
        bool orig, mod;
    } cases[] = {{"original", true, false}, {"modified", false, true}, {"both", true, true}};
    for (const auto& c : cases) {
        // Starts again from the plain paths, so a map replaced in one case does not carry over
        // into the next.
        p = plain;
        p.patch = dir / (std::string(c.what) + ".ogc");
        if (c.orig)
            p.origMap = dir / "orig/map0LegacyMUL.uop";
        if (c.mod)
            p.modMap = dir / "mod/map0LegacyMUL.uop";
        generate(p, {true, true});
        EXPECT_TRUE(readFile(p.patch) == plainPatch) << c.what;
    }

    // A damaged container is refused with its fault, and no patch is left.
    p = plain;
    p.patch = dir / "damaged.ogc";
    // Replaces the good modified container with five bytes. This has to come after the loop above,
    // which still reads the good one.
    p.modMap = dir.write("mod/map0LegacyMUL.uop", Bytes{'M', 'Y', 'P', 0, 5});
    EXPECT_EQ(errorOf([&] {
                  generate(p, {false, true});
              }),
              "The map container \"" + p.modMap.string() +
                  "\" is damaged: its header is cut short.");
    EXPECT_FALSE(fs::exists(p.patch));
}

TEST(DiffPatch, MapCrcLeavesOutTheLastBlockColumn)
{
    TempDir dir;
    FileSet orig, mod;
    orig.setBlock(3, 3, blockOf(8));
    mod = orig;
    mod.setBlock(767, 0, blockOf(9)); // the only change
    orig.write(dir, "orig");
    mod.write(dir, "mod");
    const Paths p = pathsIn(dir);
    // The maps differ, yet their values agree, because the one change lies in column 767. Both
    // equal the value of block (3, 3), the only non-zero block in the columns counted.
    EXPECT_EQ(MapFileCrc(p.modMap), MapFileCrc(p.origMap));
    EXPECT_EQ(MapFileCrc(p.origMap), xorWords(bytesOf(blockOf(8)), 196));
    generate(p, {false, true});
    EXPECT_EQ(le32(readFile(p.patch), kModMapCrcAt), MapFileCrc(p.origMap));
}

TEST(DiffPatch, PhasesAndProgressFollowTheBlockColumns)
{
    TempDir dir;
    FileSet set;
    set.write(dir, "orig");
    set.write(dir, "mod");
    struct Step {
        std::string phase;
        std::vector<int> progress;
    };
    std::vector<Step> steps{{"(start)", {}}};
    int events = 0;
    DiffHooks hooks;
    hooks.startPhase = [&](std::string_view text) { steps.push_back({std::string(text), {}}); };
    hooks.events = [&] { ++events; };
    generate(
        pathsIn(dir), {true, true}, [&](int v) { steps.back().progress.push_back(v); }, hooks);

    ASSERT_EQ(steps.size(), 5u);
    EXPECT_TRUE(steps[0].progress.empty());
    EXPECT_EQ(steps[1].phase, PhaseStatics);
    EXPECT_EQ(steps[2].phase, PhaseStaticsIndex);
    EXPECT_EQ(steps[3].phase, PhaseMap);
    EXPECT_EQ(steps[4].phase, PhaseMapIndex);
    // Two index reads (0, per column, 100), then the block loop per column.
    const auto& statics = steps[1].progress;
    ASSERT_EQ(statics.size(), 770u * 2 + 768u);
    EXPECT_EQ(statics[770], 0);
    EXPECT_EQ(statics[770 * 2], 0);
    EXPECT_EQ(statics[770 * 2 + 384], 50);
    EXPECT_EQ(statics.back(), 99);
    // The map CRC value still shows under the statics index phase.
    const auto& index = steps[2].progress;
    ASSERT_EQ(index.size(), 768u + 769u);
    EXPECT_EQ(index[767], 99);
    EXPECT_EQ(index[768], 0);
    EXPECT_EQ(index[769], 0); // 512 * 100 / 393216 after the first column
    EXPECT_EQ(index[769 + 766], 99);
    EXPECT_EQ(index.back(), 100);
    EXPECT_EQ(steps[3].progress.size(), 768u);
    EXPECT_EQ(steps[4].progress.size(), 768u);
    EXPECT_EQ(steps[4].progress.back(), 99);
    // Once per block column in every pass: 2 index reads, 2 index CRCs, the
    // statics blocks and table, the map CRC (767), the map blocks and table.
    EXPECT_EQ(events, 768 * 8 + 767);
}

TEST(DiffPatch, ReadMapBlockAndAppendMapBlock)
{
    TempDir dir;
    FileSet set;
    set.setBlock(767, 511, blockOf(4));
    set.setBlock(1, 2, blockOf(5));
    set.write(dir, "orig");
    const fs::path map = dir / "orig/map0.mul";
    Block b;
    // The buffer starts with a value that the expected block does not consist of, so a call that
    // left it untouched would be noticed.
    b.fill(0xEE);
    ReadMapBlock(map, 767, 511, b);
    EXPECT_EQ(b, blockOf(4));
    // Column 768 begins just where this file ends. The buffer still holds the block read before,
    // so getting zeros shows that the call clears it instead of returning early.
    ReadMapBlock(map, 768, 0, b);
    EXPECT_EQ(b, Block{});
    ReadMapBlock(map, 1, 2, b);
    EXPECT_EQ(b, blockOf(5));
    ReadMapBlock(map, 0, 512, b);
    EXPECT_EQ(b, Block{});

    BinaryFile patch = BinaryFile::create(dir / "p.ogc");
    patch.write(Bytes(1024, 0));
    // The result is the position where the block starts, not where it ends: 1024 first, then 1024
    // + 196 = 1220. After both, the file is 1416 bytes long.
    EXPECT_EQ(AppendMapBlock(patch, blockOf(1)), 1024u);
    EXPECT_EQ(AppendMapBlock(patch, blockOf(2)), 1220u);
    // The file is read back through a second handle while the first is still open, so buffered
    // bytes must be written out first.
    patch.flush();
    EXPECT_EQ(readFile(dir / "p.ogc").size(), 1416u);
}

TEST(DiffPatch, FailuresGiveTheirMessages)
{
    struct Case {
        const char* name;
        std::function<void(FileSet& orig, FileSet& mod)> make;
        DiffParts parts;
        std::string expected; // "" : the open error of the original map
    };
    const Case cases[] = {
        {"ShortModifiedMap",
         [](FileSet&, FileSet& m) { m.mapSize = kMapBytes - 1; },
         {false, true},
         "Read beyond end of file"},
        {"ShortOriginalMap",
         [](FileSet& o, FileSet&) { o.mapSize = kMapBytes - 196; },
         {true, true},
         "Read beyond end of file"},
        {"ShortIndex",
         [](FileSet& o, FileSet&) { o.index.resize(kStaticIndexBytes - 1); },
         {true, false},
         "Read beyond end of file"},
        {"StaticsDataShorterThanTheIndexSays",
         [](FileSet&, FileSet& m) { m.setIndex(0, 5, 0, 7); },
         {true, false},
         "Read beyond end of file"},
        {"LengthNotAMultipleOf7",
         [](FileSet& o, FileSet& m) {
             o.setStatics(2, 2, recordsOf(2, 0));
             m = o;
             m.setIndex(2, 2, 0, 13);
         },
         {true, true},
         "StaticPointer.Length is not a multiple of SizeOf(TStaticRec)"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        FileSet orig, mod;
        c.make(orig, mod);
        orig.write(dir, "orig");
        mod.write(dir, "mod");
        const Paths p = pathsIn(dir);
        EXPECT_EQ(errorOf([&] { generate(p, c.parts); }), c.expected) << c.name;
        EXPECT_FALSE(fs::exists(p.patch)) << c.name;
        EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 2)
            << c.name << ": nothing but the two sets";
    }
}

TEST(DiffPatch, MissingFilesAndUnwritablePatch)
{
    TempDir dir;
    FileSet set;
    set.write(dir, "orig");
    set.write(dir, "mod");
    Paths p = pathsIn(dir);
    fs::remove(p.origMap);
    EXPECT_EQ(errorOf([&] {
                  generate(p, {false, true});
              }).rfind("Cannot open file \"" + p.origMap.string() + "\". ", 0),
              0u);
    // The patch is made before anything is read: a missing input does not show.
    p.patch = dir / "no-such-folder" / "x.ogc";
    EXPECT_EQ(errorOf([&] {
                  generate(p, {false, true});
              }).rfind("Cannot create file \"" + p.patch.string() + "\". ", 0),
              0u);
}

// A patch file that is one of the inputs, and a patch of no part (which
// would be a bare header), are refused before anything is written.
TEST(DiffPatch, RefusedBeforeAnythingIsWritten)
{
    TempDir dir;
    FileSet set;
    set.setStatics(1, 1, recordsOf(3, 9));
    set.write(dir, "orig");
    set.write(dir, "mod");
    const Paths p = pathsIn(dir);
    const bool linked = makeSymlink(p.modData, dir / "link.mul");
    struct Case {
        const char* name;
        fs::path patch;
        DiffParts parts;
        std::string expected;
    };
    const auto isInput = [](const fs::path& path) {
        return "The output \"" + path.string() +
               "\" is an input of the command; choose another file.";
    };
    const Case cases[] = {
        {"original index", p.origIdx, {true, true}, isInput(p.origIdx)},
        {"original statics", p.origData, {false, true}, isInput(p.origData)},
        {"original map", p.origMap, {true, false}, isInput(p.origMap)},
        {"modified index", p.modIdx, {true, true}, isInput(p.modIdx)},
        {"modified statics, another spelling",
         dir / "mod/../mod/statics0.mul",
         {true, true},
         isInput(dir / "mod/../mod/statics0.mul")},
        {"modified statics, a link", dir / "link.mul", {true, true}, isInput(dir / "link.mul")},
#ifdef _WIN32
        {"modified statics, in other case",
         dir / "MOD/STATICS0.MUL",
         {true, true},
         isInput(dir / "MOD/STATICS0.MUL")},
#endif
        {"modified map", p.modMap, {true, true}, isInput(p.modMap)},
        {"no part",
         p.patch,
         {false, false},
         "A diff patch holds the statics, the map or both; neither was chosen."},
    };
    const Bytes index = readFile(p.origIdx);
    const Bytes data = readFile(p.origData);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!linked && c.patch == dir / "link.mul")
            continue;
        Paths target = p;
        target.patch = c.patch;
        EXPECT_EQ(errorOf([&] { generate(target, c.parts); }), c.expected);
        for (const fs::path& input : {p.origIdx, p.modIdx})
            EXPECT_EQ(readFile(input), index);
        for (const fs::path& input : {p.origData, p.modData})
            EXPECT_EQ(readFile(input), data);
        for (const fs::path& input : {p.origMap, p.modMap})
            EXPECT_EQ(fs::file_size(input), kMapBytes);
        EXPECT_FALSE(fs::exists(p.patch));
    }
}

// A failed generation leaves no half-written patch in place of the file
// chosen: an older patch of that name keeps its content.
TEST(DiffPatch, FailureKeepsAnOlderPatchAndLeavesNoTemporaryFile)
{
    TempDir dir;
    FileSet orig, mod;
    orig.setStatics(2, 2, recordsOf(2, 0));
    mod = orig;
    mod.setIndex(2, 2, 0, 13);
    orig.write(dir, "orig");
    mod.write(dir, "mod");
    const Paths p = pathsIn(dir);
    dir.writeText("out.ogc", "older patch");
    EXPECT_EQ(errorOf([&] {
                  generate(p, {true, true});
              }),
              "StaticPointer.Length is not a multiple of SizeOf(TStaticRec)");
    EXPECT_EQ(dir.readText("out.ogc"), "older patch");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 3);

    // A generation that succeeds replaces it whole.
    generate(p, {false, true});
    EXPECT_EQ(readFile(p.patch).size(), 1024u + kMapTableBytes);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 3);
}

// A position past 32 bits is refused instead of wrapping around into the
// start of the patch. The limit is lowered here to reach it with small files.
TEST(DiffPatch, PositionPastTheLimitIsARangeCheckError)
{
    TempDir dir;
    FileSet orig, mod;
    mod.setBlock(0, 0, blockOf(1));
    mod.setBlock(0, 1, blockOf(2));
    orig.write(dir, "orig");
    mod.write(dir, "mod");
    const Paths p = pathsIn(dir);
    // An older patch is in place for the successful run too, which replaces it. It is therefore
    // written again before the failing runs.
    dir.writeText("out.ogc", "older patch");
    DiffHooks hooks;

    // The table position 1024 + 2 * 196 is the last one allowed.
    hooks.lastPosition = 1024 + 2 * 196;
    generate(p, {false, true}, {}, hooks);
    EXPECT_EQ(le32(readFile(p.patch), kMapIndexPosAt), 1024u + 2 * 196);

    dir.writeText("out.ogc", "older patch");
    // The first limit, 1220, is the start of the second block, and the second, 1415, is one less
    // than the start of the table. Both are too low for the table at 1416.
    for (std::uint64_t last : {1024u + 196u, 1024u + 2 * 196u - 1}) {
        hooks.lastPosition = last;
        EXPECT_EQ(errorOf([&] { generate(p, {false, true}, {}, hooks); }), "Range check error");
        EXPECT_EQ(dir.readText("out.ogc"), "older patch");
        EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 3);
    }
}

// The sample world's two sets: the patch holds exactly the blocks they differ in.
TEST(DiffPatch, SampleDiffSetsGiveTheirKnownBlocks)
{
    TempDir dir;
    writeDiffSets(dir.path());
    const fs::path patchFile = dir / "sample.ogc";
    GenerateDiffPatch(dir / "orig/staidx0.mul", dir / "orig/statics0.mul", dir / "orig/map0.mul",
                      dir / "mod/staidx0.mul", dir / "mod/statics0.mul", dir / "mod/map0.mul",
                      patchFile, {}, {true, true});
    const Bytes patch = readFile(patchFile);
    const Bytes modIndex = readFile(dir / "mod/staidx0.mul");
    const SampleDiffBlocks known = sampleDiffBlocks();

    // Blocks are gathered column by column. The vectors are compared element by element, so the
    // known lists must be in the same order.
    std::vector<BlockRef> mapChanged, staticsChanged;
    for (int bx = 0; bx < 768; ++bx)
        for (int by = 0; by < 512; ++by) {
            if (mapEntry(patch, bx, by) != kNo)
                mapChanged.push_back({bx, by});
            const auto [pos, len] = staticsEntry(patch, bx, by);
            // An entry of (kNo, 0) says only that the modified set has no statics there, not
            // whether the original had some. Such blocks are therefore checked here and kept out
            // of the list of changes.
            if (le32(modIndex, blockNumber(bx, by) * 12) == kNo)
                EXPECT_EQ(std::pair(pos, len), std::pair(kNo, 0u));
            else if (pos != kNo)
                staticsChanged.push_back({bx, by});
            else
                EXPECT_EQ(len, kNo);
        }
    EXPECT_EQ(mapChanged, known.mapBlocks);
    // The known blocks are filtered by the same rule: one whose statics were removed has no
    // position in the patch, so it cannot appear among those gathered above.
    std::vector<BlockRef> expectedStatics;
    for (const BlockRef& b : known.staticsBlocks)
        if (le32(modIndex, blockNumber(b.bx, b.by) * 12) != kNo)
            expectedStatics.push_back(b);
    EXPECT_EQ(staticsChanged, expectedStatics);
    EXPECT_EQ(le32(patch, kModMapCrcAt), MapFileCrc(dir / "mod/map0.mul"));
}

} // namespace
