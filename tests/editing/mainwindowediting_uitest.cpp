#include "editor/gcmapeditform.h"

#include "../support/editorsandbox.h"
#include "../support/scripteddialogs.h"
#include "editing/mapeditcontroller.h"
#include "editor/gridcontrol.h"
#include "gamefiles/textfile.h"

#include <QAction>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

TEST(MainWindowEditing, BookmarksLiveFromCreationToClose)
{
    ScriptedDialogs::Scope dialogs;
    EditorSandbox tmp;
    tmp.copyShipped("textures/tileids.lst");
    tmp.writeText("prog/bookmarklist.xml",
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

TEST(MainWindowEditing, StartUpStoppedBeforeTheBookmarksLeavesTheirFileAlone)
{
    ScriptedDialogs::Scope dialogs;
    EditorSandbox tmp;
    // No default texture list: start-up stops at that step, before the bookmarks.
    const std::string saved =
        "<BookmarkList><Bookmark><Col>7</Col><Row>9</Row><Enabled>True</Enabled></Bookmark>"
        "</BookmarkList>";
    tmp.writeText("prog/bookmarklist.xml", saved);
    {
        GCMapEditForm form;
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        form.close();
    }
    EXPECT_FALSE(dialogs->errors.isEmpty());
    EXPECT_EQ(readTextLines(tmp / "prog" / "bookmarklist.xml"), std::vector<std::string>{saved});
}

} // namespace
