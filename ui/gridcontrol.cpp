#include "ui/gridcontrol.h"

#include "ui/accessibleinterfaces.h"
#include "ui/gridaccessible.h"

#include <QAccessible>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>
#include <cstdlib>
#include <exception>

namespace
{

// Interval of the auto-scroll while a drag is held past the edge of the view.
constexpr int autoScrollIntervalMs = 60;

} // namespace

GridControl::GridControl(QWidget* parent) : QAbstractScrollArea(parent)
{
    installAccessibleInterfaces();
    m_background = palette().color(QPalette::Base);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setMouseTracking(true);
    // Every pixel of the view is painted by paintEvent.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setAutoFillBackground(false);
    horizontalScrollBar()->setSingleStep(1);
    verticalScrollBar()->setSingleStep(1);
    m_autoScroll = new QTimer(this);
    m_autoScroll->setInterval(autoScrollIntervalMs);
    connect(m_autoScroll, &QTimer::timeout, this, &GridControl::autoScrollStep);
    updateScrollBars();
}

GridControl::~GridControl() = default;

// --- Layout -------------------------------------------------------------

void GridControl::setColumnCount(int count)
{
    count = std::max(0, count);
    if (count == m_colCount)
        return;
    m_colCount = count;
    m_curCol = std::clamp(m_curCol, 0, std::max(0, count - 1));
    relayout();
}

void GridControl::setRowCount(int count)
{
    count = std::max(0, count);
    if (count == m_rowCount)
        return;
    m_rowCount = count;
    m_curRow = std::clamp(m_curRow, 0, std::max(0, count - 1));
    relayout();
}

void GridControl::setDefaultColumnWidth(int width)
{
    setCellSize(width, m_cellHeight);
}

void GridControl::setDefaultRowHeight(int height)
{
    setCellSize(m_cellWidth, height);
}

void GridControl::setCellSize(int width, int height)
{
    width = std::max(1, width);
    height = std::max(1, height);
    if (width == m_cellWidth && height == m_cellHeight)
        return;
    m_cellWidth = width;
    m_cellHeight = height;
    relayout();
}

void GridControl::setGridLineWidth(int width)
{
    width = std::clamp(width, 0, 1);
    if (width == m_lineWidth)
        return;
    m_lineWidth = width;
    relayout();
}

void GridControl::setBackgroundColor(const QColor& color)
{
    m_background = color;
    updateGrid();
}

void GridControl::setGridLineColor(const QColor& color)
{
    m_lineColor = color;
    updateGrid();
}

void GridControl::setThumbTracking(bool on)
{
    horizontalScrollBar()->setTracking(on);
    verticalScrollBar()->setTracking(on);
}

void GridControl::relayout()
{
    clearTransientFrame();
    updateScrollBars();
    applyTopLeft(m_leftCol, m_topRow);
    viewport()->update();
}

int GridControl::fullyFitting(int extent, int cell, int line)
{
    // k cells fit when k * cell + (k - 1) * line <= extent; at least one
    // counts, so that a view smaller than a cell still pages by one.
    const int k = (extent + line) / (cell + line);
    return std::max(1, k);
}

int GridControl::fittingColumns() const
{
    return fullyFitting(viewport()->width(), m_cellWidth, m_lineWidth);
}

int GridControl::fittingRows() const
{
    return fullyFitting(viewport()->height(), m_cellHeight, m_lineWidth);
}

int GridControl::maxLeftColumn() const
{
    return std::max(0, m_colCount - fittingColumns());
}

int GridControl::maxTopRow() const
{
    return std::max(0, m_rowCount - fittingRows());
}

int GridControl::visibleColumnCount() const
{
    return std::max(0, std::min(fittingColumns(), m_colCount - m_leftCol));
}

int GridControl::visibleRowCount() const
{
    return std::max(0, std::min(fittingRows(), m_rowCount - m_topRow));
}

void GridControl::updateScrollBars()
{
    m_syncingScrollBars = true;
    QScrollBar* h = horizontalScrollBar();
    QScrollBar* v = verticalScrollBar();
    h->setRange(0, maxLeftColumn());
    h->setPageStep(fittingColumns());
    v->setRange(0, maxTopRow());
    v->setPageStep(fittingRows());
    h->setValue(m_leftCol);
    v->setValue(m_topRow);
    m_syncingScrollBars = false;
}

// --- View ---------------------------------------------------------------

void GridControl::setLeftColumn(int col)
{
    applyTopLeft(col, m_topRow);
}

