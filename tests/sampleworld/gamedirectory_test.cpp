#include "tests/support/filebytes.h"
#include "tests/support/tempdir.h"

#include "gamefiles/fileio.h"
#include "sampleworld/sampleworld.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

namespace
{

constexpr std::uint32_t kNone = 0xFFFFFFFFu;

class GameDirectory : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        folder_ = std::make_unique<TempDir>();
        writeGameDirectory(folder_->path());
    }
    static void TearDownTestSuite() { folder_.reset(); }
    static std::vector<std::uint8_t> read(const char* name)
    {
        return readWholeFile(folder_->path() / name);
    }

    static std::unique_ptr<TempDir> folder_;
};

std::unique_ptr<TempDir> GameDirectory::folder_;

TEST_F(GameDirectory, EveryIndexRecordLiesInsideItsDataFileOrIsNone)
{
    struct Pair {
        const char* index;
        const char* data;
        int records;
    };
    for (const Pair& pair : {Pair{"artidx.mul", "art.mul", kSampleArtRecords},
                             Pair{"texidx.mul", "texmaps.mul", kSampleTextureRecords}}) {
        SCOPED_TRACE(pair.index);
        const auto index = read(pair.index);
        const auto dataSize = std::filesystem::file_size(folder_->path() / pair.data);
        ASSERT_EQ(index.size(), static_cast<std::size_t>(pair.records) * 12);
        for (int id = 0; id < pair.records; ++id) {
            const std::uint32_t offset = le32(index, static_cast<std::size_t>(id) * 12);
            const std::uint32_t length = le32(index, static_cast<std::size_t>(id) * 12 + 4);
            if (offset != kNone) {
                ASSERT_LE(std::uint64_t{offset} + length, dataSize) << "id " << id;
            }
        }
    }
}

TEST_F(GameDirectory, EverySampleTileHasItsLandArtTextureAndRadarColour)
{
    const auto artIndex = read("artidx.mul");
    const auto textureIndex = read("texidx.mul");
    const auto radar = read("radarcol.mul");
    ASSERT_EQ(radar.size(), static_cast<std::size_t>(kSampleRadarWords) * 2);
    ASSERT_GE(radar.size(), 32766u);

    std::set<int> textureSizes;
    for (const SampleTile& tile : sampleTiles()) {
        SCOPED_TRACE(tile.id);
        const std::size_t at = std::size_t{tile.id} * 12;
        EXPECT_NE(le32(artIndex, at), kNone);
        EXPECT_EQ(le32(artIndex, at + 4), 2048u);
        if (tile.hasTexture) {
            EXPECT_NE(le32(textureIndex, at), kNone);
            EXPECT_EQ(le32(textureIndex, at + 4),
                      static_cast<std::uint32_t>(tile.textureSize * tile.textureSize * 2));
        } else {
            EXPECT_EQ(le32(textureIndex, at), kNone);
        }
        textureSizes.insert(tile.hasTexture ? tile.textureSize : 0);
        EXPECT_EQ(le16(radar, std::size_t{tile.id} * 2), tile.radarColor);
    }
    // Both picture kinds and both texture sizes show up.
    EXPECT_EQ(textureSizes, (std::set<int>{0, 64, 128}));
}

} // namespace
