#pragma once

#include "gamefiles/picture.h"

#include <QString>

#include <functional>
#include <optional>

class GridControl;
class QPainter;
class QRect;
class QWidget;
class TileArt;

// The picture strip of the tile picker dialogs: one 44 x 44 cell per entry
// of the default texture list, in a column (group editor) or in a row
// (single-id dialog). Each cell's text is the entry's four hex digits.
class TilePickerStrip
{
public:
    static constexpr int CellSize = 44;

    // Makes the grid (named "smallDrawGrid") inside `parent`. `art` gives the
    // loaded game files or null; `showId` says whether ids are written on
    // the cells (asked at every repaint).
    TilePickerStrip(QWidget* parent, Qt::Orientation orientation,
                    std::function<const TileArt*()> art, std::function<bool()> showId);

    GridControl* grid() const { return grid_; }

    // Reads "TEXTURES\tileids.lst" from the program folder (names matched
    // without regard to case) and makes the strip as long as the list. Throws
    // the file-open error, or the conversion error of the first bad line;
    // the entries before it are in place, later cells stay without id.
    void fill();

    // Number of entries and the id of entry i (empty for a cell without id).
    int count() const;
    std::optional<int> idAt(int index) const;
    // The four-digit text of the current entry; empty when it holds none.
    QString currentText() const;

    // Index of the first entry whose id is `id`, or -1.
    int find(int id) const;
    // Scrolls entry `index` to the start of the view and frames it once; the
    // current entry does not change.
    void showFound(int index);

private:
    void drawCell(QPainter& painter, int col, int row, const QRect& rect);
    int indexOf(int col, int row) const;
    QString textAt(int index) const;

    GridControl* grid_ = nullptr;
    Qt::Orientation orientation_;
    std::function<const TileArt*()> art_;
    std::function<bool()> showId_;
    Picture work_;
};
