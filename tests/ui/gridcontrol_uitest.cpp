#include "ui/gridcontrol.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace
{

// 20 x 30 cells of 10 x 10 pixels in a 55 x 45 view: 5 columns and 4 rows
// fully visible, one more of each partly.
class GridFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        grid.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        grid.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        grid.setFrameShape(QFrame::NoFrame);
        grid.setColumnCount(20);
        grid.setRowCount(30);
        grid.setCellSize(10, 10);
        grid.setGridLineWidth(0);
        grid.resize(55, 45);
        grid.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
        ASSERT_EQ(grid.viewport()->size(), QSize(55, 45));

        grid.setSelectCellHandler([this](int col, int row) {
            log.push_back("select " + cell(col, row) + " at " +
                          cell(grid.currentColumn(), grid.currentRow()));
            return allowSelect;
        });
        QObject::connect(&grid, &GridControl::currentCellChanged,
                         [this](int col, int row) { log.push_back("current " + cell(col, row)); });
    }

    static std::string cell(int col, int row)
    {
        return std::to_string(col) + "," + std::to_string(row);
    }

    // Puts the current cell and the view somewhere without select events.
    void place(int col, int row, int left, int top)
    {
        GridControl::SelectEventBlocker off(grid);
        grid.setCurrentCell(col, row);
        grid.setTopLeft(left, top);
        ASSERT_EQ(grid.currentCell(), (GridCoord{col, row}));
        ASSERT_EQ(grid.leftColumn(), left);
        ASSERT_EQ(grid.topRow(), top);
        log.clear();
    }

    void mouse(QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons buttons)
    {
        QMouseEvent event(type, pos, grid.viewport()->mapToGlobal(pos), button, buttons,
                          Qt::NoModifier);
        QApplication::sendEvent(grid.viewport(), &event);
    }
    void press(QPoint pos, Qt::MouseButton button = Qt::LeftButton)
    {
        mouse(QEvent::MouseButtonPress, pos, button, button);
    }
    void dragTo(QPoint pos) { mouse(QEvent::MouseMove, pos, Qt::NoButton, Qt::LeftButton); }
    void release(QPoint pos, Qt::MouseButton button = Qt::LeftButton)
    {
        mouse(QEvent::MouseButtonRelease, pos, button, Qt::NoButton);
    }
    // One wheel notch; towards the user when down is true.
    bool wheel(bool down)
    {
        const QPoint pos(20, 20);
        QWheelEvent event(pos, grid.viewport()->mapToGlobal(pos), QPoint(),
                          QPoint(0, down ? -120 : 120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(grid.viewport(), &event);
        return event.isAccepted();
    }
    void focusGrid()
    {
        grid.activateWindow();
        grid.setFocus();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&grid));
        ASSERT_TRUE(grid.hasFocus());
    }

    GridControl grid;
    std::vector<std::string> log;
    bool allowSelect = true;
};

using Log = std::vector<std::string>;

TEST_F(GridFixture, SelectEventComesBeforeTheCurrentCellChanges)
{
    // Left press on a cell.
    press({25, 15});
    release({25, 15});
    EXPECT_EQ(log, (Log{"select 2,1 at 0,0", "current 2,1"}));

    // A press on the current cell asks again but changes nothing.
    log.clear();
    press({25, 15});
    release({25, 15});
    EXPECT_EQ(log, (Log{"select 2,1 at 2,1"}));

    // Drag with the left button: once per new cell, not per pixel.
    place(0, 0, 0, 0);
    press({5, 5});
    dragTo({7, 5});
    dragTo({15, 5});
    dragTo({18, 5});
    dragTo({25, 5});
    release({25, 5});
    EXPECT_EQ(log, (Log{"select 0,0 at 0,0", "select 1,0 at 0,0", "current 1,0",
                        "select 2,0 at 1,0", "current 2,0"}));

    // Keyboard navigation.
    log.clear();
    QTest::keyClick(&grid, Qt::Key_Down);
    EXPECT_EQ(log, (Log{"select 2,1 at 2,0", "current 2,1"}));

    // The wheel, towards the user.
    focusGrid();
    log.clear();
    EXPECT_TRUE(wheel(true));
    EXPECT_EQ(log, (Log{"select 2,2 at 2,1", "current 2,2"}));

    // Programmatic moves.
    log.clear();
    grid.setCurrentCell(7, 8);
    EXPECT_EQ(log, (Log{"select 7,8 at 2,2", "current 7,8"}));
}

