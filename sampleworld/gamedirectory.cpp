#include "sampleworld/landtilefacts.h"
#include "sampleworld/outputfile.h"
#include "sampleworld/samplestatics.h"
#include "sampleworld/sampleworld.h"
#include "sampleworld/terrain.h"

#include <algorithm>

namespace sampleworld
{

namespace
{

using landtiles::Fact;
using landtiles::Ground;

constexpr int kIndexRecordBytes = 12;
constexpr std::uint32_t kNoEntry = 0xFFFFFFFFu;
constexpr int kDiamondRows = 44;
// Radar colour of the statics range (ids from 0x4000): a muted olive.
constexpr std::uint16_t kStaticsRadarColor = 0x2506;

int channel(std::uint16_t colour, int shift)
{
    return (colour >> shift) & 31;
}

std::uint16_t makeColour(int red, int green, int blue)
{
    const auto c = [](int v) { return static_cast<std::uint16_t>(std::clamp(v, 0, 31)); };
    return static_cast<std::uint16_t>(c(red) << 10 | c(green) << 5 | c(blue));
}

// Radar colours are dark; pictures get a lighter version of the same hue.
std::uint16_t pictureBase(std::uint16_t radar)
{
    const auto lift = [&](int shift) { return channel(radar, shift) * 5 / 4 + 3; };
    return makeColour(lift(10), lift(5), lift(0));
}

// Colour of pixel (x, y) of the tile's picture: its base colour with patches,
// speckles and, for water, waves, so that neighbouring tiles look alike but
// not identical.
std::uint16_t pixelColour(const Fact& tile, int x, int y)
{
    const std::uint16_t base = pictureBase(tile.radarColor);
    int patchShift = 2, patchAmount = 2, speckleAmount = 1;
    switch (tile.ground) {
    case Ground::Rock:
    case Ground::Cave:
        patchShift = 3;
        patchAmount = 3;
        break;
    case Ground::Grass:
    case Ground::Dirt:
        speckleAmount = 2;
        break;
    case Ground::Snow:
        patchAmount = 1;
        break;
    default:
        break;
    }
    int delta = static_cast<int>(latticeHash(x >> patchShift, y >> patchShift, tile.id) %
                                 (2 * patchAmount + 1)) -
                patchAmount;
    delta += static_cast<int>(latticeHash(x, y, tile.id + 0x10000u) % (2 * speckleAmount + 1)) -
             speckleAmount;
    if (tile.ground == Ground::DeepWater || tile.ground == Ground::CoastWater)
        delta += ((x + 2 * y + tile.id) / 6) % 3 == 0 ? 3 : 0;
    return makeColour(channel(base, 10) + delta, channel(base, 5) + delta,
                      channel(base, 0) + delta);
}

void putIndexRecord(std::vector<std::uint8_t>& index, int id, std::uint32_t offset,
                    std::uint32_t length)
{
    std::uint8_t* p = index.data() + static_cast<std::size_t>(id) * kIndexRecordBytes;
    putLe32(p, offset);
    putLe32(p + 4, length);
    putLe32(p + 8, 0);
}

std::vector<std::uint8_t> emptyIndex(int records)
{
    std::vector<std::uint8_t> index(static_cast<std::size_t>(records) * kIndexRecordBytes);
    for (int id = 0; id < records; ++id)
        putIndexRecord(index, id, kNoEntry, 0);
    return index;
}

// A land art entry: the 44 rows of the diamond (widths 2, 4 .. 44, 44 .. 2),
// row after row, padded to the entry length.
void appendLandArt(std::vector<std::uint8_t>& art, const Fact& tile)
{
    const std::size_t at = art.size();
    art.resize(at + kSampleLandArtLength);
    std::uint8_t* p = art.data() + at;
    for (int row = 0; row < kDiamondRows; ++row) {
        const int width = row < kDiamondRows / 2 ? 2 * (row + 1) : 2 * (kDiamondRows - row);
        const int left = kDiamondRows / 2 - width / 2;
        for (int c = 0; c < width; ++c, p += 2)
            putLe16(p, pixelColour(tile, left + c, row));
    }
}

void appendTexture(std::vector<std::uint8_t>& textures, const Fact& tile)
{
    const int size = tile.textureSize;
    const std::size_t at = textures.size();
    textures.resize(at + static_cast<std::size_t>(size) * static_cast<std::size_t>(size) * 2);
    std::uint8_t* p = textures.data() + at;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x, p += 2)
            putLe16(p, pixelColour(tile, x, y));
}

} // namespace

} // namespace sampleworld

std::vector<SampleTile> sampleTiles()
{
    std::vector<SampleTile> tiles;
    for (const auto& fact : landtiles::kFacts)
        tiles.push_back(
            {fact.id, fact.name, fact.radarColor, fact.textureSize != 0, fact.textureSize});
    std::sort(tiles.begin(), tiles.end(),
              [](const SampleTile& a, const SampleTile& b) { return a.id < b.id; });
    return tiles;
}

void writeGameDirectory(const std::filesystem::path& dir)
{
    using namespace sampleworld;
    std::vector<std::uint8_t> artIndex = emptyIndex(kSampleArtRecords);
    std::vector<std::uint8_t> textureIndex = emptyIndex(kSampleTextureRecords);
    std::vector<std::uint8_t> art, textures;
    std::vector<std::uint8_t> radar(static_cast<std::size_t>(kSampleRadarWords) * 2);
    for (int id = kSampleArtRecords; id < kSampleRadarWords; ++id)
        putLe16(radar.data() + 2 * id, kStaticsRadarColor);
    for (const SampleStatic& item : kSampleStatics)
        putLe16(radar.data() + 2 * (kSampleArtRecords + item.id), item.radarColor);

    for (const auto& tile : landtiles::kFacts) {
        putIndexRecord(artIndex, tile.id, static_cast<std::uint32_t>(art.size()),
                       kSampleLandArtLength);
        appendLandArt(art, tile);
        if (tile.textureSize != 0) {
            const std::size_t offset = textures.size();
            appendTexture(textures, tile);
            putIndexRecord(textureIndex, tile.id, static_cast<std::uint32_t>(offset),
                           static_cast<std::uint32_t>(textures.size() - offset));
        }
        putLe16(radar.data() + 2 * tile.id, tile.radarColor);
    }

    writeFileParts(dir / "artidx.mul", {artIndex});
    writeFileParts(dir / "art.mul", {art});
    writeFileParts(dir / "texidx.mul", {textureIndex});
    writeFileParts(dir / "texmaps.mul", {textures});
    writeFileParts(dir / "radarcol.mul", {radar});
}
