// The main window's part in the tile palette, the drawing-mode list of tile
// groups, the texture list menu and the options dialog that edits them.

#include "editor/gcmapeditform.h"

#include "base/programdir.h"
#include "tilesets/drawingmodelist.h"
#include "tilesets/optionscommands.h"
#include "tilesets/tilepalette.h"

#include <QAction>
#include <QComboBox>
#include <QLayout>

void GCMapEditForm::createPalette()
{
    palette_ = new TilePalette(PalettePanel);
    PalettePanel->layout()->addWidget(palette_);
    drawingModes_ = std::make_unique<DrawingModeList>(SelectDrawingModeComboBox);

    palette_->setTileArtSource(
        [this]() -> const TileArt* { return gameFiles() ? &gameFiles()->art : nullptr; });
    palette_->setDrawingModeList(SelectDrawingModeComboBox);
    palette_->setStatusLineUpdater([this] { UpdateStatusLine(); });
    palette_->setShowTextureIds(ShowTextureID1->isChecked());
    connect(ShowTextureID1, &QAction::toggled, palette_, &TilePalette::setShowTextureIds);
    setStatusSelectedTile([this] { return palette_->statusTileId(); });

    options_ = new OptionsCommands(*document_, *this, *palette_, *drawingModes_, Options1, this);
}

std::optional<TTileNamed> GCMapEditForm::tileGroup(int index) const
{
    return drawingModes_ ? drawingModes_->group(index) : std::nullopt;
}

void GCMapEditForm::loadTileGroups()
{
    drawingModes_->LoadTileGroups(tileGroupFilePath());
}

void GCMapEditForm::fillTextureListMenu()
{
    palette_->FillTextureListMenu(QString::fromLatin1(progfiles::DefaultTextureList));
}

void GCMapEditForm::loadTextureList()
{
    palette_->LoadTextureList(QString::fromLatin1(progfiles::DefaultTextureList));
}

void GCMapEditForm::repaintPalette()
{
    palette_->repaintPalettes();
}
