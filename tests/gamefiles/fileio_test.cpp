#include "tests/support/filebytes.h"
#include "tests/support/tempdir.h"

#include "gamefiles/fileio.h"
#include "gamefiles/glebeerror.h"
#include "gamefiles/textfile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Lines = std::vector<std::string>;

TEST(TextLines, SplitAtEveryKindOfLineEnd)
{
    struct Case {
        std::string text;
        Lines lines;
    };
    const Case cases[] = {
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb", {"a", "b"}},
        {"a\rb\r", {"a", "b"}},
        {"a\r\n\r\nb\n\rc", {"a", "", "b", "", "c"}},
        {"\xEF\xBB\xBF[0]\r\nX=1", {"[0]", "X=1"}},
        {"", {}},
        {"\r\n", {""}},
        {"x\xEF\xBB\xBF", {"x\xEF\xBB\xBF"}}, // a mark inside the text stays
    };
    for (const Case& c : cases)
        EXPECT_EQ(splitTextLines(c.text), c.lines) << c.text;
}

TEST(TextLines, WrittenWithCrLfAfterEveryLineAndReadBack)
{
    TempDir dir;
    const Lines lines = {"[0]", "", "Name=\xE9t\xE9"};
    writeTextLines(dir / "list.def", lines);
    const auto bytes = readFile(dir / "list.def");
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "[0]\r\n\r\nName=\xE9t\xE9\r\n");
    EXPECT_EQ(readTextLines(dir / "list.def"), lines);
}

TEST(FileNames, FoundWithoutRegardToCaseExactMatchFirst)
{
    TempDir dir;
    dir.writeText("ArtIdx.MUL", "");
    EXPECT_EQ(findNoCase(dir.path(), "artidx.mul"), dir / "ArtIdx.MUL");
    EXPECT_EQ(findNoCase(dir.path(), "ArtIdx.MUL"), dir / "ArtIdx.MUL");
#ifndef _WIN32
    // Two names that differ in case only: a folder of Windows holds one.
    dir.writeText("tiles.txt", "lower");
    dir.writeText("TILES.TXT", "upper");
    EXPECT_EQ(findNoCase(dir.path(), "TILES.TXT"), dir / "TILES.TXT");
    EXPECT_EQ(findNoCase(dir.path(), "tiles.txt"), dir / "tiles.txt");
#endif
    EXPECT_FALSE(findNoCase(dir.path(), "art.mul"));
    EXPECT_FALSE(findNoCase(dir / "missing", "art.mul"));
    EXPECT_EQ(resolveNoCase(dir.path(), "ARTIDX.mul"), dir / "ArtIdx.MUL");
    EXPECT_EQ(resolveNoCase(dir.path(), "Art.mul"), dir / "Art.mul");
}

TEST(ReadWholeFile, MissingFileNamesThePathAndTheReason)
{
    TempDir dir;
    const auto path = dir / "texmaps.mul";
#ifdef _WIN32
    const std::string reason = windowsReason(2); // ERROR_FILE_NOT_FOUND, in the system's words
#else
    const std::string reason = "No such file or directory";
#endif
    try {
        readWholeFile(path);
        ADD_FAILURE() << "read a missing file";
    } catch (const GlebeError& e) {
        EXPECT_EQ(std::string(e.what()), "Cannot open file \"" + path.string() + "\". " + reason);
    }
}
