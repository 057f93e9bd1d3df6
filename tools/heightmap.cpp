#include "tools/heightmap.h"

#include "gamefiles/mapimage.h"
#include "gamefiles/mapsource.h"

#include <algorithm>

void heightmapRows(MapSource& source, const HeightRowSink& row)
{
    if (!source.variant())
        return;
    const MapVariant& variant = *source.variant();
    const std::size_t columns = static_cast<std::size_t>(variant.width / 8);
    const int blockRows = variant.height / 8;
    // The rows of a band of block rows lie in every block column: one read
    // per column for the band, a few MiB for the largest map.
    constexpr int kBandBlocks = 32;
    std::vector<std::uint8_t> band;
    std::vector<std::uint16_t> grey(static_cast<std::size_t>(variant.width));
    for (int firstRow = 0; firstRow < blockRows; firstRow += kBandBlocks) {
        const int rows = std::min(kBandBlocks, blockRows - firstRow);
        const std::size_t columnBytes = static_cast<std::size_t>(rows) * kBlockBytes;
        band.resize(columns * columnBytes);
        for (std::size_t bx = 0; bx < columns; ++bx) {
            const std::uint64_t block = bx * static_cast<std::uint64_t>(variant.blockHeight) +
                                        static_cast<std::uint64_t>(firstRow);
            source.read(block * kBlockBytes, std::span(band).subspan(bx * columnBytes, columnBytes));
        }
        for (int y = firstRow * 8; y < (firstRow + rows) * 8; ++y) {
            // The altitude byte of the row's first cell within each block column.
            const std::uint8_t* altitude = band.data() +
                                           static_cast<std::size_t>(y / 8 - firstRow) * kBlockBytes +
                                           kBlockHeaderBytes + static_cast<std::size_t>(y % 8) * 24 + 2;
            std::uint16_t* out = grey.data();
            for (std::size_t bx = 0; bx < columns; ++bx, altitude += columnBytes)
                for (int cx = 0; cx < 8; ++cx)
                    *out++ = heightmapGrey(static_cast<std::int8_t>(altitude[cx * kCellBytes]));
            row(grey);
        }
    }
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