void GridControl::setTopRow(int row)
{
    applyTopLeft(m_leftCol, row);
}

void GridControl::setTopLeft(int col, int row)
{
    applyTopLeft(col, row);
}

void GridControl::applyTopLeft(int col, int row)
{
    col = std::clamp(col, 0, maxLeftColumn());
    row = std::clamp(row, 0, maxTopRow());
    if (col == m_leftCol && row == m_topRow) {
        updateScrollBars();
        return;
    }
    // Shift what is already drawn and paint only the uncovered strips; a
    // long jump simply repaints the whole view.
    const qint64 dx = qint64(m_leftCol - col) * strideX();
    const qint64 dy = qint64(m_topRow - row) * strideY();
    m_leftCol = col;
    m_topRow = row;
    updateScrollBars();
    if (m_hasFrame) {
        clearTransientFrame();
        viewport()->update();
    } else if (std::abs(dx) < viewport()->width() && std::abs(dy) < viewport()->height()) {
        viewport()->scroll(int(dx), int(dy));
    } else {
        viewport()->update();
    }
    emit topLeftChanged(m_leftCol, m_topRow);
}

void GridControl::scrollContentsBy(int, int)
{
    // The scroll bars count cells; their values are the top-left cell.
    if (m_syncingScrollBars)
        return;
    applyTopLeft(horizontalScrollBar()->value(), verticalScrollBar()->value());
}

void GridControl::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    relayout();
}

void GridControl::ensureCellVisible(int col, int row)
{
    int left = m_leftCol;
    int top = m_topRow;
    const int fitX = fittingColumns();
    const int fitY = fittingRows();
    if (col < left)
        left = col;
    else if (col > left + fitX - 1)
        left = col - fitX + 1;
    if (row < top)
        top = row;
    else if (row > top + fitY - 1)
        top = row - fitY + 1;
    applyTopLeft(left, top);
}

// --- Current cell -------------------------------------------------------

bool GridControl::setCurrentCell(int col, int row)
{
    return moveCurrent(col, row, false);
}

bool GridControl::askSelect(int col, int row)
{
    if (!m_selectEnabled || !m_onSelect)
        return true;
    return m_onSelect(col, row);
}

bool GridControl::moveCurrent(int col, int row, bool raiseEvenIfSame)
{
    if (m_colCount == 0 || m_rowCount == 0)
        return false;
    col = std::clamp(col, 0, m_colCount - 1);
    row = std::clamp(row, 0, m_rowCount - 1);
    const bool same = col == m_curCol && row == m_curRow;
    if (same && !raiseEvenIfSame)
        return true;

    std::exception_ptr failure;
    bool allowed = true;
    try {
        allowed = askSelect(col, row);
    } catch (...) {
        failure = std::current_exception();
    }
    if (allowed && !same) {
        const int oldCol = m_curCol;
        const int oldRow = m_curRow;
        m_curCol = col;
        m_curRow = row;
        invalidateCellRect(oldCol, oldRow);
        invalidateCellRect(col, row);
        ensureCellVisible(col, row);
        if (QAccessible::isActive()) {
            QAccessibleValueChangeEvent changed(this, valueText());
            QAccessible::updateAccessibility(&changed);
            // A reader follows the keyboard from cell to cell.
            if (hasFocus())
                if (auto* grid =
                        dynamic_cast<GridAccessible*>(QAccessible::queryAccessibleInterface(this)))
                    if (QAccessibleInterface* cell = grid->cellInterface(col, row)) {
                        QAccessibleEvent focus(cell, QAccessible::Focus);
                        QAccessible::updateAccessibility(&focus);
                    }
        }
        emit currentCellChanged(col, row);
    } else if (allowed) {
        ensureCellVisible(col, row);
    }
    if (failure)
        std::rethrow_exception(failure);
    return allowed;
}

QString GridControl::valueText() const
{
    if (m_colCount == 0 || m_rowCount == 0)
        return QString();
    return cellValueText(m_curCol, m_curRow);
}

QString GridControl::cellValueText(int col, int row) const
{
    if (m_valueText)
        return m_valueText(col, row);
    return QStringLiteral("Column %1, row %2").arg(col).arg(row);
}

// --- Drawing ------------------------------------------------------------

void GridControl::setDefaultDrawing(bool on)
{
    m_defaultDrawing = on;
    updateGrid();
}

quint64 GridControl::textKey(int col, int row)
{
    return (quint64(quint32(col)) << 32) | quint32(row);
}

QString GridControl::cellText(int col, int row) const
{
    return m_texts.value(textKey(col, row));
}

