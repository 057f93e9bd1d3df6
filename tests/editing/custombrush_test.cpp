#include "base/programdir.h"
#include "editing/custombrush.h"
#include "gamefiles/fileio.h"
#include "gamefiles/glebeerror.h"
#include "gamefiles/textfile.h"
#include "smallmap.h"
#include "tests/support/shippeddata.h"
#include "tests/support/tempdir.h"
#include "tilesets/texturelist.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace fs = std::filesystem;

namespace
{

// A program folder in a temporary folder for the life of a test.
class CustomBrush : public ::testing::Test
{
protected:
    CustomBrush() : previous_(programDirectory()) { setProgramDirectory(tmp.path()); }
    ~CustomBrush() override { setProgramDirectory(previous_); }

    // Stamps the lines at (column, row) with the "Brush" tool; the cells written.
    std::vector<std::pair<int, int>> stamp(PaintSession& p, const std::vector<std::string>& lines,
                                           int column, int row)
    {
        p.settings.tool = PaintKind::Brush;
        p.settings.currentBrush = lines;
        p.map.writes.clear();
        EXPECT_EQ(p.select(column, row), SelectResult::Done);
        return p.map.writes;
    }

    TempDir tmp;

private:
    fs::path previous_;
};

using Cells = std::vector<std::pair<int, int>>;

TEST_F(CustomBrush, RidgeIsWrittenColumnByColumnAndStampsOnlyItsTiles)
{
    fs::create_directory(tmp / "brushes");
    BrushPattern drawn; // 5 x 5, as the dialog starts
    drawn.setCell(0, 0, 0x1DB);
    drawn.setCell(2, 1, 0x1D4);
    drawn.setCell(7, 7, 0x1D5); // outside the 5 x 5 pattern: never saved
    writeBrush("ridge", brushLinesFromPattern(drawn));
    EXPECT_EQ(tmp.readText("brushes/ridge.brs"), "0,0,$01DB\r\n2,1,$01D4\r\n");

    const std::vector<std::string> lines = readBrushLines("ridge");
    const BrushPattern loaded = brushPatternFromLines(lines);
    EXPECT_EQ(loaded.columns, 3);
    EXPECT_EQ(loaded.rows, 2);
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 2; ++r)
            EXPECT_EQ(loaded.cell(c, r), c == 0 && r == 0   ? 0x1DB
                                         : c == 2 && r == 1 ? 0x1D4
                                                            : BrushPattern::NoDraw)
                << c << "," << r;
    EXPECT_EQ(brushLinesFromPattern(loaded), lines);

    // A map large enough for (100, 50): the sample "Tokuno" size is not needed.
    static constexpr MapVariant kWide{"map2.mul", 16 * 8 * kBlockBytes, "Test", "128x64", 128, 64,
                                      8};
    PaintSession p(1);
    p.map.image = MapImage(std::vector<std::uint8_t>(kWide.fileSize, 0), kWide);
    p.map.image.setCellObserver([&p](int x, int y) { p.map.writes.emplace_back(x, y); });
    EXPECT_EQ(stamp(p, lines, 100, 50), (Cells{{100, 50}, {102, 51}}));
    EXPECT_EQ(p.map.image.ReadCell(100, 50)->tileId, 0x1DB);
    EXPECT_EQ(p.map.image.ReadCell(102, 51)->tileId, 0x1D4);
    EXPECT_EQ(p.map.image.ReadCell(101, 50)->tileId, 0);
    EXPECT_EQ(p.history.size(), 2u);
}

TEST_F(CustomBrush, AllNoDrawBrushIsAnEmptyFileAndStampsNothing)
{
    fs::create_directory(tmp / "brushes");
    BrushPattern drawn;
    drawn.columns = 10;
    drawn.rows = 10;
    writeBrush("blank", brushLinesFromPattern(drawn));
    EXPECT_TRUE(fs::exists(tmp / "brushes" / "blank.brs"));
    EXPECT_EQ(tmp.readText("brushes/blank.brs"), "");

    const BrushPattern loaded = brushPatternFromLines(readBrushLines("blank"));
    EXPECT_EQ(loaded.columns, 1);
    EXPECT_EQ(loaded.rows, 1);
    EXPECT_EQ(loaded.cell(0, 0), BrushPattern::NoDraw);

    PaintSession p(1);
    EXPECT_TRUE(stamp(p, readBrushLines("blank"), 3, 3).empty());
}

// The dialog and the "Brush" tool follow one rule: a line the dialog skips
// is not stamped either.
TEST_F(CustomBrush, LinesThatCannotBelongToAPatternAreSkippedByDialogAndStampAlike)
{
    struct Case {
        const char* line;
        bool kept;
    };
    const Case cases[] = {
        {"0,0,$01DB", true},   {"9,9,475", true},      {" 3, 1, 467 ", true}, {"-1,0,$01DB", false},
        {"0,-1,$01DB", false}, {"10,0,$01DB", false},  {"0,10,$01DB", false}, {"0,0,$10000", false},
        {"0,0,-1", false},     {"0,0", false},         {"1,2,3,4", false},    {"a,0,$01DB", false},
        {"", false},           {"0,0,$01DB x", false},
    };
    for (const Case& c : cases) {
        const BrushPattern p = brushPatternFromLines({c.line});
        int tiles = 0;
        for (int cell : p.cells)
            tiles += cell != BrushPattern::NoDraw;
        EXPECT_EQ(tiles, c.kept ? 1 : 0) << c.line;
        if (!c.kept) {
            EXPECT_EQ(std::pair(p.columns, p.rows), std::pair(1, 1)) << c.line;
        }
        PaintSession session(1);
        EXPECT_EQ(stamp(session, {c.line}, 1, 1).size(), c.kept ? 1u : 0u) << c.line;
    }
    // A skipped line leaves the lines around it in place.
    const BrushPattern p = brushPatternFromLines({"1,0,$0003", "12,3,$0004", "0,2,$0005"});
    EXPECT_EQ(std::pair(p.columns, p.rows), std::pair(2, 3));
    EXPECT_EQ(p.cell(1, 0), 3);
    EXPECT_EQ(p.cell(0, 2), 5);
}

