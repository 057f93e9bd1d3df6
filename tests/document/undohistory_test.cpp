#include "document/undohistory.h"
#include "editing/paintengine.h"
#include "editing/randomsource.h"
#include "tests/editing/smallmap.h"

#include <gtest/gtest.h>

namespace
{

struct Session : PaintSession {
    Session() : PaintSession(1) {}
};

TEST(UndoHistory, EachUndoRestoresOneCellLastFirst)
{
    Session s;
    s.settings.drawingMode = kDrawingModeAltitudeOnly;
    s.settings.altitudeMode = AltitudeMode::AddZ;
    s.settings.zText = "5";
    s.select(1, 1);
    s.select(1, 1);
    EXPECT_EQ(s.map.cell(1, 1).altitude, 10);
    ASSERT_EQ(s.history.size(), 2u);
    EXPECT_TRUE(s.undo());
    EXPECT_EQ(s.map.cell(1, 1).altitude, 5);
    EXPECT_TRUE(s.undo());
    EXPECT_EQ(s.map.cell(1, 1).altitude, 0);
    EXPECT_FALSE(s.undo());
}

TEST(UndoHistory, FillIsUndoneCellByCellInReverse)
{
    Session s;
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 4; ++y)
            s.map.set(x, y,
                      MapCell{static_cast<std::uint16_t>(100 + x), static_cast<std::int8_t>(y)});
    s.settings.tool = PaintKind::Fill;
    s.settings.drawingMode = kDrawingModeSelectedTile;
    s.settings.selectedTileId = 7;
    s.select(1, 1);
    s.select(2, 3);
    ASSERT_EQ(s.history.size(), 6u);
    s.map.writes.clear();
    while (s.undo()) {
    }
    EXPECT_EQ(s.map.writes,
              (std::vector<std::pair<int, int>>{{2, 3}, {2, 2}, {2, 1}, {1, 3}, {1, 2}, {1, 1}}));
    for (int x = 1; x < 3; ++x)
        for (int y = 1; y < 4; ++y)
            EXPECT_EQ(s.map.cell(x, y),
                      (MapCell{static_cast<std::uint16_t>(100 + x), static_cast<std::int8_t>(y)}));
}

TEST(UndoHistory, AStampStaysAndTheUndoTakesBackTheLastPaintedCell)
{
    Session s;
    s.settings.tool = PaintKind::Cave;
    s.settings.caveButton = 5;
    s.select(0, 0);
    s.settings.tool = PaintKind::Paint;
    s.settings.drawingMode = kDrawingModeSelectedTile;
    s.settings.selectedTileId = 0x20;
    s.select(8, 8);
    s.settings.tool = PaintKind::Cave;
    s.settings.caveButton = 6;
    s.select(8, 8);
    ASSERT_EQ(s.history.size(), 11u);
    const MapCell stamped = s.map.cell(8, 8);
    ASSERT_NE(stamped.tileId, 0x20);

    // The painted cell comes back from below the stamp above it, over the
    // stamp; the stamps stay, however many undos follow.
    EXPECT_TRUE(s.undo());
    EXPECT_EQ(s.map.cell(8, 8), (MapCell{3, 0}));
    EXPECT_EQ(s.map.cell(2, 2).tileId, 0x1D7);
    EXPECT_FALSE(s.undo());
    EXPECT_EQ(s.map.cell(2, 2).tileId, 0x1D7);
    EXPECT_EQ(s.history.size(), 10u);
    EXPECT_EQ(s.history.nextUndoStroke(), (StrokeSummary{StrokeKind::Cave, 1}));

    // Redo puts the cell back into its stroke, below the stamp again.
    EXPECT_TRUE(s.history.redo(s.map.image));
    EXPECT_EQ(s.map.cell(8, 8), stamped);
    EXPECT_EQ(s.history.size(), 11u);
    EXPECT_EQ(s.history.nextUndoStroke(), (StrokeSummary{StrokeKind::Cave, 1}));
    // The stroke undo takes the stamps back, newest first.
    EXPECT_TRUE(s.history.undoStroke(s.map.image));
    EXPECT_EQ(s.map.cell(8, 8), (MapCell{0x20, 0}));
    EXPECT_TRUE(s.undo());
    EXPECT_EQ(s.map.cell(8, 8), (MapCell{3, 0}));
    EXPECT_TRUE(s.history.undoStroke(s.map.image));
    EXPECT_EQ(s.map.cell(2, 2), (MapCell{3, 0}));
    EXPECT_TRUE(s.history.empty());
}

TEST(UndoHistory, StaleEntryCannotReachOutsideTheMap)
{
    Session s;
    s.history.append(UndoEntry{500, 500, 1, 1});
    s.map.writes.clear();
    EXPECT_TRUE(s.undo());
    EXPECT_TRUE(s.map.writes.empty());
    EXPECT_TRUE(s.history.empty());
}

} // namespace
