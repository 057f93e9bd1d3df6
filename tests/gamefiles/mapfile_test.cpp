#include "tests/support/filebytes.h"
#include "tests/support/mapvariants.h"
#include "tests/support/tempdir.h"

#include "gamefiles/gamefiles.h"
#include "gamefiles/gamepaths.h"
#include "gamefiles/glebeerror.h"
#include "gamefiles/mapimage.h"
#include "gamefiles/mapvariant.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#ifndef _WIN32
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace
{

// A game directory with the four picture files (tiny, one texture each).
void writeGameDir(const TempDir& dir, const std::vector<std::string>& names)
{
    for (const auto& name : names)
        dir.write("game/" + name, Bytes(24, 0));
}

const std::vector<std::string> kGameFileNames = {"artidx.mul", "art.mul", "texidx.mul",
                                                 "texmaps.mul"};

} // namespace

TEST(CellOffset, LiesWhereTheBlockLayoutPutsIt)
{
    struct Case {
        int x, y, blockHeight;
        std::uint64_t offset;
    };
    const Case cases[] = {
        {0, 0, 512, 4},
        {7, 0, 512, 25},
        {0, 1, 512, 28},
        {1, 1, 512, 31},
        {0, 8, 512, 200},
        {8, 0, 512, 100356},
        {6143, 4095, 512, 77070333},
        {8, 0, 200, 39204},
        {8, 0, 181, 181 * 196 + 4},
        {7167, 4095, 512, 89915389},
        {1447, 1447, 181, 6421153},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CellOffset(c.x, c.y, c.blockHeight), c.offset)
            << "cell (" << c.x << ", " << c.y << ") block height " << c.blockHeight;
}

TEST(MapImage, DecodesCellBytesAndWritesThroughTheOneCellPath)
{
    const MapVariant& tokuno = variantNamed("Tokuno");
    Bytes bytes(tokuno.fileSize, 0);
    const auto at = CellOffset(9, 17, tokuno.blockHeight);
    bytes[at] = 0x34;
    bytes[at + 1] = 0x12;
    bytes[at + 2] = 0xF6;
    bytes[at + 5] = 0x80; // altitude of (10, 17)
    bytes[at + 8] = 0x7F; // altitude of (11, 17)
    MapImage image(std::move(bytes), tokuno);

    EXPECT_EQ(image.ReadCell(9, 17), (MapCell{4660, -10}));
    EXPECT_EQ(image.ReadCell(10, 17)->altitude, -128);
    EXPECT_EQ(image.ReadCell(11, 17)->altitude, 127);

    std::vector<std::pair<int, int>> told;
    image.setCellObserver([&](int x, int y) { told.emplace_back(x, y); });
    EXPECT_TRUE(image.WriteCell(1447, 1447, MapCell{0xBEEF, -3}));
    EXPECT_EQ(image.ReadCell(1447, 1447), (MapCell{0xBEEF, -3}));
    const auto last = image.bytes().subspan(tokuno.fileSize - 3);
    EXPECT_EQ(Bytes(last.begin(), last.end()), (Bytes{0xEF, 0xBE, 0xFD}));
    EXPECT_EQ(told, (std::vector<std::pair<int, int>>{{1447, 1447}}));
}

TEST(MapImage, RefusesEveryCellOutsideTheRecognisedMap)
{
    const MapVariant& tokuno = variantNamed("Tokuno");
    MapImage image(Bytes(tokuno.fileSize, 0xAA), tokuno);
    int told = 0;
    image.setCellObserver([&](int, int) { ++told; });
    const std::pair<int, int> outside[] = {{-1, 0}, {0, -1}, {1448, 0}, {0, 1448}, {9999, 9999}};
    for (auto [x, y] : outside) {
        EXPECT_FALSE(image.ReadCell(x, y)) << x << ", " << y;
        EXPECT_FALSE(image.WriteCell(x, y, MapCell{1, 1})) << x << ", " << y;
    }
    EXPECT_EQ(told, 0);
    EXPECT_TRUE(std::all_of(image.bytes().begin(), image.bytes().end(),
                            [](std::uint8_t b) { return b == 0xAA; }));

    // Unrecognised, or too short for its variant: no cell access at all.
    MapImage unknown(Bytes(1000, 0), std::nullopt);
    MapImage shortImage(Bytes(tokuno.fileSize - 1, 0), tokuno);
    for (MapImage* m : {&unknown, &shortImage}) {
        EXPECT_FALSE(m->ReadCell(0, 0));
        EXPECT_FALSE(m->WriteCell(0, 0, MapCell{1, 1}));
        EXPECT_EQ(m->width(), 0);
    }
}

