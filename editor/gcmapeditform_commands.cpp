// The command objects of the subsystems in the main window: each is given
// the document, the window (as MapWindow) and the controls it takes over.

#include "editor/gcmapeditform.h"

#include "editing/brushcommands.h"
#include "editing/mapeditcontroller.h"
#include "editing/recoverycommands.h"
#include "patches/patchcommands.h"
#include "tilesets/tilepalette.h"
#include "tools/toolcommands.h"
#include "ui/glebeapplication.h"
#include "ui/radiogroup.h"

#include <QAction>
#include <QLineEdit>
#include <QToolButton>

void GCMapEditForm::createMapEditing()
{
    MapEditControls controls;
    controls.window = this;
    controls.grid = MainDrawGrid;
    controls.tools = toolGroup_;
    controls.brushSizeMover = BrushSizeMover;
    controls.brushSizeEdit = BrushSizeEdt;
    controls.addRandomAltitude = cbAddRAl;
    controls.randomRangeEdit = edRauschen;
    controls.randomRangeUpDown = udRValue;
    controls.zValueEdit = ZValueEdit;
    controls.drawingMode = SelectDrawingModeComboBox;
    controls.xJumpEdit = XJumpEdit;
    controls.yJumpEdit = YJumpEdit;
    controls.coordGoButton = CoordGoBtn;
    controls.undoAction = TlUndo;
    controls.undoStrokeAction = TlUndoStroke;
    controls.redoAction = TlRedo;

    MapEditHooks hooks;
    hooks.map = [this] { return document_->cells(); };
    hooks.altitudeMode = [this] { return AltitudeRadioGroup->itemIndex(); };
    hooks.selectedTileId = [this] { return palette_ ? palette_->SelectedTileId() : 0; };
    hooks.showTileInPalette = [this](std::uint16_t tileId) {
        if (palette_)
            palette_->ShowTileInPalette(tileId);
    };
    hooks.tileGroup = [this](int index) { return tileGroup(index); };
    hooks.updateStatusLine = [this] { UpdateStatusLine(); };
    hooks.sparedStatics = [this]() -> const MapStatics* {
        return SkipStatics1->isChecked() ? &document_->statics() : nullptr;
    };
    editing_ = new MapEditController(controls, std::move(hooks), this);
    // Undo entries describe the image that was replaced.
    connect(document_, &MapDocument::loaded, editing_, &MapEditController::mapLoaded);
    connect(document_, &MapDocument::reloaded, editing_, &MapEditController::mapLoaded);
}

void GCMapEditForm::createRecovery()
{
    recovery_ = new RecoveryCommands(*document_, *this, this);
}

void GCMapEditForm::createPatchCommands()
{
    PatchControls controls;
    controls.patchMap = PatchMap;
    controls.patchEditor = PatchEditor;
    controls.diffPatch = DiffPatch;
    controls.list = List;
    patches_ = new PatchCommands(*document_, *this, *editing_, controls, this);
}

void GCMapEditForm::createToolCommands()
{
    tools_ = new ToolCommands(*document_, *this, this);
    auto guarded = [this](void (ToolCommands::*command)()) {
        return [this, command] { runHandler([this, command] { (tools_->*command)(); }); };
    };
    // Each opens a window: it runs once the click or menu command has returned.
    connect(MapCopy, &QAction::triggered, this, guarded(&ToolCommands::MapCopyClick),
            Qt::QueuedConnection);
    connect(EnlargeMap, &QAction::triggered, this, guarded(&ToolCommands::EnlargeMapClick),
            Qt::QueuedConnection);
    connect(TlMap, &QToolButton::clicked, this, guarded(&ToolCommands::TlMapClick),
            Qt::QueuedConnection);
    connect(About1, &QAction::triggered, this, guarded(&ToolCommands::About1Click));
}

void GCMapEditForm::createBrushLineList()
{
    brushes_ = new BrushCommands(*document_, *this, *editing_, cbCustomBrushes, SpeedButton6, this);
}

void GCMapEditForm::fillCustomBrushes()
{
    brushes_->ListBrushes();
}

void GCMapEditForm::mapFilesWritten(const std::vector<std::filesystem::path>& paths)
{
    tools_->mapFilesWritten(paths);
}

void GCMapEditForm::jumpTo(int x, int y)
{
    XJumpEdit->setText(QString::number(x));
    YJumpEdit->setText(QString::number(y));
    CoordGoBtn->click();
}
