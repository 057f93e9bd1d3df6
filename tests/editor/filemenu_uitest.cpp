// The main window's "File" menu: its commands are the buttons' own, and it
// keeps the maps loaded last; Ctrl+Z undoes wherever the focus is.

#include "editor/gcmapeditform.h"
#include "editor/recentmaps.h"
#include "gamefiles/fileio.h"
#include "gamefiles/mapcontainer.h"
#include "gamefiles/mapimage.h"
#include "sampleworld/sampleworld.h"
#include "tests/support/editorsandbox.h"
#include "tests/support/mapvariants.h"
#include "tests/support/scripteddialogs.h"
#include "tilesets/tilepalette.h"
#include "ui/gridcontrol.h"
#include "ui/mapfilefilter.h"
#include "ui/radiogroup.h"
#include "ui/settings.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

namespace fs = std::filesystem;

namespace
{

QString qpath(const fs::path& p)
{
    return QString::fromStdU16String(p.u16string());
}

class FileMenu : public ::testing::Test
{
protected:
    void SetUp() override
    {
        tmp.writeText("prog/textures/tileids.lst", "$0003\r\n$0004\r\n");
        writeGameDirectory(tmp / "game");
        form = std::make_unique<GCMapEditForm>();
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        edit("UOPathEdit")->setText(qpath(tmp / "game"));
    }

    QString map(const char* folder)
    {
        return qpath(writeMap(tmp / folder / "map4.mul", variantNamed("Tokuno")));
    }

    QLineEdit* edit(const char* name) const { return form->findChild<QLineEdit*>(name); }
    QAction* action(const char* name) const { return form->findChild<QAction*>(name); }

    // Presses Ctrl and `key` with the focus on `focus`.
    void pressCtrl(QWidget* focus, Qt::Key key)
    {
        focus->setFocus();
        QTest::keyClick(focus, key, Qt::ControlModifier);
        QCoreApplication::processEvents();
    }

    // The recent maps the "File" menu lists, as their captions one a line.
    std::string listed() const
    {
        QStringList captions;
        for (QAction* a : form->findChild<QMenu*>("File1")->actions())
            if (a->objectName().startsWith("RecentMap"))
                captions << a->text();
        return captions.join('\n').toStdString();
    }

    // Chooses a recent map in the "File" menu; it is loaded once the command
    // has returned, and "Load" runs once its click has returned.
    void chooseRecent(const char* name)
    {
        action(name)->trigger();
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }

