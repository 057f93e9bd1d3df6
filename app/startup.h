#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class GCDiffForm;
class GCFOptions;
class GCMapEditForm;
class PrForm;
class ProgressForm;
class QApplication;

// The windows that live from start-up to the end of the program.
struct EditorWindows {
    std::unique_ptr<GCMapEditForm> mainWindow;
    // Made hidden at start-up and never used again: the options command
    // makes its own dialog each time.
    std::unique_ptr<GCFOptions> options;
    // The patch editor belongs to the main window (PatchEditForm::shared()).
    // A patching window that is never shown; each patch run makes its own.
    std::unique_ptr<ProgressForm> patching;
    // The diff patch window the menu command shows (GCDiffForm::shared()).
    std::unique_ptr<GCDiffForm> diff;
    // The working window every diff operation shows (PrForm::shared()). A
    // child of the main window, over which it opens: declared last, so it
    // goes before the main window does.
    std::unique_ptr<PrForm> working;

    EditorWindows();
    ~EditorWindows();
    EditorWindows(EditorWindows&&) noexcept;
    EditorWindows& operator=(EditorWindows&&) noexcept;
};

// The name of the desktop entry ("orvane-glebecraft.desktop") the task bar
// takes the program's name and icon from.
inline constexpr char kDesktopFileName[] = "orvane-glebecraft";

// Answers --help and --version before anything else is made: prints the
// text on standard output and answers exit code 0. Needs no display and
// touches no settings. Empty when neither was asked for.
std::optional<int> answerInformationOptions(int argc, char** argv);

// What the rest of the editor's command line asks.
struct EditorArguments {
    // Set when the program is to end at once with this exit code; the
    // reason was printed on standard error.
    std::optional<int> exitCode;
    // The map file named on the command line, made absolute; empty when none.
    QString mapPath;
};

// Reads the arguments the application kept once it took its own options
// out (QCoreApplication::arguments()): at most one map file. An unknown
// option or a second file is an error (exit code 2).
EditorArguments readEditorArguments(const QStringList& arguments);

// Names the application for the desktop: its name (the window class, which
// the desktop entry's StartupWMClass repeats), version and desktop entry,
// and the program's icon on every window. Captions stay exactly as each
// window sets them: no name is appended to them. Every window is told to
// assistive tools as a window.
void nameApplication(QApplication& app);

// Shows the main window inside the available area of the screen, centred;
// a map file given on the command line is put in the map field and loaded as
// "Load" does, once the window is up.
void showMainWindow(GCMapEditForm& window, const QString& mapPath);

// Decides the folders of the editor's own files and of its shipped files
// for the running program (chooseDataDirectory), with the user's data folder
// as the platform names it.
void chooseEditorFolders();

// Makes the long-lived windows in their order, every one but the main window
// hidden. An error while one is made is shown in an error box and the next
// one is still made.
EditorWindows createEditorWindows();
