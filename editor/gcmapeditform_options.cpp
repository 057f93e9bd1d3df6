// The main window's part in the options dialog: it opens the dialog and, on
// OK, runs the confirmation with the window's own steps.

#include "editor/gcmapeditform.h"

#include "ui/modalrun.h"
#include "tilesets/tilepalette.h"
#include "tilesets/gcfoptions.h"
#include "tilesets/optionsconfirmation.h"

void GCMapEditForm::Options1Click()
{
    GCFOptions dialog(files_ ? &files_->art : nullptr, this);
    if (runModal(dialog) != QDialog::Accepted)
        return;
    OptionsWindowSteps steps;
    steps.reloadDrawingModes = [this] { loadTileGroups(); };
    steps.loadPaletteList = [this](const std::string& name) {
        palette_->LoadTextureList(QString::fromStdString(name));
    };
    steps.fillListMenu = [this](const std::string& name) {
        palette_->FillTextureListMenu(QString::fromStdString(name));
    };
    confirmOptions(dialog.gathered(), tileGroupFilePath(), steps);
}
