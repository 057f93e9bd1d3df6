#pragma once

#include "base/gridcoord.h"

#include <QAbstractScrollArea>
#include <QColor>
#include <QHash>
#include <QPoint>
#include <QRect>
#include <QString>

#include <functional>

class QKeyEvent;
class QPainter;
class QTimer;

// How a cell is shown when it is drawn: the current cell is "selected", and
// also "focused" while the grid has the keyboard focus.
struct GridCellState {
    bool selected = false;
    bool focused = false;
};

// The cells of one repaint, for a grid that draws them all at once: columns
// firstCol..lastCol and rows firstRow..lastRow, the first one's top left
// corner at `origin` (viewport coordinates), each cell `cellSize` large and
// `stride` apart; the `stride - cellSize` pixels between cells are grid lines
// of `lineColor`. A cell nothing is drawn on shows `emptyColor`.
struct GridCellBlock {
    int firstCol = 0;
    int lastCol = -1;
    int firstRow = 0;
    int lastRow = -1;
    QPoint origin;
    QSize cellSize;
    QSize stride;
    QColor lineColor;
    QColor emptyColor;
    int columns() const { return lastCol - firstCol + 1; }
    int rows() const { return lastRow - firstRow + 1; }
    // The block's pixels in viewport coordinates, its lines included.
    QRect rect() const
    {
        return QRect(origin, QSize(columns() * stride.width(), rows() * stride.height()));
    }
    // The cell's rectangle in viewport coordinates.
    QRect cellRect(int col, int row) const
    {
        return QRect(origin.x() + (col - firstCol) * stride.width(),
                     origin.y() + (row - firstRow) * stride.height(), cellSize.width(),
                     cellSize.height());
    }
};

// The owner-drawn grid used by every grid of the program (map, palettes,
// pickers, brush pattern). Cells all have one width and one height, there
// are no fixed rows or columns, and the view scrolls in whole cells: the
// scroll bars count columns and rows, not pixels.
//
// The grid keeps a current cell. Every change of it by the user (left press,
// left drag onto another cell, keyboard navigation, mouse wheel) and by the
// program first asks the select handler, which may refuse it. Select events
// can be switched off, so that programmatic moves ask nobody.
//
// Cells are drawn by the draw callback, only those in view; nothing is held
// per cell except the optional cell texts, which are kept only for cells that
// were given one. All positions given to and taken from the grid are in
// viewport coordinates.
class GridControl : public QAbstractScrollArea
{
    Q_OBJECT
public:
    // Draws one cell into rect (viewport coordinates, clipped to the cell
    // unless the callback promised to stay inside it, setCellsStayInside).
    using DrawCellFn = std::function<void(QPainter& painter, int col, int row, const QRect& rect,
                                          GridCellState state)>;
    // Paints every pixel of the block: each cell as the draw callback draws
    // a cell that is not current on a cell cleared to the block's
    // `emptyColor`, and the grid lines between them.
    using DrawCellsFn = std::function<void(QPainter& painter, const GridCellBlock& block)>;
    // Asked before the current cell changes to (col, row); false refuses.
    // If it throws, the change still goes through and the exception is passed
    // on afterwards, so a failing handler never strands the grid.
    using SelectCellFn = std::function<bool(int col, int row)>;
    // Sees every key press first; true consumes the key, so the grid's own
    // navigation does not handle it.
    using KeyHookFn = std::function<bool(QKeyEvent* event)>;

    explicit GridControl(QWidget* parent = nullptr);
    ~GridControl() override;

    // --- Layout ----------------------------------------------------------
    // Number of columns / rows (0 or more). Shrinking moves the current cell
    // into the grid without a select event; cell texts are kept.
    int columnCount() const { return colCount_; }
    int rowCount() const { return rowCount_; }
    void setColumnCount(int count);
    void setRowCount(int count);
    // Width / height in pixels of every cell (at least 1).
    int defaultColumnWidth() const { return cellWidth_; }
    int defaultRowHeight() const { return cellHeight_; }
    void setDefaultColumnWidth(int width);
    void setDefaultRowHeight(int height);
    // Both sizes at once, with one relayout and repaint (the zoom).
    void setCellSize(int width, int height);
    // Width of the lines between cells: 0 or 1 pixel (other values clamp).
    int gridLineWidth() const { return lineWidth_; }
    void setGridLineWidth(int width);
    // Colour of the area outside the cells (and under cells nobody draws).
    QColor backgroundColor() const { return background_; }
    void setBackgroundColor(const QColor& color);
    // Colour of the grid lines.
    QColor gridLineColor() const { return lineColor_; }
    void setGridLineColor(const QColor& color);
    // Whether the view follows a scroll thumb while it is dragged (default on).
    void setThumbTracking(bool on);