TEST_F(GridFixture, MovesWithoutSelectEvent)
{
    QSignalSpy presses(&grid, &GridControl::mousePressed);
    QSignalSpy doubles(&grid, &GridControl::doubleClicked);

    // The right button selects nothing, but the owner hears of the press.
    press({25, 15}, Qt::RightButton);
    release({25, 15}, Qt::RightButton);
    EXPECT_TRUE(log.empty());
    ASSERT_EQ(presses.count(), 1);
    EXPECT_EQ(presses[0][0].value<Qt::MouseButton>(), Qt::RightButton);
    EXPECT_EQ(presses[0][2].toInt(), 2);
    EXPECT_EQ(presses[0][3].toInt(), 1);

    // The second press of a double click asks nobody.
    press({25, 15});
    release({25, 15});
    log.clear();
    mouse(QEvent::MouseButtonDblClick, {25, 15}, Qt::LeftButton, Qt::LeftButton);
    release({25, 15});
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(doubles.count(), 1);

    // A press beyond the last column selects nothing and starts no drag.
    grid.setColumnCount(3);
    log.clear();
    press({45, 5});
    dragTo({5, 5});
    release({5, 5});
    EXPECT_TRUE(log.empty());

    // Setting the current cell again does nothing, not even scrolling.
    grid.setColumnCount(20);
    place(2, 1, 0, 0);
    grid.setTopLeft(10, 10);
    grid.setCurrentCell(2, 1);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(grid.leftColumn(), 10);
}

TEST_F(GridFixture, RefusedSelectLeavesTheCurrentCell)
{
    QSignalSpy clicks(&grid, &GridControl::clicked);
    allowSelect = false;

    press({25, 15});
    release({25, 15});
    QTest::keyClick(&grid, Qt::Key_Right);
    EXPECT_FALSE(grid.setCurrentCell(4, 4));

    EXPECT_EQ(grid.currentCell(), (GridCoord{0, 0}));
    EXPECT_EQ(log, (Log{"select 2,1 at 0,0", "select 1,0 at 0,0", "select 4,4 at 0,0"}));
    // A click is still a click; it reports the cell that stayed current.
    ASSERT_EQ(clicks.count(), 1);
    EXPECT_EQ(clicks[0][0].toInt(), 0);
}

TEST_F(GridFixture, SwitchedOffSelectEventsLetEveryMoveThrough)
{
    allowSelect = false;
    {
        GridControl::SelectEventBlocker off(grid);
        EXPECT_TRUE(grid.setCurrentCell(4, 4));
        QTest::keyClick(&grid, Qt::Key_Right);
        grid.setTopLeft(0, 0);
        press({5, 5});
        release({5, 5});
    }
    EXPECT_EQ(grid.currentCell(), (GridCoord{0, 0}));
    EXPECT_EQ(log, (Log{"current 4,4", "current 5,4", "current 0,0"}));
    EXPECT_TRUE(grid.selectEventsEnabled());

    // The blocker restores the previous state when an error passes.
    try {
        GridControl::SelectEventBlocker off(grid);
        throw std::runtime_error("Range check error");
    } catch (const std::runtime_error&) {
    }
    EXPECT_TRUE(grid.selectEventsEnabled());
}

TEST_F(GridFixture, FailingSelectHandlerStillMovesTheCell)
{
    grid.setSelectCellHandler([](int, int) -> bool { throw std::runtime_error("bad Z"); });
    EXPECT_THROW(grid.setCurrentCell(3, 2), std::runtime_error);
    EXPECT_EQ(grid.currentCell(), (GridCoord{3, 2}));
}

