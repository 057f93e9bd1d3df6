// Runs the built command-line program on small maps and compares its files
// with per-cell references and fixed cells, never with the core functions the
// commands call.
#include "tests/cli/glebeprocess.h"
#include "tests/support/cellreference.h"
#include "tests/support/filebytes.h"
#include "tests/support/tempdir.h"

#include "gamefiles/fileio.h"
#include "gamefiles/mapimage.h"
#include "gamefiles/radarcolors.h"
#include "gamefiles/statics.h"
#include "sampleworld/sampleworld.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace fs = std::filesystem;

namespace
{

// Tokuno: the smallest map, 1448 x 1448 cells.
const MapVariant& smallVariant()
{
    return kMapVariants[6];
}

// Every message on standard error is a line that names the program, and no
// sentence ends twice; help and version go to standard output.
TEST(GlebeCommandLine, WrongCommandLinesGiveExitCodeTwoAndHelpGivesZero)
{
    TempDir dir;
    const fs::path map = writeMap(dir / "map4.mul", smallVariant());
    const std::string m = quoted(map);
    writeGameDirectory(dir / "game");
    const std::string game = quoted(dir / "game");
    const std::string notStandardOutput = "glebe: \"-\" stands for standard output, which only";
    const struct {
        std::string args;
        int exitCode;
        std::string message; // on standard error, or on standard output for exit code 0
    } cases[] = {
        {"", 2, "glebe: No command given. Try \"glebe --help\".\n"},
        {"--help", 0, "Usage: glebe COMMAND"},
        {"--version", 0, "glebe " GLEBE_VERSION "\n"},
        {"--bogus", 2, "glebe: Unknown option \"--bogus\". Try \"glebe --help\".\n"},
        {"nosuch", 2, "glebe: Unknown command \"nosuch\". Try \"glebe --help\".\n"},
        {"heightmap frobnicate " + m, 2, "Unknown command \"heightmap frobnicate\""},
        {"info", 2, "glebe: Wrong number of arguments. Try \"glebe info --help\".\n"},
        {"enlarge " + m, 2, "Wrong number of arguments"},
        {"enlarge --bogus " + m + " x", 2, "Unknown option 'bogus'. Try \"glebe enlarge --help\"."},
        {"copy " + m + " " + m + " 1 2 3", 2, "Wrong number of arguments"},
        {"copy " + m + " " + m + " 1 x 3 4 5 6", 2,
         "glebe: ''x'' is not a valid integer value. Try \"glebe copy --help\".\n"},
        // Negative numbers are values that reach the coordinate checks.
        {"copy " + m + " " + m + " 0 0 5 5 -1 0", 1, "X is -1;"},
        {"copy -q " + m + " " + m + " 0 -2 5 5 0 0", 1, "Y1 is -2;"},
        {"diff a b c --no-statics --no-map", 2, "leave nothing"},
        // "-" is standard output for a picture and nothing else.
        {"heightmap export " + m + " -", 0, "\x89PNG\r\n\x1a\n"},
        {"enlarge " + m + " -", 2, notStandardOutput},
        {"copy " + m + " - 0 0 1 1 0 0", 2, notStandardOutput},
        {"overview " + m + " " + game + " " + quoted(dir / "x.jpg"), 2,
         "\"" + (dir / "x.jpg").string() +
             "\" is written as PNG, so its name must end in \".png\"."},
        {"heightmap export " + m + " " + quoted(dir / "x.jpg"), 2, "must end in \".png\""},
        {"heightmap", 2, "\"heightmap\" needs one of its commands: export, import."},
        {"heightmap --help", 0, "Usage: glebe heightmap export MAP OUT.png"},
        {"heightmap export " + m, 2, "Wrong number of arguments"},
        // The compression level: a whole number from 0 to 9, given apart or with "=".
        {"heightmap export --compression 10 " + m + " -", 2,
         "glebe: --compression is \"10\"; it must be a whole number from 0 to 9. Try \"glebe "
         "heightmap export --help\".\n"},
        {"heightmap export " + m + " - --compression -1", 2, "--compression is \"-1\";"},
        {"heightmap export --compression=x " + m + " -", 2, "--compression is \"x\";"},
        {"heightmap export --compression= " + m + " -", 2, "--compression is \"\";"},
        {"heightmap export " + m + " - --compression", 2, "Missing value after '--compression'"},
        {"heightmap export --compression=0 " + m + " -", 0, "\x89PNG\r\n\x1a\n"},
        {"heightmap export --help", 0, "--compression <N>"},
        // One-letter options may be joined; a flag takes no value; "--" makes the rest values.
        {"info -qh", 0, " info [options] MAP...\n"},
        {"info -xyz " + m, 2, "glebe: Unknown options: x, y, z. Try \"glebe info --help\".\n"},
        {"info -q=1 " + m, 2, "glebe: Unexpected value after '-q'. Try \"glebe info --help\".\n"},
        // An option given twice is refused, whichever of its names is used.
        {"copy --z-shift 10 --z-shift=20 " + m + " " + m + " 0 0 1 1 0 0", 2,
         "glebe: --z-shift is given twice. Try \"glebe copy --help\".\n"},
        {"copy --dry-run " + m + " " + m + " 0 0 1 1 0 0 --dry-run", 2,
         "glebe: --dry-run is given twice."},
        {"info -q --quiet " + m, 2, "glebe: --quiet is given twice."},
        {"info -- -q", 1, "glebe: Cannot open file \"-q\"."},
        {"apply-diff --help", 0, "Usage:"},
        {"info " + quoted(dir / "missing.mul"), 1, "glebe: Cannot open file"},
        {"apply-patch " + m + " " + quoted(dir / "missing.ovp"), 1,
         "glebe: Cannot open file \"" + (dir / "missing.ovp").string() +
             "\". No such file or directory\n"},
    };
    for (const auto& c : cases) {
        const RunResult r = glebe(dir, c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.args << "\n" << r.err;
        if (c.exitCode == 0) {
            EXPECT_NE(r.out.find(c.message), std::string::npos) << c.args << "\n" << r.out;
            EXPECT_EQ(r.err, "") << c.args;
            continue;
        }
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.args << "\n" << r.err;
        std::istringstream lines(r.err);
        for (std::string line; std::getline(lines, line);) {
            EXPECT_TRUE(line.starts_with("glebe: ")) << c.args << "\n" << line;
            EXPECT_FALSE(line.ends_with("..")) << c.args << "\n" << line;
        }
    }
    EXPECT_FALSE(fs::exists(dir / "x.jpg"));
}

// The help names the program as it was called, then the command, and wraps
// the descriptions beside a column of the names.
TEST(GlebeCommandLine, CommandHelpNamesProgramAndCommandInAlignedColumns)
{
    TempDir dir;
    const fs::path renamed = dir / "mapper";
    fs::create_symlink(GLEBE_CLI, renamed);
    const std::string usage = "Usage: " + renamed.string();
    const struct {
        std::string command;
        std::string help;
    } cases[] = {
        {"heightmap export",
         usage + " heightmap export [options] MAP OUT.png\n"
                 "Writes the altitudes of a map as a 16-bit grey picture.\n"
                 "\n"
                 "Options:\n"
                 "  -h, --help         Shows this help.\n"
                 "  -q, --quiet        Shows no progress bar.\n"
                 "  --compression <N>  How hard the picture is compressed: 0 (not at all, the\n"
                 "                     largest file) to 9 (the smallest file, the slowest); 1\n"
                 "                     unless given.\n"
                 "\n"
                 "Arguments:\n"
                 "  MAP                The map.\n"
                 "  OUT.png            The picture to write (\"-\": standard output).\n"},
        // A line as long as fits: one word more would pass the 79th column.
        {"overview",
         usage + " overview [options] MAP GAME_DIR OUT.png\n"
                 "Writes the overview picture of a map: one pixel per block.\n"
                 "\n"
                 "Options:\n"
                 "  -h, --help   Shows this help.\n"
                 "  -q, --quiet  Shows no progress bar.\n"
                 "  --statics    Show each block's top static in its radar colour (staidxN.mul\n"
                 "               and staticsN.mul of GAME_DIR).\n"
                 "\n"
                 "Arguments:\n"
                 "  MAP          The map.\n"
                 "  GAME_DIR     The game folder holding radarcol.mul.\n"
                 "  OUT.png      The picture to write (\"-\": standard output).\n"},
    };
    for (const auto& c : cases) {
        const fs::path out = dir / "help.txt";
        ASSERT_EQ(
            std::system((quoted(renamed) + " " + c.command + " --help >" + quoted(out)).c_str()),
            0);
        std::ifstream in(out);
        std::stringstream help;
        help << in.rdbuf();
        EXPECT_EQ(help.str(), c.help);
    }
}

TEST(GlebeCommandLine, InfoNamesVariantSizeAndBlockHeight)
{
    TempDir dir;
    const fs::path map = writeMap(dir / "MAP4.MUL", smallVariant());
    const fs::path odd = dir.sparse("map4.mul", 1000);
    const RunResult r = glebe(dir, "info " + quoted(map) + " " + quoted(odd));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("Tokuno, 1448x1448"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("block height 181, size exact"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("map4.mul: None"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("size not exact (1000 bytes; a map4.mul has 6421156"), std::string::npos)
        << r.out;
}

TEST(GlebeCommandLine, ConvertTurnsAContainerIntoAPlainMapAndBackAndTheToolsReadIt)
{
    TempDir dir;
    const fs::path plain = writeMap(dir / "map4.mul", smallVariant());
    const fs::path container = dir / "map4LegacyMUL.uop";
    ASSERT_EQ(glebe(dir, "convert " + quoted(plain) + " " + quoted(container)).exitCode, 0);
    fs::create_directories(dir / "back");
    // The number comes from the container's name, whatever the plain name.
    ASSERT_EQ(glebe(dir, "convert " + quoted(container) + " " + quoted(dir / "back" / "tokuno.bin"))
                  .exitCode,
              0);
    EXPECT_TRUE(readFile(dir / "back" / "tokuno.bin") == readFile(plain));
    // A map of no known size is written too, and the user is told so.
    const fs::path odd = dir.write("odd/map2.mul", Bytes(1000, 7));
    for (const auto& [from, to] :
         {std::pair{odd, dir / "odd" / "map2LegacyMUL.uop"},
          std::pair{dir / "odd" / "map2LegacyMUL.uop", dir / "odd" / "back.mul"}}) {
        const RunResult r = glebe(dir, "convert " + quoted(from) + " " + quoted(to));
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.err,
                  "glebe: The map is not recognised; its 1000 bytes were written as they are.\n");
    }
    EXPECT_TRUE(readFile(dir / "odd" / "back.mul") == readFile(odd));

    const RunResult info = glebe(dir, "info " + quoted(container));
    ASSERT_EQ(info.exitCode, 0) << info.err;
    EXPECT_NE(info.out.find("map4LegacyMUL.uop: map container of map 4, Tokuno"), std::string::npos)
        << info.out;
    EXPECT_NE(
        info.out.find("version 5, 8 entries in 1 table; the map is in 8 of them (6421156 bytes)"),
        std::string::npos)
        << info.out;

    // A tool that changes a map in place changes the container's map.
    dir.writeText("p.ovp", "[0]\r\nX=5\r\nY=6\r\nZ=-7\r\nID=\r\n");
    ASSERT_EQ(glebe(dir, "apply-patch " + quoted(container) + " " + quoted(dir / "p.ovp")).exitCode,
              0);
    ASSERT_EQ(glebe(dir, "apply-patch " + quoted(plain) + " " + quoted(dir / "p.ovp")).exitCode, 0);
    ASSERT_EQ(glebe(dir, "convert " + quoted(container) + " " + quoted(dir / "back" / "map4.mul"))
                  .exitCode,
              0);
    EXPECT_TRUE(readFile(dir / "back" / "map4.mul") == readFile(plain));

    const struct {
        std::string args;
        std::string message;
    } refused[] = {
        {"convert " + quoted(dir / "back" / "tokuno.bin") + " " + quoted(dir / "x.uop"),
         "says which map it is"},
        {"convert " + quoted(container) + " " + quoted(container), "is an input of the command"},
        {"info " + quoted(dir.writeText("map2LegacyMUL.uop", "MYP")),
         "is damaged: it does not start with"},
    };
    for (const auto& c : refused) {
        const RunResult r = glebe(dir, c.args);
        EXPECT_EQ(r.exitCode, 1) << c.args;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.args << "\n" << r.err;
    }
    EXPECT_FALSE(fs::exists(dir / "x.uop"));

    // The enlargement reads the container's map as it reads the plain one.
    ASSERT_EQ(glebe(dir, "enlarge " + quoted(container) + " " + quoted(dir / "big.mul")).exitCode,
              0);
    EXPECT_TRUE(readFile(dir / "big.mul") == referenceEnlargement(readFile(plain), smallVariant()));
}

TEST(GlebeCommandLine, ConvertTakesTheMapNumberFromItsOptionWhereNoNameGivesIt)
{
    TempDir dir;
    const fs::path plain = writeMap(dir / "map4.mul", smallVariant());
    const fs::path bare = dir / "tokuno.bin";
    fs::copy_file(plain, bare);
    // Given: the container holds map 4 and reads back as the plain map.
    ASSERT_EQ(glebe(dir, "convert --map-number 4 " + quoted(bare) + " " + quoted(dir / "world.uop"))
                  .exitCode,
              0);
    ASSERT_EQ(
        glebe(dir, "convert " + quoted(plain) + " " + quoted(dir / "map4LegacyMUL.uop")).exitCode,
        0);
    EXPECT_TRUE(readFile(dir / "world.uop") == readFile(dir / "map4LegacyMUL.uop"));
    ASSERT_EQ(glebe(dir, "convert " + quoted(dir / "world.uop") + " " + quoted(dir / "back.bin") +
                             " --map-number=4")
                  .exitCode,
              0);
    EXPECT_TRUE(readFile(dir / "back.bin") == readFile(plain));
    const RunResult help = glebe(dir, "convert --help");
    EXPECT_NE(help.out.find("--map-number"), std::string::npos) << help.out;

    const struct {
        std::string args;
        int exitCode;
        std::string message;
    } refused[] = {
        {"--map-number 6", 2,
         "glebe: --map-number is \"6\"; it must be a whole number from 0 to 5"},
        {"--map-number -1", 2,
         "glebe: --map-number is \"-1\"; it must be a whole number from 0 to 5"},
        {"--map-number two", 2,
         "glebe: --map-number is \"two\"; it must be a whole number from 0 to 5"},
        {"", 1,
         "says which map it is: name one of them map0.mul ... map5.mul or map0LegacyMUL.uop ... "
         "map5LegacyMUL.uop, or give --map-number N."},
    };
    for (const auto& c : refused) {
        const RunResult r =
            glebe(dir, "convert " + c.args + " " + quoted(bare) + " " + quoted(dir / "x.uop"));
        EXPECT_EQ(r.exitCode, c.exitCode) << c.args;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.args << "\n" << r.err;
    }
    // A name that says another map than the option.
    const RunResult r =
        glebe(dir, "convert --map-number 3 " + quoted(plain) + " " + quoted(dir / "x.uop"));
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(
        r.err.find("--map-number is 3, but the name of \"" + plain.string() + "\" says map 4"),
        std::string::npos)
        << r.err;
    EXPECT_FALSE(fs::exists(dir / "x.uop"));
}

TEST(GlebeCommandLine, CopyReadsAndWritesContainersAsTheirPlainMaps)
{
    TempDir dir;
    const fs::path source = writeMap(dir / "src" / "map4.mul", smallVariant());
    const fs::path packedSource = dir / "src" / "map4LegacyMUL.uop";
    ASSERT_EQ(glebe(dir, "convert " + quoted(source) + " " + quoted(packedSource)).exitCode, 0);
    const Bytes blank(smallVariant().fileSize, 0);
    const fs::path plainTarget = dir.write("plain/map4.mul", blank);
    const fs::path packedTarget = dir / "packed" / "map4LegacyMUL.uop";
    fs::create_directories(packedTarget.parent_path());
    ASSERT_EQ(glebe(dir, "convert " + quoted(plainTarget) + " " + quoted(packedTarget)).exitCode,
              0);
    const std::string cells = " 10 20 300 410 600 700";
    Bytes expected = blank;
    referenceCopy(readFile(source), expected, 181, 181, 10, 20, 300, 410, 600, 700);

    RunResult r = glebe(dir, "copy " + quoted(packedSource) + " " + quoted(plainTarget) + cells);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(readFile(plainTarget) == expected);
    r = glebe(dir, "copy " + quoted(packedSource) + " " + quoted(packedTarget) + cells);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ASSERT_EQ(
        glebe(dir, "convert " + quoted(packedTarget) + " " + quoted(dir / "back.mul")).exitCode, 0);
    EXPECT_TRUE(readFile(dir / "back.mul") == expected);

    // A damaged container is refused with its fault; nothing is written.
    const fs::path damaged = dir.writeText("bad/map4LegacyMUL.uop", "MYP");
    const Bytes before = readFile(packedTarget);
    for (const auto& [from, to] :
         {std::pair{damaged, packedTarget}, std::pair{packedSource, damaged}}) {
        r = glebe(dir, "copy " + quoted(from) + " " + quoted(to) + cells);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_NE(r.err.find("is damaged: it does not start with"), std::string::npos) << r.err;
    }
    EXPECT_TRUE(readFile(packedTarget) == before);
    EXPECT_EQ(readFile(damaged), (Bytes{'M', 'Y', 'P'}));
}

TEST(GlebeCommandLine, EnlargeWritesTheCellsInPlaceAndRefusesItsSourceAsTarget)
{
    TempDir dir;
    const fs::path map = writeMap(dir / "map4.mul", smallVariant());
    const RunResult r = glebe(dir, "enlarge " + quoted(map) + " " + quoted(dir / "cli.mul"));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(readFile(dir / "cli.mul") == referenceEnlargement(readFile(map), smallVariant()));

    const Bytes before = readFile(map);
    const RunResult same =
        glebe(dir, "enlarge " + quoted(map) + " " + quoted(dir / "." / "map4.mul"));
    EXPECT_EQ(same.exitCode, 1);
    EXPECT_NE(same.err.find("is an input of the command"), std::string::npos) << same.err;
    EXPECT_TRUE(readFile(map) == before);
}

TEST(GlebeCommandLine, CopyWritesTheCopiedCellsAndKeepsTheWindowsChecks)
{
    TempDir dir;
    const fs::path source = writeMap(dir / "src" / "map4.mul", smallVariant());
    // A destination that differs from the source, so the copy shows.
    const Bytes blank(smallVariant().fileSize, 0);
    const fs::path target = dir.write("cli/map4.mul", blank);
    const std::string args = quoted(source) + " " + quoted(target);
    const RunResult r = glebe(dir, "copy " + args + " 10 20 300 410 600 700");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    Bytes expected = blank;
    referenceCopy(readFile(source), expected, 181, 181, 10, 20, 300, 410, 600, 700);
    EXPECT_TRUE(readFile(target) == expected);

    // Within one file, overlapping: a true copy of what was there before.
    const fs::path self = writeMap(dir / "self" / "map4.mul", smallVariant());
    Bytes moved = readFile(self);
    referenceCopy(moved, moved, 181, 181, 0, 0, 99, 99, 50, 50);
    ASSERT_EQ(glebe(dir, "copy " + quoted(self) + " " + quoted(self) + " 0 0 99 99 50 50").exitCode,
              0);
    EXPECT_TRUE(readFile(self) == moved);

    const fs::path unknown = dir.sparse("other.mul", 1000);
    // Ilshenar, 2304 x 1600 cells: wider than the destination.
    const fs::path wide = dir.sparse("wide/map2.mul", kMapVariants[4].fileSize);
    const Bytes before = readFile(target);
    const std::string wrong = "You entered wrong coordinates! ";
    const struct {
        std::string args;
        std::string message;
    } refused[] = {
        {args + " 0 0 1448 5 0 0", wrong + "X2 is 1448; it must be 0 to 1447."},
        {args + " 0 -1 5 5 0 0", wrong + "Y1 is -1; it must be 0 to 1447."},
        {args + " 0 0 10 10 1440 0", wrong + "X is 1440; it must be 0 to 1437."},
        {args + " 0 0 5 5 -1 0", wrong + "X is -1; it must be 0 to 1442."},
        {args + " 0 0 10 10 0 1440", wrong + "Y is 1440; it must be 0 to 1437."},
        {quoted(wide) + " " + quoted(target) + " 0 0 2000 5 0 0",
         wrong + "X is 0; the copied columns do not fit into the destination map."},
        {quoted(source) + " " + quoted(unknown) + " 0 0 5 5 1 0",
         wrong + "X is 1; the destination map is not recognised."},
        {quoted(source) + " " + quoted(unknown) + " 0 0 0 0 0 0", "Unknown map!"},
        {args + " 0 0 0 0 5 5", "Coordinates X1,Y1,X2,Y2 cannot be 0!"},
    };
    for (const auto& c : refused) {
        const RunResult no = glebe(dir, "copy " + c.args);
        EXPECT_EQ(no.exitCode, 1) << c.args;
        EXPECT_EQ(no.err, "glebe: " + c.message + "\n") << c.args;
    }
    EXPECT_TRUE(readFile(target) == before);
}

TEST(GlebeCommandLine, CopyShiftsAndRemapsTheCopiedCellsAndADryRunOnlyCounts)
{
    TempDir dir;
    // Every cell of the source is tile 3 at altitude 100; the destination is blank.
    Bytes cells(smallVariant().fileSize, 0);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const auto at = CellOffset(x, y, 181);
            cells[at] = 3;
            cells[at + 2] = 100;
        }
    const fs::path source = dir.write("src/map4.mul", cells);
    const Bytes blank(smallVariant().fileSize, 0);
    const fs::path target = dir.write("dst/map4.mul", blank);
    dir.writeText("remap.txt", "$3 $4A\n");
    const std::string copy = "copy " + quoted(source) + " " + quoted(target) +
                             " 0 0 9 4 20 30 --z-shift 30 --remap " + quoted(dir / "remap.txt");

    const RunResult dry = glebe(dir, copy + " --dry-run");
    ASSERT_EQ(dry.exitCode, 0) << dry.err;
    EXPECT_EQ(dry.out, "50 cells would change; 50 altitudes would be clamped.\n");
    EXPECT_TRUE(readFile(target) == blank);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir / "dst"), {}), 1);

    const RunResult done = glebe(dir, copy + " -q");
    ASSERT_EQ(done.exitCode, 0) << done.err;
    EXPECT_EQ(done.out, "50 cells changed; 50 altitudes were clamped.\n");
    const Bytes after = readFile(target);
    const auto landed = CellOffset(29, 34, 181);
    EXPECT_EQ(after[landed], 0x4A);
    EXPECT_EQ(static_cast<std::int8_t>(after[landed + 2]), 127);
    EXPECT_EQ(after[CellOffset(30, 34, 181)], 0) << "beyond the rectangle";

    dir.writeText("bad.txt", "3 4\n3 5\n");
    const RunResult bad = glebe(dir, "copy " + quoted(source) + " " + quoted(target) +
                                         " 0 0 9 4 20 30 --remap " + quoted(dir / "bad.txt"));
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_EQ(bad.err, "glebe: Line 2 of the remap list: tile 3 is remapped twice\n");
    EXPECT_TRUE(readFile(target) == after);

    // A list that is no text is named, never echoed.
    const struct {
        const char* name;
        std::string bytes;
    } notText[] = {
        {"utf16.txt", std::string("\xFF\xFE"
                                  "3\0 \0"
                                  "4\0\n\0",
                                  10)},
        {"nul.txt", std::string("3 4\n\0\0", 6)},
        {"latin1.txt", "3 4\n\xE9 5\n"},
    };
    for (const auto& list : notText) {
        dir.write(list.name, Bytes(list.bytes.begin(), list.bytes.end()));
        const RunResult r = glebe(dir, "copy " + quoted(source) + " " + quoted(target) +
                                           " 0 0 9 4 20 30 --remap " + quoted(dir / list.name));
        EXPECT_EQ(r.exitCode, 1) << list.name;
        EXPECT_EQ(r.err, "glebe: The remap list \"" + (dir / list.name).string() +
                             "\" is not a text file.\n");
    }
    EXPECT_TRUE(readFile(target) == after);
}

