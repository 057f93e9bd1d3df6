#include "app/startup.h"

#include "../support/editorsandbox.h"
#include "../support/scripteddialogs.h"
#include "editor/gcmapeditform.h"
#include "patches/gcdiffform.h"
#include "patches/patcheditform.h"
#include "tilesets/gcfoptions.h"
#include "ui/prform.h"
#include "ui/progressform.h"

#include "../support/tempdir.h"
#include "gamefiles/fileio.h"
#include "gamefiles/mapcontainer.h"
#include "gamefiles/mapimage.h"
#include "sampleworld/sampleworld.h"
#include "tests/support/mapvariants.h"
#include "ui/settings.h"

#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QProcess>
#include <QUrl>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace
{

QString qpath(const std::filesystem::path& p)
{
    return QString::fromStdU16String(p.u16string());
}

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
}

// --- The command line --------------------------------------------------------

TEST(CommandLine, NamesAtMostOneMapFile)
{
    struct Case {
        QStringList arguments;
        std::optional<int> exitCode;
        QString mapPath;
    };
    const QString here = QDir::currentPath();
    const Case cases[] = {
        {{"orvane_glebecraft"}, std::nullopt, {}},
        {{"orvane_glebecraft", "maps/map0.mul"}, std::nullopt, here + "/maps/map0.mul"},
        {{"orvane_glebecraft", "/srv/uo/map2.mul"}, std::nullopt, "/srv/uo/map2.mul"},
        {{"orvane_glebecraft", "--", "-map0.mul"}, std::nullopt, here + "/-map0.mul"},
        {{"orvane_glebecraft", "--frobnicate"}, 2, {}},
        {{"orvane_glebecraft", "a/map0.mul", "b/map0.mul"}, 2, {}},
    };
    for (const Case& c : cases) {
        const EditorArguments read = readEditorArguments(c.arguments);
        EXPECT_EQ(read.exitCode, c.exitCode) << c.arguments.join(' ').toStdString();
        EXPECT_EQ(read.mapPath, c.mapPath) << c.arguments.join(' ').toStdString();
    }
}

// A map given on the command line or dropped on the window, a plain file or
// a container, goes into the map field and is loaded as "Load" does, asking
// about unsaved changes first.
TEST(CommandLine, MapGivenOnTheCommandLineOrDroppedIsLoadedAsLoadDoes)
{
    ScriptedDialogs::Scope dialogs;
    EditorSandbox tmp;
    tmp.writeText("prog/textures/tileids.lst", "$0003\r\n$0004\r\n");
    writeGameDirectory(tmp / "game");
    const std::filesystem::path plain = writeMap(tmp / "maps/map4.mul", variantNamed("Tokuno"));
    // The x layer's container of the same map, as current clients ship it.
    const QString container =
        qpath(tmp.write("current/map4xLegacyMUL.uop", buildMapContainer(readWholeFile(plain), 4)));
    // The game folder as an earlier session left it.
    SettingsStore::write(setting::GamePath, qpath(tmp / "game"));

    // Drops `path` on `target`, a part of the window.
    const auto drop = [](QWidget* target, const QString& path) {
        // As file managers drag a file: its address, also as text.
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(path)});
        data.setText(QUrl::fromLocalFile(path).toString());
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &enter);
        EXPECT_TRUE(enter.isAccepted());
        QDropEvent dropped(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &dropped);
    };
    struct Way {
        const char* name;
        std::function<void(GCMapEditForm&, const QString&)> open;
    };
    const Way ways[] = {
        {"command line",
         [](GCMapEditForm& form, const QString& path) {
             showMainWindow(form, readEditorArguments({"orvane_glebecraft", path}).mapPath);
         }},
        {"drop on the window",
         [&](GCMapEditForm& form, const QString& path) {
             form.show();
             drop(&form, path);
         }},
        // A text field would take the file's address as its text.
        {"drop on a text field",
         [&](GCMapEditForm& form, const QString& path) {
             form.show();
             drop(form.findChild<QLineEdit*>("UOPathEdit"), path);
         }},
    };
    const QString maps[] = {qpath(plain), container};
    for (const Way& way : ways) {
        for (const QString& map : maps) {
            SCOPED_TRACE(way.name);
            SCOPED_TRACE(map.toStdString());
            GCMapEditForm form;
            way.open(form, map);
            QCoreApplication::processEvents();
            QCoreApplication::processEvents();
            EXPECT_EQ(form.findChild<QLineEdit*>("MapEdit")->text(), map);
            EXPECT_EQ(form.findChild<QLineEdit*>("UOPathEdit")->text(), qpath(tmp / "game"));
            ASSERT_TRUE(form.hasCellAccess());
            EXPECT_EQ(form.loadedMapPath(), std::filesystem::path(map.toStdU16String()));

            form.gameFiles()->map.WriteCell(1, 1, MapCell{0x0004, 3});
            dialogs->answers = {Dialogs::Answer::No};
            drop(&form, map);
            QCoreApplication::processEvents();
            EXPECT_EQ(dialogs->questions, QStringList{"The map has unsaved changes. Save them?"});
            EXPECT_FALSE(form.mapModified());
            dialogs->questions.clear();
        }
    }
    EXPECT_TRUE(dialogs->errors.isEmpty()) << dialogs->errors.join("\n").toStdString();
}