// A row read block by block gives what cell-by-cell reads give, and stops
// at the map's edge and at the end of the room it is given.
TEST(MapImage, RowReadMatchesCellReadsUpToTheEdge)
{
    const MapVariant& tokuno = variantNamed("Tokuno");
    Bytes bytes(tokuno.fileSize);
    std::mt19937 random(7);
    std::generate(bytes.begin(), bytes.end(), [&] { return static_cast<std::uint8_t>(random()); });
    const MapImage image(std::move(bytes), tokuno);
    struct Case {
        int x, y;
        std::size_t room, read;
    };
    const Case cases[] = {
        {0, 0, 24, 24},      // whole blocks
        {5, 13, 20, 20},     // from the middle of a block into a third
        {1440, 1447, 30, 8}, // the last block of the last row
        {1445, 700, 3, 3},   // ends exactly at the edge
        {1447, 9, 1, 1},     // the last column
        {100, 100, 0, 0},    // no room
        {1448, 0, 4, 0},     // outside, to the right
        {0, 1448, 4, 0},     // below
        {-1, 0, 4, 0},       // to the left
    };
    for (const Case& c : cases) {
        std::vector<MapCell> row(c.room, MapCell{0xFFFF, 1});
        EXPECT_EQ(image.ReadRow(c.x, c.y, row), c.read) << c.x << ", " << c.y;
        for (std::size_t i = 0; i < c.room; ++i) {
            const MapCell expected =
                i < c.read ? *image.ReadCell(c.x + static_cast<int>(i), c.y) : MapCell{0xFFFF, 1};
            EXPECT_EQ(row[i], expected) << c.x << ", " << c.y << " cell " << i;
        }
    }
    std::vector<MapCell> row(4);
    EXPECT_EQ(MapImage(Bytes(1000, 0), std::nullopt).ReadRow(0, 0, row), 0u);
}

TEST(MapVariant, RecognisedByStoredNameInAnyCaseAndExactSize)
{
    struct Case {
        std::string fileName;
        std::uintmax_t size;
        std::string_view expected; // empty: not recognised
    };
    const Case cases[] = {
        {"map0.mul", 89915392, "Mondains Legacy"},
        {"map0.mul", 77070336, "Felucca+Trammel"},
        {"MAP0.MUL", 77070336, "Felucca+Trammel"},
        {"Map0.Mul", 77108927, "Felucca+Trammel (unknown version)"},
        {"map1.mul", 89915392, "Mondains Legacy (Patch 6.x.x.x)"},
        {"map2.mul", 11289600, "Ilshenar"},
        {"map3.mul", 16056320, "Malas"},
        {"map4.mul", 6421156, "Tokuno"},
        {"map5.mul", 16056320, "Ter Mur"},
        {"map1.mul", 77070336, ""},
        {"map0.mul", 77070337, ""},
        {"map4.mul", 0, ""},
        // The x layers are maps of their number.
        {"map1x.mul", 89915392, "Mondains Legacy (Patch 6.x.x.x)"},
        {"MAP0X.MUL", 77070336, "Felucca+Trammel"},
        // One block beyond a variant's blocks, as current clients' maps
        // hold: that variant, after the exact rows.
        {"map0.mul", 89915392 + 196, "Mondains Legacy"},
        {"map0.mul", 77070336 + 196, "Felucca+Trammel"},
        {"map2.mul", 11289600 + 196, "Ilshenar"},
        {"map4x.mul", 6421156 + 196, "Tokuno"},
        {"map5.mul", 16056320 + 196, "Ter Mur"},
        // Nothing else is: not a part of a block more, not two blocks, not
        // a block beyond the unknown version's trailing bytes or another name's size.
        {"map0.mul", 89915392 + 195, ""},
        {"map0.mul", 89915392 + 392, ""},
        {"map0.mul", 77108927 + 196, ""},
        {"map1.mul", 77070336 + 196, ""},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const fs::path file = dir.sparse(c.fileName, c.size);
        ASSERT_TRUE(isValidMapPath(file)) << c.fileName;
        const auto variant = detectMapVariant(file);
        EXPECT_EQ(variant ? variant->name : kNoVariant,
                  c.expected.empty() ? kNoVariant : c.expected)
            << c.fileName << " of " << c.size << " bytes";
    }

    const MapVariant malas = variantNamed("Malas");
    const MapVariant terMur = variantNamed("Ter Mur");
    EXPECT_EQ(std::tie(malas.width, malas.height, malas.blockHeight),
              std::make_tuple(2560, 2048, 256));
    EXPECT_EQ(std::tie(terMur.width, terMur.height, terMur.blockHeight),
              std::make_tuple(1280, 4096, 512));
}

