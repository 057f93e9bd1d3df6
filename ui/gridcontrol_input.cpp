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
        m_pressOnCell = cell.isValid();
        m_dragging = m_pressOnCell;
        m_lastDragCell = cell;
        m_lastDragPos = pos;
        m_wheelAccum = 0;
        if (m_pressOnCell)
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
        m_pressOnCell = false;
        m_dragging = false;
    }
    emit mousePressed(event->button(), pos, cell.col, cell.row);
    if (event->button() == Qt::LeftButton && cell.isValid())
        emit doubleClicked(cell.col, cell.row);
}

void GridControl::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    if (m_dragging && (event->buttons() & Qt::LeftButton)) {
        m_lastDragPos = pos;
        dragTo(pos);
        if (viewport()->rect().contains(pos))
            m_autoScroll->stop();
        else if (!m_autoScroll->isActive())
            m_autoScroll->start();
    }
    emit mouseMoved(pos, event->buttons());
}

void GridControl::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    const GridCoord cell = cellAt(pos);
    const bool click = event->button() == Qt::LeftButton && m_pressOnCell;
    if (event->button() == Qt::LeftButton) {
        m_dragging = false;
        m_pressOnCell = false;
        m_autoScroll->stop();
    }
    emit mouseReleased(event->button(), pos, cell.col, cell.row);
    if (click)
        emit clicked(m_curCol, m_curRow);
}

void GridControl::dragTo(const QPoint& pos)
{
    // The target is the cell under the pointer held within the view, so a
    // pointer past an edge (or on the empty area beyond the last cell) picks
    // the edge cell.
    const int px = std::clamp(pos.x(), 0, std::max(0, viewport()->width() - 1));
    const int py = std::clamp(pos.y(), 0, std::max(0, viewport()->height() - 1));
    const qint64 col = m_leftCol + qint64(px) / strideX();
    const qint64 row = m_topRow + qint64(py) / strideY();
    dragOnto(
        {int(std::min<qint64>(col, m_colCount - 1)), int(std::min<qint64>(row, m_rowCount - 1))});
}

void GridControl::dragOnto(GridCoord target)
{
    if (target == m_lastDragCell)
        return;
    m_lastDragCell = target;
    moveCurrent(target.col, target.row, false);
}

void GridControl::autoScrollStep()
{
    if (!m_dragging) {
        m_autoScroll->stop();
        return;
    }
    // A select handler that runs an event loop must not get a second step.
    if (m_inAutoScrollStep)
        return;
    const QScopedValueRollback<bool> busy(m_inAutoScrollStep, true);
    const QPoint pos = m_lastDragPos;
    int left = m_leftCol;
    int top = m_topRow;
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
    const int lastCol = m_leftCol + std::max(1, visibleColumnCount()) - 1;
    const int lastRow = m_topRow + std::max(1, visibleRowCount()) - 1;
    int col = m_leftCol + std::clamp(pos.x(), 0, std::max(0, viewport()->width() - 1)) / strideX();
    int row = m_topRow + std::clamp(pos.y(), 0, std::max(0, viewport()->height() - 1)) / strideY();
    col = std::clamp(pos.x() >= viewport()->width() ? lastCol : col, m_leftCol, lastCol);
    row = std::clamp(pos.y() >= viewport()->height() ? lastRow : row, m_topRow, lastRow);
    dragOnto({std::min(col, m_colCount - 1), std::min(row, m_rowCount - 1)});
}

void GridControl::wheelEvent(QWheelEvent* event)
{
    // The wheel steps the current cell, and only while the grid has the focus.
    if (!hasFocus() || event->angleDelta().y() == 0) {
        event->ignore();
        return;
    }
    event->accept();
    m_wheelAccum += event->angleDelta().y();
    while (std::abs(m_wheelAccum) >= wheelNotch) {
        const bool down = m_wheelAccum < 0;
        m_wheelAccum += down ? wheelNotch : -wheelNotch;
        const int row = m_curRow + (down ? 1 : -1);
        if (row >= 0 && row < m_rowCount)
            moveCurrent(m_curCol, row, false);
    }
}

// --- Keyboard -----------------------------------------------------------

void GridControl::keyPressEvent(QKeyEvent* event)
{
    if (m_keyHook && m_keyHook(event)) {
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
    if (m_colCount == 0 || m_rowCount == 0)
        return false;
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    const int pageCols = std::max(1, visibleColumnCount());
    const int pageRows = std::max(1, visibleRowCount());
    int col = m_curCol;
    int row = m_curRow;
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right: {
        const int step = event->key() == Qt::Key_Left ? -1 : 1;
        if (ctrl) {
            setLeftColumn(m_leftCol + step * pageCols);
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
            setTopRow(m_topRow + step);
            return true;
        }
        row += step;
        break;
    }
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: {
        const bool up = event->key() == Qt::Key_PageUp;
        if (ctrl) {
            row = up ? m_topRow : m_topRow + pageRows - 1;
        } else {
            setTopRow(m_topRow + (up ? -pageRows : pageRows));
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
        col = m_colCount - 1;
        if (ctrl)
            row = m_rowCount - 1;
        break;
    default:
        return false;
    }
    col = std::clamp(col, 0, m_colCount - 1);
    row = std::clamp(row, 0, m_rowCount - 1);
    if (col != m_curCol || row != m_curRow)
        moveCurrent(col, row, false);
    else
        ensureCellVisible(col, row);
    return true;
}

void GridControl::focusInEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusInEvent(event);
    invalidateCellRect(m_curCol, m_curRow);
}

void GridControl::focusOutEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusOutEvent(event);
    invalidateCellRect(m_curCol, m_curRow);
    m_wheelAccum = 0;
    // A message box raised by a select handler takes the focus: the drag ends
    // there, or the auto-scroll would keep selecting behind the box.
    m_dragging = false;
    m_pressOnCell = false;
    m_autoScroll->stop();
}
