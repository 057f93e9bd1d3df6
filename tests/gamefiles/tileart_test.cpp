#include "tests/support/filebytes.h"

#include "gamefiles/tileart.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>

namespace
{

constexpr std::uint16_t kWhite = 0x7FFF;

// Texture or land art data whose word n (from `offset`) is word(n).
template <typename F> void putWords(Bytes& data, std::size_t offset, std::size_t count, F word)
{
    for (std::size_t n = 0; n < count; ++n)
        put16(data, offset + 2 * n, word(n));
}

// The land art layout done the slow way, straight from its description: runs
// along the diagonals, each pixel written to its place, its right and below.
std::array<std::uint16_t, 45 * 45> referenceLandArt(const std::vector<std::uint16_t>& entry)
{
    std::uint16_t work[46][46] = {};
    std::size_t n = 0;
    auto put = [&](int x, int y) {
        const std::uint16_t v = entry[n++];
        work[y][x] = v;
        work[y][x + 1] = v;
        work[y + 1][x] = v;
    };
    for (int k = 1; k <= 22; ++k)
        for (int j = 0; j < 2 * k; ++j)
            put(j, 2 * k - 1 - j);
    for (int k = 1; k <= 22; ++k)
        for (int j = 0; j < 46 - 2 * k; ++j)
            put(2 * k - 1 + j, 44 - j);
    std::array<std::uint16_t, 45 * 45> picture{};
    for (int y = 0; y < 45; ++y)
        for (int x = 0; x < 45; ++x)
            picture[static_cast<std::size_t>(y * 45 + x)] = work[y][x];
    return picture;
}

std::uint16_t pixel(const Picture& p, int x, int y)
{
    return p.pixels.at(static_cast<std::size_t>(y * p.width + x));
}

// Four in-memory picture files, built record by record.
struct ArtFiles {
    Bytes artIdx, art, texIdx, texMaps;

    // A texture entry of `length` bytes whose word n is n + seed.
    void texture(std::uint16_t id, std::int32_t length, std::uint16_t seed)
    {
        const auto offset = static_cast<std::int32_t>(texMaps.size());
        putIndexRecord(texIdx, id, offset, length);
        if (length > 0)
            putWords(texMaps, texMaps.size(), static_cast<std::size_t>(length) / 2,
                     [&](std::size_t n) { return static_cast<std::uint16_t>(n + seed); });
    }
    // A land art entry of 2048 bytes whose 1012 pixels are given.
    void landArt(std::uint16_t id, const std::vector<std::uint16_t>& pixels,
                 std::int32_t length = 2048)
    {
        const auto offset = static_cast<std::int32_t>(art.size());
        putIndexRecord(artIdx, id, offset, length);
        putWords(art, art.size(), 1024, [&](std::size_t n) {
            return n < pixels.size() ? pixels[n] : std::uint16_t{0xDEAD};
        });
    }
    TileArt make() const { return TileArt(artIdx, art, texIdx, texMaps); }
};

std::vector<std::uint16_t> numberedPixels()
{
    std::vector<std::uint16_t> pixels(1012);
    for (std::size_t n = 0; n < pixels.size(); ++n)
        pixels[n] = static_cast<std::uint16_t>(n + 1);
    return pixels;
}

} // namespace

TEST(TexturePicture, SizeFollowsTheRecordLength)
{
    struct Case {
        std::int32_t length;
        int size; // 0: no texture
    };
    const Case cases[] = {{8192, 64}, {32768, 128}, {0, 0},    {-1, 0},
                          {2048, 0},  {8190, 0},    {32770, 0}};
    for (const Case& c : cases) {
        ArtFiles files;
        files.texture(2, 8192, 0); // something before, so the entry's offset is not 0
        files.texture(5, c.length, 100);
        const TileArt art = files.make();
        Picture picture;
        const bool found = art.LoadTexturePicture(5, picture);
        ASSERT_EQ(found, c.size != 0) << "length " << c.length;
        if (!found) {
            EXPECT_EQ(picture.width, 1);
            EXPECT_EQ(picture.pixels, std::vector<std::uint16_t>{kWhite});
            continue;
        }
        EXPECT_EQ(picture.width, c.size);
        EXPECT_EQ(picture.height, c.size);
        // Row by row from the top, each row left to right.
        EXPECT_EQ(pixel(picture, 0, 0), 100);
        EXPECT_EQ(pixel(picture, 1, 0), 101);
        EXPECT_EQ(pixel(picture, 0, 1), 100 + c.size);
        EXPECT_EQ(pixel(picture, c.size - 1, c.size - 1), 100 + c.size * c.size - 1);
    }
}

