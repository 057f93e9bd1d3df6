// The command objects of the subsystems in the main window: each is given
// the document, the window (as MapWindow) and the controls it takes over.

#include "editor/gcmapeditform.h"

#include "editing/areaclipcontroller.h"
#include "editing/brushcommands.h"
#include "editing/mapeditcontroller.h"
#include "editing/pasteform.h"
#include "editing/recoverycommands.h"
#include "editor/tilepicturecache.h"
#include "gamefiles/glebeerror.h"
#include "patches/patchcommands.h"
#include "tilesets/tilepalette.h"
#include "tools/toolcommands.h"
#include "ui/errorreport.h"
#include "ui/radiogroup.h"

#include <QAction>
#include <QPainter>
#include <QScreen>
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

void GCMapEditForm::createAreaClip()
{
    AreaClipHooks hooks;
    hooks.map = [this] { return document_->cells(); };
    hooks.sparedStatics = [this]() -> const MapStatics* {
        return SkipStatics1->isChecked() ? &document_->statics() : nullptr;
    };
    hooks.drawCell = [this](QPainter& painter, MapCell cell, const QRect& rect) {
        if (!rect.isEmpty())
            painter.drawImage(rect.topLeft(), pictures_->scaled(gameFiles()->art, cell.tileId, rect.width(), rect.height()));
    };
    hooks.beginPaste = [this] { editing_->undoHistory().beginStroke(StrokeKind::Paste); };
    hooks.endPaste = [this] { editing_->undoHistory().endStroke(); };
    hooks.recordUndo = [this](int x, int y, MapCell old) {
        editing_->undoHistory().append(UndoEntry{x, y, old.altitude, old.tileId});
    };
    areaClip_ = new AreaClipController(MainDrawGrid, btnSelect, this, std::move(hooks), this);
    editing_->hooks().pointerTaken = [this] { return areaClip_->holdsPointer(); };
    connect(Copy1, &QAction::triggered, areaClip_, &AreaClipController::copy);
    connect(Paste1, &QAction::triggered, areaClip_, &AreaClipController::paste);
    connect(areaClip_, &AreaClipController::areaChanged, this, [this] {
        UpdateStatusLine();
        followPaste();
    });
    // A chosen or floating area belongs to the map it was made on.
    for (auto signal : {&MapDocument::loaded, &MapDocument::reloaded})
        connect(document_, signal, areaClip_, [this] {
            areaClip_->cancelPaste();
            areaClip_->clearSelection();
        });
}

void GCMapEditForm::followPaste()
{
    if (!areaClip_->pasting()) {
        if (pasteForm_)
            pasteForm_->hide();
        return;
    }
    if (!pasteForm_) {
        pasteForm_ = new PasteForm(this);
        connect(pasteForm_, &PasteForm::rotateClicked, areaClip_, &AreaClipController::rotate);
        connect(pasteForm_, &PasteForm::mirrorClicked, areaClip_, &AreaClipController::mirror);
        connect(pasteForm_, &PasteForm::cancelClicked, areaClip_, &AreaClipController::cancelPaste);
        connect(pasteForm_, &PasteForm::optionsChanged, this, [this] {
            try {
                areaClip_->setRecast(pasteForm_->recast());
            } catch (const GlebeError& error) {
                // The area keeps its last good options until the list reads again.
                pasteForm_->setDryRunText(QString::fromUtf8(error.what()));
            }
        });
    }
    pasteForm_->setDryRunText(areaClip_->dryRunText());
    if (!pasteForm_->isVisible()) {
        // Beside the window where the screen has room, else over its top right.
        pasteForm_->adjustSize();
        const QRect frame = frameGeometry();
        const QRect room = screen()->availableGeometry();
        QPoint at(frame.right() + 8, frame.top());
        if (at.x() + pasteForm_->frameGeometry().width() > room.right())
            at.setX(frame.right() - pasteForm_->frameGeometry().width() - 8);
        pasteForm_->move(at);
        pasteForm_->show();
    }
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
        return reportingErrors(tools_, command);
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
