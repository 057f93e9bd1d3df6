#pragma once

#include "editing/maptool.h"

class AreaClipController;

// "Select": the pointer or Shift and the arrow keys choose a rectangle of
// cells for "Copy"; painting waits while it is on.
class SelectTool : public MapTool
{
public:
    explicit SelectTool(AreaClipController& area) : area_(area) {}

    void activate() override;
    void deactivate() override;
    void pressed(Qt::MouseButton button, int column, int row) override;
    void moved(QPoint position, Qt::MouseButtons buttons) override;
    void released(Qt::MouseButton button) override;
    bool keyPressed(QKeyEvent* event) override;
    QString statusText() const override;

private:
    AreaClipController& area_;
};
