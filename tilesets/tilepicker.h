#pragma once

#include "gamefiles/picture.h"

#include <QPixmap>
#include <QString>

#include <functional>
#include <optional>

class GridControl;
class QPainter;
class QRect;
class QWidget;
class TileArt;

// The tile picker of the dialogs: one 44 x 44 cell per entry of the default
// texture list, in a column (group editor, brush dialog) or in a row
// (single-id dialog). Each cell's text is the entry's four hex digits. A
// strip may start with one entry of its own before the list (the brush
// dialog's cell that draws nothing), which holds no id.
class TilePickerStrip
{
public:
    static constexpr int CellSize = 44;

    // The entry before the list: the text of its cell, the picture it shows
    // stretched to the cell, and the label written on it while ids are shown.
    struct LeadingEntry {
        QString text;
        QPixmap picture;
        QString label;
    };

    // Makes the grid (named "smallDrawGrid") inside `parent`, holding the
    // leading entry when one is given and no list entry yet. `art` gives the
    // loaded game files or null; `showId` says whether ids are written on
    // the cells (asked at every repaint).
    TilePickerStrip(QWidget* parent, Qt::Orientation orientation,
                    std::function<const TileArt*()> art, std::function<bool()> showId,
                    std::optional<LeadingEntry> leading = std::nullopt);

    GridControl* grid() const { return grid_; }

    // Reads "TEXTURES\tileids.lst" from the program folder (names matched
    // without regard to case) and makes the strip as long as the list, after
    // the leading entry. Throws the file-open error (the strip is left as it
    // was), or the conversion error of the first bad line; the entries
    // before it are in place, later cells stay without id.
    void fill();

    // Number of entries, the leading one included, and the id of entry i
    // (empty for the leading entry and for a cell without id).
    int count() const;
    std::optional<int> idAt(int index) const;
    // Whether the current entry is the leading one.
    bool currentIsLeading() const;
    // The four-digit text of the current entry; empty when it holds none.
    QString currentText() const;

    // Index of the first entry whose id is `id`, or -1; the leading entry is
    // passed over.
    int find(int id) const;
    // Scrolls entry `index` to the start of the view and frames it once; the
    // current entry does not change.
    void showFound(int index);

private:
    void drawCell(QPainter& painter, int col, int row, const QRect& rect);
    int indexOf(int col, int row) const;
    int currentIndex() const;
    QString textAt(int index) const;
    void setTextAt(int index, const QString& text);
    void setCount(int count);
    bool isLeading(int index) const { return leading_ && index == 0; }

    GridControl* grid_ = nullptr;
    Qt::Orientation orientation_;
    std::function<const TileArt*()> art_;
    std::function<bool()> showId_;
    std::optional<LeadingEntry> leading_;
    Picture work_;
};
