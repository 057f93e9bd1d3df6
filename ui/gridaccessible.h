#pragma once

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHash>

class GridControl;

// What assistive tools see of a grid: its name, the current cell's words
// (GridControl::valueText) as its value, and its cells in view as children,
// each told by its own words (GridControl::cellValueText): a palette is a
// list of tiles read as their ids, the map a table of cells. The cells of
// one grid keep their interfaces for the grid's life, so a tool may hold on
// to a cell it was given.
class GridAccessible : public QAccessibleWidget
{
public:
    explicit GridAccessible(GridControl* grid);
    ~GridAccessible() override;

    // A list for a one-column grid (the palettes, the pickers), a table otherwise.
    QAccessible::Role role() const override;
    QString text(QAccessible::Text t) const override;

    // The fully visible cells, row by row from the top-left cell in view.
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    // The current cell while the grid has the keyboard focus.
    QAccessibleInterface* focusChild() const override;

    // The interface of cell (col, row); null outside the grid.
    QAccessibleInterface* cellInterface(int col, int row) const;

private:
    GridControl* grid() const;

    mutable QHash<quint64, QAccessible::Id> cells_;
};
