// Steps of the main window's start-up, drawing and closing that belong to
// the palette, tile groups, texture lists, bookmarks, custom brushes, undo
// and painting. Each stays empty until its part is put into the window.

#include "editor/gcmapeditform.h"

#include <QComboBox>

void GCMapEditForm::createBrushLineList() {}

void GCMapEditForm::readBookmarks() {}

void GCMapEditForm::fillCustomBrushes() {}

void GCMapEditForm::resetFillState() {}

void GCMapEditForm::seedRandom() {}

void GCMapEditForm::selectFirstDrawingMode()
{
    if (SelectDrawingModeComboBox->count() > 0)
        SelectDrawingModeComboBox->setCurrentIndex(0);
}

void GCMapEditForm::writeBookmarks() {}

void GCMapEditForm::freeBrushAndUndo() {}

void GCMapEditForm::drawBookmarkMarks(QPainter&, int, int, const QRect&) {}
