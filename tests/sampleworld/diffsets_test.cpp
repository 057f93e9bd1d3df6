#include "tests/support/filebytes.h"
#include "tests/support/tempdir.h"

#include "gamefiles/fileio.h"
#include "gamefiles/mapimage.h"
#include "sampleworld/sampleworld.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{

constexpr std::uint32_t kNoStatics = 0xFFFFFFFFu;
constexpr std::size_t kBlocks = std::size_t{kDiffBlockColumns} * kDiffBlockRows;

struct FileSet {
    std::vector<std::uint8_t> map, index, statics;
};

class DiffSets : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        TempDir folder;
        writeDiffSets(folder.path());
        for (auto [set, name] : {std::pair{&orig_, "orig"}, std::pair{&mod_, "mod"}}) {
            set->map = readWholeFile(folder / name / "map0.mul");
            set->index = readWholeFile(folder / name / "staidx0.mul");
            set->statics = readWholeFile(folder / name / "statics0.mul");
        }
    }

    static BlockRef blockOf(std::size_t n)
    {
        return {static_cast<int>(n / kDiffBlockRows), static_cast<int>(n % kDiffBlockRows)};
    }

    // The records of block n: empty for offset 0xFFFFFFFF.
    static std::vector<std::uint8_t> records(const FileSet& set, std::size_t n)
    {
        const std::uint32_t offset = le32(set.index, n * 12);
        if (offset == kNoStatics)
            return {};
        const std::uint32_t length = le32(set.index, n * 12 + 4);
        return {set.statics.begin() + offset, set.statics.begin() + offset + length};
    }

    static FileSet orig_, mod_;
};

FileSet DiffSets::orig_, DiffSets::mod_;

TEST_F(DiffSets, FilesHaveTheSizesOfA6144By4096MapAndPointInsideTheirData)
{
    for (const FileSet* set : {&orig_, &mod_}) {
        ASSERT_EQ(set->map.size(), 77070336u);
        ASSERT_EQ(set->index.size(), 4718592u);
        for (std::size_t n = 0; n < kBlocks; ++n) {
            const std::uint32_t offset = le32(set->index, n * 12);
            const std::uint32_t length = le32(set->index, n * 12 + 4);
            if (offset == kNoStatics)
                continue;
            ASSERT_EQ(length % 7, 0u) << n;
            ASSERT_LE(std::uint64_t{offset} + length, set->statics.size()) << n;
        }
    }
    // The original map is the generated terrain.
    const MapImage original(orig_.map, findMapVariant("map0.mul", orig_.map.size()));
    for (const auto& [x, y] : {std::pair{0, 0}, {3000, 2000}, {6143, 4095}})
        EXPECT_EQ(original.ReadCell(x, y), sampleTerrainCell(x, y));
}

TEST_F(DiffSets, MapsDifferInExactlyTheListedBlocks)
{
    std::vector<BlockRef> differing;
    for (std::size_t n = 0; n < kBlocks; ++n)
        if (std::memcmp(orig_.map.data() + n * kBlockBytes, mod_.map.data() + n * kBlockBytes,
                        kBlockBytes) != 0)
            differing.push_back(blockOf(n));
    EXPECT_EQ(differing, sampleDiffBlocks().mapBlocks);
}

TEST_F(DiffSets, StaticsDifferInExactlyTheListedBlocks)
{
    std::vector<BlockRef> differentRecords, sameRecordsOtherIndex;
    bool emptiedWithoutOffset = false, emptiedWithOffset = false;
    for (std::size_t n = 0; n < kBlocks; ++n) {
        const auto before = records(orig_, n), after = records(mod_, n);
        if (before != after) {
            differentRecords.push_back(blockOf(n));
            if (after.empty()) {
                (le32(mod_.index, n * 12) == kNoStatics ? emptiedWithoutOffset
                                                        : emptiedWithOffset) = true;
            }
        } else if (std::memcmp(orig_.index.data() + n * 12, mod_.index.data() + n * 12, 12) != 0) {
            sameRecordsOtherIndex.push_back(blockOf(n));
        }
    }
    const SampleDiffBlocks expected = sampleDiffBlocks();
    EXPECT_EQ(differentRecords, expected.staticsBlocks);
    EXPECT_EQ(sameRecordsOtherIndex, expected.staticsSameContentBlocks);
    // Both ways a block loses all its statics are there.
    EXPECT_TRUE(emptiedWithoutOffset);
    EXPECT_TRUE(emptiedWithOffset);
}

} // namespace
