#include "patches/pointpatch.h"

#include "document/mapedit.h"
#include "gamefiles/glebeerror.h"
#include "gamefiles/mapimage.h"
#include "patches/patchmessages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// A 16 x 16 map (2 x 2 blocks), every cell tile 3 at altitude 1, that
// records the cells written.
struct SmallMap {
    static constexpr MapVariant kVariant{"map2.mul", 4 * kBlockBytes, "Test", "16x16", 16, 16, 2};
    MapImage image{std::vector<std::uint8_t>(kVariant.fileSize, 0), kVariant};
    std::vector<std::pair<int, int>> writes;
    // The one write path over the image, recording into `history`.
    UndoHistory history;
    MapEdit edit{image, history};

    SmallMap()
    {
        for (int x = 0; x < 16; ++x)
            for (int y = 0; y < 16; ++y)
                image.WriteCell(x, y, MapCell{3, 1});
        image.setCellObserver([this](int x, int y) { writes.emplace_back(x, y); });
    }
    MapCell cell(int x, int y) const { return *image.ReadCell(x, y); }
};

IniFile patchOf(const std::vector<PatchEntry>& entries)
{
    IniFile file;
    for (std::size_t i = 0; i < entries.size(); ++i)
        writePatchEntry(file, static_cast<int>(i), entries[i]);
    return file;
}

TEST(PointPatch, AppliesEntriesInOrderThroughTheCellPath)
{
    SmallMap map;
    std::vector<std::string> steps;
    const int skipped =
        applyPointPatch(patchOf({{"10", "12", "5", ""},
                                 {"$A", "3", "-128", "00 00"},
                                 {"2", "2", "127", "3f 1a"},
                                 {"2", "2", "7", ""}}),
                        map.edit, [&](int i, std::optional<GridCoord> cell) {
                            steps.push_back(std::to_string(i) + ":" + std::to_string(cell->col) +
                                            "," + std::to_string(cell->row));
                        });
    EXPECT_EQ(skipped, 0);
    EXPECT_EQ(map.cell(10, 12), (MapCell{3, 5}));    // no ID: the tile stays
    EXPECT_EQ(map.cell(10, 3), (MapCell{0, -128}));  // "$A" is column 10
    EXPECT_EQ(map.cell(2, 2), (MapCell{0x3F1A, 7})); // the later entry wins
    EXPECT_EQ(map.writes, (std::vector<std::pair<int, int>>{{10, 12}, {10, 3}, {2, 2}, {2, 2}}));
    EXPECT_EQ(steps, (std::vector<std::string>{"0:10,12", "1:10,3", "2:2,2", "3:2,2"}));
}

TEST(PointPatch, AppliedPatchIsOneUndoStrokeAlsoWhenItStops)
{
    SmallMap map;
    UndoHistory& undo = map.history;
    // The cell outside the map records nothing; the bad Z stops the run.
    const IniFile file = patchOf({{"1", "1", "9", "00 07"},
                                  {"99", "1", "9", ""},
                                  {"1", "1", "4", ""},
                                  {"2", "2", "200", ""}});
    EXPECT_THROW(applyPointPatch(file, map.edit), GlebeError);
    EXPECT_EQ(undo.strokeCount(), 1u);
    EXPECT_EQ(undo.nextUndoStroke(), (StrokeSummary{StrokeKind::Patch, 2}));
    EXPECT_TRUE(undo.undoStroke(map.image));
    EXPECT_EQ(map.cell(1, 1), (MapCell{3, 1}));
    // The stroke is closed: a later entry is a stroke of its own.
    undo.append(UndoEntry{5, 5, 1, 3});
    EXPECT_EQ(undo.nextUndoStroke(), (StrokeSummary{StrokeKind::Paint, 1}));
}

struct FailureCase {
    PatchEntry bad;
    const char* message;
};

TEST(PointPatch, FailureStopsTheRunAndKeepsTheEntriesBefore)
{
    const FailureCase cases[] = {
        {{"abc", "1", "1", ""}, "''abc'' is not a valid integer value"},
        {{"1", "1", "", ""}, "'''' is not a valid integer value"},
        {{"1", "1", "128", "00 05"}, "Range check error"},
        {{"1", "1", "-129", ""}, "Range check error"},
        {{"1", "1", "9", "1"}, "Input not SpacedHex"},
        {{"1", "1", "9", "3G 1A"}, "Input not SpacedHex"},
    };
    for (const FailureCase& c : cases) {
        SmallMap map;
        try {
            applyPointPatch(patchOf({{"0", "0", "9", "00 07"}, c.bad, {"2", "2", "9", ""}}),
                            map.edit);
            ADD_FAILURE() << "no failure for " << c.message;
        } catch (const GlebeError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
        EXPECT_EQ(map.cell(0, 0), (MapCell{7, 9})) << c.message;
        EXPECT_EQ(map.cell(1, 1), (MapCell{3, 1})) << c.message;
        EXPECT_EQ(map.cell(2, 2), (MapCell{3, 1})) << c.message;
        EXPECT_EQ(map.writes.size(), 1u) << c.message;
    }
}

TEST(PointPatch, EntriesOutsideTheMapOrWithoutSectionAreSkipped)
{
    SmallMap map;
    const std::vector<std::uint8_t> before(map.image.bytes().begin(), map.image.bytes().end());
    // Bracket lines [a] and [b] count two entries, but sections 0 and 1 are
    // not there: read with defaults they would set (0, 0) to altitude 0.
    IniFile file =
        IniFile::parse("[a]\r\nX=1\r\n[b]\r\n[2]\r\nX=16\r\nY=0\r\nZ=5\r\n"
                       "[3]\r\nX=-1\r\nY=3\r\nZ=5\r\n[4]\r\nX=3\r\nY=16\r\nZ=5\r\n"
                       "[5]\r\nX=$7FFFFFFF\r\nY=3\r\nZ=5\r\n[6]\r\nX=15\r\nY=15\r\nZ=4\r\n");
    ASSERT_EQ(file.entryCount(), 7);
    int calls = 0;
    EXPECT_EQ(applyPointPatch(file, map.edit, [&](int, auto) { ++calls; }), 6);
    EXPECT_EQ(calls, 7);
    EXPECT_EQ(map.writes, (std::vector<std::pair<int, int>>{{15, 15}}));
    EXPECT_EQ(map.cell(15, 15), (MapCell{3, 4}));
    std::vector<std::uint8_t> after(map.image.bytes().begin(), map.image.bytes().end());
    EXPECT_EQ(after.size(), before.size());
    after[static_cast<std::size_t>(CellOffset(15, 15, 2)) + 2] = 1;
    EXPECT_EQ(after, before);
    EXPECT_EQ(patchmsg::entriesSkipped(6),
              "6 entries of the patch were skipped: they lie outside the map or have no section.");
}

} // namespace
