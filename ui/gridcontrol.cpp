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
    background_ = palette().color(QPalette::Base);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setMouseTracking(true);
    // Every pixel of the view is painted by paintEvent.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setAutoFillBackground(false);
    horizontalScrollBar()->setSingleStep(1);
    verticalScrollBar()->setSingleStep(1);
    autoScroll_ = new QTimer(this);
    autoScroll_->setInterval(autoScrollIntervalMs);
    connect(autoScroll_, &QTimer::timeout, this, &GridControl::autoScrollStep);
    updateScrollBars();
}

GridControl::~GridControl() = default;

// --- Layout -------------------------------------------------------------

void GridControl::setColumnCount(int count)
{
    count = std::max(0, count);
    if (count == colCount_)
        return;
    colCount_ = count;
    curCol_ = std::clamp(curCol_, 0, std::max(0, count - 1));
    relayout();
}

void GridControl::setRowCount(int count)
{
    count = std::max(0, count);
    if (count == rowCount_)
        return;
    rowCount_ = count;
    curRow_ = std::clamp(curRow_, 0, std::max(0, count - 1));
    relayout();
}

void GridControl::setDefaultColumnWidth(int width)
{
    setCellSize(width, cellHeight_);
}

void GridControl::setDefaultRowHeight(int height)
{
    setCellSize(cellWidth_, height);
}

void GridControl::setCellSize(int width, int height)
{
    width = std::max(1, width);
    height = std::max(1, height);
    if (width == cellWidth_ && height == cellHeight_)
        return;
    cellWidth_ = width;
    cellHeight_ = height;
    relayout();
}

void GridControl::setGridLineWidth(int width)
{
    width = std::clamp(width, 0, 1);
    if (width == lineWidth_)
        return;
    lineWidth_ = width;
    relayout();
}

void GridControl::setBackgroundColor(const QColor& color)
{
    background_ = color;
    updateGrid();
}

void GridControl::setGridLineColor(const QColor& color)
{
    lineColor_ = color;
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
    applyTopLeft(leftCol_, topRow_);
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
    return fullyFitting(viewport()->width(), cellWidth_, lineWidth_);
}

int GridControl::fittingRows() const
{
    return fullyFitting(viewport()->height(), cellHeight_, lineWidth_);
}

int GridControl::maxLeftColumn() const
{
    return std::max(0, colCount_ - fittingColumns());
}

int GridControl::maxTopRow() const
{
    return std::max(0, rowCount_ - fittingRows());
}

int GridControl::visibleColumnCount() const
{
    return std::max(0, std::min(fittingColumns(), colCount_ - leftCol_));
}

int GridControl::visibleRowCount() const
{
    return std::max(0, std::min(fittingRows(), rowCount_ - topRow_));
}

void GridControl::updateScrollBars()
{
    syncingScrollBars_ = true;
    QScrollBar* h = horizontalScrollBar();
    QScrollBar* v = verticalScrollBar();
    h->setRange(0, maxLeftColumn());
    h->setPageStep(fittingColumns());
    v->setRange(0, maxTopRow());
    v->setPageStep(fittingRows());
    h->setValue(leftCol_);
    v->setValue(topRow_);
    syncingScrollBars_ = false;
}

// --- View ---------------------------------------------------------------

void GridControl::setLeftColumn(int col)
{
    applyTopLeft(col, topRow_);
}

void GridControl::setTopRow(int row)
{
    applyTopLeft(leftCol_, row);
}

void GridControl::setTopLeft(int col, int row)
{
    applyTopLeft(col, row);
}

void GridControl::applyTopLeft(int col, int row)
{
    col = std::clamp(col, 0, maxLeftColumn());
    row = std::clamp(row, 0, maxTopRow());
    if (col == leftCol_ && row == topRow_) {
        updateScrollBars();
        return;
    }
    // Shift what is already drawn and paint only the uncovered strips; a
    // long jump simply repaints the whole view.
    const qint64 dx = qint64(leftCol_ - col) * strideX();
    const qint64 dy = qint64(topRow_ - row) * strideY();
    leftCol_ = col;
    topRow_ = row;
    updateScrollBars();
    if (hasFrame_) {
        clearTransientFrame();
        viewport()->update();
    } else if (std::abs(dx) < viewport()->width() && std::abs(dy) < viewport()->height()) {
        viewport()->scroll(int(dx), int(dy));
    } else {
        viewport()->update();
    }
    emit topLeftChanged(leftCol_, topRow_);
}