struct KeyCase {
    const char* name;
    int key;
    Qt::KeyboardModifiers mods;
    GridCoord start;
    int startLeft, startTop;
    GridCoord cell;
    int left, top;
    bool selects;
};

// From (5,6) with the view at (3,4): columns 3..7 and rows 4..7 are in view.
const KeyCase keyCases[] = {
    {"Left", Qt::Key_Left, {}, {5, 6}, 3, 4, {4, 6}, 3, 4, true},
    {"Right", Qt::Key_Right, {}, {5, 6}, 3, 4, {6, 6}, 3, 4, true},
    {"ShiftRight", Qt::Key_Right, Qt::ShiftModifier, {5, 6}, 3, 4, {6, 6}, 3, 4, true},
    {"Up", Qt::Key_Up, {}, {5, 6}, 3, 4, {5, 5}, 3, 4, true},
    {"Down", Qt::Key_Down, {}, {5, 6}, 3, 4, {5, 7}, 3, 4, true},
    {"DownScrollsOne", Qt::Key_Down, {}, {5, 7}, 3, 4, {5, 8}, 3, 5, true},
    {"CtrlLeft", Qt::Key_Left, Qt::ControlModifier, {5, 6}, 3, 4, {0, 6}, 0, 4, true},
    {"CtrlRight", Qt::Key_Right, Qt::ControlModifier, {5, 6}, 3, 4, {10, 6}, 8, 4, true},
    {"CtrlUp", Qt::Key_Up, Qt::ControlModifier, {5, 6}, 3, 4, {5, 6}, 3, 3, false},
    {"CtrlDown", Qt::Key_Down, Qt::ControlModifier, {5, 6}, 3, 4, {5, 6}, 3, 5, false},
    {"PageDown", Qt::Key_PageDown, {}, {5, 6}, 3, 4, {5, 10}, 3, 8, true},
    {"PageUp", Qt::Key_PageUp, {}, {5, 6}, 3, 4, {5, 2}, 3, 0, true},
    {"CtrlPageUp", Qt::Key_PageUp, Qt::ControlModifier, {5, 6}, 3, 4, {5, 4}, 3, 4, true},
    {"CtrlPageDown", Qt::Key_PageDown, Qt::ControlModifier, {5, 6}, 3, 4, {5, 7}, 3, 4, true},
    {"Home", Qt::Key_Home, {}, {5, 6}, 3, 4, {0, 6}, 0, 4, true},
    {"End", Qt::Key_End, {}, {5, 6}, 3, 4, {19, 6}, 15, 4, true},
    {"CtrlHome", Qt::Key_Home, Qt::ControlModifier, {5, 6}, 3, 4, {0, 0}, 0, 0, true},
    {"CtrlEnd", Qt::Key_End, Qt::ControlModifier, {5, 6}, 3, 4, {19, 29}, 15, 26, true},
    {"PageDownAtEnd", Qt::Key_PageDown, {}, {5, 28}, 3, 26, {5, 29}, 3, 26, true},
    {"RightAtLastColumn", Qt::Key_Right, {}, {19, 29}, 15, 26, {19, 29}, 15, 26, false},
    {"DownAtLastRow", Qt::Key_Down, {}, {19, 29}, 15, 26, {19, 29}, 15, 26, false},
    {"UpAtFirstRow", Qt::Key_Up, {}, {0, 0}, 0, 0, {0, 0}, 0, 0, false},
    {"LetterIsNoNavigation", Qt::Key_A, {}, {5, 6}, 3, 4, {5, 6}, 3, 4, false},
};

TEST_F(GridFixture, KeyboardNavigation)
{
    for (const KeyCase& c : keyCases) {
        SCOPED_TRACE(c.name);
        place(c.start.col, c.start.row, c.startLeft, c.startTop);
        QTest::keyClick(&grid, Qt::Key(c.key), c.mods);
        EXPECT_EQ(grid.currentCell(), c.cell);
        EXPECT_EQ(grid.leftColumn(), c.left);
        EXPECT_EQ(grid.topRow(), c.top);
        EXPECT_EQ(!log.empty(), c.selects);
    }
}