TEST_F(CustomBrush, ListingTakesBrushFilesInAnyCaseAndNeedsNoFolder)
{
    EXPECT_TRUE(brushNames().empty());

    tmp.writeText("BRUSHES/ridge.brs", "0,0,$01DB\r\n");
    tmp.writeText("BRUSHES/Cave.BRS", "");
    tmp.writeText("BRUSHES/notes.txt", "");
    tmp.writeText("BRUSHES/ridge.brs.bak", "");
    fs::create_directory(tmp / "BRUSHES" / "folder.brs");
    EXPECT_EQ(brushNames(), (std::vector<std::string>{"Cave", "folder", "ridge"}));

    EXPECT_EQ(readBrushLines("ridge"), std::vector<std::string>{"0,0,$01DB"});
    EXPECT_EQ(readBrushLines("RIDGE"), std::vector<std::string>{"0,0,$01DB"});
    EXPECT_TRUE(brushFileExists("Ridge"));
    EXPECT_FALSE(brushFileExists("folder")); // listed, but no file to read
    EXPECT_FALSE(brushFileExists("ridg"));
    EXPECT_THROW(readBrushLines("folder"), GlebeError);
}

TEST_F(CustomBrush, NamesOutsideTheFolderAreRefusedBeforeAnyFileWork)
{
    fs::create_directory(tmp / "brushes");
    tmp.writeText("outside.brs", "0,0,$0003\r\n");
    for (const char* name : {"", ".", "..", "../outside", "..\\outside", "sub/x"}) {
        const std::string expected =
            std::string("The name \"") + name + "\" is not a valid file name.";
        try {
            readBrushLines(name);
            ADD_FAILURE() << "read " << name;
        } catch (const GlebeError& e) {
            EXPECT_EQ(e.what(), expected);
        }
        try {
            writeBrush(name, {"0,0,$0004"});
            ADD_FAILURE() << "wrote " << name;
        } catch (const GlebeError& e) {
            EXPECT_EQ(e.what(), expected);
        }
        EXPECT_FALSE(brushFileExists(name)) << name;
    }
    EXPECT_EQ(tmp.readText("outside.brs"), "0,0,$0003\r\n");
    std::set<std::string> left;
    for (const auto& entry : fs::directory_iterator(tmp.path()))
        left.insert(entry.path().filename().string());
    EXPECT_EQ(left, (std::set<std::string>{"brushes", "outside.brs"}));
}

TEST_F(CustomBrush, SavingNeedsTheFolderAndReplacesAnExistingBrush)
{
    try {
        writeBrush("ridge", {"0,0,$01DB"});
        ADD_FAILURE() << "saved without a brush folder";
    } catch (const GlebeError& e) {
        EXPECT_TRUE(std::string(e.what()).starts_with("Cannot create file")) << e.what();
    }
    EXPECT_FALSE(fs::exists(tmp / "brushes"));

    tmp.writeText("Brushes/Ridge.brs", "9,9,$0003\r\n");
    writeBrush("ridge", {"0,0,$01DB"});
    EXPECT_EQ(tmp.readText("Brushes/Ridge.brs"), "0,0,$01DB\r\n");
    EXPECT_EQ(brushNames(), std::vector<std::string>{"Ridge"});
}

TEST(BrushCellText, TilesAndNoDrawBothWays)
{
    EXPECT_EQ(brushCellText(0x1DB), "$01DB");
    EXPECT_EQ(brushCellText(0xFFFF), "$FFFF");
    EXPECT_EQ(brushCellText(BrushPattern::NoDraw), "NODRAW");
    EXPECT_EQ(brushCellTile("$01DB"), 475);
    EXPECT_EQ(brushCellTile("NODRAW"), BrushPattern::NoDraw);
    EXPECT_EQ(brushCellTile(""), BrushPattern::NoDraw);
}

} // namespace

namespace
{

// The sample brushes beside the program are written as the dialog writes
// them, and each stays inside the pattern and uses tiles of the default list.
TEST(ShippedBrushes, ReadAsTheDialogWritesThem)
{
    const fs::path dir = shippedDataDir() / "brushes";
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string file = entry.path().filename().string();
        ASSERT_TRUE(file.ends_with(".brs")) << file;
        names.insert(file.substr(0, file.size() - 4));
        const std::vector<std::string> lines = readTextLines(entry.path());
        EXPECT_FALSE(lines.empty()) << file;
        const BrushPattern pattern = brushPatternFromLines(lines);
        EXPECT_EQ(brushLinesFromPattern(pattern), lines) << file;
        const std::vector<std::uint8_t> bytes = readWholeFile(entry.path());
        EXPECT_EQ(joinTextLines(lines), std::string(bytes.begin(), bytes.end())) << file;
        const auto listed = readTextureList(shippedDataDir() / "textures" / "tileids.lst");
        for (int tile : pattern.cells) {
            if (tile != BrushPattern::NoDraw) {
                EXPECT_NE(std::find(listed.begin(), listed.end(), tile), listed.end()) << file;
            }
        }
    }
    EXPECT_EQ(names, (std::set<std::string>{"cave room", "ridge", "rock pile"}));
}

} // namespace
