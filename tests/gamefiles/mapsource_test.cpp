// Reading a map a piece at a time, from a plain file and from a container
// whose entries lie out of order, against the bytes read whole.
#include "tests/support/filebytes.h"
#include "tests/support/tempdir.h"

#include "gamefiles/glebeerror.h"
#include "gamefiles/mapcontainer.h"
#include "gamefiles/mapsource.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

namespace
{

// Pieces and reads of many lengths: reads that start, end and cross inside
// pieces, and reads of whole pieces.
void expectReadsGiveTheBytes(MapSource& source, const Bytes& map)
{
    ASSERT_EQ(source.size(), map.size());
    std::mt19937 gen(5);
    for (int i = 0; i < 300; ++i) {
        const std::size_t at = gen() % map.size();
        const std::size_t length = std::min<std::size_t>(gen() % 40000, map.size() - at);
        Bytes got(length);
        source.read(at, got);
        ASSERT_TRUE(
            std::equal(got.begin(), got.end(), map.begin() + static_cast<std::ptrdiff_t>(at)))
            << "at " << at << ", " << length << " bytes";
    }
    Bytes whole(map.size());
    source.read(0, whole);
    EXPECT_TRUE(whole == map);
    Bytes past(2);
    EXPECT_THROW(source.read(map.size() - 1, past), GlebeError);
}

TEST(MapSource, PlainFileAndContainerGiveTheMapsBytesAndVariant)
{
    TempDir dir;
    const Bytes map = randomBytes(6421156, 3); // Tokuno
    dir.write("MAP4.MUL", map);
    MapSource plain = MapSource::open(dir / "MAP4.MUL");
    ASSERT_TRUE(plain.variant());
    EXPECT_EQ(plain.variant()->name, "Tokuno");
    expectReadsGiveTheBytes(plain, map);

    // Pieces of 10,007 bytes, several tables, and the first two table
    // entries swapped, so the pieces' data lie out of index order.
    ByteBuffer container = buildMapContainer(map, 4, 10007, 50);
    std::uint8_t* first = container.data() + 40 + 12;
    std::uint8_t swap[34];
    std::memcpy(swap, first, 34);
    std::memcpy(first, first + 34, 34);
    std::memcpy(first + 34, swap, 34);
    dir.write("map4LegacyMUL.uop", Bytes(container.begin(), container.end()));
    MapSource packed = MapSource::open(dir / "map4LegacyMUL.uop");
    ASSERT_TRUE(packed.variant());
    EXPECT_EQ(packed.variant()->name, "Tokuno");
    expectReadsGiveTheBytes(packed, map);
}

TEST(MapSource, AnUnknownSizeHasNoVariantAndAFileThatShrankFailsToRead)
{
    TempDir dir;
    dir.write("map4.mul", randomBytes(100000, 4));
    MapSource source = MapSource::open(dir / "map4.mul");
    EXPECT_FALSE(source.variant());
    std::filesystem::resize_file(dir / "map4.mul", 50000);
    Bytes bytes(100);
    EXPECT_THROW(source.read(50000, bytes), GlebeError);
    EXPECT_THROW(MapSource::open(dir / "missing.mul"), GlebeError);
    // A container's name must give its map number.
    const ByteBuffer container = buildMapContainer(randomBytes(100, 1), 0);
    dir.write("maps.uop", Bytes(container.begin(), container.end()));
    EXPECT_THROW(MapSource::open(dir / "maps.uop"), GlebeError);
}

} // namespace
