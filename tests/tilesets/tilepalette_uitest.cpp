#include "tests/support/widgets.h"
#include "tilesets/tilepalette.h"

#include "../support/scripteddialogs.h"
#include "../support/tempdir.h"
#include "base/programdir.h"
#include "ui/gridcontrol.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace
{

class TilePaletteTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        setProgramDirectory(dir.path());
        dir.writeText("textures/tileids.lst",
                      "textureid=$0003\r\ntextureid=$01a2\r\ntextureid=3\r\n");
        dir.writeText("textures/second.lst", "textureid=$0010\r\n");
        modes.addItems({"Don't draw", "Selected tile from list", "Altitude only"});
        palette.setDrawingModeList(&modes);
        palette.setStatusLineUpdater([this] { ++statusUpdates; });
        palette.resize(200, 160); // about one row in view, so finds scroll
        palette.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&palette));
        palette.FillTextureListMenu("tileids.lst");
        palette.LoadTextureList("tileids.lst");
    }
    void TearDown() override { setProgramDirectory({}); }

    template <typename T> T* child(const char* name) { return ::child<T>(palette, name); }
    GridControl* sorted() { return child<GridControl>("SortedTextureGrid"); }
    GridControl* full() { return child<GridControl>("TextureDrawGrid"); }

    void find(const QString& text)
    {
        child<QLineEdit>("edFindID")->setText(text);
        QTest::mouseClick(child<QPushButton>("btnFind"), Qt::LeftButton);
    }
    void clickRow(GridControl* grid, int row)
    {
        grid->setTopRow(row);
        const QRect rect = grid->cellRect(0, row);
        ASSERT_FALSE(rect.isEmpty());
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, rect.center());
    }
    QRgb middleOfRow(GridControl* grid, int row)
    {
        const QImage shot = grid->viewport()->grab().toImage();
        return shot.pixel(grid->cellRect(0, row).center());
    }

    ScriptedDialogs::Scope dialogs;
    TempDir dir;
    QComboBox modes;
    TilePalette palette;
    int statusUpdates = 0;
};

TEST_F(TilePaletteTest, FindsInTheSortedPalette)
{
    ASSERT_EQ(sorted()->rowCount(), 3);
    EXPECT_EQ(sorted()->cellText(0, 1), "01A2");
    EXPECT_EQ(palette.FindSortedRow(3), 0);

    find("1a2");
    EXPECT_EQ(palette.SelectedTileId(), 0x1A2);
    EXPECT_EQ(sorted()->topRow(), palette.FindSortedRow(0x1A2));

    find("3");
    EXPECT_EQ(palette.SelectedTileId(), 3);
    EXPECT_EQ(sorted()->topRow(), 0);

    find("99"); // not in the list: nothing changes
    EXPECT_EQ(palette.SelectedTileId(), 3);
    find("");
    EXPECT_EQ(palette.SelectedTileId(), 3);

    find("xyz");
    EXPECT_EQ(dialogs->errors, QStringList{"''$xyz'' is not a valid integer value"});
    // A find changes neither the current row nor the drawing mode.
    EXPECT_EQ(sorted()->currentRow(), 0);
    EXPECT_EQ(modes.currentIndex(), 0);
}

TEST_F(TilePaletteTest, FindsInTheFullPaletteAndKeepsEachView)
{
    QTest::mouseClick(child<QCheckBox>("cbSortet"), Qt::LeftButton);
    ASSERT_TRUE(full()->isVisible());
    EXPECT_FALSE(sorted()->isVisible());
    find("1F4");
    EXPECT_EQ(palette.SelectedTileId(), 500);
    EXPECT_EQ(full()->topRow(), 500);

    QTest::mouseClick(child<QCheckBox>("cbSortet"), Qt::LeftButton);
    EXPECT_TRUE(sorted()->isVisible());
    EXPECT_EQ(sorted()->topRow(), 0);
    QTest::mouseClick(child<QCheckBox>("cbSortet"), Qt::LeftButton);
    EXPECT_EQ(full()->topRow(), 500);
}

TEST_F(TilePaletteTest, ClickSelectsTheTileAndTheDrawingMode)
{
    QTest::mouseClick(child<QCheckBox>("cbSortet"), Qt::LeftButton);
    clickRow(full(), 500);
    EXPECT_EQ(palette.SelectedTileId(), 500);
    EXPECT_EQ(palette.statusTileId(), 500);
    EXPECT_EQ(modes.currentIndex(), 1);
    EXPECT_EQ(statusUpdates, 1);

    modes.setCurrentIndex(0);
    QTest::mouseClick(child<QCheckBox>("cbSortet"), Qt::LeftButton);
    clickRow(sorted(), 1);
    EXPECT_EQ(palette.SelectedTileId(), 0x1A2);
    EXPECT_EQ(palette.statusTileId(), 0x1A2);
    EXPECT_EQ(modes.currentIndex(), 1);
    EXPECT_EQ(statusUpdates, 2);
}

