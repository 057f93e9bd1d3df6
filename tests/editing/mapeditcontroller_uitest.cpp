#include "../support/scripteddialogs.h"
#include "document/mapdocument.h"
#include "editing/mapeditcontroller.h"
#include "editing/paintingtool.h"
#include "editing/paintpanel.h"
#include "editing/toolmanager.h"
#include "editing/toolsettings.h"
#include "smallmap.h"
#include "ui/gridcontrol.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>
#include <QWidget>

#include <gtest/gtest.h>

namespace
{

// A document holding a SmallMap, seen as the tests see a SmallMap: its cells
// and the cells written, in order.
struct DocumentMap {
    MapDocument document;
    std::vector<std::pair<int, int>> writes;

    DocumentMap()
    {
        const SmallMap initial;
        const std::vector<std::uint8_t> bytes(initial.image.bytes().begin(),
                                              initial.image.bytes().end());
        document.adopt(GameFiles{MapImage(bytes, SmallMap::kVariant), TileArt()}, "map2.mul", {});
        QObject::connect(&document, &MapDocument::cellChanged,
                         [this](int x, int y) { writes.emplace_back(x, y); });
        QObject::connect(&document, &MapDocument::cellsChanged, [this](const CellBatch& cells) {
            cells.forEach([this](int x, int y) { writes.emplace_back(x, y); });
        });
    }
    MapCell cell(int x, int y) const { return *document.files()->map.ReadCell(x, y); }
    void set(int x, int y, MapCell value)
    {
        document.cells()->WriteCell(x, y, value);
        writes.clear();
    }
};

// The controls of the main window that the keys, the painting panel and the
// tools use, on a plain widget, with a 16 x 16 map, wired as the window wires
// them.
struct EditorBench {
    QWidget window;
    MapEditControls controls;
    PaintPanelControls panel;
    DocumentMap map;
    std::vector<QToolButton*> toolButtons;
    MapEditController* controller = nullptr;
    ToolSettings* settings = nullptr;
    ToolManager* tools = nullptr;
    int statusUpdates = 0;
    std::optional<std::uint16_t> picked;

    EditorBench()
    {
        controls.window = &window;
        controls.grid = new GridControl(&window);
        controls.grid->setGeometry(0, 0, 200, 200);
        controls.grid->setColumnCount(16);
        controls.grid->setRowCount(16);
        controls.grid->setCellSize(30, 30);
        auto* group = new QButtonGroup(&window);
        for (int i = 0; i <= 16; ++i) {
            auto* button = new QToolButton(&window);
            button->setCheckable(true);
            group->addButton(button);
            toolButtons.push_back(button);
        }
        toolButtons[0]->setChecked(true);
        panel.brushSizeMover = new QSpinBox(&window);
        panel.brushSizeMover->setRange(1, 9);
        panel.brushSizeEdit = new QLineEdit("1", &window);
        panel.randomRangeEdit = new QLineEdit("1", &window);
        panel.randomRangeUpDown = new QSpinBox(&window);
        panel.zValueEdit = new QLineEdit("0", &window);
        controls.xJumpEdit = new QLineEdit(&window);
        controls.yJumpEdit = new QLineEdit(&window);
        controls.coordGoButton = new QToolButton(&window);

        MapEditHooks hooks;
        hooks.updateStatusLine = [this] { ++statusUpdates; };
        hooks.showTileInPalette = [this](std::uint16_t tile) { picked = tile; };
        controller = new MapEditController(map.document, controls, hooks, &window);
        new PaintPanel(
            panel, [this] { ++statusUpdates; }, &window);

        settings = new ToolSettings(&window);
        settings->setAltitudeMode(3);
        settings->setSelectedTileId(0x99);
        settings->setTileGroups([](int) {
            return std::optional<TTileNamed>(TTileNamed{"Cave", {"$1DB"}});
        });
        QObject::connect(panel.brushSizeMover, &QSpinBox::valueChanged, settings,
                         &ToolSettings::setBrushSize);
        QObject::connect(panel.zValueEdit, &QLineEdit::textChanged, settings,
                         [this](const QString& text) { settings->setZText(text.toStdString()); });
        tools = new ToolManager(controls.grid, &window);
        QObject::connect(tools, &ToolManager::tilePicked, controller, [this](int column, int row) {
            controller->MainDrawGridMouseDown(Qt::RightButton, column, row);
        });
        const PaintingEnvironment painting{
            map.document,   *settings, controller->engine(),
            *controls.grid, &window,   [this] { panel.zValueEdit->setText("0"); }};
        tools->addTool(std::make_unique<PaintTool>(painting), toolButtons[0]);
        tools->addTool(std::make_unique<FillTool>(painting), toolButtons[1]);
        for (int pattern = 1; pattern <= 14; ++pattern)
            tools->addTool(std::make_unique<CavePatternTool>(painting, pattern),
                           toolButtons[static_cast<std::size_t>(pattern + 1)]);
        tools->addTool(std::make_unique<CustomBrushTool>(painting), toolButtons[16]);
        window.resize(400, 300);
        window.show();
    }

