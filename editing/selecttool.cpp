#include "editing/selecttool.h"

#include "editing/areaclipcontroller.h"

void SelectTool::activate()
{
    // The status line tells the chosen area now.
    area_.refresh();
}

void SelectTool::deactivate()
{
    area_.chooseRelease();
    area_.refresh();
}

void SelectTool::pressed(Qt::MouseButton button, int column, int row)
{
    if (button == Qt::LeftButton)
        area_.choosePress(column, row);
}

void SelectTool::moved(QPoint position, Qt::MouseButtons buttons)
{
    area_.chooseMove(position, buttons);
}

void SelectTool::released(Qt::MouseButton)
{
    area_.chooseRelease();
}

bool SelectTool::keyPressed(QKeyEvent* event)
{
    return area_.chooseByKey(event);
}

QString SelectTool::statusText() const
{
    return area_.chooseStatusText();
}