TEST_F(GridFixture, NavigationBringsAScrolledAwayCellBack)
{
    place(5, 6, 3, 4);
    grid.setTopLeft(12, 20);
    QTest::keyClick(&grid, Qt::Key_Left);
    EXPECT_EQ(grid.currentCell(), (GridCoord{4, 6}));
    EXPECT_EQ(grid.leftColumn(), 4);
    EXPECT_EQ(grid.topRow(), 6);
}

TEST_F(GridFixture, WheelStepsRowsOnlyWhileFocused)
{
    place(5, 6, 3, 4);
    // Without the focus the wheel is left to the parent.
    grid.clearFocus();
    EXPECT_FALSE(wheel(true));
    EXPECT_TRUE(log.empty());

    focusGrid();
    EXPECT_TRUE(wheel(false));
    EXPECT_EQ(grid.currentCell(), (GridCoord{5, 5}));

    place(5, 29, 3, 26);
    wheel(true);
    place(5, 0, 3, 0);
    wheel(false);
    EXPECT_TRUE(log.empty());
}

TEST_F(GridFixture, KeyHookSeesKeysFirstAndMayConsumeThem)
{
    std::vector<int> seen;
    grid.setKeyHook([&](QKeyEvent* event) {
        seen.push_back(event->key());
        log.push_back("hook");
        // The owner takes Insert and Ctrl+Z; arrows go on to the grid.
        return event->key() == Qt::Key_Insert ||
               (event->key() == Qt::Key_Z && (event->modifiers() & Qt::ControlModifier));
    });
    QTest::keyClick(&grid, Qt::Key_Right);
    QTest::keyClick(&grid, Qt::Key_Insert);
    QTest::keyClick(&grid, Qt::Key_Z, Qt::ControlModifier);
    // (The Ctrl key itself is a key press too.)
    EXPECT_EQ(seen, (std::vector<int>{Qt::Key_Right, Qt::Key_Insert, Qt::Key_Control, Qt::Key_Z}));
    EXPECT_EQ(log, (Log{"hook", "select 1,0 at 0,0", "current 1,0", "hook", "hook", "hook"}));
    EXPECT_EQ(grid.currentCell(), (GridCoord{1, 0}));

    // A hook that scrolls and lets the key pass: the grid then moves the cell
    // and scrolls no further than needed.
    grid.setKeyHook([&](QKeyEvent* event) {
        if (event->key() == Qt::Key_Right)
            grid.setLeftColumn(grid.leftColumn() + 1);
        return false;
    });
    place(4, 0, 0, 0);
    QTest::keyClick(&grid, Qt::Key_Right);
    EXPECT_EQ(grid.currentCell(), (GridCoord{5, 0}));
    EXPECT_EQ(grid.leftColumn(), 1);
}

TEST_F(GridFixture, ScrollsInWholeCellsWithinLimits)
{
    QSignalSpy moved(&grid, &GridControl::topLeftChanged);
    EXPECT_EQ(grid.maxLeftColumn(), 15);
    EXPECT_EQ(grid.maxTopRow(), 26);
    EXPECT_EQ(grid.visibleColumnCount(), 5);
    EXPECT_EQ(grid.visibleRowCount(), 4);

    grid.setTopLeft(100, -3);
    EXPECT_EQ(grid.leftColumn(), 15);
    EXPECT_EQ(grid.topRow(), 0);
    ASSERT_EQ(moved.count(), 1);
    EXPECT_EQ(moved[0][0].toInt(), 15);

    // The scroll bars count cells, and the view follows them.
    EXPECT_EQ(grid.horizontalScrollBar()->maximum(), 15);
    EXPECT_EQ(grid.verticalScrollBar()->maximum(), 26);
    EXPECT_EQ(grid.horizontalScrollBar()->value(), 15);
    grid.verticalScrollBar()->setValue(9);
    EXPECT_EQ(grid.topRow(), 9);
    grid.verticalScrollBar()->setSliderPosition(12); // thumb dragged
    EXPECT_EQ(grid.topRow(), 12);

    // Grid lines widen the stride; bigger cells and a smaller grid pull the view back.
    grid.setGridLineWidth(1); // 11 px per cell: still 5 x 4 fully visible
    EXPECT_EQ(grid.maxLeftColumn(), 15);
    grid.setCellSize(20, 20); // 2 x 2 fully visible
    EXPECT_EQ(grid.visibleColumnCount(), 2);
    EXPECT_EQ(grid.maxLeftColumn(), 18);
    grid.setRowCount(5);
    EXPECT_EQ(grid.topRow(), 3);
    EXPECT_EQ(grid.visibleRowCount(), 2);

    // A grid that fits the view does not scroll.
    grid.setColumnCount(2);
    grid.setLeftColumn(1);
    EXPECT_EQ(grid.leftColumn(), 0);
}

