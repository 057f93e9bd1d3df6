// The command-line program on files laid out as current game clients ship
// them: map containers in the clients' layout and x layers, holding one block
// beyond the map. Results are compared with containers the sample world builds
// from maps changed by the per-cell references, never with the commands' own
// core functions.
#include "tests/cli/glebeprocess.h"
#include "tests/support/cellreference.h"
#include "tests/support/filebytes.h"
#include "tests/support/tempdir.h"

#include "gamefiles/mapvariant.h"
#include "sampleworld/clientcontainer.h"
#include "sampleworld/clientworld.h"
#include "sampleworld/samplemaps.h"
#include "sampleworld/samplestatics.h"
#include "sampleworld/sampleworld.h"

#include <gtest/gtest.h>

#include <string>

namespace fs = std::filesystem;

namespace
{

const MapVariant& tokuno()
{
    return sampleworld::clientVariant(4);
}

// The Tokuno map as clients ship it: its blocks and the block beyond.
Bytes clientMap()
{
    const auto bytes = sampleworld::withClientExtraBlock(sampleworld::buildMapBytes(tokuno()));
    return Bytes(bytes.begin(), bytes.end());
}

Bytes clientContainerOf(const Bytes& map)
{
    const ByteBuffer built = sampleworld::buildClientMapContainer(map, 4);
    return Bytes(built.begin(), built.end());
}

bool endsWithTheExtraBlock(const Bytes& bytes)
{
    const Bytes map = clientMap();
    return bytes.size() >= 196 && std::equal(bytes.end() - 196, bytes.end(), map.end() - 196);
}

} // namespace

TEST(GlebeOnClientFiles, InfoRecognisesEveryFormAndNamesTheBlockBeyondTheMap)
{
    TempDir dir;
    const Bytes map = clientMap();
    const fs::path files[] = {
        sampleworld::writeClientMap(dir / "map4LegacyMUL.uop", tokuno()),
        sampleworld::writeClientMap(dir / "MAP4XLEGACYMUL.UOP", tokuno()),
        dir.write("map4.mul", map),
        dir.write("map4x.mul", map),
    };
    for (const fs::path& file : files) {
        const RunResult r = glebe(dir, "info " + quoted(file));
        EXPECT_EQ(r.exitCode, 0) << file << r.err;
        EXPECT_NE(r.out.find("Tokuno"), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("1 block beyond the map, kept"), std::string::npos) << r.out;
    }
    const RunResult x = glebe(dir, "info " + quoted(files[1]));
    EXPECT_NE(x.out.find("map container of map 4 (its x layer), Tokuno\n  version 4,"),
              std::string::npos)
        << x.out;
}

TEST(GlebeOnClientFiles, EveryWriterKeepsTheBlockBeyondTheMap)
{
    TempDir dir;
    const Bytes map = clientMap();
    const fs::path container = sampleworld::writeClientMap(dir / "map4LegacyMUL.uop", tokuno());
    const Bytes built = readFile(container);
    ASSERT_TRUE(built == clientContainerOf(map));
    for (const char* folder : {"plain", "ours", "big"})
        fs::create_directories(dir / folder);

    // Convert both ways: the block goes along.
    ASSERT_EQ(glebe(dir, "convert " + quoted(container) + " " + quoted(dir / "plain" / "map4.mul"))
                  .exitCode,
              0);
    EXPECT_TRUE(readFile(dir / "plain" / "map4.mul") == map);
    ASSERT_EQ(glebe(dir, "convert " + quoted(dir / "plain" / "map4.mul") + " " +
                             quoted(dir / "ours" / "map4LegacyMUL.uop"))
                  .exitCode,
              0);
    ASSERT_EQ(glebe(dir, "convert " + quoted(dir / "ours" / "map4LegacyMUL.uop") + " " +
                             quoted(dir / "back.mul"))
                  .exitCode,
              0);
    EXPECT_TRUE(readFile(dir / "back.mul") == map);

    // A copy into the container changes the copied cells' bytes inside its
    // entries and nothing else.
    const fs::path source = writeMap(dir / "src" / "map4.mul", tokuno());
    Bytes copied = map;
    referenceCopy(readFile(source), copied, 181, 181, 10, 20, 300, 410, 1100, 1000);
    RunResult r =
        glebe(dir, "copy " + quoted(source) + " " + quoted(container) + " 10 20 300 410 1100 1000");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(readFile(container) == clientContainerOf(copied));

    // A point patch: one cell, in place.
    const fs::path patch = dir.writeText("p.ovp", "[0]\r\nX=1447\r\nY=1447\r\nZ=-7\r\n");
    r = glebe(dir, "apply-patch " + quoted(container) + " " + quoted(patch));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    Bytes patched = copied;
    patched[CellOffset(1447, 1447, 181) + 2] = static_cast<std::uint8_t>(-7);
    EXPECT_TRUE(readFile(container) == clientContainerOf(patched));

    // A heightmap exported and imported again gives the same file.
    ASSERT_EQ(
        glebe(dir, "heightmap export " + quoted(container) + " " + quoted(dir / "h.png")).exitCode,
        0);
    r = glebe(dir, "heightmap import " + quoted(container) + " " + quoted(dir / "h.png"));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(readFile(container) == clientContainerOf(patched));

    // An enlargement takes the block after the new map's blocks, plain or
    // as a container.
    Bytes enlarged = referenceEnlargement(patched, tokuno());
    enlarged.insert(enlarged.end(), map.end() - 196, map.end());
    r = glebe(dir, "enlarge " + quoted(container) + " " + quoted(dir / "big" / "map0.mul"));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(readFile(dir / "big" / "map0.mul") == enlarged);
    r = glebe(dir,
              "enlarge " + quoted(container) + " " + quoted(dir / "big" / "map0LegacyMUL.uop"));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ASSERT_EQ(glebe(dir, "convert " + quoted(dir / "big" / "map0LegacyMUL.uop") + " " +
                             quoted(dir / "big.mul"))
                  .exitCode,
              0);
    EXPECT_TRUE(endsWithTheExtraBlock(readFile(dir / "big.mul")));
    EXPECT_TRUE(readFile(dir / "big.mul") == enlarged);
    const RunResult info = glebe(dir, "info " + quoted(dir / "big" / "map0.mul"));
    EXPECT_NE(info.out.find("Mondains Legacy, 7168x4096\n  7168 x 4096 cells, block height 512, 1 "
                            "block beyond the map, kept"),
              std::string::npos)
        << info.out;
}

