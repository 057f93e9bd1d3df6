// The map copy against the per-cell reference of tests/support/cellreference.h.

#include "tools/mapcopy.h"

#include "gamefiles/glebeerror.h"
#include "gamefiles/mapcontainer.h"
#include "gamefiles/mapvariant.h"
#include "tests/support/cellreference.h"
#include "tests/support/filebytes.h"
#include "tests/support/tempdir.h"
#include "tools/toolmessages.h"

#include <gtest/gtest.h>

#include <random>

namespace
{

// A map file of `blockColumns` columns of `blockHeight` blocks.
std::size_t mapBytes(int blockColumns, int blockHeight)
{
    return static_cast<std::size_t>(blockColumns) * static_cast<std::size_t>(blockHeight) *
           kBlockBytes;
}

Bytes asBytes(const ByteBuffer& buffer)
{
    return Bytes(buffer.begin(), buffer.end());
}

void referenceCopy(const Bytes& source, Bytes& destination, const MapCopyRequest& r)
{
    ::referenceCopy(source, destination, r.sourceBlockHeight, r.destinationBlockHeight, r.x1, r.y1,
                    r.x2, r.y2, r.x, r.y);
}

struct Recorder {
    std::vector<int> progress;
    int events = 0;
    std::function<void(int)> onProgress()
    {
        return [this](int p) { progress.push_back(p); };
    }
    std::function<void()> onEvents()
    {
        return [this] { ++events; };
    }
};

struct CopyCase {
    const char* what;
    int sourceBlockHeight, sourceColumns; // columns in blocks
    int destinationBlockHeight, destinationColumns;
    int x1, y1, x2, y2, x, y;
};

void PrintTo(const CopyCase& c, std::ostream* os)
{
    *os << c.what;
}

class MapCopyTest : public ::testing::TestWithParam<CopyCase>
{
};

TEST_P(MapCopyTest, GivesTheBytesOfTheCellByCellCopy)
{
    const CopyCase& c = GetParam();
    TempDir dir;
    const Bytes source = randomBytes(mapBytes(c.sourceColumns, c.sourceBlockHeight), 1);
    Bytes expected = randomBytes(mapBytes(c.destinationColumns, c.destinationBlockHeight), 2);
    MapCopyRequest r{dir.write("src.mul", source),
                     dir.write("dst.mul", expected),
                     c.sourceBlockHeight,
                     c.destinationBlockHeight,
                     c.x1,
                     c.y1,
                     c.x2,
                     c.y2,
                     c.x,
                     c.y};
    referenceCopy(source, expected, r);

    Recorder rec;
    copyMapRectangle(r, rec.onProgress(), rec.onEvents());

    EXPECT_EQ(readFile(r.destination), expected); // headers and other cells included
    EXPECT_EQ(readFile(r.source), source);
    // 0 first, then one step per source column; events at most once per column.
    const int columns = std::max(0, c.x2 - c.x1 + 1);
    ASSERT_EQ(rec.progress.size(), static_cast<std::size_t>(columns + 1));
    EXPECT_EQ(rec.progress.front(), 0);
    for (int i = 0; i < columns; ++i)
        EXPECT_EQ(rec.progress[static_cast<std::size_t>(i + 1)], mapCopyPercent(c.x1 + i, c.x2));
    EXPECT_LE(rec.events, columns + 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MapCopyTest,
    ::testing::Values(CopyCase{"same height, unaligned", 512, 4, 512, 5, 3, 5, 27, 1000, 9, 17},
                      CopyCase{"Ilshenar into Malas", 200, 3, 256, 4, 0, 0, 23, 1599, 5, 300},
                      CopyCase{"Tokuno into Ter Mur", 181, 3, 512, 3, 1, 2, 20, 1447, 2, 2600},
                      CopyCase{"Malas into Tokuno", 256, 3, 181, 3, 4, 600, 22, 2047, 0, 0},
                      CopyCase{"single column of 11 cells", 512, 2, 512, 2, 5, 0, 5, 10, 9, 3},
                      CopyCase{"X2 below X1 copies nothing", 200, 2, 200, 2, 9, 0, 4, 10, 0, 0},
                      CopyCase{"Y2 below Y1 copies nothing", 200, 2, 200, 2, 1, 9, 4, 3, 0, 0},
                      CopyCase{"column 0 only", 181, 1, 181, 1, 0, 3, 0, 40, 7, 0},
                      CopyCase{"to the last destination cell", 256, 2, 256, 2, 0, 0, 15, 2047, 0,
                               0}),
    [](const auto& info) {
        std::string name = info.param.what;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

TEST(MapCopy, ColumnZeroAloneShowsFullProgressInsteadOfDividingByZero)
{
    EXPECT_EQ(mapCopyPercent(0, 0), 100);
    EXPECT_EQ(mapCopyPercent(5, 10), 50);
    EXPECT_EQ(mapCopyPercent(6143, 6143), 100);
}

TEST(MapCopy, OverlappingRectanglesInOneFileGiveATrueCopy)
{
    TempDir dir;
    const Bytes original = randomBytes(mapBytes(4, 3), 3);
    const auto path = dir.write("map.mul", original);
    // Right by 3 and down by 5, and the mirror move, both overlapping.
    for (auto [x1, y1, x, y] : {std::array{0, 0, 3, 5}, std::array{3, 5, 0, 0}}) {
        dir.write("map.mul", original);
        MapCopyRequest r{path, dir / "." / "map.mul", 3, 3, x1, y1, x1 + 20, y1 + 17, x, y};
        Bytes expected = original;
        referenceCopy(original, expected, r);
        copyMapRectangle(
            r, [](int) {}, [] {});
        EXPECT_EQ(readFile(path), expected) << x1 << "," << y1 << " to " << x << "," << y;
    }
}

// A block column of a full-height map (512 blocks) is larger than any write
// buffer, and a move by a block column or more reads source columns that an
// earlier write of the copy has already reached, unless all were read first.
TEST(MapCopy, FullHeightMovesWithinOneFileGiveATrueCopy)
{
    TempDir dir;
    const Bytes original = randomBytes(mapBytes(6, 512), 6);
    const auto path = dir / "map5.mul";
    struct Move {
        int x1, y1, x2, y2, x, y;
    };
    for (const Move m : {Move{0, 0, 30, 4095, 11, 0},         // right by 11 columns
                         Move{13, 0, 47, 4095, 0, 0},         // left by 13
                         Move{2, 100, 30, 3000, 19, 1090}}) { // right by 17 and down
        dir.write("map5.mul", original);
        MapCopyRequest r{path, dir / "." / "map5.mul", 512, 512, m.x1, m.y1, m.x2, m.y2, m.x, m.y};
        Bytes expected = original;
        referenceCopy(original, expected, r);
        copyMapRectangle(
            r, [](int) {}, [] {});
        EXPECT_TRUE(readFile(path) == expected)
            << m.x1 << "," << m.y1 << " to " << m.x << "," << m.y;
    }
}

TEST(MapCopy, CopiedCellsLandShiftedAndRemappedAndADryRunOnlyCounts)
{
    TempDir dir;
    const int height = 3;
    Bytes source = randomBytes(mapBytes(3, height), 7);
    // Known cells in the copied rectangle: (1..3, 2): tile 5 at 120, tile 6 at
    // -5, tile 7 at 0; the destination already holds what (3, 2) becomes.
    const std::array<std::pair<std::uint16_t, std::int8_t>, 3> known{{{5, 120}, {6, -5}, {7, 0}}};
    for (int i = 0; i < 3; ++i) {
        const auto at = CellOffset(1 + i, 2, height);
        source[at] = static_cast<std::uint8_t>(known[static_cast<std::size_t>(i)].first);
        source[at + 1] = 0;
        source[at + 2] = static_cast<std::uint8_t>(known[static_cast<std::size_t>(i)].second);
    }
    Bytes destination = randomBytes(mapBytes(3, height), 8);
    const auto same = CellOffset(3 + 4, 2 + 1, height);
    destination[same] = 7;
    destination[same + 1] = 0;
    destination[same + 2] = 10;
    const MapCopyRequest r{dir.write("src.mul", source),
                           dir.write("dst.mul", destination),
                           height,
                           height,
                           1,
                           2,
                           3,
                           2,
                           5,
                           3};
    MapCopyLanding landing;
    landing.recast.zShift = 10;
    landing.recast.remap = TileRemap::parse("5 50\n6 $60");

    landing.dryRun = true;
    const CellChangeCounts counted = copyMapRectangle(
        r, [](int) {}, [] {}, landing);
    EXPECT_EQ(readFile(r.destination), destination);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2)
        << "nothing staged";

    landing.dryRun = false;
    const CellChangeCounts done = copyMapRectangle(
        r, [](int) {}, [] {}, landing);
    Bytes expected = destination;
    const std::array<std::array<int, 2>, 3> landed{{{50, 127}, {0x60, 5}, {7, 10}}};
    for (int i = 0; i < 3; ++i) {
        const auto at = CellOffset(5 + i, 3, height);
        expected[at] = static_cast<std::uint8_t>(landed[static_cast<std::size_t>(i)][0]);
        expected[at + 1] = 0;
        expected[at + 2] = static_cast<std::uint8_t>(landed[static_cast<std::size_t>(i)][1]);
    }
    EXPECT_EQ(readFile(r.destination), expected);
    EXPECT_EQ(done.changedCells, 2u) << "the third cell held its content already";
    EXPECT_EQ(done.clampedAltitudes, 1u);
    EXPECT_EQ(counted.changedCells, done.changedCells);
    EXPECT_EQ(counted.clampedAltitudes, done.clampedAltitudes);
}

TEST(MapCopy, RectangleOutsideEitherFileIsRefusedBeforeAnyWrite)
{
    TempDir dir;
    const Bytes bytes = randomBytes(mapBytes(2, 2), 4);
    const auto src = dir.write("src.mul", bytes);
    const auto dst = dir.write("dst.mul", bytes);
    for (MapCopyRequest r : {MapCopyRequest{src, dst, 2, 2, 0, 0, 16, 3, 0, 0},
                             MapCopyRequest{src, dst, 2, 2, 0, 0, 3, 3, 13, 0},
                             MapCopyRequest{src, dst, 2, 2, 0, 0, 3, 3, 0, 13},
                             MapCopyRequest{src, dst, 2, 2, 0, 0, 3, 3, -1, 0}}) {
        EXPECT_THROW(copyMapRectangle(
                         r, [](int) {}, [] {}),
                     GlebeError);
        EXPECT_EQ(readFile(dst), bytes);
    }
}

TEST(MapCopy, MissingFilesAreReportedAndNothingIsCreated)
{
    TempDir dir;
    const auto src = dir.write("src.mul", randomBytes(mapBytes(1, 2), 5));
    MapCopyRequest r{src, dir / "none.mul", 2, 2, 0, 0, 3, 3, 0, 0};
    EXPECT_THROW(copyMapRectangle(
                     r, [](int) {}, [] {}),
                 GlebeError);
    EXPECT_FALSE(std::filesystem::exists(dir / "none.mul"));
}

TEST(MapCopy, RecognisesFilesByNameAndSizeWithItsOwnNames)
{
    TempDir dir;
    struct Case {
        const char* name;
        std::uintmax_t size;
        std::string_view shown;
        int largestX, largestY, blockHeight;
    };
    for (const Case& c :
         {Case{"MAP1.MUL", 89915392, "Mondains Legacy", 7167, 4095, 512},
          Case{"map0.mul", 77108927, "Felucca+Trammel (unknown version)", 6143, 4095, 512},
          Case{"map4.mul", 6421156, "Tokuno", 1447, 1447, 181},
          Case{"map5.mul", 16056320, "Ter Mur", 1279, 4095, 512},
          Case{"copy.mul", 77070336, "", 0, 0, 0}, Case{"map1.mul", 77070336, "", 0, 0, 0}}) {
        TempDir one;
        const auto found = identifyCopyMap(one.sparse(c.name, c.size));
        if (c.shown.empty()) {
            EXPECT_FALSE(found) << c.name;
            continue;
        }
        ASSERT_TRUE(found) << c.name;
        EXPECT_EQ(found->name, c.shown);
        EXPECT_EQ(found->largestX, c.largestX);
        EXPECT_EQ(found->largestY, c.largestY);
        EXPECT_EQ(found->blockHeight, c.blockHeight);
    }
    EXPECT_FALSE(identifyCopyMap(dir / "map0.mul"));
}

// Small pieces and tables, so that block columns cross pieces and tables.
ByteBuffer smallContainer(const Bytes& map, int number)
{
    return buildMapContainer(map, number, 10007, 7);
}

TEST(MapCopy, ContainersOnEitherSideCopyAsTheirPlainMapsAndKeepAllButTheirEntryData)
{
    const struct {
        const char* what;
        bool sourceInContainer, destinationInContainer, sameFile;
    } cases[] = {
        {"container into plain", true, false, false},
        {"plain into container", false, true, false},
        {"container into container", true, true, false},
        {"within one container", true, true, true},
    };
    const Bytes sourceMap = randomBytes(mapBytes(4, 200), 11);
    const Bytes destinationMap = randomBytes(mapBytes(5, 200), 12);
    for (const auto& c : cases) {
        TempDir dir;
        const auto src = c.sourceInContainer
                             ? dir.write("map2LegacyMUL.uop", smallContainer(sourceMap, 2))
                             : dir.write("src.mul", sourceMap);
        const Bytes before =
            c.destinationInContainer ? asBytes(smallContainer(destinationMap, 3)) : destinationMap;
        const auto dst =
            c.sameFile
                ? src
                : dir.write(c.destinationInContainer ? "map3LegacyMUL.uop" : "dst.mul", before);
        MapCopyRequest r{src, dst, 200, 200, 3, 17, 29, 1500, 1, 90};
        Bytes expectedMap = c.sameFile ? sourceMap : destinationMap;
        referenceCopy(sourceMap, expectedMap, r);

        copyMapRectangle(
            r, [](int) {}, [] {});

        Bytes expected = expectedMap;
        if (c.destinationInContainer) {
            // The file as it was, with only the map entries' data changed.
            ByteBuffer container =
                c.sameFile ? smallContainer(sourceMap, 2) : smallContainer(destinationMap, 3);
            const int number = c.sameFile ? 2 : 3;
            putMapIntoContainer(container,
                                mapPieces(readContainerLayout(container, "c"), number, "c"),
                                expectedMap, "c");
            expected = asBytes(container);
        }
        EXPECT_TRUE(readFile(dst) == expected) << c.what;
    }
}

TEST(MapCopy, AContainerIsRecognisedByItsMapAndADamagedOneIsRefusedWithItsFault)
{
    TempDir dir;
    const Bytes map = randomBytes(6421156, 13); // Tokuno
    const ByteBuffer container = smallContainer(map, 4);
    const auto found = identifyCopyMap(dir.write("MAP4LegacyMUL.uop", container));
    ASSERT_TRUE(found);
    EXPECT_EQ(found->name, "Tokuno");
    // Cut short inside its entries' data: refused as source and as destination.
    const Bytes damaged(container.begin(), container.begin() + 100000);
    const auto bad = dir.write("map4LegacyMUL.uop", damaged);
    const auto plain = dir.write("map4.mul", map);
    const std::string fault = "is damaged: an entry's data lies outside the file";
    for (const auto& [from, to] : {std::pair{bad, plain}, std::pair{plain, bad}}) {
        const Bytes plainBefore = readFile(plain);
        try {
            copyMapRectangle(
                MapCopyRequest{from, to, 181, 181, 0, 0, 7, 7, 0, 0}, [](int) {}, [] {});
            ADD_FAILURE() << "no error";
        } catch (const GlebeError& e) {
            EXPECT_NE(std::string(e.what()).find(fault), std::string::npos) << e.what();
        }
        EXPECT_TRUE(readFile(bad) == damaged);
        EXPECT_TRUE(readFile(plain) == plainBefore);
    }
    try {
        identifyCopyMap(bad);
        ADD_FAILURE() << "no error";
    } catch (const GlebeError& e) {
        EXPECT_NE(std::string(e.what()).find(fault), std::string::npos) << e.what();
    }
}

TEST(MapCopy, ARequestIsCheckedFieldByFieldThenForUnknownMapsThenForAllZero)
{
    const CopyMapVariant tokuno =
        *std::find_if(kCopyMapVariants.begin(), kCopyMapVariants.end(),
                      [](const CopyMapVariant& v) { return v.name == "Tokuno"; });
    using Kind = CopyRequestFault::Kind;
    const auto request = [](int x1, int y1, int x2, int y2, int x, int y) {
        return MapCopyRequest{{}, {}, 0, 0, x1, y1, x2, y2, x, y};
    };
    const std::optional<CopyMapVariant> known = tokuno;
    const std::optional<CopyMapVariant> unknown;
    const struct {
        MapCopyRequest request;
        const std::optional<CopyMapVariant>& destination;
        Kind kind;
        std::string_view field;
        long long largest;
        bool sideKnown;
    } faults[] = {
        // Y1 before X2, though both are out of range; all zero is not yet looked at.
        {request(0, -1, 1448, 0, 0, 0), known, Kind::WrongCoordinate, "Y1", 1447, true},
        {request(0, 0, 10, 10, 1438, 0), known, Kind::WrongCoordinate, "X", 1437, true},
        // An unknown side counts as 0 x 0 cells: six columns fit nowhere.
        {request(0, 0, 5, 5, 1, 0), unknown, Kind::WrongCoordinate, "X", -5, false},
        {request(0, 0, 0, 0, 0, 0), unknown, Kind::UnknownMap, "", 0, false},
        {request(0, 0, 0, 0, 5, 5), known, Kind::ZeroCoordinates, "", 0, false},
    };
    for (const auto& c : faults) {
        const auto fault = checkCopyRequest(c.request, known, c.destination);
        ASSERT_TRUE(fault) << c.field;
        EXPECT_EQ(fault->kind, c.kind) << c.field;
        EXPECT_EQ(fault->field, c.field);
        EXPECT_EQ(fault->largest, c.largest) << c.field;
        EXPECT_EQ(fault->sideKnown, c.sideKnown) << c.field;
        EXPECT_EQ(fault->destinationSide, c.field == "X") << c.field;
    }
    EXPECT_FALSE(checkCopyRequest(request(0, 0, 0, 1, 1447, 1446), known, known));
}

TEST(MapCopy, DestinationFieldsAreCheckedWithTheWidthOfTheRectangle)
{
    // 6144 x 4096 into 7168 x 4096: the last column 7167 may just be reached.
    EXPECT_TRUE(destinationCoordinateValid(1024, 0, 6143, 7167));
    EXPECT_FALSE(destinationCoordinateValid(1025, 0, 6143, 7167));
    EXPECT_FALSE(destinationCoordinateValid(-1, 10, 5, 7167)); // negative, even when it fits
    EXPECT_FALSE(destinationCoordinateValid(7168, 0, 0, 7167));
    EXPECT_TRUE(destinationCoordinateValid(7167, 3, 3, 7167));
    EXPECT_TRUE(sourceCoordinateValid(0, 1447));
    EXPECT_TRUE(sourceCoordinateValid(1447, 1447));
    EXPECT_FALSE(sourceCoordinateValid(1448, 1447));
    EXPECT_FALSE(sourceCoordinateValid(-1, 1447));
}

} // namespace