TEST(TexturePicture, NoPictureWithoutAUsableRecord)
{
    ArtFiles files;
    files.texture(3, 8192, 0);
    putIndexRecord(files.texIdx, 4, -1, 8192);
    putIndexRecord(files.texIdx, 5, -40000, 8192);
    files.texIdx.resize(files.texIdx.size() + 8); // id 6: a partial record
    const TileArt art = files.make();
    Picture picture;
    for (std::uint16_t id : {4, 5, 6, 7, 0xFFFF})
        EXPECT_FALSE(art.LoadTexturePicture(id, picture)) << id;
    EXPECT_EQ(picture.width, 1);

    // Nothing loaded: every decoder answers false.
    const TileArt none;
    EXPECT_FALSE(none.LoadTexturePicture(3, picture));
    EXPECT_FALSE(none.LoadLandArtPicture(3, picture));
}

TEST(TexturePicture, EntryPastTheEndOfTheDataIsZeroFilled)
{
    ArtFiles files;
    files.texture(1, 8192, 0x100);
    files.texMaps.resize(files.texMaps.size() - 8192 + 201); // 100 words and a half
    putIndexRecord(files.texIdx, 2, 1 << 30, 8192);          // starts past the end
    const TileArt art = files.make();

    Picture picture;
    ASSERT_TRUE(art.LoadTexturePicture(1, picture));
    EXPECT_EQ(pixel(picture, 0, 0), 0x100);
    EXPECT_EQ(pixel(picture, 35, 1), 0x100 + 99);
    EXPECT_EQ(pixel(picture, 36, 1), (0x100 + 100) & 0xFF); // only its low byte is there
    EXPECT_TRUE(std::all_of(picture.pixels.begin() + 101, picture.pixels.end(),
                            [](std::uint16_t w) { return w == 0; }));

    ASSERT_TRUE(art.LoadTexturePicture(2, picture));
    EXPECT_TRUE(std::all_of(picture.pixels.begin(), picture.pixels.end(),
                            [](std::uint16_t w) { return w == 0; }));
}

TEST(LandArtPicture, TurnsTheDiamondAlongTheDiagonals)
{
    std::mt19937 gen(7);
    std::vector<std::uint16_t> entry(1012);
    for (auto& w : entry)
        w = static_cast<std::uint16_t>(gen());
    ArtFiles files;
    files.landArt(1, numberedPixels());
    files.landArt(2, entry);
    const TileArt art = files.make();

    Picture picture;
    ASSERT_TRUE(art.LoadLandArtPicture(1, picture));
    ASSERT_EQ(picture.width, 45);
    ASSERT_EQ(picture.height, 45);
    // Top row of the diamond at the top-left, its last row at the bottom-right.
    EXPECT_EQ(pixel(picture, 0, 0), 0);
    EXPECT_EQ(pixel(picture, 0, 1), 1);
    EXPECT_EQ(pixel(picture, 1, 0), 2);
    EXPECT_EQ(pixel(picture, 1, 1), 2);
    EXPECT_EQ(pixel(picture, 0, 2), 1);
    EXPECT_EQ(pixel(picture, 43, 44), 1011);
    EXPECT_EQ(pixel(picture, 44, 43), 1012);
    EXPECT_EQ(pixel(picture, 44, 44), 1012);
    EXPECT_EQ(pixel(picture, 44, 0), 506);
    EXPECT_EQ(pixel(picture, 0, 44), 463);

    ASSERT_TRUE(art.LoadLandArtPicture(2, picture));
    const auto expected = referenceLandArt(entry);
    EXPECT_TRUE(
        std::equal(expected.begin(), expected.end(), picture.pixels.begin(), picture.pixels.end()));
}

