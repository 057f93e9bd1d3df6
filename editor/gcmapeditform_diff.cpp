// The main window's part in diff patches: its menu command shows the diff
// patch window made at start-up.

#include "editor/gcmapeditform.h"

#include "ui/modalrun.h"
#include "patches/gcdiffform.h"

#include <QAction>

void GCMapEditForm::createDiffCommand()
{
    DiffPatch->setEnabled(true);
    // Runs once the menu command has returned, as every command that opens a dialog.
    connect(
        DiffPatch, &QAction::triggered, this, [this] { runHandler([this] { DiffPatchClick(); }); },
        Qt::QueuedConnection);
}

void GCMapEditForm::DiffPatchClick()
{
    runModal(GCDiffForm::shared());
}