TEST(GlebeCommandLine, OverviewShowsTheRadarColourOfCellOneOneOfEachBlock)
{
    TempDir dir;
    writeGameDirectory(dir / "game");
    const fs::path map = writeMap(dir / "map4.mul", smallVariant());
    const RunResult r = glebe(dir, "overview " + quoted(map) + " " + quoted(dir / "game") + " " +
                                       quoted(dir / "overview.png"));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // "-": the same picture on standard output.
    const RunResult piped =
        glebe(dir, "overview " + quoted(map) + " " + quoted(dir / "game") + " -");
    ASSERT_EQ(piped.exitCode, 0) << piped.err;
    EXPECT_TRUE(piped.out == dir.readText("overview.png"));

    RadarColors colors;
    colors.load(dir / "game");
    const MapImage image = MapImage::load(map);
    const QImage picture(QString::fromStdString((dir / "overview.png").string()));
    ASSERT_EQ(picture.width(), 181);
    ASSERT_EQ(picture.height(), 181);
    for (int by = 0; by < 181; ++by)
        for (int bx = 0; bx < 181; ++bx) {
            const Rgb want =
                RadarColorToRgb(colors[image.ReadCell(bx * 8 + 1, by * 8 + 1)->tileId]);
            const QRgb got = picture.pixel(bx, by);
            ASSERT_EQ(Rgb(qRed(got), qGreen(got), qBlue(got)), want) << bx << "," << by;
        }

    // With --statics a block that holds statics shows its top one's colour.
    Bytes radar = readFile(dir / "game" / "radarcol.mul");
    radar.resize(65536);
    put16(radar, (16384 + 0x100) * 2, 0x7C00); // red
    put16(radar, (16384 + 0x101) * 2, 0x001F);
    dir.write("game/radarcol.mul", radar);
    Bytes index;
    for (int block = 0; block < 181 * 181; ++block) {
        const bool held = block == 2 * 181 + 3; // block column 2, row 3
        put32(index, index.size(), held ? 0 : kNoStatics);
        put32(index, index.size(), held ? 14 : 0);
        put32(index, index.size(), 0);
    }
    dir.write("game/staidx4.mul", index);
    // Id 0x100 at altitude 5 over id 0x101 at altitude 1, both in cell (4, 4).
    dir.write("game/statics4.mul", Bytes{0x00, 0x01, 4, 4, 5, 0, 0, 0x01, 0x01, 4, 4, 1, 0, 0});
    const RunResult withStatics =
        glebe(dir, "overview --statics " + quoted(map) + " " + quoted(dir / "game") + " " +
                       quoted(dir / "statics.png"));
    ASSERT_EQ(withStatics.exitCode, 0) << withStatics.err;
    const QImage shown(QString::fromStdString((dir / "statics.png").string()));
    EXPECT_EQ(shown.pixel(2, 3), qRgb(248, 0, 0));
    EXPECT_EQ(shown.pixel(3, 2), picture.pixel(3, 2));
}

