#pragma once

#include <QAccessibleInterface>
#include <QPointer>

class GridControl;

// One cell of a grid as assistive tools see it: a list item of a one-column
// grid, a table cell otherwise, named by the grid's words for it
// (GridControl::cellValueText, a palette row's tile id), selected while it
// is the current cell. Made and owned by the grid's GridAccessible.
class GridCellAccessible : public QAccessibleInterface
{
public:
    GridCellAccessible(GridControl* grid, int col, int row);

    GridControl* grid() const { return grid_; }
    int column() const { return col_; }
    int row() const { return row_; }

    // False once the grid is gone or no longer holds the cell.
    bool isValid() const override;
    QObject* object() const override;
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int index) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text t, const QString& text) override;
    // The cell's rectangle on the screen; empty while it is out of view.
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;

private:
    QPointer<GridControl> grid_;
    int col_;
    int row_;
};