// Run as the program: nothing on screen, nothing stored.
TEST(CommandLine, HelpAndVersionPrintAndEndWithoutAWindowOrSettings)
{
    TempDir tmp;
    struct Case {
        QStringList arguments;
        int exitCode;
        QString out; // the start of standard output
        QString err; // the start of standard error
    };
    const QString version = QString("Orvane Glebecraft %1\n").arg(GLEBE_VERSION);
    const Case cases[] = {
        {{"--help"}, 0, "Usage: ", ""},
        {{"-h"}, 0, "Usage: ", ""},
        {{"--version"}, 0, version, ""},
        {{"-v"}, 0, version, ""},
        {{"--version", "maps/map0.mul"}, 0, version, ""},
        {{"--frobnicate"}, 2, "", "orvane_glebecraft: Unknown option 'frobnicate'."},
    };
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("ORVANE_GLEBECRAFT_SETTINGS", qpath(tmp / "settings.ini"));
    environment.insert("HOME", qpath(tmp.path()));
    environment.insert("XDG_CONFIG_HOME", qpath(tmp / "config"));
    environment.insert("XDG_DATA_HOME", qpath(tmp / "data"));
    // A runtime folder as a desktop session gives one, so the toolkit says nothing of it.
    std::filesystem::create_directories(tmp / "run");
    std::filesystem::permissions(tmp / "run", std::filesystem::perms::owner_all);
    environment.insert("XDG_RUNTIME_DIR", qpath(tmp / "run"));
    for (const Case& c : cases) {
        const std::string name = c.arguments.join(' ').toStdString();
        QProcess editor;
        editor.setProcessEnvironment(environment);
        editor.start(GLEBE_EDITOR, c.arguments);
        // A program that opened its window would wait here for the user.
        if (!editor.waitForFinished(60000)) {
            editor.kill();
            editor.waitForFinished();
            ADD_FAILURE() << name << " did not end";
            continue;
        }
        EXPECT_EQ(editor.exitStatus(), QProcess::NormalExit) << name;
        EXPECT_EQ(editor.exitCode(), c.exitCode) << name;
        const QString out = QString::fromLocal8Bit(editor.readAllStandardOutput());
        const QString err = QString::fromLocal8Bit(editor.readAllStandardError());
        EXPECT_TRUE(c.out.isEmpty() ? out.isEmpty() : out.startsWith(c.out))
            << name << ": " << out.toStdString();
        EXPECT_TRUE(c.err.isEmpty() ? err.isEmpty() : err.startsWith(c.err))
            << name << ": " << err.toStdString();
        if (c.arguments.first() == "--help") {
            for (const char* told : {"--version", "[map]"})
                EXPECT_TRUE(out.contains(told)) << told;
        }
        EXPECT_FALSE(std::filesystem::exists(tmp / "settings.ini")) << name;
        EXPECT_FALSE(std::filesystem::exists(tmp / "data")) << name;
    }
}

} // namespace
