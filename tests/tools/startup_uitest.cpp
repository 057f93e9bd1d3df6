#include "tools/startup.h"

#include "../support/editorsandbox.h"
#include "../support/scripteddialogs.h"
#include "editor/gcmapeditform.h"
#include "patches/gcdiffform.h"
#include "patches/patcheditform.h"
#include "tilesets/gcfoptions.h"
#include "tools/prform.h"
#include "tools/progressform.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace
{

// A missing default texture list fails in the main window and again in the
// options dialog; both errors are shown and start-up goes on.
TEST(StartUp, MakesItsWindowsInOrderAndGoesOnAfterErrors)
{
    ScriptedDialogs::Scope dialogs;
    EditorSandbox tmp;
    {
        EditorWindows windows = createEditorWindows();
        ASSERT_NE(windows.mainWindow, nullptr);
        ASSERT_NE(windows.options, nullptr);
        EXPECT_FALSE(windows.mainWindow->isVisible());
        EXPECT_FALSE(windows.options->isVisible());
        ASSERT_NE(PatchEditForm::shared(), nullptr);
        EXPECT_EQ(PatchEditForm::shared()->parentWidget(), windows.mainWindow.get());
        EXPECT_FALSE(PatchEditForm::shared()->isVisible());
        ASSERT_NE(windows.patching, nullptr);
        EXPECT_FALSE(windows.patching->isVisible());
        ASSERT_NE(windows.diff, nullptr);
        EXPECT_FALSE(windows.diff->isVisible());
        EXPECT_EQ(&GCDiffForm::shared(), windows.diff.get());
        ASSERT_NE(windows.working, nullptr);
        EXPECT_FALSE(windows.working->isVisible());
        EXPECT_EQ(&PrForm::shared(), windows.working.get());
        ASSERT_EQ(dialogs->errors.size(), 2) << dialogs->errors.join("\n").toStdString();
        EXPECT_TRUE(dialogs->errors[0].startsWith("Cannot open file"));
        EXPECT_EQ(dialogs->errors[1], dialogs->errors[0]);
    }
    const QString previous = QGuiApplication::applicationDisplayName();
    nameApplication(*qApp);
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), "Orvane Glebecraft");
    QGuiApplication::setApplicationDisplayName(previous);
}

} // namespace
