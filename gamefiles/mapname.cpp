#include "gamefiles/mapname.h"

#include "gamefiles/fileio.h"

namespace
{
constexpr std::string_view kPlainEnd = ".mul";
constexpr std::string_view kContainerEnd = "legacymul.uop";
} // namespace

std::optional<MapFileName> parseMapFileName(std::string_view fileName)
{
    const std::string lower = asciiLower(fileName);
    if (lower.size() < 4 || !lower.starts_with("map") || lower[3] < '0' || lower[3] > '5')
        return std::nullopt;
    MapFileName map;
    map.number = lower[3] - '0';
    std::string_view rest = std::string_view(lower).substr(4);
    if (rest.starts_with('x')) {
        map.xLayer = true;
        rest.remove_prefix(1);
    }
    if (rest == kContainerEnd)
        map.container = true;
    else if (rest != kPlainEnd)
        return std::nullopt;
    return map;
}

std::string mapFileName(const MapFileName& map)
{
    return "map" + std::to_string(map.number) + (map.xLayer ? "x" : "") +
           (map.container ? "LegacyMUL.uop" : ".mul");
}

std::string plainMapFileName(int number)
{
    return mapFileName(MapFileName{number, false, false});
}