TEST(GlebeCommandLine, HeightmapExportThenImportKeepsTheMapAndAPictureSetsOnlyAltitudes)
{
    TempDir dir;
    const fs::path map = writeMap(dir / "map4.mul", smallVariant());
    const Bytes original = readFile(map);
    const fs::path png = dir / "heights.PNG"; // the extension in any case
    ASSERT_EQ(glebe(dir, "heightmap export " + quoted(map) + " " + quoted(png)).exitCode, 0);

    // Every pixel at every compression level, from the plain map and from
    // its container.
    const MapImage image = MapImage::load(map);
    ASSERT_EQ(
        glebe(dir, "convert " + quoted(map) + " " + quoted(dir / "map4LegacyMUL.uop")).exitCode, 0);
    const struct {
        std::string args;
        fs::path picture;
    } exports[] = {
        {"", png},
        {"--compression 0 " + quoted(map), dir / "level0.png"},
        {"--compression=9 " + quoted(dir / "map4LegacyMUL.uop"), dir / "level9.png"},
    };
    for (const auto& e : exports) {
        if (!e.args.empty()) {
            ASSERT_EQ(glebe(dir, "heightmap export " + e.args + " " + quoted(e.picture)).exitCode,
                      0)
                << e.args;
        }
        const QImage picture(QString::fromStdString(e.picture.string()));
        ASSERT_EQ(picture.format(), QImage::Format_Grayscale16) << e.args;
        ASSERT_EQ(picture.size(), QSize(1448, 1448)) << e.args;
        for (int y = 0; y < 1448; ++y) {
            const auto* row = reinterpret_cast<const std::uint16_t*>(picture.constScanLine(y));
            for (int x = 0; x < 1448; ++x)
                ASSERT_EQ(row[x], (image.ReadCell(x, y)->altitude + 128) * 256)
                    << e.args << " " << x << "," << y;
        }
    }
    // Level 0 stores the rows as they are, level 9 packs them hardest.
    EXPECT_GT(fs::file_size(dir / "level0.png"), 1448u * 1448u * 2);
    EXPECT_LT(fs::file_size(dir / "level9.png"), fs::file_size(png));

    // Importing a changed map's picture back into the original map.
    MapImage changed = image;
    changed.WriteCell(3, 4, MapCell{image.ReadCell(3, 4)->tileId, -128});
    changed.WriteCell(1447, 0, MapCell{image.ReadCell(1447, 0)->tileId, 127});
    fs::create_directories(dir / "changed");
    changed.save(dir / "changed" / "map4.mul");
    ASSERT_EQ(glebe(dir, "heightmap export " + quoted(dir / "changed" / "map4.mul") + " " +
                             quoted(dir / "changed.png"))
                  .exitCode,
              0);
    ASSERT_EQ(
        glebe(dir, "heightmap import " + quoted(map) + " " + quoted(dir / "changed.png")).exitCode,
        0);
    EXPECT_TRUE(readFile(map) == readFile(dir / "changed" / "map4.mul"));
    ASSERT_EQ(glebe(dir, "heightmap import " + quoted(map) + " " + quoted(png)).exitCode, 0);
    EXPECT_TRUE(readFile(map) == original);

    // An 8-bit picture: value v is altitude v - 128; tiles stay.
    QImage flat(1448, 1448, QImage::Format_Grayscale8);
    flat.fill(133);
    ASSERT_TRUE(flat.save(QString::fromStdString((dir / "flat.png").string())));
    ASSERT_EQ(
        glebe(dir, "heightmap import " + quoted(map) + " " + quoted(dir / "flat.png")).exitCode, 0);
    const MapImage flattened = MapImage::load(map);
    for (const auto& [x, y] : {std::pair{0, 0}, {700, 300}, {1447, 1447}}) {
        EXPECT_EQ(flattened.ReadCell(x, y)->altitude, 5);
        EXPECT_EQ(flattened.ReadCell(x, y)->tileId, image.ReadCell(x, y)->tileId);
    }

    // A picture in colour is made grey first.
    QImage colour(1448, 1448, QImage::Format_RGB32);
    colour.fill(qRgb(40, 200, 90));
    ASSERT_TRUE(colour.save(QString::fromStdString((dir / "colour.png").string())));
    const QImage madeGrey = colour.convertToFormat(QImage::Format_Grayscale16);
    const auto grey = reinterpret_cast<const std::uint16_t*>(madeGrey.constScanLine(0))[0];
    ASSERT_EQ(
        glebe(dir, "heightmap import " + quoted(map) + " " + quoted(dir / "colour.png")).exitCode,
        0);
    EXPECT_EQ(MapImage::load(map).ReadCell(700, 300)->altitude, (grey + 128) / 256 - 128);

    // Every other kind of PNG is made grey by the luminance of its colour, as
    // Qt makes it grey within a few steps of 65535, whatever its transparency.
    {
        QImage palette(1448, 1448, QImage::Format_Indexed8);
        palette.setColorTable({qRgb(200, 30, 60)});
        palette.fill(0);
        QImage rgba(1448, 1448, QImage::Format_ARGB32);
        rgba.fill(qRgba(10, 250, 120, 128));
        QImage rgba16(1448, 1448, QImage::Format_RGBA64);
        rgba16.fill(QColor::fromRgba64(9000, 50000, 30000, 40000));
        QImage clear(1448, 1448, QImage::Format_ARGB32);
        clear.fill(qRgba(250, 240, 20, 0));
        const struct {
            const char* name;
            const QImage& picture;
        } kinds[] = {{"palette.png", palette},
                     {"rgba.png", rgba},
                     {"rgba16.png", rgba16},
                     {"clear.png", clear}};
        for (const auto& kind : kinds) {
            ASSERT_TRUE(kind.picture.save(QString::fromStdString((dir / kind.name).string())))
                << kind.name;
            const int qtGrey = reinterpret_cast<const std::uint16_t*>(
                kind.picture.convertToFormat(QImage::Format_Grayscale16).constScanLine(0))[0];
            ASSERT_EQ(glebe(dir, "heightmap import " + quoted(map) + " " + quoted(dir / kind.name))
                          .exitCode,
                      0)
                << kind.name;
            EXPECT_NEAR(MapImage::load(map).ReadCell(700, 300)->altitude,
                        (qtGrey + 128) / 256 - 128, 1)
                << kind.name;
        }
    }

    // A picture that is no PNG is refused and changes nothing.
    {
        const Bytes kept = readFile(map);
        ASSERT_TRUE(colour.save(QString::fromStdString((dir / "colour.bmp").string()), "BMP"));
        const RunResult bmp =
            glebe(dir, "heightmap import " + quoted(map) + " " + quoted(dir / "colour.bmp"));
        EXPECT_EQ(bmp.exitCode, 1);
        EXPECT_EQ(bmp.err, "glebe: \"" + (dir / "colour.bmp").string() +
                               "\" is no PNG picture; heightmap import reads PNG pictures.\n");
        EXPECT_TRUE(readFile(map) == kept);
    }

    // A picture cut short fails while it is read and saves nothing.
    {
        const Bytes whole = readFile(png);
        dir.write("cut.png", Bytes(whole.begin(),
                                   whole.begin() + static_cast<std::ptrdiff_t>(whole.size() / 2)));
        const Bytes kept = readFile(map);
        const RunResult cut =
            glebe(dir, "heightmap import " + quoted(map) + " " + quoted(dir / "cut.png"));
        EXPECT_EQ(cut.exitCode, 1);
        // The PNG library's reason, in the program's own line.
        EXPECT_EQ(cut.err, "glebe: Cannot read the picture \"" + (dir / "cut.png").string() +
                               "\": Read Error.\n");
        EXPECT_TRUE(readFile(map) == kept);
    }

    // A picture of another size changes nothing and names both sizes.
    const Bytes before = readFile(map);
    QImage small(100, 50, QImage::Format_Grayscale16);
    small.fill(0);
    ASSERT_TRUE(small.save(QString::fromStdString((dir / "small.png").string())));
    const RunResult r =
        glebe(dir, "heightmap import " + quoted(map) + " " + quoted(dir / "small.png"));
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("100x50"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("1448x1448"), std::string::npos) << r.err;
    EXPECT_TRUE(readFile(map) == before);
}

