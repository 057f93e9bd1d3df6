// The height picture's rows, made from a map read a band at a time, against
// the altitudes read cell by cell from the whole map.
#include "tools/heightmap.h"

#include "gamefiles/mapcontainer.h"
#include "gamefiles/mapimage.h"
#include "gamefiles/mapsource.h"
#include "tests/support/filebytes.h"
#include "tests/support/mapvariants.h"
#include "tests/support/tempdir.h"

#include <gtest/gtest.h>

namespace
{

// Every row of every map, in order: the last band of Tokuno (181 block rows)
// and of Ilshenar (200) is partly filled; the container's pieces split
// blocks.
TEST(Heightmap, RowsGiveTheGreyOfEveryCellFromTopToBottom)
{
    TempDir dir;
    const struct {
        const char* variant;
        const char* file;
    } cases[] = {
        {"Tokuno", "map4.mul"}, {"Ilshenar", "map2.mul"}, {"Ter Mur", "map5LegacyMUL.uop"}};
    for (const auto& c : cases) {
        const MapVariant& v = variantNamed(c.variant);
        const Bytes bytes = randomBytes(v.fileSize, static_cast<unsigned>(v.fileSize));
        if (std::string_view(c.file).ends_with(".uop")) {
            const ByteBuffer container = buildMapContainer(bytes, 5, 77777);
            dir.write(c.file, Bytes(container.begin(), container.end()));
        } else {
            dir.write(c.file, bytes);
        }
        const MapImage map(bytes, v);
        MapSource source = MapSource::open(dir / c.file);
        int y = 0;
        heightmapRows(source, [&](std::span<const std::uint16_t> row) {
            ASSERT_EQ(row.size(), static_cast<std::size_t>(v.width));
            for (int x = 0; x < v.width; ++x)
                ASSERT_EQ(row[static_cast<std::size_t>(x)],
                          heightmapGrey(map.ReadCell(x, y)->altitude))
                    << c.file << " " << x << "," << y;
            ++y;
        });
        EXPECT_EQ(y, v.height) << c.file;
    }
}

} // namespace