void GridControl::setCellText(int col, int row, const QString& text)
{
    if (text.isEmpty())
        m_texts.remove(textKey(col, row));
    else
        m_texts.insert(textKey(col, row), text);
    invalidateCellRect(col, row);
}

void GridControl::clearCellTexts()
{
    m_texts.clear();
    updateGrid();
}

GridCoord GridControl::cellAt(const QPoint& pos) const
{
    GridCoord cell;
    if (pos.x() >= 0) {
        const qint64 col = m_leftCol + qint64(pos.x()) / strideX();
        if (col < m_colCount)
            cell.col = int(col);
    }
    if (pos.y() >= 0) {
        const qint64 row = m_topRow + qint64(pos.y()) / strideY();
        if (row < m_rowCount)
            cell.row = int(row);
    }
    return cell;
}

QRect GridControl::cellRect(int col, int row) const
{
    if (col < m_leftCol || row < m_topRow || col >= m_colCount || row >= m_rowCount)
        return {};
    const qint64 x = qint64(col - m_leftCol) * strideX();
    const qint64 y = qint64(row - m_topRow) * strideY();
    if (x >= viewport()->width() || y >= viewport()->height())
        return {};
    return QRect(int(x), int(y), m_cellWidth, m_cellHeight);
}

QRect GridControl::cellToRepaint(int col, int row)
{
    const QRect rect = cellRect(col, row);
    if (!rect.isEmpty() && m_hasFrame && m_frameCell == GridCoord{col, row})
        m_hasFrame = false;
    return rect;
}

void GridControl::invalidateCellRect(int col, int row)
{
    if (const QRect rect = cellToRepaint(col, row); !rect.isEmpty())
        viewport()->update(rect);
}

void GridControl::updateCell(int col, int row)
{
    if (const QRect rect = cellToRepaint(col, row); !rect.isEmpty())
        viewport()->repaint(rect);
}

void GridControl::updateGrid()
{
    clearTransientFrame();
    viewport()->update();
}

void GridControl::clearTransientFrame()
{
    m_hasFrame = false;
}

void GridControl::drawTransientFrame(int col, int row, const QColor& color)
{
    const QRect rect = cellRect(col, row);
    if (rect.isEmpty())
        return;
    m_hasFrame = true;
    m_frameCell = {col, row};
    m_frameColor = color;
    viewport()->update(rect);
}

void GridControl::drawDefaultCell(QPainter& painter, int col, int row, const QRect& rect) const
{
    painter.fillRect(rect, m_background);
    const QString text = cellText(col, row);
    if (!text.isEmpty()) {
        painter.setPen(palette().color(QPalette::Text));
        painter.drawText(rect.adjusted(2, 2, -2, -2), Qt::AlignLeft | Qt::AlignTop, text);
    }
}

void GridControl::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    const QRect area = event->rect();
    // Only the cells that meet the area to repaint are drawn.
    const int sx = strideX();
    const int sy = strideY();
    const int firstCol = m_leftCol + std::max(0, area.left()) / sx;
    const int lastCol = std::min<qint64>(m_colCount - 1, m_leftCol + qint64(area.right()) / sx);
    const int firstRow = m_topRow + std::max(0, area.top()) / sy;
    const int lastRow = std::min<qint64>(m_rowCount - 1, m_topRow + qint64(area.bottom()) / sy);
    if (firstCol > lastCol || firstRow > lastRow) {
        painter.fillRect(area, m_background);
        return;
    }

    GridCellBlock block;
    block.firstCol = firstCol;
    block.lastCol = lastCol;
    block.firstRow = firstRow;
    block.lastRow = lastRow;
    block.origin = QPoint((firstCol - m_leftCol) * sx, (firstRow - m_topRow) * sy);
    block.cellSize = QSize(m_cellWidth, m_cellHeight);
    block.stride = QSize(sx, sy);
    block.lineColor = m_lineColor;
    block.emptyColor = m_lineWidth > 0 ? m_lineColor : m_background;

    if (m_onDraw && m_onDrawCells && !m_defaultDrawing) {
        // Cells drawn at once paint all their pixels: only the rest is cleared.
        for (const QRect& rest : QRegion(area) - QRegion(block.rect()))
            painter.fillRect(rest, m_background);
        drawCellsAtOnce(painter, block, area);
    } else {
        painter.fillRect(area, m_background);
        // The lines lie right of and below each cell, across the drawn cells.
        if (m_lineWidth > 0)
            painter.fillRect(block.rect(), m_lineColor);
        drawCellsOneByOne(painter, block);
    }
    painter.setClipping(false);

    if (m_hasFrame) {
        const QRect rect = cellRect(m_frameCell.col, m_frameCell.row);
        if (!rect.isEmpty()) {
            painter.setPen(m_frameColor);
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(rect.adjusted(0, 0, -1, -1));
        }
    }
    if (m_onOverlay) {
        painter.setClipRect(area);
        m_onOverlay(painter);
    }
}

