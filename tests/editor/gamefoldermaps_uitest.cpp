// The maps of the game folder in the "File" menu and as the map field's
// completions, and the note about an x layer beside a loaded map.

#include "editor/gcmapeditform.h"
#include "gamefiles/fileio.h"
#include "gamefiles/mapcontainer.h"
#include "sampleworld/sampleworld.h"
#include "tests/support/editorsandbox.h"
#include "tests/support/mapvariants.h"
#include "tests/support/scripteddialogs.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCompleter>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace fs = std::filesystem;

namespace
{

QString qpath(const fs::path& p)
{
    return QString::fromStdU16String(p.u16string());
}

class GameFolderMaps : public ::testing::Test
{
protected:
    void SetUp() override
    {
        tmp.writeText("prog/textures/tileids.lst", "$0003\r\n$0004\r\n");
        writeGameDirectory(game);
        form = std::make_unique<GCMapEditForm>();
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }

    // A Tokuno map, plain or as a container, with the sample terrain.
    fs::path tokuno(const fs::path& file)
    {
        if (!isContainerName(file.filename().string()))
            return writeMap(file, variantNamed("Tokuno"));
        const fs::path plain = writeMap(tmp / "plain" / "map4.mul", variantNamed("Tokuno"));
        return tmp.write(fs::relative(file, tmp.path()).string(),
                         buildMapContainer(readWholeFile(plain), 4));
    }

    // Three maps in the game folder: a container, an x layer, an unknown size.
    void putMapsIntoTheGameFolder()
    {
        tokuno(game / "map4LegacyMUL.uop");
        writeSparseMap(game / "map2x.mul", variantNamed("Ilshenar").fileSize);
        writeSparseMap(game / "map1.mul", 1000);
    }

    QLineEdit* edit(const char* name) const { return form->findChild<QLineEdit*>(name); }
    QMenu* folderMenu() const { return form->findChild<QMenu*>("GameFolderMaps1"); }

    // Opens and closes the "File" menu, as a look at it does.
    void lookAtFileMenu()
    {
        QMenu* file = form->findChild<QMenu*>("File1");
        file->popup(form->mapToGlobal(QPoint(10, 10)));
        file->hide();
    }

    void load(const fs::path& map)
    {
        edit("MapEdit")->setText(qpath(map));
        form->findChild<QPushButton*>("btnLoad")->click();
        QCoreApplication::processEvents();
        ASSERT_TRUE(form->mapLoaded());
        ASSERT_EQ(form->loadedMapPath(), map);
    }

    EditorSandbox tmp;
    const fs::path game = tmp / "game";
    ScriptedDialogs::Scope dialogs;
    std::unique_ptr<GCMapEditForm> form;
};

TEST_F(GameFolderMaps, TheFileMenuListsThemWithTheirVariantsAndLoadsTheChosenOne)
{
    QMenu* menu = folderMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->title(), "Maps of the &Game Folder");
    EXPECT_FALSE(menu->menuAction()->isEnabled()) << "no valid game folder";
    edit("UOPathEdit")->setText(qpath(game));
    EXPECT_FALSE(menu->menuAction()->isEnabled()) << "a game folder without maps";

    // Maps that arrive later are there at the next look at the menu.
    putMapsIntoTheGameFolder();
    lookAtFileMenu();
    ASSERT_TRUE(menu->menuAction()->isEnabled());
    QStringList captions;
    for (QAction* entry : menu->actions())
        captions << entry->text();
    EXPECT_EQ(captions, (QStringList{"map1.mul - None", "map2x.mul - Ilshenar",
                                     "map4LegacyMUL.uop - Tokuno"}));

    // Chosen, a map is loaded as "Open Map..." does, asking about unsaved changes.
    load(tokuno(tmp / "other" / "map4.mul"));
    form->gameFiles()->map.WriteCell(1, 1, MapCell{0x0004, 3});
    dialogs->answers = {Dialogs::Answer::No};
    form->findChild<QAction*>("GameFolderMap3")->trigger();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(dialogs->questions, QStringList{"The map has unsaved changes. Save them?"});
    EXPECT_EQ(edit("MapEdit")->text(), qpath(game / "map4LegacyMUL.uop"));
    EXPECT_EQ(form->loadedMapPath(), game / "map4LegacyMUL.uop");
    EXPECT_TRUE(form->hasCellAccess());

    // A folder that is no longer valid lists nothing.
    edit("UOPathEdit")->setText(qpath(tmp / "nowhere"));
    EXPECT_FALSE(menu->menuAction()->isEnabled());
    EXPECT_TRUE(menu->actions().isEmpty());
    EXPECT_TRUE(dialogs->errors.isEmpty()) << dialogs->errors.join("\n").toStdString();
}

TEST_F(GameFolderMaps, TheMapFieldOffersThemAsCompletions)
{
    putMapsIntoTheGameFolder();
    edit("UOPathEdit")->setText(qpath(game));
    QCompleter* completer = edit("MapEdit")->completer();
    ASSERT_NE(completer, nullptr);
    EXPECT_FALSE(completer->popup()->accessibleName().isEmpty());

    // Any part of the path finds a map, in any case.
    edit("MapEdit")->clear();
    edit("MapEdit")->setFocus();
    QTest::keyClicks(edit("MapEdit"), "LEGACY");
    ASSERT_TRUE(completer->popup()->isVisible());
    ASSERT_EQ(completer->completionCount(), 1);
    EXPECT_EQ(completer->currentCompletion(), qpath(game / "map4LegacyMUL.uop"));
    QTest::keyClick(completer->popup(), Qt::Key_Down);
    QTest::keyClick(completer->popup(), Qt::Key_Return);
    EXPECT_EQ(edit("MapEdit")->text(), qpath(game / "map4LegacyMUL.uop"));
    EXPECT_TRUE(form->mapPathValid());
    EXPECT_EQ(form->findChild<QLabel*>("MapInfo")->text(), "Tokuno");

    edit("MapEdit")->clear();
    QTest::keyClicks(edit("MapEdit"), qpath(game / "map"));
    EXPECT_EQ(completer->completionCount(), 3);
}

TEST_F(GameFolderMaps, AnXLayerBesideTheLoadedMapIsSaidOncePerMap)
{
    edit("UOPathEdit")->setText(qpath(game));
    const fs::path map = tokuno(tmp / "maps" / "map4.mul");
    const fs::path xLayer =
        writeSparseMap(tmp / "maps" / "MAP4X.MUL", variantNamed("Tokuno").fileSize);
    const fs::path other = tokuno(tmp / "alone" / "map4.mul");
    const QString notice =
        "This folder also holds \"MAP4X.MUL\", which some clients read in place of this map.";

    load(map);
    EXPECT_EQ(dialogs->messages, QStringList{notice});
    // Not again for the same map: not at a reload, a save or a later load.
    load(map);
    form->gameFiles()->map.WriteCell(1, 1, MapCell{0x0004, 3});
    form->findChild<QPushButton*>("btnSave")->click();
    ASSERT_FALSE(form->mapModified());
    load(other);
    load(map);
    // The x layer itself is loaded without a word.
    load(xLayer);
    EXPECT_EQ(dialogs->messages, QStringList{notice});
    EXPECT_TRUE(dialogs->errors.isEmpty()) << dialogs->errors.join("\n").toStdString();
}

} // namespace
