#include "ui/gridcellaccessible.h"

#include "ui/gridcontrol.h"

#include <QWidget>
#include <QWindow>

GridCellAccessible::GridCellAccessible(GridControl* grid, int col, int row)
    : grid_(grid), col_(col), row_(row)
{
}

bool GridCellAccessible::isValid() const
{
    return grid_ && col_ < grid_->columnCount() && row_ < grid_->rowCount();
}

QObject* GridCellAccessible::object() const
{
    return nullptr;
}

QWindow* GridCellAccessible::window() const
{
    return grid_ ? grid_->window()->windowHandle() : nullptr;
}

QAccessibleInterface* GridCellAccessible::parent() const
{
    return grid_ ? QAccessible::queryAccessibleInterface(grid_.data()) : nullptr;
}

QAccessibleInterface* GridCellAccessible::child(int) const
{
    return nullptr;
}

int GridCellAccessible::childCount() const
{
    return 0;
}

int GridCellAccessible::indexOfChild(const QAccessibleInterface*) const
{
    return -1;
}

QAccessibleInterface* GridCellAccessible::childAt(int, int) const
{
    return nullptr;
}

QString GridCellAccessible::text(QAccessible::Text t) const
{
    if (!isValid() || (t != QAccessible::Name && t != QAccessible::Value))
        return QString();
    return grid_->cellValueText(col_, row_);
}

void GridCellAccessible::setText(QAccessible::Text, const QString&) {}

QRect GridCellAccessible::rect() const
{
    if (!isValid())
        return QRect();
    const QRect local = grid_->cellRect(col_, row_);
    if (local.isEmpty())
        return QRect();
    return QRect(grid_->viewport()->mapToGlobal(local.topLeft()), local.size());
}

QAccessible::Role GridCellAccessible::role() const
{
    return grid_ && grid_->columnCount() == 1 ? QAccessible::ListItem : QAccessible::Cell;
}

QAccessible::State GridCellAccessible::state() const
{
    QAccessible::State s;
    if (!isValid()) {
        s.invalid = true;
        return s;
    }
    const bool current = grid_->currentColumn() == col_ && grid_->currentRow() == row_;
    s.selectable = true;
    s.focusable = true;
    s.selected = current;
    s.focused = current && grid_->hasFocus();
    if (grid_->cellRect(col_, row_).isEmpty()) {
        s.invisible = true;
        s.offscreen = true;
    }
    return s;
}