QRect GridControl::cellsRect(int c0, int r0, int c1, int r1) const
{
    const int sx = strideX();
    const int sy = strideY();
    const QPoint topLeft((std::min(c0, c1) - m_leftCol) * sx, (std::min(r0, r1) - m_topRow) * sy);
    const QPoint past((std::max(c0, c1) + 1 - m_leftCol) * sx - 1,
                      (std::max(r0, r1) + 1 - m_topRow) * sy - 1);
    return QRect(topLeft, past);
}

void GridControl::drawCellsOneByOne(QPainter& painter, const GridCellBlock& block)
{
    const bool focused = hasFocus();
    const bool useCallback = bool(m_onDraw);
    const bool clipEachCell = !useCallback || m_defaultDrawing || !m_cellsStayInside;
    for (int col = block.firstCol; col <= block.lastCol; ++col) {
        for (int row = block.firstRow; row <= block.lastRow; ++row) {
            const QRect rect = block.cellRect(col, row);
            if (clipEachCell)
                painter.setClipRect(rect);
            if (!useCallback || m_defaultDrawing)
                drawDefaultCell(painter, col, row, rect);
            if (useCallback) {
                GridCellState state;
                state.selected = col == m_curCol && row == m_curRow;
                state.focused = state.selected && focused;
                m_onDraw(painter, col, row, rect, state);
            }
        }
    }
}

void GridControl::drawCellsAtOnce(QPainter& painter, const GridCellBlock& block, const QRect& area)
{
    // The cells wholly inside the area form one block, which the callback
    // may put straight into the window's pixels; the cells cut by the area's
    // edges (the last column of a view a cell does not fit) are drawn apart,
    // clipped by the painter.
    const int sx = block.stride.width();
    const int sy = block.stride.height();
    GridCellBlock inner = block;
    inner.firstCol = std::max(block.firstCol, m_leftCol + (std::max(0, area.left()) + sx - 1) / sx);
    inner.lastCol = std::min(block.lastCol, m_leftCol + (area.right() + 1) / sx - 1);
    inner.firstRow = std::max(block.firstRow, m_topRow + (std::max(0, area.top()) + sy - 1) / sy);
    inner.lastRow = std::min(block.lastRow, m_topRow + (area.bottom() + 1) / sy - 1);
    if (inner.columns() <= 0 || inner.rows() <= 0) {
        drawBlockAtOnce(painter, block);
        return;
    }
    const auto part = [&](int c0, int c1, int r0, int r1) {
        if (c0 > c1 || r0 > r1)
            return;
        GridCellBlock piece = block;
        piece.firstCol = c0;
        piece.lastCol = c1;
        piece.firstRow = r0;
        piece.lastRow = r1;
        piece.origin = QPoint((c0 - m_leftCol) * sx, (r0 - m_topRow) * sy);
        drawBlockAtOnce(painter, piece);
    };
    part(inner.firstCol, inner.lastCol, inner.firstRow, inner.lastRow);
    part(block.firstCol, block.lastCol, block.firstRow, inner.firstRow - 1);
    part(block.firstCol, block.lastCol, inner.lastRow + 1, block.lastRow);
    part(block.firstCol, inner.firstCol - 1, inner.firstRow, inner.lastRow);
    part(inner.lastCol + 1, block.lastCol, inner.firstRow, inner.lastRow);
}

void GridControl::drawBlockAtOnce(QPainter& painter, const GridCellBlock& block)
{
    m_onDrawCells(painter, block);
    if (m_curCol < block.firstCol || m_curCol > block.lastCol || m_curRow < block.firstRow ||
        m_curRow > block.lastRow)
        return;
    // The current cell as the draw callback shows it, on a cell cleared as
    // the whole area is before cells are drawn one by one.
    const QRect rect = block.cellRect(m_curCol, m_curRow);
    painter.fillRect(rect, block.emptyColor);
    if (!m_cellsStayInside)
        painter.setClipRect(rect);
    m_onDraw(painter, m_curCol, m_curRow, rect, GridCellState{true, hasFocus()});
}
