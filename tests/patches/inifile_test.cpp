#include "patches/coordslist.h"
#include "patches/inifile.h"
#include "patches/pointpatch.h"

#include "../support/tempdir.h"
#include "gamefiles/glebeerror.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace
{

struct ReadCase {
    const char* name;
    const char* text;
    int count;
    std::vector<PatchEntry> entries; // sections "0" to count-1 as read
};

const ReadCase kReadCases[] = {
    {"two entries",
     "[0]\r\nX=1\r\nY=2\r\nZ=3\r\nID=00 03\r\n[1]\r\nX=4\r\nY=5\r\nZ=-6\r\nID=\r\n",
     2,
     {{"1", "2", "3", "00 03"}, {"4", "5", "-6", ""}}},
    {"other bracket names",
     "[a]\r\nX=1\r\n[b]\r\nX=2\r\n",
     2,
     {{"0", "0", "0", ""}, {"0", "0", "0", ""}}},
    {"blank before [ is no entry", " [0]\r\nX=1\r\n[1]\r\nX=2\r\n", 1, {{"1", "0", "0", ""}}},
    {"blank after ] is no entry", "[0] \r\nX=1\r\n", 0, {}},
    {"missing ID", "[0]\r\nX=7\r\nY=8\r\nZ=9\r\n", 1, {{"7", "8", "9", ""}}},
    {"names in other case",
     "[0]\r\nx=7\r\ny=8\r\nz=9\r\nid=3F 1A\r\n",
     1,
     {{"7", "8", "9", "3F 1A"}}},
    {"spaces around names and values",
     "[ 0 ]\r\n  X  =  7 \r\n Id = 01 02 \r\n",
     1,
     {{"7", "0", "0", "01 02"}}},
    {"LF line ends and an empty line",
     "[0]\nX=5\n\n[1]\nY=6\n",
     2,
     {{"5", "0", "0", ""}, {"0", "6", "0", ""}}},
    {"the first of a repeated section counts",
     "[0]\r\nX=1\r\n[0]\r\nX=2\r\n",
     2,
     {{"1", "0", "0", ""}, {"0", "0", "0", ""}}},
    {"CR line ends after a byte-order mark",
     "\xEF\xBB\xBF[0]\rX=5\r[1]\rY=6",
     2,
     {{"5", "0", "0", ""}, {"0", "6", "0", ""}}},
    {"comments, lines without =, a repeated key and = in a value",
     "X=9\r\n[0]\r\n;X=1\r\nY\r\n x=2\r\nX=3\r\nID=a=b\r\n",
     1,
     {{"2", "0", "0", "a=b"}}},
    {"no section line", "X=1\r\nY=2\r\n", 0, {}},
    {"empty", "", 0, {}},
};

TEST(IniFile, ReadsEntriesByTheBracketLineCount)
{
    for (const ReadCase& c : kReadCases) {
        const IniFile file = IniFile::parse(c.text);
        EXPECT_EQ(file.entryCount(), c.count) << c.name;
        for (int i = 0; i < c.count && i < static_cast<int>(c.entries.size()); ++i)
            EXPECT_EQ(readPatchEntry(file, i), c.entries[static_cast<std::size_t>(i)])
                << c.name << " entry " << i;
    }
}

TEST(IniFile, EditsOfAReadFileKeepItsOrderAndItsFirstKeys)
{
    IniFile file = IniFile::parse("[a]\nK=1\nk=dup\nL=2\n[B]\nM=3\n[b]\nM=4\n[c]\n");
    file.setValue(" A ", "l", "20");
    file.setValue("a", "N", "5");
    file.setValue("d", "P", "6");
    EXPECT_EQ(file.lines(), (std::vector<std::string>{"[a]", "K=1", "L=20", "N=5", "[B]", "M=3",
                                                      "[c]", "[d]", "P=6"}));
    EXPECT_EQ(file.value("a", "k", "-"), "1");
    EXPECT_EQ(file.value("b", "m", "-"), "3");
    EXPECT_EQ(file.value("c", "m", "-"), "-");
    EXPECT_EQ(file.entryCount(), 5);
    const IniFile copy = file;
    EXPECT_EQ(copy.lines(), file.lines());
}

TEST(IniFile, MissingFileHasNoEntries)
{
    TempDir tmp;
    EXPECT_EQ(IniFile::read(tmp / "none.ovp").entryCount(), 0);
    EXPECT_TRUE(readCoordsList(tmp / "none.def").empty());
}

TEST(IniFile, SavesSectionsInOrderWithCrLfAndReplacesTheFile)
{
    TempDir tmp;
    IniFile five;
    for (int i = 0; i < 5; ++i)
        writePatchEntry(five, i, PatchEntry{std::to_string(i), "1", "2", "00 01"});
    five.save(tmp / "p.ovp");
    ASSERT_EQ(IniFile::read(tmp / "p.ovp").entryCount(), 5);

    IniFile one;
    writePatchEntry(one, 0, PatchEntry{"10", "20", "-5", ""});
    one.save(tmp / "p.ovp");
    EXPECT_EQ(tmp.readText("p.ovp"), "[0]\r\nX=10\r\nY=20\r\nZ=-5\r\nID=\r\n");

    IniFile().save(tmp / "p.ovp");
    EXPECT_EQ(tmp.readText("p.ovp"), "");
}

TEST(IniFile, CoordinatesListRoundTrip)
{
    TempDir tmp;
    const std::vector<CoordEntry> list{{"1", "2"}, {"1", "2"}, {"$10", "x"}};
    writeCoordsList(tmp / "coords.def", list);
    EXPECT_EQ(readCoordsList(tmp / "coords.def"), list);
    tmp.writeText("ab.def", "[a]\r\n[b]\r\n");
    EXPECT_EQ(readCoordsList(tmp / "ab.def"), (std::vector<CoordEntry>{{"0", "0"}, {"0", "0"}}));
}

TEST(IniFile, FailedWriteKeepsWhatWasThereAndSaysUnableToWrite)
{
    TempDir tmp;
    // A folder in place of the file and a file in place of the folder:
    // failures that root meets too.
    std::filesystem::create_directory(tmp / "taken.def");
    tmp.writeText("plain", "keep");
    for (const auto& target : {tmp / "taken.def", tmp / "plain" / "coords.def"}) {
        try {
            writeCoordsList(target, {{"1", "2"}});
            ADD_FAILURE() << "wrote " << target;
        } catch (const GlebeError& e) {
            const std::string expected = "Unable to write to " + target.string() + ". ";
            EXPECT_TRUE(std::string(e.what()).starts_with(expected)) << e.what();
            EXPECT_GT(std::string(e.what()).size(), expected.size()) << "no reason given";
        }
    }
    EXPECT_TRUE(std::filesystem::is_directory(tmp / "taken.def"));
    EXPECT_EQ(tmp.readText("plain"), "keep");
}

} // namespace
