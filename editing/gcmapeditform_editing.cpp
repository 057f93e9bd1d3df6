// The main window's part in painting, undo, navigation and bookmarks: the
// controller that does the work, connected to the window's controls.

#include "editing/mapeditcontroller.h"
#include "editor/gcmapeditform.h"
#include "ui/radiogroup.h"
#include "tilesets/tilepalette.h"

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

    MapEditHooks hooks;
    hooks.map = [this]() -> MapImage* { return hasCellAccess() ? &files_->map : nullptr; };
    hooks.altitudeMode = [this] { return AltitudeRadioGroup->itemIndex(); };
    hooks.selectedTileId = [this] { return palette_ ? palette_->SelectedTileId() : 0; };
    hooks.showTileInPalette = [this](std::uint16_t tileId) {
        if (palette_)
            palette_->ShowTileInPalette(tileId);
    };
    hooks.tileGroup = [this](int index) { return tileGroup(index); };
    hooks.updateStatusLine = [this] { UpdateStatusLine(); };
    editing_ = new MapEditController(controls, std::move(hooks), this);
}