    EditorSandbox tmp;
    ScriptedDialogs::Scope dialogs;
    std::unique_ptr<GCMapEditForm> form;
};

TEST_F(FileMenu, SaveIsTheButtonsCommandWithItsKey)
{
    const QString first = map("a");
    ASSERT_FALSE(action("Save1")->isEnabled()) << "nothing to save before a load";
    edit("MapEdit")->setText(first);
    form->findChild<QPushButton*>("btnLoad")->click();
    QCoreApplication::processEvents();
    ASSERT_TRUE(form->hasCellAccess());
    EXPECT_TRUE(action("Save1")->isEnabled());

    // Ctrl+S is "Save", with its question about a file changed on disk.
    form->gameFiles()->map.WriteCell(2, 2, MapCell{0x0004, 9});
    fs::last_write_time(first.toStdU16String(),
                        fs::last_write_time(first.toStdU16String()) + std::chrono::seconds(5));
    dialogs->answers = {Dialogs::Answer::Yes};
    pressCtrl(form->mainDrawGrid(), Qt::Key_S);
    EXPECT_EQ(
        dialogs->questions,
        QStringList{
            "The map file was changed on disk after it was loaded. Save over those changes?"});
    EXPECT_FALSE(form->mapModified());
    EXPECT_EQ(MapImage::load(first.toStdU16String()).ReadCell(2, 2)->tileId, 0x0004);
    EXPECT_TRUE(dialogs->errors.isEmpty()) << dialogs->errors.join("\n").toStdString();
}

// Ctrl+O asks for a map and loads it as "Load" does; the map field's "..."
// only fills the field.
TEST_F(FileMenu, OpenMapLoadsTheChosenMapAndTheButtonOnlyFillsTheField)
{
    const QString plain = map("a");
    const ByteBuffer bytes = buildMapContainer(readWholeFile(plain.toStdU16String()), 4);
    const QString container = qpath(tmp.write("c/map4LegacyMUL.uop", bytes));
    dialogs->fileNames = {plain};
    form->findChild<QToolButton*>("TlLoadMap")->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(edit("MapEdit")->text(), plain);
    EXPECT_FALSE(form->mapLoaded());

    dialogs->fileNames = {container};
    pressCtrl(edit("ZValueEdit"), Qt::Key_O);
    QCoreApplication::processEvents(); // "Load" runs once its click has returned
    EXPECT_EQ(edit("MapEdit")->text(), container);
    ASSERT_TRUE(form->hasCellAccess());
    EXPECT_EQ(form->loadedMapPath(), fs::path(container.toStdU16String()));
    EXPECT_EQ(form->findChild<QLabel*>("MapInfo")->text(), "Tokuno");
    EXPECT_EQ(dialogs->filters, (QStringList{mapFileFilter(), mapFileFilter()}));

    // With unsaved changes it asks first, as "Load" does; a cancelled dialog
    // does nothing.
    form->gameFiles()->map.WriteCell(2, 2, MapCell{0x0004, 9});
    pressCtrl(edit("ZValueEdit"), Qt::Key_O);
    QCoreApplication::processEvents();
    EXPECT_TRUE(form->mapModified());
    EXPECT_TRUE(dialogs->questions.isEmpty());
    dialogs->fileNames = {plain};
    dialogs->answers = {Dialogs::Answer::No};
    action("OpenMap1")->trigger();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(dialogs->questions, QStringList{"The map has unsaved changes. Save them?"});
    EXPECT_EQ(form->loadedMapPath(), fs::path(plain.toStdU16String()));
    EXPECT_FALSE(form->mapModified());

    // The container is a recent map like any other.
    chooseRecent("RecentMap2");
    EXPECT_EQ(form->loadedMapPath(), fs::path(container.toStdU16String()));
    EXPECT_TRUE(dialogs->errors.isEmpty()) << dialogs->errors.join("\n").toStdString();
}

TEST_F(FileMenu, RecentMapsAreKeptMostRecentFirstAndAMissingOneIsSaidAndDropped)
{
    const QString a = map("a");
    const QString b = map("b");
    for (const QString& path : {a, b, a}) {
        edit("MapEdit")->setText(path);
        form->findChild<QPushButton*>("btnLoad")->click();
        QCoreApplication::processEvents();
        ASSERT_TRUE(form->mapLoaded());
    }
    EXPECT_EQ(listed(), ("&1 " + a + "\n&2 " + b).toStdString());
    EXPECT_EQ(SettingsStore::read(setting::RecentMaps[0]), a);
    EXPECT_EQ(SettingsStore::read(setting::RecentMaps[1]), b);

    // Chosen again, a recent map is loaded as "Load" does.
    chooseRecent("RecentMap2");
    EXPECT_EQ(form->loadedMapPath(), fs::path(b.toStdU16String()));
    EXPECT_EQ(listed(), ("&1 " + b + "\n&2 " + a).toStdString());

    fs::remove(a.toStdU16String());
    chooseRecent("RecentMap2");
    EXPECT_EQ(dialogs->messages,
              QStringList{"The map file \"" + a +
                          "\" no longer exists. It was taken off the recent maps."});
    EXPECT_EQ(form->loadedMapPath(), fs::path(b.toStdU16String()));
    EXPECT_EQ(listed(), ("&1 " + b).toStdString());
    EXPECT_EQ(RecentMaps::read(), QStringList{b});
    EXPECT_TRUE(dialogs->errors.isEmpty()) << dialogs->errors.join("\n").toStdString();
}

TEST(RecentMapList, KeepsEightDistinctFilesNewestFirst)
{
    EditorSandbox tmp;
    EXPECT_TRUE(RecentMaps::read().isEmpty());
    EXPECT_FALSE(fs::exists(tmp / "settings.ini")) << "reading creates no store";
    for (int i = 1; i <= 9; ++i)
        RecentMaps::add(QString("/maps/%1/map0.mul").arg(i));
    RecentMaps::add("/maps/4/../4/map0.mul");
    const QStringList kept = RecentMaps::read();
    EXPECT_EQ(kept, (QStringList{"/maps/4/../4/map0.mul", "/maps/9/map0.mul", "/maps/8/map0.mul",
                                 "/maps/7/map0.mul", "/maps/6/map0.mul", "/maps/5/map0.mul",
                                 "/maps/3/map0.mul", "/maps/2/map0.mul"}));
    RecentMaps::remove("/maps/9/map0.mul");
    EXPECT_EQ(RecentMaps::read().size(), 7);
}

TEST_F(FileMenu, CtrlZUndoesWhereverTheFocusIsButInATextField)
{
    edit("MapEdit")->setText(map("a"));
    form->findChild<QPushButton*>("btnLoad")->click();
    QCoreApplication::processEvents();
    ASSERT_TRUE(form->hasCellAccess());
    const MapCell before = *form->gameFiles()->map.ReadCell(3, 2);
    const MapCell painted{0x0004, 77};
    ASSERT_NE(before, painted);

    form->tilePalette()->ShowTileInPalette(painted.tileId);
    form->findChild<QComboBox*>("SelectDrawingModeComboBox")->setCurrentIndex(1);
    form->findChild<RadioGroup*>("AltitudeRadioGroup")->setItemIndex(2);
    edit("ZValueEdit")->setText(QString::number(painted.altitude));
    GridControl* grid = form->mainDrawGrid();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->cellRect(3, 2).center());
    ASSERT_EQ(*form->gameFiles()->map.ReadCell(3, 2), painted);

    pressCtrl(edit("ZValueEdit"), Qt::Key_Z);
    EXPECT_EQ(*form->gameFiles()->map.ReadCell(3, 2), painted) << "a text field keeps Ctrl+Z";
    pressCtrl(form->findChild<QPushButton*>("List"), Qt::Key_Z);
    EXPECT_EQ(*form->gameFiles()->map.ReadCell(3, 2), before);
}

} // namespace
