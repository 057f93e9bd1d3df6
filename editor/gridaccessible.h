#pragma once

#include <QAccessibleWidget>

class GridControl;

// What assistive tools see of a grid: its name, and the current cell's text
// (GridControl::valueText) as its value, so a screen reader can tell where
// the user is on the map or in a palette.
class GridAccessible : public QAccessibleWidget
{
public:
    explicit GridAccessible(GridControl* grid);

    QString text(QAccessible::Text t) const override;

    // Makes every grid answer with this interface; called by each grid on
    // creation, registers once.
    static void install();
};