TEST_F(GridFixture, ShrinkingMovesTheCurrentCellIntoTheGrid)
{
    place(15, 20, 12, 18);
    grid.setColumnCount(10);
    grid.setRowCount(8);
    EXPECT_EQ(grid.currentCell(), (GridCoord{9, 7}));
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(grid.leftColumn(), 5);
    EXPECT_EQ(grid.topRow(), 4);
}

struct LookupCase {
    int lineWidth;
    QPoint pos;
    GridCoord cell;
};

TEST_F(GridFixture, CellAtAndCellRectWithAndWithoutGridLines)
{
    grid.setTopLeft(2, 3);
    const LookupCase cases[] = {
        {0, {0, 0}, {2, 3}},   {0, {9, 9}, {2, 3}},   {0, {10, 10}, {3, 4}},
        {0, {54, 44}, {7, 7}}, {0, {-1, 5}, {-1, 3}}, {1, {10, 10}, {2, 3}},
        {1, {11, 11}, {3, 4}}, {1, {21, 32}, {3, 5}}, {1, {5, -1}, {2, -1}},
    };
    for (const LookupCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "line " << c.lineWidth << " at " << c.pos.x() << "," << c.pos.y());
        grid.setGridLineWidth(c.lineWidth);
        EXPECT_EQ(grid.cellAt(c.pos), c.cell);
    }

    grid.setGridLineWidth(1);
    EXPECT_EQ(grid.cellRect(2, 3), QRect(0, 0, 10, 10));
    EXPECT_EQ(grid.cellRect(4, 5), QRect(22, 22, 10, 10));
    EXPECT_TRUE(grid.cellRect(7, 6).isEmpty()); // would start at x 55, just past the view
    grid.setGridLineWidth(0);
    EXPECT_EQ(grid.cellRect(7, 7), QRect(50, 40, 10, 10)); // partly in view
    EXPECT_TRUE(grid.cellRect(1, 3).isEmpty());            // left of the view
    EXPECT_TRUE(grid.cellRect(8, 3).isEmpty());            // right of the view

    // Right of the last column: no column, but still the row under the pointer.
    grid.setColumnCount(4);
    EXPECT_EQ(grid.cellAt({45, 5}), (GridCoord{-1, 3}));
}

TEST_F(GridFixture, DrawsOnlyTheCellsInView)
{
    std::set<std::pair<int, int>> drawn;
    std::vector<std::pair<GridCoord, GridCellState>> states;
    grid.setDrawCellCallback(
        [&](QPainter& painter, int col, int row, const QRect& rect, GridCellState state) {
            drawn.insert({col, row});
            EXPECT_EQ(rect, grid.cellRect(col, row));
            if (state.selected)
                states.push_back({{col, row}, state});
            painter.fillRect(rect, Qt::red);
        });
    grid.setColumnCount(7168);
    grid.setRowCount(4096);
    place(100, 200, 98, 199);

    drawn.clear();
    grid.viewport()->repaint();
    std::set<std::pair<int, int>> expected;
    for (int col = 98; col <= 103; ++col)
        for (int row = 199; row <= 203; ++row)
            expected.insert({col, row});
    EXPECT_EQ(drawn, expected);
    ASSERT_EQ(states.size(), 1u);
    EXPECT_EQ(states[0].first, (GridCoord{100, 200}));

    // One cell at once, and nothing for a cell out of view.
    drawn.clear();
    grid.updateCell(101, 201);
    grid.updateCell(5000, 10);
    EXPECT_EQ(drawn, (std::set<std::pair<int, int>>{{101, 201}}));

    // Scrolling by one column draws only the uncovered column.
    drawn.clear();
    grid.setLeftColumn(99);
    QApplication::processEvents();
    ASSERT_FALSE(drawn.empty());
    for (const auto& [col, row] : drawn)
        EXPECT_GE(col, 103);
}

