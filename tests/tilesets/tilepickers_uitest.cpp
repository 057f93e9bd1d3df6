#include "tests/support/widgets.h"
#include "tilesets/dlgselectmode.h"
#include "tilesets/gcfaddtile.h"

#include "../support/editorsandbox.h"
#include "../support/scripteddialogs.h"
#include "ui/gridcontrol.h"

#include <QCheckBox>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace
{

// Entry i is the tile 0x100 + i (0100 ... 011F), written in lower case, so
// 011A is entry 0x1A; enough entries for the group editor's column to scroll.
std::string longList()
{
    std::string text;
    for (int id = 0x100; id < 0x120; ++id) {
        char line[32];
        std::snprintf(line, sizeof line, "textureid=$%04x\r\n", id);
        text += line;
    }
    return text;
}

class TilePickerTest : public ::testing::Test
{
protected:
    static void show(QWidget& dialog)
    {
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    }
    static void doubleClickCell(GridControl* grid, int col, int row)
    {
        grid->ensureCellVisible(col, row);
        const QPoint at = grid->cellRect(col, row).center();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
    }
    // Dark pixels in the cell, the red frame of the current cell aside: the
    // id box's text (no game files are loaded, so every picture is white).
    static int darkPixels(GridControl* grid, int col, int row)
    {
        const QImage shot = grid->viewport()->grab().toImage();
        const QRect cell = grid->cellRect(col, row);
        int dark = 0;
        for (int y = cell.top(); y <= cell.bottom(); ++y)
            for (int x = cell.left(); x <= cell.right(); ++x)
                if (qRed(shot.pixel(x, y)) < 100 && qGray(shot.pixel(x, y)) < 100)
                    ++dark;
        return dark;
    }

    ScriptedDialogs::Scope dialogs;
    EditorSandbox tmp;
};

TEST_F(TilePickerTest, GroupEditorAddsPickedIdsAndFinds)
{
    // The dialogs spell the folder "TEXTURES": any case is found.
    tmp.writeText("prog/Textures/TILEIDS.lst", longList());
    DlgSelectMode dialog(nullptr);
    show(dialog);
    EXPECT_TRUE(dialogs->errors.isEmpty()) << dialogs->errors.join('\n').toStdString();
    EXPECT_EQ(dialog.size(), QSize(530, 217));
    EXPECT_EQ(dialog.windowTitle(), "Edit");
    auto* grid = child<GridControl>(dialog, "smallDrawGrid");
    ASSERT_EQ(grid->rowCount(), 0x20);
    EXPECT_EQ(grid->cellText(0, 0x1A), "011A");

    // Once by the button, once by a double click: the trailing comma stays.
    grid->setCurrentCell(0, 0x1A);
    QTest::mouseClick(child<QToolButton>(dialog, "btnAddID"), Qt::LeftButton);
    doubleClickCell(grid, 0, 0x1B);
    EXPECT_EQ(dialog.tileListText(), "$011A,$011B,");

    // Enter in the id list starts no new line.
    child<QPlainTextEdit>(dialog, "edTileList")->setFocus();
    QTest::keyClick(child<QPlainTextEdit>(dialog, "edTileList"), Qt::Key_Return);
    EXPECT_EQ(dialog.tileListText(), "$011A,$011B,");
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    show(dialog);

    // Find scrolls the row to the top; the current row stays, so "add" adds it.
    grid->setCurrentCell(0, 2);
    grid->setTopRow(0);
    auto* find = child<QLineEdit>(dialog, "edFindID");
    find->setText("11a");
    QTest::mouseClick(child<QPushButton>(dialog, "btnFind"), Qt::LeftButton);
    EXPECT_EQ(grid->topRow(), 0x1A);
    EXPECT_EQ(grid->currentRow(), 2);

    find->setText("999"); // not in the list: nothing happens
    QTest::mouseClick(child<QPushButton>(dialog, "btnFind"), Qt::LeftButton);
    EXPECT_EQ(grid->topRow(), 0x1A);
    find->setText("zz");
    QTest::mouseClick(child<QPushButton>(dialog, "btnFind"), Qt::LeftButton);
    EXPECT_EQ(dialogs->errors, QStringList{"''$zz'' is not a valid integer value"});
    EXPECT_TRUE(dialog.isVisible());
}

TEST_F(TilePickerTest, ShowIdHidesTheIdBoxesOfTheGroupEditorOnly)
{
    tmp.writeText("prog/textures/tileids.lst", "textureid=$011a\r\ntextureid=$011b\r\n");
    DlgSelectMode groups(nullptr);
    show(groups);
    auto* groupGrid = child<GridControl>(groups, "smallDrawGrid");
    EXPECT_GT(darkPixels(groupGrid, 0, 0), 0);
    QTest::mouseClick(child<QCheckBox>(groups, "cbShowID"), Qt::LeftButton);
    EXPECT_EQ(darkPixels(groupGrid, 0, 0), 0);

    GCFAddTile single(nullptr);
    show(single);
    EXPECT_EQ(single.size(), QSize(422, 166));
    auto* singleGrid = child<GridControl>(single, "smallDrawGrid");
    ASSERT_EQ(singleGrid->columnCount(), 2);
    ASSERT_EQ(singleGrid->rowCount(), 1);
    EXPECT_GT(darkPixels(singleGrid, 1, 0), 0);
}

TEST_F(TilePickerTest, SingleIdDialogKeepsTheLastAddedId)
{
    tmp.writeText("prog/textures/tileids.lst", longList());
    GCFAddTile dialog(nullptr);
    dialog.setWindowTitle("Insert");
    dialog.setFieldLabel("Insert a new Item");
    dialog.setFieldText("$");
    show(dialog);
    auto* grid = child<GridControl>(dialog, "smallDrawGrid");
    EXPECT_EQ(grid->cellText(0x1A, 0), "011A");
    EXPECT_EQ(child<QLineEdit>(dialog, "edAddTile")->accessibleName(), "Insert a new Item");

    grid->setCurrentCell(0x1A, 0);
    QTest::mouseClick(child<QToolButton>(dialog, "btnAddID"), Qt::LeftButton);
    EXPECT_EQ(dialog.fieldText(), "$011A");
    doubleClickCell(grid, 0x1B, 0);
    EXPECT_EQ(dialog.fieldText(), "$011B");
}

TEST_F(TilePickerTest, UnreadableDefaultListKeepsTheEntriesBeforeTheFailure)
{
    {
        GCFAddTile missing(nullptr);
        ASSERT_EQ(dialogs->errors.size(), 1);
        EXPECT_TRUE(dialogs->errors[0].startsWith("Cannot open file"))
            << dialogs->errors[0].toStdString();
        EXPECT_EQ(child<GridControl>(missing, "smallDrawGrid")->columnCount(), 0);
    }
    tmp.writeText("prog/textures/tileids.lst", "textureid=$0003\r\nbad\r\ntextureid=$0004\r\n");
    DlgSelectMode dialog(nullptr);
    show(dialog);
    ASSERT_EQ(dialogs->errors.size(), 2);
    EXPECT_EQ(dialogs->errors[1], "''bad'' is not a valid integer value");
    auto* grid = child<GridControl>(dialog, "smallDrawGrid");
    ASSERT_EQ(grid->rowCount(), 3);
    EXPECT_EQ(grid->cellText(0, 0), "0003");
    EXPECT_EQ(grid->cellText(0, 1), "");
    // A cell without id adds nothing.
    grid->setCurrentCell(0, 2);
    QTest::mouseClick(child<QToolButton>(dialog, "btnAddID"), Qt::LeftButton);
    EXPECT_EQ(dialog.tileListText(), "");
}

TEST_F(TilePickerTest, EveryControlHasANameAndAnAccessibleName)
{
    tmp.writeText("prog/textures/tileids.lst", "textureid=$0003\r\n");
    DlgSelectMode groups(nullptr);
    GCFAddTile single(nullptr);
    for (const QWidget* dialog : {static_cast<QWidget*>(&groups), static_cast<QWidget*>(&single)}) {
        for (const QWidget* w : dialog->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            EXPECT_FALSE(w->objectName().isEmpty()) << w->metaObject()->className();
            EXPECT_FALSE(w->accessibleName().isEmpty()) << w->objectName().toStdString();
        }
    }
}

} // namespace