TEST(LandArtPicture, AllWhiteTileIsWhiteExceptTheUnwrittenCorner)
{
    ArtFiles files;
    files.landArt(3, std::vector<std::uint16_t>(1012, kWhite));
    Picture picture;
    ASSERT_TRUE(files.make().LoadLandArtPicture(3, picture));
    EXPECT_EQ(picture.pixels[0], 0);
    EXPECT_EQ(std::count(picture.pixels.begin(), picture.pixels.end(), kWhite), 45 * 45 - 1);
}

TEST(LandArtPicture, OnlyRecordsOfLength2048AndNeverIds7And8)
{
    ArtFiles files;
    const auto pixels = numberedPixels();
    for (std::uint16_t id : {6, 7, 8, 9})
        files.landArt(id, pixels);
    files.landArt(10, pixels, 2024);
    files.landArt(11, pixels, 2044);
    files.landArt(12, pixels, 0);
    putIndexRecord(files.artIdx, 13, -1, 2048);
    putIndexRecord(files.artIdx, 14, -2, 2048);
    const TileArt art = files.make();

    Picture picture;
    for (std::uint16_t id : {7, 8, 10, 11, 12, 13, 14, 15, 0xFFFF})
        EXPECT_FALSE(art.LoadLandArtPicture(id, picture)) << id;
    EXPECT_EQ(picture.width, 1);
    for (std::uint16_t id : {6, 9})
        EXPECT_TRUE(art.LoadLandArtPicture(id, picture)) << id;
}

TEST(LandArtPicture, EntryPastTheEndOfTheDataIsZeroFilled)
{
    ArtFiles files;
    files.landArt(1, std::vector<std::uint16_t>(1012, kWhite));
    files.art.resize(2 * 100); // the first 100 pixels only
    Picture picture;
    ASSERT_TRUE(files.make().LoadLandArtPicture(1, picture));
    auto expectedEntry = std::vector<std::uint16_t>(1012, 0);
    std::fill_n(expectedEntry.begin(), 100, kWhite);
    const auto expected = referenceLandArt(expectedEntry);
    EXPECT_TRUE(
        std::equal(expected.begin(), expected.end(), picture.pixels.begin(), picture.pixels.end()));
}

TEST(TilePicture, TextureFirstThenLandArtThenOnePixel)
{
    ArtFiles files;
    const auto pixels = numberedPixels();
    // Texture and land art for ids at the edges of the dialog ranges.
    for (std::uint16_t id : {4095, 4096, 16381, 16382}) {
        files.texture(id, 8192, 0);
        files.landArt(id, pixels);
    }
    files.landArt(20, pixels);
    const TileArt art = files.make();

    struct Case {
        std::uint16_t id;
        DecoderRange range;
        int width; // 64 texture, 45 land art, 1 none
    };
    const Case cases[] = {
        {4095, DecoderRange::Dialog, 64},     {4096, DecoderRange::Dialog, 45},
        {4096, DecoderRange::MainWindow, 64}, {16381, DecoderRange::Dialog, 45},
        {16382, DecoderRange::Dialog, 1},     {16382, DecoderRange::MainWindow, 64},
        {20, DecoderRange::MainWindow, 45},   {21, DecoderRange::MainWindow, 1},
    };
    for (const Case& c : cases) {
        const Picture p = tilePicture(art, c.id, c.range, false);
        EXPECT_EQ(p.width, c.width) << c.id;
        EXPECT_EQ(p.height, c.width) << c.id;
        if (c.width == 1) {
            EXPECT_EQ(p.pixels, std::vector<std::uint16_t>{kWhite}) << c.id;
        }
    }

    // No picture: black where the caller asks for it, also before any load;
    // a reused picture shrinks back to one pixel.
    Picture reused;
    tilePicture(art, 4096, DecoderRange::MainWindow, true, reused);
    EXPECT_EQ(reused.width, 64);
    tilePicture(art, 21, DecoderRange::MainWindow, true, reused);
    EXPECT_EQ(reused.width, 1);
    EXPECT_EQ(reused.pixels, std::vector<std::uint16_t>{0});
    EXPECT_EQ(tilePicture(TileArt(), 20, DecoderRange::MainWindow, true).pixels,
              std::vector<std::uint16_t>{0});
    EXPECT_EQ(tilePicture(TileArt(), 20, DecoderRange::Dialog, false).pixels,
              std::vector<std::uint16_t>{kWhite});
}
