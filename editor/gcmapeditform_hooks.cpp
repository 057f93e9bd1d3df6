// Steps of the main window's start-up, drawing and closing that belong to
// the palette, tile groups, texture lists, bookmarks, custom brushes, undo
// and painting. Each stays empty until its part is put into the window.

#include "editor/gcmapeditform.h"

#include "editing/mapeditcontroller.h"
#include "editing/toolsettings.h"

#include <QComboBox>

void GCMapEditForm::readBookmarks()
{
    editing_->readBookmarks();
}

void GCMapEditForm::resetFillState()
{
    PaintState& state = editing_->engine().state();
    state.FillPending = false;
    state.FillStart = GridCoord{-1, -1};
    state.FillEnd = GridCoord{-1, -1};
}

void GCMapEditForm::seedRandom()
{
    editing_->seedRandom();
}

void GCMapEditForm::selectFirstDrawingMode()
{
    if (SelectDrawingModeComboBox->count() > 0)
        SelectDrawingModeComboBox->setCurrentIndex(0);
}

void GCMapEditForm::writeBookmarks()
{
    editing_->writeBookmarks();
}

void GCMapEditForm::freeBrushAndUndo()
{
    toolSettings_->setCurrentBrush({});
    document_->undoHistory().clear();
}

void GCMapEditForm::drawBookmarkMarks(QPainter& painter, int x, int y, const QRect& rect)
{
    editing_->drawBookmarkMarks(painter, x, y, rect);
}
