#include "tests/support/filebytes.h"
#include "tests/support/tempdir.h"

#include "gamefiles/binaryfile.h"
#include "gamefiles/glebeerror.h"
#include "gamefiles/mapcontainer.h"
#include "gamefiles/mapimage.h"
#include "gamefiles/mapname.h"
#include "gamefiles/namehash.h"
#include "sampleworld/clientcontainer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>
#include <string>

namespace fs = std::filesystem;

namespace
{

Bytes asBytes(const ByteBuffer& buffer)
{
    return Bytes(buffer.begin(), buffer.end());
}

std::string errorOf(const std::function<void()>& run)
{
    try {
        run();
    } catch (const GlebeError& e) {
        return e.what();
    }
    return "(no error)";
}

constexpr std::uint64_t kPiece = 802816;
// Header, then the first table: 12 bytes of table header, 34 per entry.
constexpr std::uint64_t kFirstTable = 40;
constexpr std::uint64_t kFirstEntry = kFirstTable + 12;

} // namespace

TEST(ContainerNameHash, GivesLookup3sPublishedResults)
{
    // The test vectors published with lookup3.c for hashlittle2.
    struct Case {
        std::string key;
        std::uint32_t primarySeed, secondarySeed, primary, secondary;
    };
    const std::string fourScore = "Four score and seven years ago";
    const Case cases[] = {
        {"", 0, 0, 0xdeadbeef, 0xdeadbeef},
        {"", 0, 0xdeadbeef, 0xbd5b7dde, 0xdeadbeef},
        {"", 0xdeadbeef, 0xdeadbeef, 0x9c093ccd, 0xbd5b7dde},
        {fourScore, 0, 0, 0x17770551, 0xce7226e6},
        {fourScore, 0, 1, 0xe3607cae, 0xbd371de4},
        {fourScore, 1, 0, 0xcd628161, 0x6cbea4b3},
    };
    for (const Case& c : cases) {
        const std::span key(reinterpret_cast<const std::uint8_t*>(c.key.data()), c.key.size());
        EXPECT_EQ(hashLittle2(key, c.primarySeed, c.secondarySeed),
                  (Lookup3Pair{c.primary, c.secondary}))
            << "\"" << c.key << "\" " << c.primarySeed << " " << c.secondarySeed;
    }
    // The 64-bit name hash: the primary result low, the secondary high.
    EXPECT_EQ(containerNameHash(fourScore), 0xce7226e617770551ULL);
}

TEST(MapContainerName, GivesTheMapNumber)
{
    const std::pair<std::string, std::optional<int>> cases[] = {
        {"map0LegacyMUL.uop", 0},
        {"MAP5legacymul.UOP", 5},
        {"map2LegacyMUL.uop", 2},
        {"map6LegacyMUL.uop", std::nullopt},
        {"map0.mul", std::nullopt},
        {"mapxLegacyMUL.uop", std::nullopt},
        {"map0LegacyMUL.uop.bak", std::nullopt},
        {"map1xLegacyMUL.uop", 1},
        {"MAP3XLEGACYMUL.UOP", 3},
        {"map1x.mul", std::nullopt},
        {"map1xxLegacyMUL.uop", std::nullopt},
    };
    for (const auto& [name, number] : cases)
        EXPECT_EQ(containerMapNumber(name), number) << name;
    EXPECT_EQ(mapEntryName(3, 17), "build/map3legacymul/00000017.dat");
    // Every form of a map's name gives its number, and the name again.
    for (const char* name : {"map2.mul", "map2x.mul", "map2LegacyMUL.uop", "map2xLegacyMUL.uop"}) {
        EXPECT_EQ(mapNumberOfName(name), 2) << name;
        EXPECT_EQ(mapFileName(*parseMapFileName(name)), name);
    }
}

