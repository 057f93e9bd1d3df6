#include "tilesets/optionscommands.h"

#include "document/mapdocument.h"
#include "tilesets/drawingmodelist.h"
#include "tilesets/gcfoptions.h"
#include "tilesets/optionsconfirmation.h"
#include "tilesets/tilegroups.h"
#include "tilesets/tilepalette.h"
#include "ui/errorreport.h"
#include "ui/mapwindow.h"
#include "ui/modalrun.h"

#include <QAction>

OptionsCommands::OptionsCommands(MapDocument& document, MapWindow& window, TilePalette& palette,
                                 DrawingModeList& drawingModes, QAction* options, QObject* parent)
    : QObject(parent), document_(document), window_(window), palette_(palette),
      drawingModes_(drawingModes)
{
    // The options dialog edits the groups and lists the palette shows; like
    // every command that opens a dialog it runs once the menu command returned.
    options->setEnabled(true);
    connect(
        options, &QAction::triggered, this,
        [this] { runReportingErrors([this] { Options1Click(); }); }, Qt::QueuedConnection);
}

void OptionsCommands::Options1Click()
{
    const GameFiles* files = document_.files();
    GCFOptions dialog(files ? &files->art : nullptr, window_.dialogParent());
    if (runModal(dialog) != QDialog::Accepted)
        return;
    OptionsWindowSteps steps;
    steps.reloadDrawingModes = [this] { drawingModes_.LoadTileGroups(tileGroupFilePath()); };
    steps.loadPaletteList = [this](const std::string& name) {
        palette_.LoadTextureList(QString::fromStdString(name));
    };
    steps.fillListMenu = [this](const std::string& name) {
        palette_.FillTextureListMenu(QString::fromStdString(name));
    };
    confirmOptions(dialog.gathered(), tileGroupFilePath(), steps);
}