TEST(GlebeCommandLine, ApplyPatchSetsCellsSkipsOutsideOnesAndSavesNothingOnABadEntry)
{
    TempDir dir;
    const fs::path map = writeMap(dir / "map4.mul", smallVariant());
    const MapImage before = MapImage::load(map);
    const fs::path patch = dir.writeText("p.ovp", "[0]\r\nX=5\r\nY=6\r\nZ=-7\r\nID=\r\n"
                                                  "[1]\r\nX=5000\r\nY=6\r\nZ=1\r\nID=\r\n");
    const RunResult r = glebe(dir, "apply-patch " + quoted(map) + " " + quoted(patch));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find("1 entries of the patch were skipped"), std::string::npos) << r.err;
    const MapImage after = MapImage::load(map);
    EXPECT_EQ(after.ReadCell(5, 6), (MapCell{before.ReadCell(5, 6)->tileId, -7}));

    const Bytes saved = readFile(map);
    const fs::path bad =
        dir.writeText("bad.ovp", "[0]\r\nX=1\r\nY=1\r\nZ=3\r\n[1]\r\nX=2\r\nY=2\r\nZ=abc\r\n");
    const RunResult no = glebe(dir, "apply-patch " + quoted(map) + " " + quoted(bad));
    EXPECT_EQ(no.exitCode, 1);
    EXPECT_NE(no.err.find("''abc'' is not a valid integer value"), std::string::npos) << no.err;
    EXPECT_TRUE(readFile(map) == saved);

    const RunResult empty =
        glebe(dir, "apply-patch " + quoted(map) + " " + quoted(dir.writeText("e.ovp", "")));
    EXPECT_EQ(empty.exitCode, 1);
    EXPECT_EQ(empty.err, "glebe: File is empty or corupted!\n");
}