TEST(MapContainer, HoldsTheMapInPiecesAndGivesItBack)
{
    // A part piece at the end; more pieces than one table holds (112 entries
    // in two tables); exactly one piece.
    for (const std::uint64_t size : {std::uint64_t{6421156}, std::uint64_t{89915392}, kPiece}) {
        const Bytes map = randomBytes(size, static_cast<unsigned>(size));
        const ByteBuffer container = buildMapContainer(map, 4);
        const ContainerLayout layout = readContainerLayout(container, "c");
        const auto pieces = mapPieces(layout, 4, "c");
        EXPECT_EQ(pieces.size(), (size + kPiece - 1) / kPiece) << size;
        EXPECT_EQ(layout.tables.size(), (pieces.size() + 99) / 100) << size;
        EXPECT_TRUE(asBytes(assembleMap(container, pieces)) == map) << size;
        // Another map number has no entries there.
        EXPECT_EQ(errorOf([&] { mapPieces(layout, 3, "c"); }),
                  "The map container \"c\" holds no entry of map 3.");
    }
}

TEST(MapContainer, AContainerWrittenAsItsMapArrivesInAnyChunksIsTheOneBuiltWhole)
{
    // Sizes that end inside a piece, exactly at the end of a table's data,
    // and an empty map; chunks that cross pieces and tables.
    const struct {
        std::uint64_t size, piece;
        std::uint32_t capacity;
    } cases[] = {
        {10007, 1000, 3}, {6000, 1000, 3}, {6001, 1000, 3}, {0, 1000, 3}, {6421156, kPiece, 100}};
    for (const auto& c : cases) {
        const Bytes map = randomBytes(c.size, 7);
        const ByteBuffer whole = buildMapContainer(map, 2, c.piece, c.capacity);
        Bytes streamed;
        MapContainerWriter writer(
            map.size(), 2,
            [&](std::span<const std::uint8_t> b) {
                streamed.insert(streamed.end(), b.begin(), b.end());
            },
            c.piece, c.capacity);
        std::mt19937 gen(c.size);
        for (std::size_t at = 0; at < map.size();) {
            const std::size_t length = std::min<std::size_t>(gen() % 2500 + 1, map.size() - at);
            writer.write(std::span(map).subspan(at, length));
            at += length;
        }
        EXPECT_EQ(streamed.size(), writer.fileSize()) << c.size;
        EXPECT_TRUE(streamed == asBytes(whole)) << c.size;
        const ContainerLayout layout = readContainerLayout(whole, "c");
        EXPECT_TRUE(asBytes(assembleMap(whole, mapPieces(layout, 2, "c"))) == map) << c.size;
    }
}

TEST(MapContainer, FindsPiecesByNameWhateverTheirOrderAndSkipsUnusedSlots)
{
    const Bytes map = randomBytes(2 * kPiece + 10, 1);
    ByteBuffer container = buildMapContainer(map, 0);
    // Swap the table entries of pieces 0 and 2, and declare the whole
    // table's capacity: the slots after the three entries are empty.
    std::uint8_t* first = container.data() + kFirstEntry;
    std::uint8_t* third = first + 2 * 34;
    std::uint8_t swap[34];
    std::memcpy(swap, first, 34);
    std::memcpy(first, third, 34);
    std::memcpy(third, swap, 34);
    putLe32(container.data() + kFirstTable, 100);
    const ContainerLayout layout = readContainerLayout(container, "c");
    EXPECT_EQ(layout.entries.size(), 3u);
    EXPECT_TRUE(asBytes(assembleMap(container, mapPieces(layout, 0, "c"))) == map);
}