    // --- View ------------------------------------------------------------
    // First column / row in view. Setting clamps to 0 .. maxLeftColumn() /
    // maxTopRow(); the view never scrolls past the point where the last
    // column / row is just fully visible.
    int leftColumn() const { return leftCol_; }
    int topRow() const { return topRow_; }
    void setLeftColumn(int col);
    void setTopRow(int row);
    void setTopLeft(int col, int row);
    int maxLeftColumn() const;
    int maxTopRow() const;
    // Number of fully visible columns / rows from the left column / top row
    // (the page of Page Up/Down); at least 1 while cells remain in that
    // direction, never more than remain.
    int visibleColumnCount() const;
    int visibleRowCount() const;
    // Scrolls as little as needed so that cell (col, row) is fully in view
    // (as far as the viewport is large enough).
    void ensureCellVisible(int col, int row);

    // --- Current cell ----------------------------------------------------
    int currentColumn() const { return curCol_; }
    int currentRow() const { return curRow_; }
    GridCoord currentCell() const { return {curCol_, curRow_}; }
    // Moves the current cell (clamped into the grid) after asking the select
    // handler (unless select events are off), then scrolls it into view.
    // Setting the cell that already is current does nothing at all. Returns
    // whether (col, row) is now the current cell.
    bool setCurrentCell(int col, int row);
    bool setCurrentColumn(int col) { return setCurrentCell(col, curRow_); }
    bool setCurrentRow(int row) { return setCurrentCell(curCol_, row); }
    // True from a left press on a cell until its release, or until the grid
    // loses the focus: the cells selected meanwhile belong to one drag.
    bool dragging() const { return dragging_; }
    void setSelectCellHandler(SelectCellFn handler) { onSelect_ = std::move(handler); }
    // Select events on (default) or off. While off, every move of the current
    // cell, by the user or the program, goes through without asking.
    bool selectEventsEnabled() const { return selectEnabled_; }
    void setSelectEventsEnabled(bool on) { selectEnabled_ = on; }

    // Switches select events off for its lifetime and restores the previous
    // state on the way out, also when an exception passes.
    class SelectEventBlocker
    {
    public:
        explicit SelectEventBlocker(GridControl& grid)
            : grid_(grid), previous_(grid.selectEventsEnabled())
        {
            grid.setSelectEventsEnabled(false);
        }
        ~SelectEventBlocker() { grid_.setSelectEventsEnabled(previous_); }
        SelectEventBlocker(const SelectEventBlocker&) = delete;
        SelectEventBlocker& operator=(const SelectEventBlocker&) = delete;

    private:
        GridControl& grid_;
        bool previous_;
    };

    // --- Drawing ---------------------------------------------------------
    void setDrawCellCallback(DrawCellFn draw) { onDraw_ = std::move(draw); }
    // A promise of the draw callback that it never paints outside the cell
    // rectangle it is given: the grid then sets no clip region per cell, which
    // is most of the cost of a cell when thousands are in view. Default off;
    // cells drawn by the grid itself (default drawing) are clipped anyway.
    bool cellsStayInside() const { return cellsStayInside_; }
    void setCellsStayInside(bool on) { cellsStayInside_ = on; }
    // Optional, beside the draw callback: a repaint hands all its cells to
    // this one at once (a grid of many small cells draws them far faster as
    // one picture than one by one), then draws the current cell again with
    // the draw callback on a cleared cell. Not used while default drawing.
    void setDrawCellsCallback(DrawCellsFn draw) { onDrawCells_ = std::move(draw); }
    const DrawCellsFn& drawCellsCallback() const { return onDrawCells_; }
    // Optional: draws over the cells after every repaint (a chosen area, a
    // floating paste), in viewport coordinates, clipped to the repainted area.
    using OverlayFn = std::function<void(QPainter& painter)>;
    void setOverlayCallback(OverlayFn draw) { onOverlay_ = std::move(draw); }
    // When on, the grid fills each cell with the background colour and writes
    // its text before the draw callback runs. Cells are always drawn this way
    // while no draw callback is set. Default off.
    bool defaultDrawing() const { return defaultDrawing_; }
    void setDefaultDrawing(bool on);
    // Optional text per cell (a text grid); empty when none was set. Texts
    // survive changes of the column and row counts; clearCellTexts drops all.
    QString cellText(int col, int row) const;
    void setCellText(int col, int row, const QString& text);
    void clearCellTexts();