TEST(GlebeOnClientFiles, AnXLayersOverviewTakesItsOwnStatics)
{
    TempDir dir;
    const fs::path map = sampleworld::writeClientMap(dir / "map4LegacyMUL.uop", tokuno());
    const fs::path xLayer = sampleworld::writeClientMap(dir / "map4xLegacyMUL.uop", tokuno());
    writeGameDirectory(dir / "plain");
    writeGameDirectory(dir / "x");
    // The same statics, once under the map's names and once under the x layer's.
    const Bytes mapBytes = clientMap();
    sampleworld::writeSampleStatics(dir / "plain", 4, tokuno(), mapBytes);
    fs::rename(dir / "plain" / "staidx4.mul", dir / "x" / "staidx4x.mul");
    fs::rename(dir / "plain" / "statics4.mul", dir / "x" / "statics4x.mul");
    sampleworld::writeSampleStatics(dir / "plain", 4, tokuno(), mapBytes);

    const auto overview = [&](const fs::path& of, const char* game, const char* out, bool statics) {
        const RunResult r =
            glebe(dir, std::string("overview ") + (statics ? "--statics " : "") + quoted(of) + " " +
                           quoted(dir / game) + " " + quoted(dir / out));
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.err, "");
        return readFile(dir / out);
    };
    const Bytes landOnly = overview(map, "plain", "land.png", false);
    const Bytes withStatics = overview(map, "plain", "statics.png", true);
    EXPECT_FALSE(withStatics == landOnly);
    EXPECT_TRUE(overview(xLayer, "x", "x.png", true) == withStatics);
    // The map itself finds no statics in the x layer's folder.
    EXPECT_TRUE(overview(map, "x", "none.png", true) == landOnly);
}

TEST(GlebeOnClientFiles, CraftedContainersAreRefusedByEveryCommandAndNothingIsWritten)
{
    TempDir dir;
    writeGameDirectory(dir / "game");
    const Bytes map = clientMap();
    const Bytes good = clientContainerOf(map);
    // The first table follows the first entry: 512 header bytes, a 136-byte
    // data header and the entry's data; its slots start 12 bytes in.
    const std::uint64_t table = 512 + 136 + 0xC4000;
    const std::uint64_t slot = table + 12;
    // The second entry follows the table's 1000 slots.
    const std::uint64_t second = slot + 1000 * 34;
    const struct {
        const char* what;
        std::uint64_t at;       // a slot's data header position is set to
        std::uint64_t position; // this
        const char* fault;
    } crafted[] = {
        {"two entries share bytes", slot + 2 * 34, second + 100, "two entries share bytes."},
        {"an entry over the header", slot, 4, "an entry lies over its tables."},
        {"an entry over its table", slot, table, "an entry lies over its tables."},
    };
    const fs::path patch = dir.writeText("p.ovp", "[0]\r\nX=5\r\nY=6\r\nZ=-7\r\n");
    const fs::path source = writeMap(dir / "src" / "map4.mul", tokuno());
    for (const auto& c : crafted) {
        Bytes bytes = good;
        put32(bytes, c.at, static_cast<std::uint32_t>(c.position));
        put32(bytes, c.at + 4, 0);
        const fs::path container = dir.write(std::string(c.what) + "/map4LegacyMUL.uop", bytes);
        const std::string m = quoted(container);
        ASSERT_EQ(
            glebe(dir, "heightmap export " + quoted(source) + " " + quoted(dir / "h.png")).exitCode,
            0);
        const std::string commands[] = {
            "info " + m,
            "apply-patch " + m + " " + quoted(patch),
            "heightmap import " + m + " " + quoted(dir / "h.png"),
            "copy " + quoted(source) + " " + m + " 0 0 9 9 0 0",
            "copy " + m + " " + quoted(source) + " 0 0 9 9 0 0",
            "convert " + m + " " + quoted(dir / "out.mul"),
            "enlarge " + m + " " + quoted(dir / "out.mul"),
            "heightmap export " + m + " " + quoted(dir / "out.png"),
            "overview " + m + " " + quoted(dir / "game") + " " + quoted(dir / "out.png"),
        };
        for (const std::string& command : commands) {
            const RunResult r = glebe(dir, command);
            EXPECT_EQ(r.exitCode, 1) << c.what << ": " << command;
            EXPECT_NE(r.err.find("is damaged: " + std::string(c.fault)), std::string::npos)
                << c.what << ": " << command << "\n"
                << r.err;
        }
        EXPECT_TRUE(readFile(container) == bytes) << c.what;
        EXPECT_TRUE(readFile(source) == sampleworld::buildMapBytes(tokuno())) << c.what;
        EXPECT_FALSE(fs::exists(dir / "out.mul")) << c.what;
        EXPECT_FALSE(fs::exists(dir / "out.png")) << c.what;
    }
}