TEST(GamePaths, MapPathValidOnlyForAnExistingMapFile)
{
    TempDir dir;
    dir.sparse("MAP3.MUL", 10);
    dir.sparse("map6.mul", 10);
    dir.sparse("map0.mul.bak", 10);
    fs::create_directory(dir / "map1.mul");

    // Every form a client ships a map in.
    for (const char* name : {"map0x.mul", "Map5LegacyMUL.uop", "map1xLegacyMUL.uop"})
        dir.sparse(name, 10);
    for (const char* name : {"mapx.mul", "map0xx.mul", "map0x.uop", "map0legacy.uop"})
        dir.sparse(name, 10);

    for (const char* name : {"MAP3.MUL", "map0x.mul", "Map5LegacyMUL.uop", "map1xLegacyMUL.uop"})
        EXPECT_TRUE(isValidMapPath(dir / name)) << name;
    for (const char* name : {"map6.mul", "map0.mul.bak", "map1.mul", "map2.mul", "mapx.mul",
                             "map0xx.mul", "map0x.uop", "map0legacy.uop"}) {
        EXPECT_FALSE(isValidMapPath(dir / name)) << name;
        EXPECT_FALSE(detectMapVariant(dir / name)) << name;
    }
    EXPECT_FALSE(isValidMapPath(""));
}

TEST(GamePaths, GameDirNeedsTheFourPictureFilesInAnyCase)
{
    TempDir dir;
    writeGameDir(dir, {"ArtIdx.MUL", "ART.mul", "texidx.mul", "TexMaps.Mul"});
    EXPECT_TRUE(isValidGameDir(dir / "game"));

    for (const auto& missing : kGameFileNames) {
        TempDir partial;
        std::vector<std::string> names;
        std::copy_if(kGameFileNames.begin(), kGameFileNames.end(), std::back_inserter(names),
                     [&](const std::string& n) { return n != missing; });
        writeGameDir(partial, names);
        EXPECT_FALSE(isValidGameDir(partial / "game")) << "without " << missing;
    }
    EXPECT_FALSE(isValidGameDir(dir / "nowhere"));
    EXPECT_FALSE(isValidGameDir(dir / "game" / "art.mul"));
    EXPECT_FALSE(isValidGameDir(""));
}

TEST(MapImage, SavingRightAfterLoadingRewritesIdenticalBytes)
{
    TempDir dir;
    const Bytes original = randomBytes(variantNamed("Tokuno").fileSize, 1);
    const fs::path file = dir.write("map4.mul", original);
    MapImage::load(file).save(file);
    EXPECT_EQ(readFile(file), original);
    EXPECT_FALSE(fs::exists(dir / "map4.mul.saving"));
}

TEST(MapImage, UnknownVersionKeepsItsTrailingBytesThroughLoadAndSave)
{
    TempDir dir;
    const MapVariant& unknown = variantNamed("Felucca+Trammel (unknown version)");
    const fs::path file = dir.sparse("map0.mul", unknown.fileSize);
    {
        // Block headers and the 38591 bytes past the blocks carry data.
        std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
        const Bytes header = {1, 2, 3, 4};
        f.write(reinterpret_cast<const char*>(header.data()), 4);
        const Bytes tail = randomBytes(38591, 2);
        f.seekp(77070336);
        f.write(reinterpret_cast<const char*>(tail.data()),
                static_cast<std::streamsize>(tail.size()));
    }
    const Bytes before = readFile(file);

    MapImage image = MapImage::load(file);
    ASSERT_TRUE(image.variant());
    EXPECT_EQ(image.variant()->name, unknown.name);
    ASSERT_TRUE(image.WriteCell(6143, 4095, MapCell{0x0102, 3}));
    image.save(file);

    Bytes expected = before;
    expected[77070333] = 0x02;
    expected[77070334] = 0x01;
    expected[77070335] = 3;
    EXPECT_EQ(readFile(file), expected);
}

TEST(MapImage, UnrecognisedMapLoadsAndSavesBackUnchanged)
{
    TempDir dir;
    const Bytes original = randomBytes(5000, 3);
    const fs::path file = dir.write("map1.mul", original);
    MapImage image = MapImage::load(file);
    EXPECT_FALSE(image.variant());
    EXPECT_FALSE(image.ReadCell(0, 0));
    image.save(dir / "map2.mul");
    EXPECT_EQ(readFile(dir / "map2.mul"), original);
}

