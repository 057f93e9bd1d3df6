// The grid's mouse, wheel, keyboard and focus handling: selection by press,
// drag and auto-scroll, and the navigation keys.

#include "ui/gridcontrol.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <cstdlib>

namespace
{

// Angle delta of one wheel notch.
constexpr int wheelNotch = 120;

} // namespace

// --- Mouse --------------------------------------------------------------

void GridControl::mousePressEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    const GridCoord cell = cellAt(pos);
    if (event->button() == Qt::LeftButton) {
        pressOnCell_ = cell.isValid();
        dragging_ = pressOnCell_;
        lastDragCell_ = cell;
        lastDragPos_ = pos;
        wheelAccum_ = 0;
        if (pressOnCell_)
            moveCurrent(cell.col, cell.row, true);
    }
    emit mousePressed(event->button(), pos, cell.col, cell.row);
}

void GridControl::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The second press of a double click selects nothing.
    const QPoint pos = event->position().toPoint();
    const GridCoord cell = cellAt(pos);
    if (event->button() == Qt::LeftButton) {
        pressOnCell_ = false;
        dragging_ = false;
    }
    emit mousePressed(event->button(), pos, cell.col, cell.row);
    if (event->button() == Qt::LeftButton && cell.isValid())
        emit doubleClicked(cell.col, cell.row);
}

void GridControl::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    if (dragging_ && (event->buttons() & Qt::LeftButton)) {
        lastDragPos_ = pos;
        dragTo(pos);
        if (viewport()->rect().contains(pos))
            autoScroll_->stop();
        else if (!autoScroll_->isActive())
            autoScroll_->start();
    }
    emit mouseMoved(pos, event->buttons());
}

void GridControl::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    const GridCoord cell = cellAt(pos);
    const bool click = event->button() == Qt::LeftButton && pressOnCell_;
    if (event->button() == Qt::LeftButton) {
        dragging_ = false;
        pressOnCell_ = false;
        autoScroll_->stop();
    }
    emit mouseReleased(event->button(), pos, cell.col, cell.row);
    if (click)
        emit clicked(curCol_, curRow_);
}

void GridControl::dragTo(const QPoint& pos)
{
    // The target is the cell under the pointer held within the view, so a
    // pointer past an edge (or on the empty area beyond the last cell) picks
    // the edge cell.
    const int px = std::clamp(pos.x(), 0, std::max(0, viewport()->width() - 1));
    const int py = std::clamp(pos.y(), 0, std::max(0, viewport()->height() - 1));
    const qint64 col = leftCol_ + qint64(px) / strideX();
    const qint64 row = topRow_ + qint64(py) / strideY();
    dragOnto(
        {int(std::min<qint64>(col, colCount_ - 1)), int(std::min<qint64>(row, rowCount_ - 1))});
}

void GridControl::dragOnto(GridCoord target)
{
    if (target == lastDragCell_)
        return;
    lastDragCell_ = target;
    moveCurrent(target.col, target.row, false);
}

void GridControl::autoScrollStep()
{
    if (!dragging_) {
        autoScroll_->stop();
        return;
    }
    // A select handler that runs an event loop must not get a second step.
    if (inAutoScrollStep_)
        return;
    const QScopedValueRollback<bool> busy(inAutoScrollStep_, true);
    const QPoint pos = lastDragPos_;
    int left = leftCol_;
    int top = topRow_;
    if (pos.x() < 0)
        --left;
    else if (pos.x() >= viewport()->width())
        ++left;
    if (pos.y() < 0)
        --top;
    else if (pos.y() >= viewport()->height())
        ++top;
    applyTopLeft(left, top);
    // A pointer past the far edge reaches the last cell fully in view.
    const int lastCol = leftCol_ + std::max(1, visibleColumnCount()) - 1;
    const int lastRow = topRow_ + std::max(1, visibleRowCount()) - 1;
    int col = leftCol_ + std::clamp(pos.x(), 0, std::max(0, viewport()->width() - 1)) / strideX();
    int row = topRow_ + std::clamp(pos.y(), 0, std::max(0, viewport()->height() - 1)) / strideY();
    col = std::clamp(pos.x() >= viewport()->width() ? lastCol : col, leftCol_, lastCol);
    row = std::clamp(pos.y() >= viewport()->height() ? lastRow : row, topRow_, lastRow);
    dragOnto({std::min(col, colCount_ - 1), std::min(row, rowCount_ - 1)});
}

void GridControl::wheelEvent(QWheelEvent* event)
{
    // The wheel steps the current cell, and only while the grid has the focus.
    if (!hasFocus() || event->angleDelta().y() == 0) {
        event->ignore();
        return;
    }
    event->accept();
    wheelAccum_ += event->angleDelta().y();
    while (std::abs(wheelAccum_) >= wheelNotch) {
        const bool down = wheelAccum_ < 0;
        wheelAccum_ += down ? wheelNotch : -wheelNotch;
        const int row = curRow_ + (down ? 1 : -1);
        if (row >= 0 && row < rowCount_)
            moveCurrent(curCol_, row, false);
    }
}

// --- Keyboard -----------------------------------------------------------

void GridControl::keyPressEvent(QKeyEvent* event)
{
    if (keyHook_ && keyHook_(event)) {
        event->accept();
        return;
    }
    if (navigate(event))
        event->accept();
    else
        event->ignore();
}

bool GridControl::navigate(QKeyEvent* event)
{
    if (colCount_ == 0 || rowCount_ == 0)
        return false;
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    const int pageCols = std::max(1, visibleColumnCount());
    const int pageRows = std::max(1, visibleRowCount());
    int col = curCol_;
    int row = curRow_;
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right: {
        const int step = event->key() == Qt::Key_Left ? -1 : 1;
        if (ctrl) {
            setLeftColumn(leftCol_ + step * pageCols);
            col += step * pageCols;
        } else {
            col += step;
        }
        break;
    }
    case Qt::Key_Up:
    case Qt::Key_Down: {
        const int step = event->key() == Qt::Key_Up ? -1 : 1;
        if (ctrl) {
            setTopRow(topRow_ + step);
            return true;
        }
        row += step;
        break;
    }
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: {
        const bool up = event->key() == Qt::Key_PageUp;
        if (ctrl) {
            row = up ? topRow_ : topRow_ + pageRows - 1;
        } else {
            setTopRow(topRow_ + (up ? -pageRows : pageRows));
            row += up ? -pageRows : pageRows;
        }
        break;
    }
    case Qt::Key_Home:
        col = 0;
        if (ctrl)
            row = 0;
        break;
    case Qt::Key_End:
        col = colCount_ - 1;
        if (ctrl)
            row = rowCount_ - 1;
        break;
    default:
        return false;
    }
    col = std::clamp(col, 0, colCount_ - 1);
    row = std::clamp(row, 0, rowCount_ - 1);
    if (col != curCol_ || row != curRow_)
        moveCurrent(col, row, false);
    else
        ensureCellVisible(col, row);
    return true;
}

void GridControl::focusInEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusInEvent(event);
    invalidateCellRect(curCol_, curRow_);
}

void GridControl::focusOutEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusOutEvent(event);
    invalidateCellRect(curCol_, curRow_);
    wheelAccum_ = 0;
    // A message box raised by a select handler takes the focus: the drag ends
    // there, or the auto-scroll would keep selecting behind the box.
    dragging_ = false;
    pressOnCell_ = false;
    autoScroll_->stop();
}
