#include "tools/mapoverview.h"

#include "gamefiles/littleendian.h"
#include "gamefiles/mapvariant.h"

#include <algorithm>

std::optional<OverviewSize> overviewSize(std::string_view sizeText)
{
    for (const MapVariant& v : kMapVariants)
        if (v.sizeText == sizeText)
            return OverviewSize{v.width / 8, v.blockHeight};
    return std::nullopt;
}

std::vector<Rgb> overviewPixels(std::span<const std::uint8_t> mapBytes, OverviewSize size,
                                const RadarColors& colors, const MapStatics* statics)
{
    const std::size_t width = static_cast<std::size_t>(size.width);
    const std::size_t height = static_cast<std::size_t>(size.height);
    std::vector<Rgb> pixels(width * height);
    // The screen colour of every table entry, worked out once.
    std::vector<Rgb> screen(RadarColors::kSize);
    for (std::size_t id = 0; id < screen.size(); ++id)
        screen[id] = RadarColorToRgb(colors[id]);

    // Cell (1, 1) of a block: 4 header bytes, one row of 24, one cell of 3.
    constexpr std::size_t kCellInBlock = kBlockHeaderBytes + 24 + kCellBytes;
    // Blocks whose cell lies inside the bytes; the rest stay black.
    const std::size_t blocks =
        mapBytes.size() < kCellInBlock + 2 ? 0 : (mapBytes.size() - kCellInBlock - 2) / kBlockBytes + 1;
    const std::uint8_t* bytes = mapBytes.data();
    // Blocks lie column by column in the file: walk them in that order.
    for (std::size_t bx = 0; bx < width; ++bx) {
        const std::size_t first = bx * height;
        if (first >= blocks)
            break;
        const std::size_t rows = std::min(height, blocks - first);
        const std::uint8_t* cell = bytes + first * kBlockBytes + kCellInBlock;
        Rgb* out = pixels.data() + bx;
        for (std::size_t by = 0; by < rows; ++by, cell += kBlockBytes, out += width) {
            const std::uint16_t id = readLe16(cell);
            *out = id < RadarColors::kSize ? screen[id] : Rgb{};
        }
    }
    if (statics == nullptr || statics->empty())
        return pixels;
    for (std::size_t bx = 0; bx < width; ++bx)
        for (std::size_t by = 0; by < height; ++by)
            if (const auto top = statics->blockTop(static_cast<int>(bx), static_cast<int>(by)))
                pixels[by * width + bx] = RadarColorToRgb(colors.itemColor(top->id));
    return pixels;
}