    GridControl& grid() { return *controls.grid; }
    QPoint centre(int col, int row) { return grid().cellRect(col, row).center(); }
    void mouse(QEvent::Type type, int col, int row, Qt::MouseButtons buttons)
    {
        const QPoint pos = centre(col, row);
        QMouseEvent event(type, pos, grid().viewport()->mapToGlobal(pos), Qt::LeftButton, buttons,
                          Qt::NoModifier);
        QApplication::sendEvent(grid().viewport(), &event);
    }
    void click(int col, int row)
    {
        QTest::mouseClick(grid().viewport(), Qt::LeftButton, {}, centre(col, row));
    }
    void useDrawingMode(int index) { settings->setDrawingMode(index); }
    void placeQuietly(int col, int row)
    {
        const GridControl::SelectEventBlocker quiet(grid());
        grid().setCurrentCell(col, row);
    }
};

TEST(MapEditController, ClickPaintsTheClickedSquare)
{
    EditorBench bench;
    bench.useDrawingMode(kDrawingModeSelectedTile);
    bench.panel.brushSizeMover->setValue(2);
    EXPECT_EQ(bench.panel.brushSizeEdit->text(), "2");
    bench.click(3, 4);
    EXPECT_EQ(bench.map.writes, (std::vector<std::pair<int, int>>{{3, 4}, {3, 5}, {4, 4}, {4, 5}}));
    EXPECT_EQ(bench.map.cell(4, 5).tileId, 0x99);
    EXPECT_EQ(bench.grid().currentCell(), (GridCoord{3, 4}));
    EXPECT_EQ(bench.map.document.undoHistory().size(), 4u);
}

TEST(MapEditController, DragWithFillFillsBetweenTheFirstTwoCells)
{
    EditorBench bench;
    bench.useDrawingMode(kDrawingModeSelectedTile);
    bench.toolButtons[1]->setChecked(true);
    bench.mouse(QEvent::MouseButtonPress, 0, 0, Qt::LeftButton);
    bench.mouse(QEvent::MouseMove, 1, 0, Qt::LeftButton);
    bench.mouse(QEvent::MouseMove, 2, 0, Qt::LeftButton);
    bench.mouse(QEvent::MouseButtonRelease, 2, 0, Qt::NoButton);
    EXPECT_EQ(bench.map.writes, (std::vector<std::pair<int, int>>{{0, 0}, {1, 0}}));
    EXPECT_TRUE(bench.controller->engine().state().FillPending);
    EXPECT_EQ(bench.controller->engine().state().FillStart, (GridCoord{2, 0}));
}

TEST(MapEditController, ArrowKeysMoveWithoutPainting)
{
    EditorBench bench;
    bench.useDrawingMode(kDrawingModeSelectedTile);
    bench.placeQuietly(2, 5);
    const int statusBefore = bench.statusUpdates;
    QTest::keyClick(&bench.grid(), Qt::Key_Right);
    EXPECT_EQ(bench.grid().currentCell(), (GridCoord{3, 5}));
    EXPECT_EQ(bench.grid().leftColumn(), 1);
    EXPECT_GT(bench.statusUpdates, statusBefore);
    EXPECT_TRUE(bench.map.writes.empty());
    EXPECT_FALSE(bench.controller->engine().state().SkipNextSelect);

    // In the last column the cell cannot move, so the skip waits for the
    // next selection, which then paints nothing.
    bench.placeQuietly(15, 5);
    QTest::keyClick(&bench.grid(), Qt::Key_Right);
    EXPECT_TRUE(bench.controller->engine().state().SkipNextSelect);
    bench.click(8, 8);
    EXPECT_TRUE(bench.map.writes.empty());
    bench.click(8, 8);
    EXPECT_EQ(bench.map.writes.size(), 1u);

    // Page Down has no skip and paints where it lands.
    QTest::keyClick(&bench.grid(), Qt::Key_PageDown);
    EXPECT_EQ(bench.map.writes.size(), 2u);
}

TEST(MapEditController, CtrlAltDigitSetsABookmarkAndCtrlDigitJumpsToIt)
{
    EditorBench bench;
    bench.useDrawingMode(kDrawingModeSelectedTile);
    bench.placeQuietly(10, 12);
    QTest::keyClick(&bench.grid(), Qt::Key_3, Qt::ControlModifier | Qt::AltModifier);
    const Bookmark& mark = bench.controller->bookmarks()[3];
    EXPECT_TRUE(mark.enabled);
    EXPECT_EQ(mark.x, 10);
    EXPECT_EQ(mark.y, 12);
    EXPECT_EQ(bench.controls.xJumpEdit->text(), "10");
    EXPECT_EQ(bench.controls.yJumpEdit->text(), "12");

    bench.placeQuietly(0, 0);
    bench.grid().setTopLeft(0, 0);
    QTest::keyClick(&bench.grid(), Qt::Key_3, Qt::ControlModifier);
    EXPECT_EQ(bench.grid().currentCell(), (GridCoord{10, 12}));
    EXPECT_GE(bench.grid().leftColumn() + bench.grid().visibleColumnCount(), 11);
    // The jump paints nothing, and the keypad's digits do nothing.
    EXPECT_TRUE(bench.map.writes.empty());
    bench.placeQuietly(0, 0);
    QTest::keyClick(&bench.grid(), Qt::Key_3, Qt::ControlModifier | Qt::KeypadModifier);
    EXPECT_EQ(bench.grid().currentCell(), (GridCoord{0, 0}));

    // The same keys on another cell clear it and store that cell.
    bench.placeQuietly(5, 5);
    QTest::keyClick(&bench.grid(), Qt::Key_3, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_FALSE(mark.enabled);
    EXPECT_EQ(mark.x, 5);
    bench.placeQuietly(1, 1);
    QTest::keyClick(&bench.grid(), Qt::Key_3, Qt::ControlModifier);
    EXPECT_EQ(bench.grid().currentCell(), (GridCoord{1, 1}));

    // Ctrl + digit also works from the jump edits.
    bench.controller->bookmarks()[4] = Bookmark{7, 9, true};
    QTest::keyClick(bench.controls.xJumpEdit, Qt::Key_4, Qt::ControlModifier);
    EXPECT_EQ(bench.grid().currentCell(), (GridCoord{7, 9}));
}

TEST(MapEditController, JumpLimitsAndReportsBadText)
{
    ScriptedDialogs::Scope dialogs;
    EditorBench bench;
    bench.controls.xJumpEdit->setText("99999");
    bench.controls.yJumpEdit->setText("-5");
    bench.controls.coordGoButton->click();
    EXPECT_EQ(bench.grid().currentCell(), (GridCoord{15, 0}));
    EXPECT_EQ(bench.controls.xJumpEdit->text(), "99999");

    bench.controls.xJumpEdit->setText("");
    bench.controls.coordGoButton->click();
    EXPECT_EQ(dialogs->errors, QStringList{"'''' is not a valid integer value"});
    EXPECT_EQ(bench.grid().currentCell(), (GridCoord{15, 0}));
    EXPECT_TRUE(bench.grid().selectEventsEnabled());
}

TEST(PaintPanel, ZEditTakesOnlyDigitsAndMinus)
{
    EditorBench bench;
    bench.panel.zValueEdit->clear();
    QTest::keyClicks(bench.panel.zValueEdit, "-1a2.");
    EXPECT_EQ(bench.panel.zValueEdit->text(), "-12");
    QTest::keyClick(bench.panel.zValueEdit, Qt::Key_Backspace);
    EXPECT_EQ(bench.panel.zValueEdit->text(), "-1");
    // Editing keys are no typed characters: they keep working.
    QTest::keyClick(bench.panel.zValueEdit, Qt::Key_Home);
    QTest::keyClick(bench.panel.zValueEdit, Qt::Key_Delete);
    EXPECT_EQ(bench.panel.zValueEdit->text(), "1");
    QTest::keyClick(bench.panel.zValueEdit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(bench.panel.zValueEdit, "7");
    EXPECT_EQ(bench.panel.zValueEdit->text(), "7");
}

TEST(MapEditController, ZOutOfRangeResetsZAndPaintsNothing)
{
    ScriptedDialogs::Scope dialogs;
    EditorBench bench;
    bench.useDrawingMode(kDrawingModeSelectedTile);
    bench.panel.zValueEdit->setText("200");
    bench.click(1, 1);
    EXPECT_EQ(dialogs->messages, QStringList{"Z must be between -128 to 127!"});
    EXPECT_EQ(bench.panel.zValueEdit->text(), "0");
    EXPECT_TRUE(bench.map.writes.empty());
    // The selection itself goes through.
    EXPECT_EQ(bench.grid().currentCell(), (GridCoord{1, 1}));
}

TEST(MapEditController, RightClickPicksTheTileAndLoadEmptiesUndo)
{
    EditorBench bench;
    bench.map.set(4, 4, MapCell{0x1234, 9});
    QTest::mouseClick(bench.grid().viewport(), Qt::RightButton, {}, bench.centre(4, 4));
    EXPECT_EQ(bench.picked, 0x1234);
    EXPECT_EQ(bench.grid().currentCell(), (GridCoord{0, 0}));
    EXPECT_TRUE(bench.map.writes.empty());

    bench.map.document.undoHistory().append(UndoEntry{1, 1, 0, 0});
    bench.map.document.adopt(
        GameFiles{
            MapImage(std::vector<std::uint8_t>(SmallMap::kVariant.fileSize, 0), SmallMap::kVariant),
            TileArt()},
        "map2.mul", {});
    EXPECT_TRUE(bench.map.document.undoHistory().empty());
}

} // namespace