// The lines a progress bar drew on a terminal: its percentage and caption.
struct BarLine {
    int percent;
    std::string caption;
};

std::vector<BarLine> barLines(const std::string& terminal)
{
    std::vector<BarLine> lines;
    std::string segment;
    std::istringstream in(terminal);
    while (std::getline(in, segment, '\r')) {
        if (!segment.starts_with('['))
            continue;
        const std::size_t close = segment.find("] ");
        const std::size_t sign = segment.find("% ", close);
        std::string caption = segment.substr(sign + 2);
        caption.erase(caption.find_last_not_of(" \n") + 1);
        lines.push_back({std::stoi(segment.substr(close + 2, sign - close - 2)), caption});
    }
    return lines;
}

TEST(GlebeCommandLine, OnATerminalTheProgressLineAgreesWithItsCaptionAndEndsItsLine)
{
    TempDir dir;
    const fs::path map = writeMap(dir / "map4.mul", smallVariant());
    const std::string m = quoted(map);

    // The enlargement's captions carry their own percentage in the window;
    // on the bar line there is one percentage, and a finished phase is full.
    const RunResult enlarged = glebeOnTerminal(dir, "enlarge " + m + " " + quoted(dir / "big.mul"));
    ASSERT_EQ(enlarged.exitCode, 0) << enlarged.err;
    const std::vector<BarLine> lines = barLines(enlarged.err);
    ASSERT_FALSE(lines.empty()) << enlarged.err;
    for (const BarLine& line : lines) {
        const std::size_t own = line.caption.rfind(" (");
        if (own != std::string::npos && line.caption.ends_with("%)")) {
            EXPECT_EQ(line.caption.substr(own), " (" + std::to_string(line.percent) + "%)")
                << line.caption;
        }
        if (line.caption == "Done.") {
            EXPECT_EQ(line.percent, 100) << "Done.";
        }
    }
    EXPECT_EQ(lines.back().caption, "Done.");
    EXPECT_TRUE(enlarged.err.ends_with("\n"));
    fs::remove(dir / "big.mul");

    const RunResult copied = glebeOnTerminal(dir, "copy " + m + " " + m + " 0 0 9 9 20 20");
    ASSERT_EQ(copied.exitCode, 0) << copied.err;
    EXPECT_EQ(barLines(copied.err).back().percent, 100);
    EXPECT_TRUE(copied.err.ends_with("\n")) << copied.err;

    // A failure after the bar was drawn: the message starts a line of its own.
    const fs::path bad =
        dir.writeText("bad.ovp", "[0]\r\nX=1\r\nY=1\r\nZ=3\r\n[1]\r\nX=2\r\nY=2\r\nZ=abc\r\n");
    const RunResult failed = glebeOnTerminal(dir, "apply-patch " + m + " " + quoted(bad));
    EXPECT_EQ(failed.exitCode, 1);
    ASSERT_FALSE(barLines(failed.err).empty()) << failed.err;
    EXPECT_NE(failed.err.find("\nglebe: ''abc''"), std::string::npos) << failed.err;
    EXPECT_TRUE(failed.err.ends_with("\n")) << failed.err;

    // A picture is not written onto the terminal.
    const RunResult shown = glebeOnTerminal(dir, "heightmap export " + m + " -", true);
    EXPECT_EQ(shown.exitCode, 2);
    EXPECT_EQ(shown.err.find("PNG\r\n"), std::string::npos);
    EXPECT_NE(shown.err.find("glebe: Standard output is a terminal"), std::string::npos)
        << shown.err;
}

