#include "tools/heightmap.h"

#include "gamefiles/mapimage.h"

std::vector<std::uint16_t> heightmapPixels(const MapImage& map)
{
    const int width = map.width();
    const int height = map.height();
    std::vector<std::uint16_t> grey(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            grey[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] =
                heightmapGrey(map.ReadCell(x, y)->altitude);
    return grey;
}

int applyHeightmap(MapImage& map, std::span<const std::uint16_t> grey)
{
    const int width = map.width();
    const int height = map.height();
    if (grey.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
        return 0;
    int changed = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            MapCell cell = *map.ReadCell(x, y);
            const std::int8_t altitude = altitudeOfGrey(
                grey[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)]);
            if (cell.altitude == altitude)
                continue;
            cell.altitude = altitude;
            map.WriteCell(x, y, cell);
            ++changed;
        }
    }
    return changed;
}