TEST(MapImage, FailedSaveLeavesThePreviousFileAndReportsTheError)
{
    const Bytes previous = randomBytes(300, 4);
    const MapImage image(randomBytes(600, 5), std::nullopt);

    {
        // A stray entry where an earlier temporary file stood neither blocks
        // the save nor is written through.
        TempDir dir;
        const fs::path file = dir.write("map0.mul", previous);
        fs::create_directory(dir / "map0.mul.saving");
        image.save(file);
        EXPECT_EQ(readFile(file), Bytes(image.bytes().begin(), image.bytes().end()));
        EXPECT_TRUE(fs::is_directory(dir / "map0.mul.saving"));
    }
    {
        // The target's folder does not exist.
        TempDir dir;
        try {
            image.save(dir / "gone" / "map0.mul");
            ADD_FAILURE() << "save into a missing folder succeeded";
        } catch (const GlebeError& e) {
            EXPECT_TRUE(std::string(e.what()).starts_with("Cannot create file \"")) << e.what();
        }
    }
    {
        // The target is a folder: the rename fails and the temporary goes away.
        TempDir dir;
        fs::create_directories(dir / "map0.mul" / "inside");
        EXPECT_THROW(image.save(dir / "map0.mul"), GlebeError);
        EXPECT_TRUE(fs::is_directory(dir / "map0.mul" / "inside"));
        EXPECT_FALSE(fs::exists(dir / "map0.mul.saving"));
    }
}

TEST(MapImage, FailedSaveIntoReadOnlyFolderLeavesThePreviousFile)
{
#ifdef _WIN32
    GTEST_SKIP() << "folder permissions do not stop writes on Windows";
#else
    TempDir dir;
    const Bytes previous = randomBytes(300, 6);
    const fs::path file = dir.write("map0.mul", previous);
    fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec |
                                    fs::perms::group_read | fs::perms::group_exec |
                                    fs::perms::others_read | fs::perms::others_exec);
    const MapImage image(randomBytes(600, 7), std::nullopt);
    // In a child process, as an ordinary user when the tests run as the
    // superuser (who writes into read-only folders).
    auto attempt = [&] {
        if (geteuid() == 0 && setuid(65534) != 0)
            std::_Exit(2);
        try {
            image.save(file);
        } catch (const GlebeError&) {
            std::_Exit(readFile(file) == previous ? 0 : 3);
        }
        std::_Exit(4);
    };
    EXPECT_EXIT(attempt(), testing::ExitedWithCode(0), "");
    EXPECT_EQ(readFile(file), previous);
#endif
}

TEST(LoadGameFiles, ReadsTheMapAndThePictureFilesInAnyCase)
{
    TempDir dir;
    const MapVariant& tokuno = variantNamed("Tokuno");
    const fs::path map = dir.sparse("MAP4.MUL", tokuno.fileSize);
    writeGameDir(dir, {"ArtIdx.MUL", "ART.mul", "texidx.mul", "TexMaps.Mul"});

    const GameFiles files = loadGameFiles(map, dir / "game");
    ASSERT_TRUE(files.map.variant());
    EXPECT_EQ(files.map.variant()->name, "Tokuno");
    EXPECT_EQ(files.map.bytes().size(), tokuno.fileSize);
    EXPECT_TRUE(files.art.loaded());
}

TEST(LoadGameFiles, FailsOnTheFirstMissingFileInLoadOrder)
{
    struct Case {
        std::vector<std::string> present;
        std::string named; // the file the error names
    };
    const Case cases[] = {
        {{"artidx.mul", "art.mul", "texidx.mul", "texmaps.mul"}, "map0.mul"},
        {{"art.mul", "texidx.mul", "texmaps.mul"}, "artidx.mul"},
        {{"artidx.mul", "texidx.mul"}, "art.mul"},
        {{"artidx.mul", "art.mul"}, "texidx.mul"},
        {{"artidx.mul", "art.mul", "texidx.mul"}, "texmaps.mul"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        if (c.named != "map0.mul")
            dir.write("map0.mul", Bytes(196, 0));
        writeGameDir(dir, c.present);
        try {
            loadGameFiles(dir / "map0.mul", dir / "game");
            ADD_FAILURE() << "load without " << c.named << " succeeded";
        } catch (const GlebeError& e) {
            const std::string text = e.what();
            EXPECT_TRUE(text.starts_with("Cannot open file \"")) << text;
            EXPECT_NE(text.find(c.named + "\". "), std::string::npos) << text;
        }
    }
}