// The sample world's diff sets (full size: 768 x 512 blocks), written once.
class GlebeDiff : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        sets_ = new TempDir;
        writeDiffSets(sets_->path());
    }
    static void TearDownTestSuite()
    {
        delete sets_;
        sets_ = nullptr;
    }
    static fs::path orig() { return sets_->path() / "orig"; }
    static fs::path mod() { return sets_->path() / "mod"; }
    static TempDir* sets_;
};

TempDir* GlebeDiff::sets_ = nullptr;

TEST_F(GlebeDiff, ApplyingTheDiffToTheOriginalGivesTheModifiedSet)
{
    TempDir dir;
    // Upper-case names in the original folder are found as well.
    fs::create_directories(dir / "orig");
    fs::copy_file(orig() / "map0.mul", dir / "orig" / "MAP0.MUL");
    for (const char* name : {"staidx0.mul", "statics0.mul"})
        fs::copy_file(orig() / name, dir / "orig" / name);
    const fs::path patch = dir / "set.ogc";
    RunResult r =
        glebe(dir, "diff " + quoted(dir / "orig") + " " + quoted(mod()) + " " + quoted(patch));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    r = glebe(dir, "apply-diff " + quoted(patch) + " " + quoted(dir / "orig") + " " +
                       quoted(dir / "out"));
    ASSERT_EQ(r.exitCode, 0) << r.err;

    EXPECT_TRUE(readFile(dir / "out" / "MAP0.MUL") == readFile(mod() / "map0.mul"));
    TStaticIndex got, want;
    ReadStaticIndex(dir / "out" / "staidx0.mul", got);
    ReadStaticIndex(mod() / "staidx0.mul", want);
    BinaryFile gotData = BinaryFile::openRead(dir / "out" / "statics0.mul");
    BinaryFile wantData = BinaryFile::openRead(mod() / "statics0.mul");
    TStaticBlock a, b;
    for (std::size_t n = 0; n < kStaticIndexRecords; ++n) {
        GetStaticBlock(gotData, got[n], a);
        GetStaticBlock(wantData, want[n], b);
        ASSERT_TRUE(SameStaticBlock(a, b)) << "block " << n;
    }
}

