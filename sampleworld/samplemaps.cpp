#include "sampleworld/samplemaps.h"

#include "sampleworld/outputfile.h"
#include "sampleworld/sampleworld.h"
#include "sampleworld/terrain.h"

#include "gamefiles/fileio.h"
#include "gamefiles/glebeerror.h"
#include "gamefiles/messages.h"

#include <algorithm>
#include <system_error>

namespace sampleworld
{

namespace
{

// The variant's trailing bytes, generated.
std::vector<std::uint8_t> trailingBytes(const MapVariant& variant)
{
    std::vector<std::uint8_t> bytes(
        static_cast<std::size_t>(variant.fileSize - blockBytesOf(variant)));
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = sampleTrailingByte(i);
    return bytes;
}

} // namespace

std::uint64_t blockBytesOf(const MapVariant& variant)
{
    return static_cast<std::uint64_t>(variant.width / 8) *
           static_cast<std::uint64_t>(variant.height / 8) * kBlockBytes;
}

std::vector<std::uint8_t> buildMapBytes(const MapVariant& variant)
{
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(variant.fileSize));
    const int width = variant.width;
    const int blockColumns = width / 8;
    const int blockHeight = variant.blockHeight;
    TerrainRows rows(width);
    std::vector<MapCell> band(static_cast<std::size_t>(width) * 8);
    for (int by = 0; by < blockHeight; ++by) {
        for (int cy = 0; cy < 8; ++cy)
            rows.fill(by * 8 + cy,
                      band.data() + static_cast<std::size_t>(cy) * static_cast<std::size_t>(width));
        for (int bx = 0; bx < blockColumns; ++bx) {
            const std::uint64_t block =
                static_cast<std::uint64_t>(bx) * static_cast<std::uint64_t>(blockHeight) +
                static_cast<std::uint64_t>(by);
            std::uint8_t* p = bytes.data() + block * kBlockBytes;
            putLe32(p, sampleBlockHeader(block));
            p += kBlockHeaderBytes;
            for (int cy = 0; cy < 8; ++cy) {
                const MapCell* cell =
                    band.data() + static_cast<std::size_t>(cy) * static_cast<std::size_t>(width) +
                    bx * 8;
                for (int cx = 0; cx < 8; ++cx, ++cell, p += kCellBytes) {
                    putLe16(p, cell->tileId);
                    p[2] = static_cast<std::uint8_t>(cell->altitude);
                }
            }
        }
    }
    const auto trailing = trailingBytes(variant);
    std::copy(trailing.begin(), trailing.end(),
              bytes.begin() + static_cast<std::ptrdiff_t>(blockBytesOf(variant)));
    return bytes;
}

bool blocksArePrefix(const MapVariant& small, const MapVariant& large)
{
    return small.height == large.height && small.blockHeight == large.blockHeight &&
           small.width <= large.width;
}

void writeMapFromPrefix(const std::filesystem::path& file, const MapVariant& variant,
                        std::span<const std::uint8_t> largerMap)
{
    const auto trailing = trailingBytes(variant);
    writeFileParts(file,
                   {largerMap.first(static_cast<std::size_t>(blockBytesOf(variant))), trailing});
}

} // namespace sampleworld

std::uint8_t sampleTrailingByte(std::uint64_t index)
{
    return static_cast<std::uint8_t>(index * 37 + 11);
}

std::uint32_t sampleBlockHeader(std::uint64_t block)
{
    return 0xB1000000u | static_cast<std::uint32_t>(block & 0xFFFFFFu);
}

std::filesystem::path writeMap(const std::filesystem::path& file, const MapVariant& variant)
{
    const auto bytes = sampleworld::buildMapBytes(variant);
    sampleworld::writeFileParts(file, {bytes});
    return file;
}

std::filesystem::path writeSparseMap(const std::filesystem::path& file, std::uint64_t size)
{
    sampleworld::writeFileParts(file, {});
    std::error_code ec;
    std::filesystem::resize_file(file, size, ec);
    if (ec)
        throw GlebeError(msg::unableToWrite(displayPath(file), ec.message()));
    return file;
}

std::string sampleMapFolderName(const MapVariant& variant)
{
    // "Felucca+Trammel (unknown version)" -> "felucca-trammel-unknown-version"
    std::string folder;
    for (const char c : asciiLower(variant.name)) {
        const bool keep = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        if (keep)
            folder += c;
        else if (!folder.empty() && folder.back() != '-')
            folder += '-';
    }
    while (!folder.empty() && folder.back() == '-')
        folder.pop_back();
    return folder;
}

std::filesystem::path sampleMapPath(const std::filesystem::path& dir, const MapVariant& variant)
{
    return dir / "maps" / sampleMapFolderName(variant) / std::string(variant.fileName);
}

std::filesystem::path sampleContainerPath(const std::filesystem::path& dir)
{
    const MapVariant& map4 =
        *std::find_if(kMapVariants.begin(), kMapVariants.end(),
                      [](const MapVariant& v) { return v.fileName == "map4.mul"; });
    return sampleMapPath(dir, map4).parent_path() / "map4LegacyMUL.uop";
}