TEST_F(GridFixture, TransientFrameLastsUntilTheNextRepaint)
{
    grid.setBackgroundColor(Qt::black);
    grid.setDrawCellCallback([](QPainter& painter, int, int, const QRect& rect, GridCellState) {
        painter.fillRect(rect, Qt::white);
    });
    auto pixel = [&](QPoint pos) { return grid.viewport()->grab().toImage().pixelColor(pos); };

    grid.drawTransientFrame(1, 1, Qt::red);
    EXPECT_EQ(pixel({10, 10}), QColor(Qt::red));
    EXPECT_EQ(pixel({15, 15}), QColor(Qt::white));
    grid.updateGrid();
    EXPECT_EQ(pixel({10, 10}), QColor(Qt::white));

    grid.drawTransientFrame(1, 1, Qt::red);
    grid.setTopRow(1);
    EXPECT_EQ(pixel({10, 0}), QColor(Qt::white));
    // Beyond the last row lies the background.
    grid.setRowCount(2);
    EXPECT_EQ(pixel({5, 30}), QColor(Qt::black));
}

TEST_F(GridFixture, DragPastTheEdgeScrollsAndSelectsWholeCells)
{
    press({5, 5});
    for (int x = 15; x < 55; x += 10)
        dragTo({x, 5});
    dragTo({70, 5}); // right of the 55 px view
    QTRY_VERIFY_WITH_TIMEOUT(grid.leftColumn() >= 4, 5000);
    EXPECT_EQ(grid.currentColumn(), grid.leftColumn() + grid.visibleColumnCount() - 1);
    EXPECT_EQ(grid.currentRow(), 0);

    // Every column on the way was offered, in order.
    std::vector<std::string> selects;
    for (const std::string& entry : log)
        if (entry.rfind("select", 0) == 0)
            selects.push_back(entry.substr(0, entry.find(" at")));
    ASSERT_GE(selects.size(), 5u);
    for (std::size_t i = 0; i < selects.size(); ++i)
        EXPECT_EQ(selects[i], "select " + cell(int(i), 0));

    // Release stops the scrolling.
    release({70, 5});
    const int left = grid.leftColumn();
    QTest::qWait(300);
    EXPECT_EQ(grid.leftColumn(), left);

    // Upwards past the top edge, in the other direction.
    place(2, 10, 0, 8);
    press({25, 25});
    dragTo({25, -20});
    QTRY_VERIFY_WITH_TIMEOUT(grid.topRow() == 0, 5000);
    release({25, -20});
    EXPECT_EQ(grid.currentCell(), (GridCoord{2, 0}));
}

TEST_F(GridFixture, LosingTheFocusEndsTheDrag)
{
    // A select handler that shows a message takes the focus away mid-drag.
    focusGrid();
    grid.setSelectCellHandler([this](int col, int) {
        if (col == 6)
            grid.clearFocus();
        return true;
    });
    press({5, 5});
    for (int x = 15; x < 55; x += 10)
        dragTo({x, 5});
    dragTo({70, 5});
    QTRY_COMPARE_WITH_TIMEOUT(grid.currentColumn(), 6, 5000);
    QTest::qWait(300);
    EXPECT_EQ(grid.currentColumn(), 6);
    dragTo({15, 5}); // the button is still down, but the drag is over
    EXPECT_EQ(grid.currentColumn(), 6);
}

} // namespace