void GridControl::scrollContentsBy(int, int)
{
    // The scroll bars count cells; their values are the top-left cell.
    if (syncingScrollBars_)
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
    int left = leftCol_;
    int top = topRow_;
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
    if (!selectEnabled_ || !onSelect_)
        return true;
    return onSelect_(col, row);
}

bool GridControl::moveCurrent(int col, int row, bool raiseEvenIfSame)
{
    if (colCount_ == 0 || rowCount_ == 0)
        return false;
    col = std::clamp(col, 0, colCount_ - 1);
    row = std::clamp(row, 0, rowCount_ - 1);
    const bool same = col == curCol_ && row == curRow_;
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
        const int oldCol = curCol_;
        const int oldRow = curRow_;
        curCol_ = col;
        curRow_ = row;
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
    if (colCount_ == 0 || rowCount_ == 0)
        return QString();
    return cellValueText(curCol_, curRow_);
}

QString GridControl::cellValueText(int col, int row) const
{
    if (valueText_)
        return valueText_(col, row);
    return QStringLiteral("Column %1, row %2").arg(col).arg(row);
}

// --- Drawing ------------------------------------------------------------

void GridControl::setDefaultDrawing(bool on)
{
    defaultDrawing_ = on;
    updateGrid();
}

quint64 GridControl::textKey(int col, int row)
{
    return (quint64(quint32(col)) << 32) | quint32(row);
}

QString GridControl::cellText(int col, int row) const
{
    return texts_.value(textKey(col, row));
}

void GridControl::setCellText(int col, int row, const QString& text)
{
    if (text.isEmpty())
        texts_.remove(textKey(col, row));
    else
        texts_.insert(textKey(col, row), text);
    invalidateCellRect(col, row);
}

void GridControl::clearCellTexts()
{
    texts_.clear();
    updateGrid();
}

GridCoord GridControl::cellAt(const QPoint& pos) const
{
    GridCoord cell;
    if (pos.x() >= 0) {
        const qint64 col = leftCol_ + qint64(pos.x()) / strideX();
        if (col < colCount_)
            cell.col = int(col);
    }
    if (pos.y() >= 0) {
        const qint64 row = topRow_ + qint64(pos.y()) / strideY();
        if (row < rowCount_)
            cell.row = int(row);
    }
    return cell;
}

QRect GridControl::cellRect(int col, int row) const
{
    if (col < leftCol_ || row < topRow_ || col >= colCount_ || row >= rowCount_)
        return {};
    const qint64 x = qint64(col - leftCol_) * strideX();
    const qint64 y = qint64(row - topRow_) * strideY();
    if (x >= viewport()->width() || y >= viewport()->height())
        return {};
    return QRect(int(x), int(y), cellWidth_, cellHeight_);
}

QRect GridControl::cellToRepaint(int col, int row)
{
    const QRect rect = cellRect(col, row);
    if (!rect.isEmpty() && hasFrame_ && frameCell_ == GridCoord{col, row})
        hasFrame_ = false;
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
    hasFrame_ = false;
}

void GridControl::drawTransientFrame(int col, int row, const QColor& color)
{
    const QRect rect = cellRect(col, row);
    if (rect.isEmpty())
        return;
    hasFrame_ = true;
    frameCell_ = {col, row};
    frameColor_ = color;
    viewport()->update(rect);
}

