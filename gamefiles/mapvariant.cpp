#include "gamefiles/mapvariant.h"

#include "gamefiles/mapname.h"

namespace
{

// True when the row's size is its blocks and nothing more.
constexpr bool wholeBlocks(const MapVariant& v)
{
    return v.fileSize == static_cast<std::uint64_t>(v.width / 8) *
                             static_cast<std::uint64_t>(v.height / 8) * kBlockBytes;
}

} // namespace

std::optional<MapVariant> findMapVariant(std::string_view fileName, std::uint64_t fileSize)
{
    const auto map = parseMapFileName(fileName);
    if (!map)
        return std::nullopt;
    const std::string plain = plainMapFileName(map->number);
    for (const MapVariant& v : kMapVariants)
        if (v.fileName == plain && v.fileSize == fileSize)
            return v;
    for (const MapVariant& v : kMapVariants)
        if (v.fileName == plain && hasBlockBeyondMap(v, fileSize))
            return v;
    return std::nullopt;
}

bool hasBlockBeyondMap(const MapVariant& variant, std::uint64_t size)
{
    return wholeBlocks(variant) && size == variant.fileSize + kBlockBytes;
}

bool isMapFileName(std::string_view fileName)
{
    return parseMapFileName(fileName).has_value();
}