TEST_F(GlebeDiff, AFolderWithTheMapsContainerGivesThePatchOfItsPlainMap)
{
    TempDir dir;
    const fs::path plainPatch = dir / "plain.ogc";
    ASSERT_EQ(glebe(dir, "diff " + quoted(orig()) + " " + quoted(mod()) + " " + quoted(plainPatch))
                  .exitCode,
              0);
    // The modified set with its map as a container only.
    fs::create_directories(dir / "mod");
    for (const char* name : {"staidx0.mul", "statics0.mul"})
        fs::copy_file(mod() / name, dir / "mod" / name);
    ASSERT_EQ(glebe(dir, "convert " + quoted(mod() / "map0.mul") + " " +
                             quoted(dir / "mod" / "map0LegacyMUL.uop"))
                  .exitCode,
              0);
    const fs::path patch = dir / "packed.ogc";
    const RunResult r =
        glebe(dir, "diff " + quoted(orig()) + " " + quoted(dir / "mod") + " " + quoted(patch));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(readFile(patch) == readFile(plainPatch));
}

TEST_F(GlebeDiff, AWrongOriginalSetOrADamagedPatchFailsAndWritesNothing)
{
    TempDir dir;
    const fs::path patch = dir / "set.ogc";
    ASSERT_EQ(
        glebe(dir, "diff " + quoted(orig()) + " " + quoted(mod()) + " " + quoted(patch)).exitCode,
        0);
    const fs::path mapOnly = dir / "maponly.ogc";
    ASSERT_EQ(glebe(dir, "diff --no-statics " + quoted(orig()) + " " + quoted(mod()) + " " +
                             quoted(mapOnly))
                  .exitCode,
              0);

    // An original set whose map differs in one cell, the statics kept.
    fs::create_directories(dir / "othermap");
    for (const char* name : {"staidx0.mul", "statics0.mul"})
        fs::copy_file(orig() / name, dir / "othermap" / name);
    Bytes map = readFile(orig() / "map0.mul");
    map[100000 * 196 + 10] ^= 1;
    dir.write("othermap/map0.mul", map);
    // An original set with a longer statics file.
    fs::create_directories(dir / "longer");
    for (const char* name : {"staidx0.mul", "map0.mul"})
        fs::copy_file(orig() / name, dir / "longer" / name);
    Bytes statics = readFile(orig() / "statics0.mul");
    statics.push_back(0);
    dir.write("longer/statics0.mul", statics);
    // A patch cut short in its tables.
    Bytes cut = readFile(patch);
    cut.resize(cut.size() - 10);
    dir.write("cut.ogc", cut);
    Bytes otherVersion = readFile(patch);
    otherVersion[14] = 4;
    dir.write("v4.ogc", otherVersion);

    const struct {
        fs::path patch;
        fs::path original;
        std::string message;
    } cases[] = {
        {patch, mod(), "The original statics index does not match the patch"},
        {patch, dir / "longer", "The original statics file does not match the patch"},
        {patch, dir / "othermap", "The original map does not match the patch"},
        {mapOnly, dir / "othermap", "The original map does not match the patch"},
        {dir / "cut.ogc", orig(), "The diff patch is damaged"},
        {dir / "v4.ogc", orig(), "version 4"},
        {mod() / "map0.mul", orig(), "The file is not a diff patch."},
    };
    for (const auto& c : cases) {
        const RunResult r = glebe(dir, "apply-diff " + quoted(c.patch) + " " + quoted(c.original) +
                                           " " + quoted(dir / "out"));
        EXPECT_EQ(r.exitCode, 1) << c.message;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_FALSE(fs::exists(dir / "out")) << c.message;
    }
    // The output folder may not be the original one.
    const RunResult self =
        glebe(dir, "apply-diff " + quoted(patch) + " " + quoted(dir / "othermap") + " " +
                       quoted(dir / "othermap"));
    EXPECT_EQ(self.exitCode, 1);
    EXPECT_NE(self.err.find("is an input of the command"), std::string::npos) << self.err;
}

} // namespace