TEST(MapContainer, RefusesADamagedContainerAndSaysWhy)
{
    const Bytes map = randomBytes(2 * kPiece + 10, 2);
    const ByteBuffer good = buildMapContainer(map, 1);
    const std::uint64_t size = good.size();
    struct Case {
        std::string what;
        std::function<void(ByteBuffer&)> damage;
        std::string message;
    };
    const std::string damaged = "The map container \"c\" is damaged: ";
    const Case cases[] = {
        {"signature", [](ByteBuffer& b) { b[1] = 'X'; },
         damaged + "it does not start with \"MYP\"."},
        {"header cut", [](ByteBuffer& b) { b.resize(20); }, damaged + "its header is cut short."},
        {"table beyond the end", [&](ByteBuffer& b) { putLe64(b.data() + 12, size - 4); },
         damaged + "an entry table lies outside the file."},
        {"table inside the header", [](ByteBuffer& b) { putLe64(b.data() + 12, 8); },
         damaged + "an entry table lies outside the file."},
        {"table count too large",
         [](ByteBuffer& b) { putLe32(b.data() + kFirstTable, 0x7fffffff); },
         damaged + "an entry table is cut short."},
        {"tables in a circle",
         [](ByteBuffer& b) { putLe64(b.data() + kFirstTable + 4, kFirstTable); },
         damaged + "its entry tables run in a circle."},
        {"data beyond the end",
         [](ByteBuffer& b) { putLe32(b.data() + kFirstEntry + 12, 0xffffffff); },
         damaged + "an entry's data lies outside the file."},
        {"header beyond the end", [&](ByteBuffer& b) { putLe64(b.data() + kFirstEntry, size + 1); },
         damaged + "an entry's data lies outside the file."},
        {"data header too long",
         [](ByteBuffer& b) { putLe32(b.data() + kFirstEntry + 8, 0xfffffff0); },
         damaged + "an entry's data lies outside the file."},
        {"two entries of one name",
         [](ByteBuffer& b) {
             std::memcpy(b.data() + kFirstEntry + 34 + 20, b.data() + kFirstEntry + 20, 8);
         },
         damaged + "two entries have the same name."},
        {"sizes differ", [](ByteBuffer& b) { putLe32(b.data() + kFirstEntry + 16, 5); },
         damaged + "a map entry's two sizes differ."},
        {"pieces overlap",
         [](ByteBuffer& b) {
             // The second piece claims the first one's bytes and the third's.
             putLe64(b.data() + kFirstEntry + 34, readLe64(b.data() + kFirstEntry));
             putLe32(b.data() + kFirstEntry + 34 + 12, 2 * kPiece);
             putLe32(b.data() + kFirstEntry + 34 + 16, 2 * kPiece);
         },
         damaged + "two entries share bytes."},
        {"a piece inside another one's data",
         [](ByteBuffer& b) {
             putLe64(b.data() + kFirstEntry + 34, readLe64(b.data() + kFirstEntry) + 1000);
         },
         damaged + "two entries share bytes."},
        // A write into such an entry would overwrite the header or a table.
        {"an entry over the header", [](ByteBuffer& b) { putLe64(b.data() + kFirstEntry, 4); },
         damaged + "an entry lies over its tables."},
        {"an entry over its table",
         [](ByteBuffer& b) { putLe64(b.data() + kFirstEntry, kFirstTable); },
         damaged + "an entry lies over its tables."},
        {"a table inside another table's slots",
         [](ByteBuffer& b) {
             // The chain's next table, empty, is the first one's third slot.
             putLe32(b.data() + kFirstEntry + 68, 0);
             putLe64(b.data() + kFirstEntry + 72, 0);
             putLe64(b.data() + kFirstTable + 4, kFirstEntry + 68);
         },
         damaged + "its entry tables overlap."},
        {"compressed", [](ByteBuffer& b) { putLe16(b.data() + kFirstEntry + 32, 1); },
         "The map container \"c\" holds its map compressed, which this program does not read."},
    };
    TempDir dir;
    for (const Case& c : cases) {
        ByteBuffer bytes = good;
        c.damage(bytes);
        EXPECT_EQ(errorOf([&] { mapPieces(readContainerLayout(bytes, "c"), 1, "c"); }), c.message)
            << c.what;
        // Read from the file, where only the header and tables are read.
        dir.write("c.uop", Bytes(bytes.begin(), bytes.end()));
        BinaryFile file = BinaryFile::openRead(dir / "c.uop");
        EXPECT_EQ(errorOf([&] { mapPieces(readContainerLayout(file, "c"), 1, "c"); }), c.message)
            << c.what;
    }
}

