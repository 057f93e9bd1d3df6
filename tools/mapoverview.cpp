#include "tools/mapoverview.h"

#include "gamefiles/littleendian.h"
#include "gamefiles/mapvariant.h"

std::optional<OverviewSize> overviewSize(std::string_view sizeText)
{
    for (const MapVariant& v : kMapVariants)
        if (v.sizeText == sizeText)
            return OverviewSize{v.width / 8, v.blockHeight};
    return std::nullopt;
}

std::vector<Rgb> overviewPixels(std::span<const std::uint8_t> mapBytes, OverviewSize size,
                                const RadarColors& colors)
{
    std::vector<Rgb> pixels(static_cast<std::size_t>(size.width) *
                            static_cast<std::size_t>(size.height));
    // Cell (1, 1) of a block: 4 header bytes, one row of 24, one cell of 3.
    constexpr std::size_t kCellInBlock = kBlockHeaderBytes + 24 + kCellBytes;
    for (int bx = 0; bx < size.width; ++bx) {
        for (int by = 0; by < size.height; ++by) {
            const std::size_t at =
                (static_cast<std::size_t>(bx) * static_cast<std::size_t>(size.height) +
                 static_cast<std::size_t>(by)) *
                    kBlockBytes +
                kCellInBlock;
            if (at + 2 > mapBytes.size())
                continue;
            pixels[static_cast<std::size_t>(by) * static_cast<std::size_t>(size.width) +
                   static_cast<std::size_t>(bx)] = RadarColorToRgb(colors[readLe16(&mapBytes[at])]);
        }
    }
    return pixels;
}
