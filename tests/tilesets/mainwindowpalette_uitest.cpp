#include "editor/gcmapeditform.h"
#include "tests/support/widgets.h"

#include "../support/editorsandbox.h"
#include "../support/scripteddialogs.h"
#include "tilesets/tilepalette.h"
#include "ui/gridcontrol.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace
{

class MainWindowPaletteTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        tmp.copyShipped("tilelist.xml");
        tmp.copyShipped("textures/tileids.lst");
    }

    ScriptedDialogs::Scope dialogs;
    EditorSandbox tmp;
};

TEST_F(MainWindowPaletteTest, StartsWithTheShippedGroupsAndList)
{
    GCMapEditForm form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_TRUE(dialogs->errors.isEmpty()) << dialogs->errors.join("\n").toStdString();

    const auto* modes = child<QComboBox>(form, "SelectDrawingModeComboBox");
    ASSERT_GE(modes->count(), 3 + 10);
    EXPECT_EQ(modes->itemText(0), "Don't draw");
    EXPECT_EQ(modes->itemText(1), "Selected tile from list");
    EXPECT_EQ(modes->itemText(2), "Altitude only");
    EXPECT_EQ(modes->itemText(3), "Grass");
    EXPECT_EQ(modes->currentIndex(), 0);
    ASSERT_TRUE(form.tileGroup(3));
    EXPECT_EQ(form.tileGroup(3)->TileIds.front(), "$0003");
    EXPECT_FALSE(form.tileGroup(1));

    const auto* sorted = child<GridControl>(form, "SortedTextureGrid");
    EXPECT_GT(sorted->rowCount(), 10);
    EXPECT_EQ(sorted->cellText(0, 0), "0003");
    const QList<QAction*> lists = child<QMenu>(form, "pmCustomTextures")->actions();
    ASSERT_EQ(lists.size(), 1);
    EXPECT_TRUE(lists[0]->isChecked());
}

TEST_F(MainWindowPaletteTest, PaletteClickSelectsTileModeAndStatusLine)
{
    GCMapEditForm form;
    form.resize(1000, 700);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    QTest::mouseClick(child<QCheckBox>(form, "cbSortet"), Qt::LeftButton);

    auto* full = child<GridControl>(form, "TextureDrawGrid");
    full->setTopRow(500);
    QTest::mouseClick(full->viewport(), Qt::LeftButton, {}, full->cellRect(0, 500).center());
    EXPECT_EQ(form.tilePalette()->SelectedTileId(), 500);
    EXPECT_EQ(child<QComboBox>(form, "SelectDrawingModeComboBox")->currentIndex(), 1);
    EXPECT_TRUE(form.statusPanelText(1).endsWith(" - Selected tile=01 F4"))
        << form.statusPanelText(1).toStdString();

    // "Show Texture ID" is the palette's switch.
    child<QAction>(form, "ShowTextureID1")->trigger();
    EXPECT_FALSE(form.tilePalette()->showTextureIds());
}

TEST_F(MainWindowPaletteTest, MissingDefaultListIsReportedAtStartUp)
{
    fs::remove(tmp / "prog" / "textures" / "tileids.lst");
    GCMapEditForm form;
    ASSERT_EQ(dialogs->errors.size(), 1);
    EXPECT_TRUE(dialogs->errors[0].startsWith("Cannot open file"))
        << dialogs->errors[0].toStdString();
    // The groups were loaded before the failing step.
    EXPECT_GT(child<QComboBox>(form, "SelectDrawingModeComboBox")->count(), 3);
}

} // namespace
