#include "ui/gridaccessible.h"

#include "ui/gridcellaccessible.h"
#include "ui/gridcontrol.h"

#include <algorithm>

namespace
{

quint64 cellKey(int col, int row)
{
    return (quint64(quint32(col)) << 32) | quint32(row);
}

// The block of fully visible cells: its top-left cell and its size.
struct CellsInView {
    int left;
    int top;
    int columns;
    int rows;
};

CellsInView cellsInView(const GridControl& grid)
{
    if (grid.columnCount() == 0 || grid.rowCount() == 0)
        return {0, 0, 0, 0};
    return {grid.leftColumn(), grid.topRow(), std::max(0, grid.visibleColumnCount()),
            std::max(0, grid.visibleRowCount())};
}

} // namespace

GridAccessible::GridAccessible(GridControl* grid) : QAccessibleWidget(grid, QAccessible::Client) {}

GridAccessible::~GridAccessible()
{
    for (const QAccessible::Id id : std::as_const(cells_))
        QAccessible::deleteAccessibleInterface(id);
}

GridControl* GridAccessible::grid() const
{
    return static_cast<GridControl*>(widget());
}

QAccessible::Role GridAccessible::role() const
{
    return grid()->columnCount() == 1 ? QAccessible::List : QAccessible::Table;
}

QString GridAccessible::text(QAccessible::Text t) const
{
    if (t == QAccessible::Value)
        return grid()->valueText();
    return QAccessibleWidget::text(t);
}

int GridAccessible::childCount() const
{
    const CellsInView view = cellsInView(*grid());
    return view.columns * view.rows;
}

QAccessibleInterface* GridAccessible::child(int index) const
{
    const CellsInView view = cellsInView(*grid());
    if (index < 0 || index >= view.columns * view.rows)
        return nullptr;
    return cellInterface(view.left + index % view.columns, view.top + index / view.columns);
}

int GridAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    const auto* cell = dynamic_cast<const GridCellAccessible*>(child);
    if (!cell || cell->grid() != grid())
        return -1;
    const CellsInView view = cellsInView(*grid());
    const int col = cell->column() - view.left;
    const int row = cell->row() - view.top;
    if (col < 0 || row < 0 || col >= view.columns || row >= view.rows)
        return -1;
    return row * view.columns + col;
}

QAccessibleInterface* GridAccessible::childAt(int x, int y) const
{
    const GridCoord cell = grid()->cellAt(grid()->viewport()->mapFromGlobal(QPoint(x, y)));
    return cell.isValid() ? cellInterface(cell.col, cell.row) : nullptr;
}

QAccessibleInterface* GridAccessible::focusChild() const
{
    if (!grid()->hasFocus())
        return nullptr;
    return cellInterface(grid()->currentColumn(), grid()->currentRow());
}

QAccessibleInterface* GridAccessible::cellInterface(int col, int row) const
{
    if (col < 0 || row < 0 || col >= grid()->columnCount() || row >= grid()->rowCount())
        return nullptr;
    const quint64 key = cellKey(col, row);
    if (const auto found = cells_.constFind(key); found != cells_.constEnd())
        return QAccessible::accessibleInterface(*found);
    auto* cell = new GridCellAccessible(grid(), col, row);
    cells_.insert(key, QAccessible::registerAccessibleInterface(cell));
    return cell;
}