    // Cell under a viewport point; each coordinate -1 when off the cells.
    GridCoord cellAt(const QPoint& pos) const;
    // Rectangle of a cell in viewport coordinates, without its grid line; an
    // empty rectangle when no part of the cell is in view.
    QRect cellRect(int col, int row) const;
    // The viewport rectangle that columns c0..c1 and rows r0..r1 cover,
    // whether in view or not (grid lines inside it included).
    QRect cellsRect(int c0, int r0, int c1, int r1) const;
    // Repaints one cell at once (when it is in view).
    void updateCell(int col, int row);
    // Schedules a repaint of the whole view.
    void updateGrid();
    // Draws a frame of the given colour along a cell, once: it lasts until
    // that cell or the whole view is next repainted by the program, the view
    // scrolls or the layout changes.
    void drawTransientFrame(int col, int row, const QColor& color);

    // --- Keyboard --------------------------------------------------------
    void setKeyHook(KeyHookFn hook) { keyHook_ = std::move(hook); }

    // --- Accessibility ---------------------------------------------------
    // Tells what a cell holds, for assistive tools reading the grid.
    using ValueTextFn = std::function<QString(int col, int row)>;
    // The owner's words for a cell; without them a cell is told as
    // "Column c, row r".
    void setValueTextFunction(ValueTextFn text) { valueText_ = std::move(text); }
    // What assistive tools read as the grid's value: the words of the current
    // cell; empty while the grid has no cells.
    QString valueText() const;
    // The words of cell (col, row), as assistive tools read the cell.
    QString cellValueText(int col, int row) const;

signals:
    // Any mouse button pressed in the view, after the grid's own handling of
    // it (a left press has already selected its cell). col/row as cellAt.
    // Also sent for the second press of a double click.
    void mousePressed(Qt::MouseButton button, QPoint pos, int col, int row);
    // Pointer moved over the view (or dragged outside it), after the grid's
    // own drag handling.
    void mouseMoved(QPoint pos, Qt::MouseButtons buttons);
    // A mouse button released.
    void mouseReleased(Qt::MouseButton button, QPoint pos, int col, int row);
    // Left press on a cell followed by its release; gives the current cell.
    void clicked(int col, int row);
    // Double click with the left button on a cell.
    void doubleClicked(int col, int row);
    // The current cell has changed (after the select handler allowed it).
    void currentCellChanged(int col, int row);
    // The left column or top row has changed.
    void topLeftChanged(int leftCol, int topRow);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    int strideX() const { return cellWidth_ + lineWidth_; }
    int strideY() const { return cellHeight_ + lineWidth_; }
    static int fullyFitting(int extent, int cell, int line);
    // Cells that fit whole across / down the viewport (at least 1).
    int fittingColumns() const;
    int fittingRows() const;
    // Asks the select handler and moves the current cell; see setCurrentCell.
    bool moveCurrent(int col, int row, bool raiseEvenIfSame);
    bool askSelect(int col, int row);
    void applyTopLeft(int col, int row);
    void relayout();
    void updateScrollBars();
    void clearTransientFrame();
    void invalidateCellRect(int col, int row);
    // The cell's rectangle for a repaint (empty when out of view); a frame
    // drawn on the cell goes with the repaint.
    QRect cellToRepaint(int col, int row);
    bool navigate(QKeyEvent* event);
    void dragTo(const QPoint& pos);
    // Moves the current cell onto a drag's target, once per target cell.
    void dragOnto(GridCoord target);
    void autoScrollStep();
    void drawDefaultCell(QPainter& painter, int col, int row, const QRect& rect) const;
    void drawCellsOneByOne(QPainter& painter, const GridCellBlock& block);
    void drawCellsAtOnce(QPainter& painter, const GridCellBlock& block, const QRect& area);
    void drawBlockAtOnce(QPainter& painter, const GridCellBlock& block);
    static quint64 textKey(int col, int row);

    int colCount_ = 5;
    int rowCount_ = 5;
    int cellWidth_ = 64;
    int cellHeight_ = 24;
    int lineWidth_ = 1;
    QColor background_;
    QColor lineColor_{192, 192, 192};
    int leftCol_ = 0;
    int topRow_ = 0;
    int curCol_ = 0;
    int curRow_ = 0;
    bool selectEnabled_ = true;
    bool defaultDrawing_ = false;
    bool cellsStayInside_ = false;
    bool syncingScrollBars_ = false;

    DrawCellFn onDraw_;
    DrawCellsFn onDrawCells_;
    OverlayFn onOverlay_;
    SelectCellFn onSelect_;
    KeyHookFn keyHook_;
    ValueTextFn valueText_;
    QHash<quint64, QString> texts_;

    bool hasFrame_ = false;
    GridCoord frameCell_;
    QColor frameColor_;

    bool dragging_ = false;
    bool pressOnCell_ = false;
    GridCoord lastDragCell_;
    QPoint lastDragPos_;
    QTimer* autoScroll_ = nullptr;
    bool inAutoScrollStep_ = false;
    int wheelAccum_ = 0;
};
