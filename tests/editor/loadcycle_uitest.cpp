// The main window around "Load": what the status line, the undo history and
// the loaded map do when cells change and when a load succeeds or fails.

#include "base/numbertext.h"
#include "editing/mapeditcontroller.h"
#include "editor/gcmapeditform.h"
#include "gamefiles/fileio.h"
#include "sampleworld/sampleworld.h"
#include "tests/support/editorsandbox.h"
#include "tests/support/mapvariants.h"
#include "tests/support/scripteddialogs.h"
#include "tests/support/widgets.h"
#include "tilesets/tilepalette.h"
#include "ui/gridcontrol.h"
#include "ui/radiogroup.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace fs = std::filesystem;

namespace
{

QString q(const fs::path& p)
{
    return QString::fromStdString(p.string());
}

std::string hoverText(int x, int y, const MapCell& cell)
{
    return "X=" + std::to_string(x) + " - Y=" + std::to_string(y) +
           " - Altitude=" + std::to_string(cell.altitude) +
           " - Tile=" + IntToSpacedHex(cell.tileId, 2);
}

class LoadCycle : public ::testing::Test
{
protected:
    void SetUp() override
    {
        tmp.writeText("prog/textures/tileids.lst", "$0003\r\n$0004\r\n");
        writeGameDirectory(tmp / "game");
        mapA = writeMap(tmp / "a/map4.mul", variantNamed("Tokuno"));
        form = std::make_unique<GCMapEditForm>();
        form->resize(1000, 700); // room for the cells the tests click
        form->show();
        edit("MapEdit")->setText(q(mapA));
        edit("UOPathEdit")->setText(q(tmp / "game"));
        pressLoad();
        ASSERT_TRUE(form->hasCellAccess());
        grid = form->mainDrawGrid();
    }

    template <typename T = QWidget> T* child(const char* name) const
    {
        return ::child<T>(*form, name);
    }
    QLineEdit* edit(const char* name) const { return child<QLineEdit>(name); }
    QPushButton* loadButton() const { return child<QPushButton>("btnLoad"); }
    // "Load" runs once the click has returned, as it may ask a question.
    void pressLoad() const
    {
        QTest::mouseClick(loadButton(), Qt::LeftButton);
        QCoreApplication::processEvents();
    }
    QPushButton* saveButton() const { return child<QPushButton>("btnSave"); }
    MapImage& map() const { return form->gameFiles()->map; }

    // Painting a clicked cell with `tile` (when given) and altitude `z`.
    void paintWith(std::optional<std::uint16_t> tile, int z)
    {
        if (tile)
            form->tilePalette()->ShowTileInPalette(*tile);
        child<QComboBox>("SelectDrawingModeComboBox")->setCurrentIndex(tile ? 1 : 2);
        child<RadioGroup>("AltitudeRadioGroup")->setItemIndex(2);
        edit("ZValueEdit")->setText(QString::number(z));
    }
    void clickCell(int x, int y)
    {
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->cellRect(x, y).center());
    }

    EditorSandbox tmp;
    ScriptedDialogs::Scope dialogs;
    fs::path mapA;
    std::unique_ptr<GCMapEditForm> form;
    GridControl* grid = nullptr;
};

// A paint or an undo of the cell under the pointer shows in the status line
// at once; the pointer does not move in between.
TEST_F(LoadCycle, StatusLineFollowsPaintAndUndoUnderThePointer)
{
    const int x = 3, y = 2;
    const MapCell before = *map().ReadCell(x, y);
    const MapCell painted{static_cast<std::uint16_t>(before.tileId == 4 ? 3 : 4),
                          static_cast<std::int8_t>(before.altitude == 9 ? 10 : 9)};
    paintWith(painted.tileId, painted.altitude);

    QTest::mouseMove(grid->viewport(), grid->cellRect(x, y).center());
    ASSERT_EQ(form->hoverCell(), QPoint(x, y));
    EXPECT_EQ(form->statusPanelText(0).toStdString(), hoverText(x, y, before));

    clickCell(x, y);
    ASSERT_EQ(map().ReadCell(x, y), painted);
    EXPECT_EQ(form->statusPanelText(0).toStdString(), hoverText(x, y, painted));

    child<QAction>("TlUndo")->trigger();
    ASSERT_EQ(map().ReadCell(x, y), before);
    EXPECT_EQ(form->statusPanelText(0).toStdString(), hoverText(x, y, before));

    // A change elsewhere leaves the line on the hovered cell.
    ASSERT_TRUE(map().WriteCell(x + 1, y, painted));
    EXPECT_EQ(form->statusPanelText(0).toStdString(), hoverText(x, y, before));
    ASSERT_TRUE(map().WriteCell(x, y, painted));
    EXPECT_EQ(form->statusPanelText(0).toStdString(), hoverText(x, y, painted));
}

