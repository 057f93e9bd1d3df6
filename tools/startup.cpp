#include "tools/startup.h"

#include "editing/recoveryjournal.h"
#include "editor/gcmapeditform.h"
#include "editor/glebeapplication.h"
#include "editor/programdir.h"
#include "patches/gcdiffform.h"
#include "patches/patcheditform.h"
#include "tilesets/gcfoptions.h"
#include "tools/prform.h"
#include "tools/progressform.h"

#include <QDir>
#include <QStandardPaths>

#include <functional>
#include <vector>

EditorWindows::EditorWindows() = default;
EditorWindows::~EditorWindows() = default;
EditorWindows::EditorWindows(EditorWindows&&) noexcept = default;
EditorWindows& EditorWindows::operator=(EditorWindows&&) noexcept = default;

void nameApplication(QApplication& app)
{
    app.setApplicationDisplayName("Orvane Glebecraft");
}

namespace
{
std::filesystem::path toPath(const QString& dir)
{
    return std::filesystem::path(QDir::toNativeSeparators(dir).toStdU16String());
}
} // namespace

void chooseEditorFolders()
{
    const auto programDir = toPath(QCoreApplication::applicationDirPath());
    const QString userDir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    setShippedDirectory(shippedDirectoryFor(programDir));
    setProgramDirectory(chooseDataDirectory(programDir, userDir.isEmpty() ? std::filesystem::path()
                                                                          : toPath(userDir)));
    // Always the user's folder: a journal beside a shared program would be
    // found by another user's start.
    setRecoveryDirectory(userDir.isEmpty() ? std::filesystem::path() : toPath(userDir));
}

EditorWindows createEditorWindows()
{
    EditorWindows w;
    // In this order; each later window may rely on the ones before it.
    const std::vector<std::function<void()>> steps = {
        // 1. The main window; shown by the caller when the event loop starts.
        [&] { w.mainWindow = std::make_unique<GCMapEditForm>(); },
        // 2. An options dialog, hidden.
        [&] { w.options = std::make_unique<GCFOptions>(nullptr); },
        // 3. The patch editor, hidden until "Patch Editor"; the main window owns it.
        [&] {
            if (w.mainWindow)
                new PatchEditForm(w.mainWindow.get());
        },
        // 4. The patching progress window, never shown.
        [&] { w.patching = std::make_unique<ProgressForm>(); },
        // 5. The diff patch window, hidden.
        [&] { w.diff = std::make_unique<GCDiffForm>(); },
        // 6. The working progress window, hidden until a diff operation runs.
        [&] { w.working = std::make_unique<PrForm>(); },
    };
    for (const auto& step : steps) {
        try {
            step();
        } catch (...) {
            reportCurrentException();
        }
    }
    return w;
}