// Enter and Space pick the current row of the palette shown, as a click does.
TEST_F(TilePaletteTest, EnterAndSpacePickTheCurrentRow)
{
    struct Case {
        const char* name;
        bool sortedShown;
        int key;
        Qt::KeyboardModifiers modifiers;
        int row;
        int tile;
    };
    const Case cases[] = {
        {"Return on the sorted palette", true, Qt::Key_Return, Qt::NoModifier, 1, 0x1A2},
        {"Enter of the keypad on the full palette", false, Qt::Key_Enter, Qt::KeypadModifier, 500,
         500},
        {"Space on the full palette", false, Qt::Key_Space, Qt::NoModifier, 7, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        modes.setCurrentIndex(0);
        if (child<QCheckBox>("cbSortet")->isChecked() != c.sortedShown)
            QTest::mouseClick(child<QCheckBox>("cbSortet"), Qt::LeftButton);
        GridControl* grid = c.sortedShown ? sorted() : full();
        grid->setCurrentCell(0, c.row);
        const int updates = statusUpdates;
        QTest::keyClick(grid, Qt::Key(c.key), c.modifiers);
        EXPECT_EQ(palette.SelectedTileId(), c.tile);
        EXPECT_EQ(modes.currentIndex(), 1);
        EXPECT_EQ(statusUpdates, updates + 1);
    }
    // Moving on picks nothing.
    QTest::keyClick(full(), Qt::Key_Down);
    EXPECT_EQ(full()->currentRow(), 8);
    EXPECT_EQ(palette.SelectedTileId(), 7);
    EXPECT_TRUE(dialogs->errors.isEmpty()) << dialogs->errors.join("\n").toStdString();
}

// Until a tile is picked, painting uses the tile the palette highlights,
// the one the status line names.
TEST_F(TilePaletteTest, BeforeAnyPickTheHighlightedTileIsTheSelectedOne)
{
    EXPECT_EQ(palette.SelectedTileId(), 3);
    QTest::keyClick(sorted(), Qt::Key_Down);
    EXPECT_EQ(palette.SelectedTileId(), 0x1A2);
    QTest::mouseClick(child<QCheckBox>("cbSortet"), Qt::LeftButton);
    EXPECT_EQ(palette.SelectedTileId(), 0);
    EXPECT_EQ(palette.SelectedTileId(), palette.statusTileId());
}

TEST_F(TilePaletteTest, ListMenuSwitchesListsAndFailuresChangeNothing)
{
    const QList<QAction*> entries = child<QMenu>("pmCustomTextures")->actions();
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[0]->text(), "second.lst");
    EXPECT_FALSE(entries[0]->isChecked());
    EXPECT_TRUE(entries[1]->isChecked());

    entries[0]->trigger();
    EXPECT_TRUE(entries[0]->isChecked());
    EXPECT_FALSE(entries[1]->isChecked());
    ASSERT_EQ(sorted()->rowCount(), 1);
    EXPECT_EQ(sorted()->cellText(0, 0), "0010");

    // A list that breaks half-way, picked from the menu: its error is shown,
    // and the palette and the check mark stay on the list it holds.
    entries[1]->trigger();
    dir.writeText("textures/bad.lst",
                  "textureid=$0020\r\nnonsense\r\ntextureid=5\r\ntextureid=6\r\n");
    palette.FillTextureListMenu("TILEIDS.LST"); // the file lookup ignores case, so does the mark
    const QList<QAction*> three = child<QMenu>("pmCustomTextures")->actions();
    ASSERT_EQ(three.size(), 3);
    EXPECT_EQ(three[2]->text(), "tileids.lst");
    EXPECT_TRUE(three[2]->isChecked());
    EXPECT_EQ(three[0]->text(), "bad.lst");
    three[0]->trigger();
    ASSERT_EQ(dialogs->errors.size(), 1);
    EXPECT_EQ(dialogs->errors[0], "''nonsense'' is not a valid integer value");
    EXPECT_FALSE(three[0]->isChecked());
    EXPECT_TRUE(three[2]->isChecked());
    const QStringList before = {"0003", "01A2", "0003"};
    ASSERT_EQ(sorted()->rowCount(), 3);
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(sorted()->cellText(0, row), before[row]);

    std::filesystem::remove(dir / "textures" / "bad.lst");
    three[0]->trigger();
    EXPECT_EQ(dialogs->errors.size(), 2);
    EXPECT_TRUE(three[2]->isChecked());
    EXPECT_EQ(sorted()->rowCount(), 3);
}

TEST_F(TilePaletteTest, WithoutGameFilesFullRowsAreBlackAndSortedRowsWhite)
{
    EXPECT_EQ(middleOfRow(sorted(), 0), qRgb(255, 255, 255));
    QTest::mouseClick(child<QCheckBox>("cbSortet"), Qt::LeftButton);
    EXPECT_EQ(middleOfRow(full(), 1), qRgb(0, 0, 0));
}

} // namespace