void GridControl::drawDefaultCell(QPainter& painter, int col, int row, const QRect& rect) const
{
    painter.fillRect(rect, background_);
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
    const int firstCol = leftCol_ + std::max(0, area.left()) / sx;
    const int lastCol = std::min<qint64>(colCount_ - 1, leftCol_ + qint64(area.right()) / sx);
    const int firstRow = topRow_ + std::max(0, area.top()) / sy;
    const int lastRow = std::min<qint64>(rowCount_ - 1, topRow_ + qint64(area.bottom()) / sy);
    if (firstCol > lastCol || firstRow > lastRow) {
        painter.fillRect(area, background_);
        return;
    }

    GridCellBlock block;
    block.firstCol = firstCol;
    block.lastCol = lastCol;
    block.firstRow = firstRow;
    block.lastRow = lastRow;
    block.origin = QPoint((firstCol - leftCol_) * sx, (firstRow - topRow_) * sy);
    block.cellSize = QSize(cellWidth_, cellHeight_);
    block.stride = QSize(sx, sy);
    block.lineColor = lineColor_;
    block.emptyColor = lineWidth_ > 0 ? lineColor_ : background_;

    if (onDraw_ && onDrawCells_ && !defaultDrawing_) {
        // Cells drawn at once paint all their pixels: only the rest is cleared.
        for (const QRect& rest : QRegion(area) - QRegion(block.rect()))
            painter.fillRect(rest, background_);
        drawCellsAtOnce(painter, block, area);
    } else {
        painter.fillRect(area, background_);
        // The lines lie right of and below each cell, across the drawn cells.
        if (lineWidth_ > 0)
            painter.fillRect(block.rect(), lineColor_);
        drawCellsOneByOne(painter, block);
    }
    painter.setClipping(false);

    if (hasFrame_) {
        const QRect rect = cellRect(frameCell_.col, frameCell_.row);
        if (!rect.isEmpty()) {
            painter.setPen(frameColor_);
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(rect.adjusted(0, 0, -1, -1));
        }
    }
    if (onOverlay_) {
        painter.setClipRect(area);
        onOverlay_(painter);
    }
}

QRect GridControl::cellsRect(int c0, int r0, int c1, int r1) const
{
    const int sx = strideX();
    const int sy = strideY();
    const QPoint topLeft((std::min(c0, c1) - leftCol_) * sx, (std::min(r0, r1) - topRow_) * sy);
    const QPoint past((std::max(c0, c1) + 1 - leftCol_) * sx - 1,
                      (std::max(r0, r1) + 1 - topRow_) * sy - 1);
    return QRect(topLeft, past);
}

void GridControl::drawCellsOneByOne(QPainter& painter, const GridCellBlock& block)
{
    const bool focused = hasFocus();
    const bool useCallback = bool(onDraw_);
    const bool clipEachCell = !useCallback || defaultDrawing_ || !cellsStayInside_;
    for (int col = block.firstCol; col <= block.lastCol; ++col) {
        for (int row = block.firstRow; row <= block.lastRow; ++row) {
            const QRect rect = block.cellRect(col, row);
            if (clipEachCell)
                painter.setClipRect(rect);
            if (!useCallback || defaultDrawing_)
                drawDefaultCell(painter, col, row, rect);
            if (useCallback) {
                GridCellState state;
                state.selected = col == curCol_ && row == curRow_;
                state.focused = state.selected && focused;
                onDraw_(painter, col, row, rect, state);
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
    inner.firstCol = std::max(block.firstCol, leftCol_ + (std::max(0, area.left()) + sx - 1) / sx);
    inner.lastCol = std::min(block.lastCol, leftCol_ + (area.right() + 1) / sx - 1);
    inner.firstRow = std::max(block.firstRow, topRow_ + (std::max(0, area.top()) + sy - 1) / sy);
    inner.lastRow = std::min(block.lastRow, topRow_ + (area.bottom() + 1) / sy - 1);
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
        piece.origin = QPoint((c0 - leftCol_) * sx, (r0 - topRow_) * sy);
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
    onDrawCells_(painter, block);
    if (curCol_ < block.firstCol || curCol_ > block.lastCol || curRow_ < block.firstRow ||
        curRow_ > block.lastRow)
        return;
    // The current cell as the draw callback shows it, on a cell cleared as
    // the whole area is before cells are drawn one by one.
    const QRect rect = block.cellRect(curCol_, curRow_);
    painter.fillRect(rect, block.emptyColor);
    if (!cellsStayInside_)
        painter.setClipRect(rect);
    onDraw_(painter, curCol_, curRow_, rect, GridCellState{true, hasFocus()});
}
