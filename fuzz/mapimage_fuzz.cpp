// Map files: recognising the variant by name and size, then reading and
// writing every cell in and around the map, on the input as a whole image.

#include "fuzz/fuzzinput.h"
#include "gamefiles/glebeerror.h"
#include "gamefiles/mapimage.h"
#include "gamefiles/mapvariant.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzInput in(data, size);
    const std::uint8_t mode = in.byte();
    const std::string name(asText(in.part()));
    const auto bytes = in.rest();

    (void)isMapFileName(name);
    const std::optional<MapVariant> found = findMapVariant(name, bytes.size());
    // The real variants are tens of megabytes; a small one of the same
    // layout reaches cell access with inputs of any length.
    const MapVariant small = smallMapVariant(1 + (mode & 3), 1 + ((mode >> 2) & 3));
    try {
        MapImage image =
            (mode & 0x20)
                ? MapImage::load(writeScratchFile("map" + std::to_string(mode % 6) + ".mul", bytes))
                : MapImage(ByteBuffer(bytes.begin(), bytes.end()),
                           (mode & 0x80) ? found : std::optional(small));
        int written = 0;
        image.setCellObserver([&](int, int) { ++written; });
        for (int y = -1; y <= image.height(); ++y)
            for (int x = -1; x <= image.width(); ++x) {
                const std::optional<MapCell> cell = image.ReadCell(x, y);
                fuzzRequire(cell.has_value() == image.contains(x, y),
                            "a cell is read exactly where the map has one");
                if ((mode & 0x40) && cell)
                    image.WriteCell(x, y,
                                    MapCell{static_cast<std::uint16_t>(cell->tileId + 1),
                                            static_cast<std::int8_t>(-cell->altitude / 2)});
            }
        // A cell outside is refused without a write.
        fuzzRequire(!image.WriteCell(image.width(), 0, MapCell{}) &&
                        !image.WriteCell(-1, -1, MapCell{}),
                    "a cell outside the map is refused");
        (void)written;
    } catch (const GlebeError&) {
    }
    return 0;
}