TEST(MapContainer, LoadAndSaveKeepEveryByteButTheChangedCells)
{
    TempDir dir;
    // A Tokuno map (map4) held in a container of its name.
    const Bytes map = randomBytes(6421156, 3);
    const ByteBuffer built = buildMapContainer(map, 4);
    const fs::path path = dir.write("map4LegacyMUL.uop", asBytes(built));

    MapImage image = MapImage::load(path);
    ASSERT_TRUE(image.variant());
    EXPECT_EQ(image.variant()->name, "Tokuno");
    EXPECT_TRUE(Bytes(image.bytes().begin(), image.bytes().end()) == map);

    // Saved unchanged: the same bytes.
    image.save(path);
    EXPECT_TRUE(readFile(path) == asBytes(built));

    // A changed cell changes its three bytes in its piece and nothing else.
    const MapCell cell{0x1234, -7};
    ASSERT_TRUE(image.WriteCell(1447, 1447, cell));
    image.save(path);
    const Bytes saved = readFile(path);
    ASSERT_EQ(saved.size(), built.size());
    std::size_t differing = 0;
    for (std::size_t i = 0; i < saved.size(); ++i)
        differing += saved[i] != built[i];
    EXPECT_LE(differing, 3u);
    EXPECT_EQ(MapImage::load(path).ReadCell(1447, 1447), cell);
}

TEST(MapContainer, AFileThatNamesNoMapOrChangedItsSizeIsRefusedAndKept)
{
    TempDir dir;
    const Bytes map = randomBytes(6421156, 4);
    const Bytes built = asBytes(buildMapContainer(map, 4));
    const fs::path unnamed = dir.write("world.uop", built);
    EXPECT_EQ(errorOf([&] { MapImage::load(unnamed); }),
              "The name of the map container \"" + unnamed.string() +
                  "\" does not say which map it holds (map0LegacyMUL.uop ... map5LegacyMUL.uop).");
    EXPECT_TRUE(asBytes(readMapFromContainer(unnamed, 4)) == map);

    // A map of another size cannot go into the container's entries.
    const fs::path path = dir.write("map4LegacyMUL.uop", built);
    const Bytes shorter(map.begin(), map.end() - 1);
    EXPECT_EQ(errorOf([&] { writeMapIntoContainer(path, shorter); }),
              "The map container \"" + path.string() +
                  "\" holds a map of 6421156 bytes, not 6421155 as the map to be written.");
    EXPECT_TRUE(readFile(path) == built);
}

