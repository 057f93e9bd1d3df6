#include "gamefiles/mapvariant.h"

#include "gamefiles/fileio.h"

std::optional<MapVariant> findMapVariant(std::string_view fileName, std::uint64_t fileSize)
{
    const std::string lower = asciiLower(fileName);
    for (const MapVariant& v : kMapVariants)
        if (v.fileName == lower && v.fileSize == fileSize)
            return v;
    return std::nullopt;
}

int blockHeightForVariantName(std::string_view variantName)
{
    for (const MapVariant& v : kMapVariants)
        if (v.name == variantName)
            return v.blockHeight;
    return 0;
}

bool isMapFileName(std::string_view fileName)
{
    const std::string lower = asciiLower(fileName);
    return lower.size() == 8 && lower.starts_with("map") && lower[3] >= '0' && lower[3] <= '5' &&
           lower.ends_with(".mul");
}
