#include "tilesets/texturelist.h"

#include "base/programdir.h"
#include "gamefiles/glebeerror.h"
#include "tests/support/tempdir.h"

#include <gtest/gtest.h>

namespace
{

using Texts = std::vector<std::string>;

class TextureListTest : public ::testing::Test
{
protected:
    void SetUp() override { setProgramDirectory(dir.path()); }
    void TearDown() override { setProgramDirectory({}); }

    // The ids as the palette shows them, or the error's text.
    std::string readAsPalette(const std::string& content)
    {
        const auto path = dir.writeText("textures/t.lst", content);
        try {
            std::string out;
            for (const std::string& text : readTextureListTexts(path))
                out += text + " ";
            return out;
        } catch (const GlebeError& e) {
            return e.what();
        }
    }

    TempDir dir;
};

TEST_F(TextureListTest, ReadsIdsAfterTheFirstEquals)
{
    struct Case {
        std::string content;
        std::string shown;
    };
    const Case cases[] = {
        {"textureid=$0003\r\ntextureid=$01a2\r\n", "0003 01A2 "},
        {"other=26\n26\rx=x1A\r\nk=0X1a", "001A 001A 001A 001A "},
        {"a=$3\r\nabcdefgh=$1234\r\n=65535\r\n", "0003 1234 FFFF "},
        {"\xEF\xBB\xBFtextureid=3\r\n", "0003 "},
        {"textureid=70000\r\n", "11170 "},
        {"", ""},
        {"textureid=$0003\r\n\r\ntextureid=4\r\n", "'''' is not a valid integer value"},
        {"a=b=5\r\n", "''b=5'' is not a valid integer value"},
        {"textureid=$0003 \r\n", "''$0003 '' is not a valid integer value"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(readAsPalette(c.content), c.shown) << c.content;
}

TEST_F(TextureListTest, LoadingIntoRowsIsAllOrNothing)
{
    Texts rows = {"AAAA", "BBBB", "CCCC", "DDDD"};
    const auto missing = dir / "textures" / "none.lst";
    try {
        loadTextureListRows(rows, missing);
        FAIL() << "no error";
    } catch (const GlebeError& e) {
        EXPECT_EQ(std::string(e.what()).rfind("Cannot open file \"" + missing.string() + "\". ", 0),
                  0u)
            << e.what();
    }
    EXPECT_EQ(rows, (Texts{"AAAA", "BBBB", "CCCC", "DDDD"}));

    // A bad line late in the list changes no row, neither the count nor the
    // rows before it.
    for (const char* content :
         {"textureid=1\r\ntextureid=$zz\r\ntextureid=3\r\n",
          "textureid=1\r\ntextureid=2\r\ntextureid=3\r\ntextureid=4\r\n\r\n"}) {
        const auto bad = dir.writeText("textures/bad.lst", content);
        EXPECT_THROW(loadTextureListRows(rows, bad), GlebeError) << content;
        EXPECT_EQ(rows, (Texts{"AAAA", "BBBB", "CCCC", "DDDD"})) << content;
    }

    loadTextureListRows(rows, dir.writeText("textures/good.lst", "textureid=$0003\r\n"));
    EXPECT_EQ(rows, Texts{"0003"});
    loadTextureListRows(rows, dir.writeText("textures/empty.lst", ""));
    EXPECT_TRUE(rows.empty());
}

TEST_F(TextureListTest, EnumeratesListFilesOnly)
{
    EXPECT_TRUE(enumerateTextureLists().empty()); // no list folder yet
    dir.writeText("TEXTURES/b.LST", "");
    dir.writeText("TEXTURES/a.lst", "");
    dir.writeText("TEXTURES/notes.txt", "");
    dir.writeText("TEXTURES/lst", "");
    std::filesystem::create_directories(dir / "TEXTURES" / "folder.lst");
    EXPECT_EQ(enumerateTextureLists(), (Texts{"a.lst", "b.LST"}));
    EXPECT_EQ(textureListPath("B.lst"), dir / "TEXTURES" / "b.LST");
}

TEST_F(TextureListTest, WritesItemsAsTyped)
{
    writeTextureList("mine.lst", {"$0003", "$11a"});
    EXPECT_EQ(dir.readText("textures/mine.lst"), "textureid=$0003\r\ntextureid=$11a\r\n");
    EXPECT_EQ(readTextureListTexts(textureListPath("mine.lst")), (Texts{"0003", "011A"}));

    writeTextureList("mine.lst", {});
    EXPECT_EQ(dir.readText("textures/mine.lst"), "");

    try {
        writeTextureList("", {"$1"});
        FAIL() << "no error";
    } catch (const GlebeError& e) {
        EXPECT_EQ(std::string(e.what()).rfind("Cannot create file", 0), 0u) << e.what();
    }
}

} // namespace