// Entries recorded on the map before a load must not be written into the map
// the load brought; here the file holds the painted cell, so an undo that
// went through would bring the old altitude back.
TEST_F(LoadCycle, LoadButtonEmptiesTheUndoHistory)
{
    const MapCell before = *map().ReadCell(2, 3);
    const int z = before.altitude == 7 ? 8 : 7;
    paintWith(std::nullopt, z);
    clickCell(2, 3);
    const MapCell painted{before.tileId, static_cast<std::int8_t>(z)};
    ASSERT_EQ(map().ReadCell(2, 3), painted);
    ASSERT_FALSE(form->document().undoHistory().empty());

    QTest::mouseClick(saveButton(), Qt::LeftButton);
    pressLoad();
    EXPECT_TRUE(dialogs->questions.isEmpty()); // saved: nothing to ask
    EXPECT_TRUE(form->document().undoHistory().empty());

    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Z, Qt::ControlModifier);
    child<QAction>("TlUndo")->trigger();
    EXPECT_EQ(map().ReadCell(2, 3), painted);
    EXPECT_FALSE(form->mapModified());
    EXPECT_TRUE(dialogs->errors.isEmpty()) << dialogs->errors.join("\n").toStdString();
}

// A load that fails while reading (a picture file vanished after the paths
// were checked) reports the error and leaves the previous map in place:
// shown, painted, undoable and saved to its own file.
TEST_F(LoadCycle, FailedLoadKeepsThePreviousMapShownAndSaveable)
{
    const MapCell changed{0x0AAA, -20};
    ASSERT_TRUE(map().WriteCell(5, 6, changed));
    paintWith(std::nullopt, 33);
    clickCell(7, 8);
    const MapCell painted = *map().ReadCell(7, 8);
    ASSERT_EQ(painted.altitude, 33);

    // Another valid map and the same directory, then texmaps.mul goes away.
    const fs::path mapB = writeMap(tmp / "b/map4.mul", variantNamed("Tokuno"));
    edit("MapEdit")->setText(q(mapB));
    ASSERT_TRUE(form->mapPathValid() && form->gamePathValid());
    fs::remove(tmp / "game/texmaps.mul");
    dialogs->answers = {Dialogs::Answer::No}; // do not save the changes first
    pressLoad();

    ASSERT_EQ(dialogs->errors.size(), 1);
    EXPECT_TRUE(dialogs->errors[0].startsWith("Cannot open file"))
        << dialogs->errors[0].toStdString();
    EXPECT_TRUE(dialogs->errors[0].contains("texmaps.mul")) << dialogs->errors[0].toStdString();

    ASSERT_TRUE(form->hasCellAccess());
    EXPECT_EQ(form->loadedMapPath(), mapA);
    EXPECT_EQ(map().ReadCell(5, 6), changed);
    EXPECT_EQ(map().ReadCell(7, 8), painted);
    EXPECT_TRUE(form->mapModified());
    EXPECT_EQ(child<QLabel>("MapInfo")->text(), "Tokuno");
    QTest::mouseMove(grid->viewport(), grid->cellRect(5, 6).center());
    EXPECT_EQ(form->statusPanelText(0).toStdString(), hoverText(5, 6, changed));

    // The history still belongs to this map.
    child<QAction>("TlUndo")->trigger();
    EXPECT_EQ(map().ReadCell(7, 8), sampleTerrainCell(7, 8));

    ASSERT_TRUE(saveButton()->isEnabled());
    QTest::mouseClick(saveButton(), Qt::LeftButton);
    ASSERT_EQ(dialogs->errors.size(), 1);
    EXPECT_FALSE(form->mapModified());
    const auto saved = readWholeFile(mapA);
    EXPECT_TRUE(std::equal(saved.begin(), saved.end(), map().bytes().begin(), map().bytes().end()));
    EXPECT_EQ(MapImage::load(mapA).ReadCell(5, 6), changed);
    // The map the failed load named is untouched.
    EXPECT_EQ(MapImage::load(mapB).ReadCell(5, 6), sampleTerrainCell(5, 6));
}

} // namespace