TEST(ClientContainer, MapsLaidOutAsClientsShipThemLoadAndSaveInPlace)
{
    using sampleworld::ClientContainerLayout;
    ClientContainerLayout longHeaders;
    longHeaders.declaredEntries = -1;
    longHeaders.headerLengths = {135, 136, 137};
    const struct {
        const char* name;
        std::uint64_t blocks; // the map's blocks, without the extra one
        ClientContainerLayout layout;
        std::size_t entries;
        std::uint32_t lastEntry;
        std::string_view variant;
    } cases[] = {
        // The table after the first entry's data, 1000 slots, a count of -2.
        {"map0LegacyMUL.uop", 458752, {}, 113, 196, "Mondains Legacy"},
        {"map2LegacyMUL.uop", 57600, {}, 15, 50372, "Ilshenar"},
        {"MAP4LEGACYMUL.UOP", 32761, longHeaders, 8, 801640, "Tokuno"},
        // An x layer: version 4, the first table at 40, 12-byte headers.
        {"map1xLegacyMUL.uop", 458752, sampleworld::xLayerLayout(113), 113, 196,
         "Mondains Legacy (Patch 6.x.x.x)"},
    };
    for (const auto& c : cases) {
        TempDir dir;
        const Bytes map = randomBytes((c.blocks + 1) * 196, static_cast<unsigned>(c.blocks));
        const int number = *mapNumberOfName(c.name);
        const Bytes built = asBytes(sampleworld::buildClientMapContainer(map, number, c.layout));
        const fs::path path = dir.write(c.name, built);

        {
            // Closed before the save below, as the editor holds no map open
            // while it saves it.
            BinaryFile file = BinaryFile::openRead(path);
            const ContainerLayout layout = readContainerLayout(file, "c");
            const auto pieces = mapPieces(layout, number, "c");
            ASSERT_EQ(pieces.size(), c.entries) << c.name;
            EXPECT_EQ(pieces.back().storedSize, c.lastEntry) << c.name;
            EXPECT_EQ(layout.tables.front(),
                      c.layout.tableAfterFirstEntry
                          ? c.layout.headerRoom + c.layout.headerLengths[0] + 0xC4000
                          : 40)
                << c.name;
        }

        MapImage image = MapImage::load(path);
        ASSERT_TRUE(image.variant()) << c.name;
        EXPECT_EQ(image.variant()->name, c.variant) << c.name;
        EXPECT_TRUE(Bytes(image.bytes().begin(), image.bytes().end()) == map) << c.name;

        // A painted cell and a save change its three bytes in its entry;
        // tables, headers, the extra block and every other byte stay.
        const int x = image.width() - 1;
        const int y = image.height() - 1;
        ASSERT_TRUE(image.WriteCell(x, y, MapCell{0x4321, -5}));
        image.save(path);
        const Bytes saved = readFile(path);
        ASSERT_EQ(saved.size(), built.size()) << c.name;
        std::size_t differing = 0;
        for (std::size_t i = 0; i < saved.size(); ++i)
            differing += saved[i] != built[i];
        EXPECT_GE(differing, 1u) << c.name;
        EXPECT_LE(differing, 3u) << c.name;
        const MapImage again = MapImage::load(path);
        EXPECT_EQ(again.ReadCell(x, y), (MapCell{0x4321, -5})) << c.name;
        EXPECT_TRUE(std::equal(again.bytes().end() - 196, again.bytes().end(), map.end() - 196))
            << c.name;
    }
}

TEST(ClientContainer, ADamagedClientContainerIsRefusedAndNothingIsWritten)
{
    TempDir dir;
    const Bytes map = randomBytes(32762 * 196, 9);
    Bytes built = asBytes(sampleworld::buildClientMapContainer(map, 4));
    // Cut inside the last entry's data.
    built.resize(built.size() - 100);
    const fs::path path = dir.write("map4LegacyMUL.uop", built);
    EXPECT_EQ(errorOf([&] { MapImage::load(path); }),
              "The map container \"" + path.string() +
                  "\" is damaged: an entry's data lies outside the file.");
    EXPECT_EQ(errorOf([&] { writeMapIntoContainer(path, map); }),
              "The map container \"" + path.string() +
                  "\" is damaged: an entry's data lies outside the file.");
    EXPECT_TRUE(readFile(path) == built);
}

TEST(MapContainer, TablesNestedInEachOthersSlotsAreRefusedAfterReadingTheFileOnce)
{
    // Each table's slots hold the next table's header: read slot by slot,
    // such a chain would cost the square of the file's size.
    const std::uint64_t size = 90'000'000;
    ByteBuffer bytes(size, 0);
    std::memcpy(bytes.data(), "MYP", 4);
    putLe64(bytes.data() + 12, kFirstTable);
    for (std::uint64_t table = kFirstTable; table + 12 + 34 < size; table += 34) {
        putLe32(bytes.data() + table, static_cast<std::uint32_t>((size - table - 12) / 34));
        putLe64(bytes.data() + table + 4, table + 34);
    }
    EXPECT_EQ(errorOf([&] { readContainerLayout(bytes, "c"); }),
              "The map container \"c\" is damaged: its entry tables overlap.");
}
