#pragma once

#include <memory>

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
    // The working window every diff operation shows (PrForm::shared()).
    std::unique_ptr<PrForm> working;

    EditorWindows();
    ~EditorWindows();
    EditorWindows(EditorWindows&&) noexcept;
    EditorWindows& operator=(EditorWindows&&) noexcept;
};

// Names the application as the task bar shows it: "Orvane Glebecraft".
void nameApplication(QApplication& app);

// Decides the folders of the editor's own files and of its shipped files
// for the running program (chooseDataDirectory), with the user's data folder
// as the platform names it.
void chooseEditorFolders();

// Makes the long-lived windows in their order, every one but the main window
// hidden. An error while one is made is shown in an error box and the next
// one is still made.
EditorWindows createEditorWindows();
