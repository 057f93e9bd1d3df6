#include "editor/gcmapeditform.h"

#include "../support/editorsandbox.h"
#include "../support/scripteddialogs.h"
#include "base/numbertext.h"
#include "editing/mapeditcontroller.h"
#include "editing/paintpanel.h"
#include "gamefiles/mapimage.h"
#include "gamefiles/textfile.h"
#include "sampleworld/sampleworld.h"
#include "tests/support/loadedwindow.h"
#include "tests/support/mapvariants.h"
#include "ui/gridcontrol.h"
#include "ui/radiogroup.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace
{

TEST(MainWindowEditing, BookmarksLiveFromCreationToClose)
{
    ScriptedDialogs::Scope dialogs;
    EditorSandbox tmp;
    tmp.copyShipped("textures/tileids.lst");
    tmp.writeText(
        "prog/bookmarklist.xml",
        "<BookmarkList><Bookmark><Col>7</Col><Row>9</Row><Enabled>True</Enabled></Bookmark>"
        "</BookmarkList>");
    {
        GCMapEditForm form;
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        EXPECT_EQ(form.findChild<QAction*>("TlUndo")->text(), "Undo          CTRL+Z");

        GridControl& grid = *form.mainDrawGrid();
        QTest::keyClick(&grid, Qt::Key_0, Qt::ControlModifier);
        EXPECT_EQ(grid.currentCell(), (GridCoord{7, 9}));
        EXPECT_EQ(form.findChild<QLineEdit*>("XJumpEdit")->text(), "7");

        {
            const GridControl::SelectEventBlocker quiet(grid);
            grid.setCurrentCell(100, 200);
        }
        QTest::keyClick(&grid, Qt::Key_3, Qt::ControlModifier | Qt::AltModifier);
        EXPECT_TRUE(form.mapEditing()->bookmarks()[3].enabled);
        form.close();
    }
    const auto lines = readTextLines(tmp / "prog" / "bookmarklist.xml");
    ASSERT_EQ(lines.size(), 53u);
    EXPECT_EQ(lines[3], "    <Col id=\"0\">7</Col>");
    EXPECT_EQ(lines[3 + 15], "    <Col id=\"3\">100</Col>");
    EXPECT_EQ(lines[5 + 15], "    <Enabled id=\"3\">True</Enabled>");
    EXPECT_TRUE(dialogs->errors.isEmpty()) << dialogs->errors.join("\n").toStdString();
}

TEST(MainWindowEditing, MissingTextureListStillReadsTheBookmarks)
{
    ScriptedDialogs::Scope dialogs;
    EditorSandbox tmp;
    // No default texture list: that step fails, the later ones still run.
    tmp.writeText(
        "prog/bookmarklist.xml",
        "<BookmarkList><Bookmark><Col>7</Col><Row>9</Row><Enabled>True</Enabled></Bookmark>"
        "</BookmarkList>");
    {
        GCMapEditForm form;
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        ASSERT_EQ(dialogs->errors.size(), 1);
        EXPECT_TRUE(dialogs->errors[0].startsWith("Cannot open file"))
            << dialogs->errors[0].toStdString();
        EXPECT_EQ(form.mapEditing()->bookmarks()[0], (Bookmark{7, 9, true}));
        QTest::keyClick(form.mainDrawGrid(), Qt::Key_0, Qt::ControlModifier);
        EXPECT_EQ(form.mainDrawGrid()->currentCell(), (GridCoord{7, 9}));
        form.close();
    }
    const auto lines = readTextLines(tmp / "prog" / "bookmarklist.xml");
    ASSERT_EQ(lines.size(), 53u);
    EXPECT_EQ(lines[3], "    <Col id=\"0\">7</Col>");
    EXPECT_EQ(lines[5], "    <Enabled id=\"0\">True</Enabled>");
}

TEST(MainWindowEditing, BadBookmarkEntriesAreReportedOnceAndTheOthersKept)
{
    ScriptedDialogs::Scope dialogs;
    EditorSandbox tmp;
    tmp.copyShipped("textures/tileids.lst");
    tmp.writeText("prog/bookmarklist.xml",
                  "<BookmarkList>"
                  "<Bookmark><Col>7</Col><Row>9</Row><Enabled>True</Enabled></Bookmark>"
                  "<Bookmark><Col>x</Col><Row>5</Row><Enabled>True</Enabled></Bookmark>"
                  "<Bookmark><Col>1</Col><Row>y</Row><Enabled>True</Enabled></Bookmark>"
                  "<Bookmark><Col>3</Col><Row>4</Row><Enabled>True</Enabled></Bookmark>"
                  "</BookmarkList>");
    {
        GCMapEditForm form;
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        EXPECT_EQ(dialogs->errors, QStringList{"''x'' is not a valid integer value"});
        const BookmarkArray& marks = form.mapEditing()->bookmarks();
        EXPECT_EQ(marks[0], (Bookmark{7, 9, true}));
        EXPECT_EQ(marks[1], Bookmark{});
        EXPECT_EQ(marks[2], Bookmark{});
        EXPECT_EQ(marks[3], (Bookmark{3, 4, true}));

        GridControl& grid = *form.mainDrawGrid();
        {
            const GridControl::SelectEventBlocker quiet(grid);
            grid.setCurrentCell(20, 30);
        }
        QTest::keyClick(&grid, Qt::Key_5, Qt::ControlModifier | Qt::AltModifier);
        form.close();
    }
    EXPECT_EQ(dialogs->errors.size(), 1);
    const auto lines = readTextLines(tmp / "prog" / "bookmarklist.xml");
    ASSERT_EQ(lines.size(), 53u);
    const auto entry = [&](int n) {
        return std::vector<std::string>(lines.begin() + 3 + 5 * n, lines.begin() + 6 + 5 * n);
    };
    const auto expected = [](int n, int col, int row, bool on) {
        const std::string id = "id=\"" + std::to_string(n) + "\">";
        return std::vector<std::string>{"    <Col " + id + std::to_string(col) + "</Col>",
                                        "    <Row " + id + std::to_string(row) + "</Row>",
                                        "    <Enabled " + id + (on ? "True" : "False") +
                                            "</Enabled>"};
    };
    EXPECT_EQ(entry(0), expected(0, 7, 9, true));
    EXPECT_EQ(entry(1), expected(1, 0, 0, false));
    EXPECT_EQ(entry(2), expected(2, 0, 0, false));
    EXPECT_EQ(entry(3), expected(3, 3, 4, true));
    EXPECT_EQ(entry(5), expected(5, 20, 30, true));
}

TEST(MainWindowEditing, UnreadableBookmarkFileIsWrittenOnlyWhenBookmarksWereSet)
{
    // A folder in the file's place cannot be read (nor written), also by root.
    for (const bool setOne : {false, true}) {
        ScriptedDialogs::Scope dialogs;
        EditorSandbox tmp;
        tmp.copyShipped("textures/tileids.lst");
        std::filesystem::create_directories(tmp / "prog" / "bookmarklist.xml");
        {
            GCMapEditForm form;
            form.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
            EXPECT_TRUE(dialogs->errors.isEmpty());
            if (setOne)
                QTest::keyClick(form.mainDrawGrid(), Qt::Key_2,
                                Qt::ControlModifier | Qt::AltModifier);
            form.close();
        }
        // Only the run that set a bookmark tries to write it (and is told it failed).
        EXPECT_EQ(dialogs->errors.size(), setOne ? 1 : 0) << setOne;
    }
}

TEST_F(LoadedWindow, SelectedTileOutsideSixteenBitsIsRefusedWhenPainting)
{
    QTest::mouseClick(child<QCheckBox>("cbSortet"), Qt::LeftButton); // the full palette
    auto* findId = child<QLineEdit>("edFindID");
    MapImage& map = form->gameFiles()->map;
    const struct {
        const char* find;
        bool refused;
    } cases[] = {{"10001", true}, {"FFFFFFFF", true}, {"1A2", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.find);
        dialogs->errors.clear();
        findId->setText(c.find);
        QTest::mouseClick(child<QPushButton>("btnFind"), Qt::LeftButton);
        EXPECT_TRUE(dialogs->errors.isEmpty());
        child<QComboBox>("SelectDrawingModeComboBox")->setCurrentIndex(1);
        const auto before = map.ReadCell(3, 2);
        const std::size_t undoBefore = form->document().undoHistory().size();
        clickCell(3, 2);
        if (c.refused) {
            EXPECT_EQ(dialogs->errors, QStringList{"Range check error"});
            EXPECT_EQ(map.ReadCell(3, 2), before);
            EXPECT_EQ(form->document().undoHistory().size(), undoBefore);
        } else {
            EXPECT_TRUE(dialogs->errors.isEmpty());
            EXPECT_EQ(map.ReadCell(3, 2)->tileId, 0x1A2);
        }
    }
    dialogs->answers = {Dialogs::Answer::No};
}

// Before any palette pick, "Selected tile from list" paints the tile the
// status line names: the one the palette highlights.
TEST_F(LoadedWindow, FirstPaintWritesTheTileTheStatusLineNames)
{
    child<QComboBox>("SelectDrawingModeComboBox")->setCurrentIndex(1);
    clickCell(4, 4);
    const auto painted = form->gameFiles()->map.ReadCell(4, 4);
    ASSERT_TRUE(painted);
    const QString status = form->statusPanelText(1);
    EXPECT_TRUE(status.endsWith(
        QString::fromStdString(" - Selected tile=" + IntToSpacedHex(painted->tileId, 2))))
        << status.toStdString();
    EXPECT_EQ(painted->tileId, 3); // the first entry of the shipped list
    EXPECT_TRUE(dialogs->errors.isEmpty()) << dialogs->errors.join("\n").toStdString();
    dialogs->answers = {Dialogs::Answer::No};
}

// A drag is one stroke: Ctrl+Shift+Z takes it back in one press and Ctrl+Y
// puts it back, while the Edit menu tells what each would do.
TEST_F(LoadedWindow, DragIsUndoneInOnePressAndRedone)
{
    MapImage& map = form->gameFiles()->map;
    GridControl& grid = *form->mainDrawGrid();
    QAction* undoStroke = child<QAction>("TlUndoStroke");
    QAction* redo = child<QAction>("TlRedo");
    EXPECT_EQ(undoStroke->text(), "Undo Stroke");
    EXPECT_FALSE(undoStroke->isEnabled());
    EXPECT_EQ(redo->text(), "Redo");
    EXPECT_FALSE(redo->isEnabled());

    child<QComboBox>("SelectDrawingModeComboBox")->setCurrentIndex(2); // altitude only
    child<RadioGroup>("AltitudeRadioGroup")->setItemIndex(2);          // set to Z
    child<QLineEdit>("ZValueEdit")->setText("77");
    const auto row = [&map] {
        std::vector<std::optional<MapCell>> cells;
        for (int x = 2; x <= 4; ++x)
            cells.push_back(map.ReadCell(x, 2));
        return cells;
    };
    const auto before = row();
    mouse(QEvent::MouseButtonPress, 2, 2, Qt::LeftButton);
    mouse(QEvent::MouseMove, 3, 2, Qt::LeftButton);
    mouse(QEvent::MouseMove, 4, 2, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, 4, 2, Qt::NoButton);
    const auto painted = row();
    ASSERT_NE(painted, before);
    EXPECT_EQ(undoStroke->text(), "Undo Stroke: Paint 3 cells");
    EXPECT_TRUE(undoStroke->isEnabled());

    grid.setFocus();
    QTest::keyClick(&grid, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(row(), before);
    EXPECT_FALSE(undoStroke->isEnabled());
    EXPECT_EQ(redo->text(), "Redo: Paint 3 cells");
    EXPECT_TRUE(redo->isEnabled());

    QTest::keyClick(&grid, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(row(), painted);
    EXPECT_EQ(redo->text(), "Redo");
    EXPECT_FALSE(redo->isEnabled());

    // Ctrl+Z still takes one cell; a click after the drag is a stroke of its own.
    QTest::keyClick(&grid, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(map.ReadCell(4, 2), before[2]);
    EXPECT_EQ(map.ReadCell(3, 2), painted[1]);
    EXPECT_EQ(redo->text(), "Redo: 1 cell");
    EXPECT_EQ(undoStroke->text(), "Undo Stroke: Paint 2 cells");
    clickCell(6, 6);
    EXPECT_EQ(undoStroke->text(), "Undo Stroke: Paint 1 cell");
    EXPECT_FALSE(redo->isEnabled());
    EXPECT_TRUE(dialogs->errors.isEmpty()) << dialogs->errors.join("\n").toStdString();
    dialogs->answers = {Dialogs::Answer::No};
}

TEST_F(LoadedWindow, JumpBringsTheCurrentCellBackIntoView)
{
    GridControl& grid = *form->mainDrawGrid();
    {
        const GridControl::SelectEventBlocker quiet(grid);
        grid.setCurrentCell(100, 200);
    }
    grid.setLeftColumn(1000);
    grid.setTopRow(900);
    child<QLineEdit>("XJumpEdit")->setText("100");
    child<QLineEdit>("YJumpEdit")->setText("200");
    QTest::mouseClick(child<QToolButton>("CoordGoBtn"), Qt::LeftButton);
    EXPECT_EQ(grid.currentCell(), (GridCoord{100, 200}));
    EXPECT_LE(grid.leftColumn(), 100);
    EXPECT_GT(grid.leftColumn() + grid.visibleColumnCount(), 100);
    EXPECT_LE(grid.topRow(), 200);
    EXPECT_GT(grid.topRow() + grid.visibleRowCount(), 200);

    // Past the map's edge the jump stops at the last column, which is in view.
    child<QLineEdit>("XJumpEdit")->setText("99999");
    QTest::mouseClick(child<QToolButton>("CoordGoBtn"), Qt::LeftButton);
    EXPECT_EQ(grid.currentCell(), (GridCoord{1447, 200}));
    EXPECT_EQ(grid.leftColumn() + grid.visibleColumnCount(), 1448);
    EXPECT_TRUE(dialogs->errors.isEmpty());
}

TEST_F(LoadedWindow, RandomRangeUpDownWritesItsPositionOnEveryClick)
{
    auto* upDown = child<QSpinBox>("udRValue");
    auto* range = child<QLineEdit>("edRauschen");
    const QStyleOptionSpinBox option = upDownStyleOption(*upDown);
    const auto arrow = [&](QStyle::SubControl part) {
        return upDown->style()->subControlRect(QStyle::CC_SpinBox, &option, part, upDown).center();
    };
    upDown->setValue(9);
    QTest::mouseClick(upDown, Qt::LeftButton, {}, arrow(QStyle::SC_SpinBoxUp));
    EXPECT_EQ(upDown->value(), 10);
    EXPECT_EQ(range->text(), "10");

    // At its limits the position does not change, but it is written all the same.
    range->setText("junk");
    QTest::mouseClick(upDown, Qt::LeftButton, {}, arrow(QStyle::SC_SpinBoxUp));
    EXPECT_EQ(range->text(), "10");
    upDown->setValue(1);
    range->setText("junk");
    QTest::mouseClick(upDown, Qt::LeftButton, {}, arrow(QStyle::SC_SpinBoxDown));
    EXPECT_EQ(range->text(), "1");
    range->setText("junk");
    upDown->setFocus();
    QTest::keyClick(upDown, Qt::Key_Down);
    EXPECT_EQ(range->text(), "1");
}

} // namespace
