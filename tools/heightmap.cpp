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
            source.read(block * kBlockBytes,
                        std::span(band).subspan(bx * columnBytes, columnBytes));
        }
        for (int y = firstRow * 8; y < (firstRow + rows) * 8; ++y) {
            // The altitude byte of the row's first cell within each block column.
            const std::uint8_t* altitude =
                band.data() + static_cast<std::size_t>(y / 8 - firstRow) * kBlockBytes +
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
    const std::size_t width = static_cast<std::size_t>(map.width());
    if (grey.size() != width * static_cast<std::size_t>(map.height()))
        return 0;
    int changed = 0;
    for (int y = 0; y < map.height(); ++y)
        changed +=
            applyHeightmapRow(map, y, grey.subspan(static_cast<std::size_t>(y) * width, width));
    return changed;
}

int applyHeightmapRow(MapImage& map, int y, std::span<const std::uint16_t> grey)
{
    if (y < 0 || y >= map.height() || grey.size() != static_cast<std::size_t>(map.width()))
        return 0;
    int changed = 0;
    const std::uint8_t* bytes = map.bytes().data();
    for (int x = 0; x < map.width(); ++x) {
        // Cells are compared in place; only a changed one takes the
        // cell-writing path.
        const std::uint8_t* cell = bytes + CellOffset(x, y, map.blockHeight());
        const std::int8_t altitude = altitudeOfGrey(grey[static_cast<std::size_t>(x)]);
        if (static_cast<std::int8_t>(cell[2]) == altitude)
            continue;
        map.WriteCell(x, y, MapCell{readLe16(cell), altitude});
        ++changed;
    }
    return changed;
}
