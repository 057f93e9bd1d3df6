#include "gamefiles/tileart.h"

#include "gamefiles/artcontainer.h"
#include "gamefiles/fileio.h"
#include "gamefiles/gamepaths.h"
#include "gamefiles/littleendian.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <span>
#include <system_error>

namespace
{

constexpr std::size_t kIndexRecordBytes = 12;
constexpr std::int32_t kSmallTextureBytes = 8192;  // 64 x 64 words
constexpr std::int32_t kLargeTextureBytes = 32768; // 128 x 128 words
constexpr std::int32_t kLandArtRecordBytes = 2048;
constexpr int kLandArtPixels = 1012; // 44 rows of 2, 4, ... 44, 44, ... 2
constexpr int kLandArtSide = 45;
constexpr int kWorkSide = 46;

constexpr std::uint16_t kLastDialogTexture = 4095;
constexpr std::uint16_t kLastDialogLandArt = 16381;

// For each pixel of the 45 x 45 land art picture, the number of the entry's
// pixel that ends up there when the runs are laid out along the diagonals and
// each pixel is written to its place, its right and below it (later writes
// win); -1 where no run writes. Decoding is then one gather per pixel.
using LandArtMap = std::array<std::int16_t, kLandArtSide * kLandArtSide>;

constexpr LandArtMap makeLandArtMap()
{
    std::array<std::int16_t, kWorkSide * kWorkSide> work{};
    for (auto& w : work)
        w = -1;
    int pixel = 0;
    auto put = [&](int x, int y) {
        const auto p = static_cast<std::int16_t>(pixel++);
        work[y * kWorkSide + x] = p;
        work[y * kWorkSide + x + 1] = p;
        work[(y + 1) * kWorkSide + x] = p;
    };
    for (int k = 1; k <= 22; ++k)
        for (int j = 0; j < 2 * k; ++j)
            put(j, 2 * k - 1 - j);
    for (int k = 1; k <= 22; ++k)
        for (int j = 0; j < 46 - 2 * k; ++j)
            put(2 * k - 1 + j, 44 - j);
    LandArtMap map{};
    for (int y = 0; y < kLandArtSide; ++y)
        for (int x = 0; x < kLandArtSide; ++x)
            map[y * kLandArtSide + x] = work[y * kWorkSide + x];
    return map;
}

constexpr LandArtMap kLandArtMap = makeLandArtMap();

constexpr bool onlyOriginUnwritten()
{
    if (kLandArtMap[0] != -1)
        return false;
    for (std::size_t i = 1; i < kLandArtMap.size(); ++i)
        if (kLandArtMap[i] < 0 || kLandArtMap[i] >= kLandArtPixels)
            return false;
    return true;
}
static_assert(onlyOriginUnwritten(), "every land art pixel but (0, 0) comes from the entry");

struct IndexRecord {
    std::int32_t offset;
    std::int32_t length;
};

// The record of `id`; false when it does not lie whole in the index image.
bool indexRecord(std::span<const std::uint8_t> index, std::uint16_t id, IndexRecord& rec)
{
    const std::size_t at = static_cast<std::size_t>(id) * kIndexRecordBytes;
    if (at + kIndexRecordBytes > index.size())
        return false;
    rec.offset = static_cast<std::int32_t>(readLe32(index.data() + at));
    rec.length = static_cast<std::int32_t>(readLe32(index.data() + at + 4));
    return true;
}

// Copies `count` little-endian words of `data` from byte `offset` to `out`;
// words (or the byte of a half word) past the end of the data are 0.
void copyWords(std::span<const std::uint8_t> data, std::size_t offset, std::size_t count,
               std::uint16_t* out)
{
    const std::size_t available = offset < data.size() ? data.size() - offset : 0;
    const std::size_t bytes = std::min(available, count * 2);
    if constexpr (std::endian::native == std::endian::little) {
        if (bytes > 0)
            std::memcpy(out, data.data() + offset, bytes);
        if (bytes % 2 != 0)
            out[bytes / 2] &= 0x00FF;
    } else {
        const std::uint8_t* p = data.data() + offset;
        for (std::size_t i = 0; i < bytes / 2; ++i)
            out[i] = readLe16(p + 2 * i);
        if (bytes % 2 != 0)
            out[bytes / 2] = p[bytes - 1];
    }
    const std::size_t whole = (bytes + 1) / 2;
    std::fill(out + whole, out + count, std::uint16_t{0});
}

} // namespace

namespace
{
ByteBuffer toBuffer(const std::vector<std::uint8_t>& bytes)
{
    return ByteBuffer(bytes.begin(), bytes.end());
}
} // namespace

TileArt::TileArt(std::vector<std::uint8_t> artIdx, std::vector<std::uint8_t> art,
                 std::vector<std::uint8_t> texIdx, std::vector<std::uint8_t> texMaps)
    : TileArt(toBuffer(artIdx), toBuffer(art), toBuffer(texIdx), toBuffer(texMaps))
{
}

TileArt::TileArt(ByteBuffer artIdx, ByteBuffer art, ByteBuffer texIdx, ByteBuffer texMaps)
    : artIdx_(std::move(artIdx)), art_(std::move(art)), texIdx_(std::move(texIdx)),
      texMaps_(std::move(texMaps)), loaded_(true)
{
}

TileArt TileArt::load(const std::filesystem::path& gameDir)
{
    ByteBuffer artIdx, art;
    const auto container = findNoCase(gameDir, kArtContainerFile);
    std::error_code ec;
    // As isValidGameDir sees it: anything but a file of that name leaves the classic pair.
    if (container && std::filesystem::is_regular_file(*container, ec)) {
        LandArtImages land = readLandArtContainer(*container);
        artIdx = std::move(land.index);
        art = std::move(land.data);
    } else {
        artIdx = readWholeGameFile(resolveNoCase(gameDir, kArtIdxFile));
        art = readWholeGameFile(resolveNoCase(gameDir, kArtFile));
    }
    auto texIdx = readWholeGameFile(resolveNoCase(gameDir, kTexIdxFile));
    auto texMaps = readWholeGameFile(resolveNoCase(gameDir, kTexMapsFile));
    return TileArt(std::move(artIdx), std::move(art), std::move(texIdx), std::move(texMaps));
}

bool TileArt::LoadTexturePicture(std::uint16_t id, Picture& out, DecoderRange range) const
{
    if (!loaded_ || (range == DecoderRange::Dialog && id > kLastDialogTexture))
        return false;
    IndexRecord rec{};
    if (!indexRecord(texIdx_, id, rec))
        return false;
    int size = 0;
    if (rec.length == kSmallTextureBytes)
        size = 64;
    else if (rec.length == kLargeTextureBytes)
        size = 128;
    else
        return false;
    // A negative offset (-1 or damage) names no place in the data file.
    if (rec.offset < 0)
        return false;
    out.width = size;
    out.height = size;
    out.pixels.resize(static_cast<std::size_t>(size) * static_cast<std::size_t>(size));
    copyWords(texMaps_, static_cast<std::size_t>(rec.offset), out.pixels.size(), out.pixels.data());
    return true;
}

bool TileArt::LoadLandArtPicture(std::uint16_t id, Picture& out, DecoderRange range) const
{
    if (id == 7 || id == 8 || !loaded_ ||
        (range == DecoderRange::Dialog && id > kLastDialogLandArt))
        return false;
    IndexRecord rec{};
    if (!indexRecord(artIdx_, id, rec))
        return false;
    if (rec.offset < 0 || rec.length != kLandArtRecordBytes)
        return false;
    std::array<std::uint16_t, kLandArtPixels> entry;
    copyWords(art_, static_cast<std::size_t>(rec.offset), entry.size(), entry.data());
    out.width = kLandArtSide;
    out.height = kLandArtSide;
    out.pixels.resize(kLandArtMap.size());
    std::uint16_t* px = out.pixels.data();
    px[0] = 0;
    for (std::size_t i = 1; i < kLandArtMap.size(); ++i)
        px[i] = entry[static_cast<std::size_t>(kLandArtMap[i])];
    return true;
}

void tilePicture(const TileArt& art, std::uint16_t id, DecoderRange range, bool blackWhenNone,
                 Picture& out)
{
    if (art.LoadTexturePicture(id, out, range) || art.LoadLandArtPicture(id, out, range))
        return;
    out.width = 1;
    out.height = 1;
    out.pixels.assign(1, blackWhenNone ? std::uint16_t{0} : std::uint16_t{0x7FFF});
}

Picture tilePicture(const TileArt& art, std::uint16_t id, DecoderRange range, bool blackWhenNone)
{
    Picture picture;
    tilePicture(art, id, range, blackWhenNone, picture);
    return picture;
}
