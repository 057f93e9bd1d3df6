#include "tilesets/tilepicker.h"

#include "base/numbertext.h"
#include "base/programdir.h"
#include "gamefiles/fileio.h"
#include "gamefiles/glebeerror.h"
#include "gamefiles/tileart.h"
#include "tilesets/texturelist.h"
#include "ui/gridcontrol.h"
#include "ui/tilecell.h"

#include <QColor>
#include <QPainter>
#include <QScopeGuard>

namespace
{

const QColor FoundFrame(255, 0, 0);

} // namespace

TilePickerStrip::TilePickerStrip(QWidget* parent, Qt::Orientation orientation,
                                 std::function<const TileArt*()> art, std::function<bool()> showId,
                                 std::optional<LeadingEntry> leading)
    : orientation_(orientation), art_(std::move(art)), showId_(std::move(showId)),
      leading_(std::move(leading))
{
    grid_ = new GridControl(parent);
    grid_->setObjectName(QStringLiteral("smallDrawGrid"));
    grid_->setAccessibleName(QStringLiteral("Tile pictures"));
    grid_->setCellSize(CellSize, CellSize);
    grid_->setBackgroundColor(Qt::white);
    grid_->setThumbTracking(true);
    const bool vertical = orientation_ == Qt::Vertical;
    grid_->setColumnCount(vertical ? 1 : 0);
    grid_->setRowCount(vertical ? 0 : 1);
    grid_->setHorizontalScrollBarPolicy(vertical ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAlwaysOn);
    grid_->setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    if (leading_) {
        setCount(1);
        setTextAt(0, leading_->text);
    }
    grid_->setDrawCellCallback([this](QPainter& painter, int col, int row, const QRect& rect,
                                      GridCellState) { drawCell(painter, col, row, rect); });
}

int TilePickerStrip::indexOf(int col, int row) const
{
    return orientation_ == Qt::Vertical ? row : col;
}

int TilePickerStrip::currentIndex() const
{
    return indexOf(grid_->currentColumn(), grid_->currentRow());
}

QString TilePickerStrip::textAt(int index) const
{
    return orientation_ == Qt::Vertical ? grid_->cellText(0, index) : grid_->cellText(index, 0);
}

void TilePickerStrip::setTextAt(int index, const QString& text)
{
    if (orientation_ == Qt::Vertical)
        grid_->setCellText(0, index, text);
    else
        grid_->setCellText(index, 0, text);
}

int TilePickerStrip::count() const
{
    return orientation_ == Qt::Vertical ? grid_->rowCount() : grid_->columnCount();
}

void TilePickerStrip::setCount(int count)
{
    if (orientation_ == Qt::Vertical)
        grid_->setRowCount(count);
    else
        grid_->setColumnCount(count);
}

void TilePickerStrip::fill()
{
    // The dialogs name the folder in capitals; it is the same folder the
    // main window reads its lists from.
    const auto path =
        resolveNoCase(resolveNoCase(programDirectory(), "TEXTURES"), progfiles::DefaultTextureList);
    const std::vector<std::string> lines = readTextureListLines(path);
    const int first = leading_ ? 1 : 0;
    grid_->clearCellTexts();
    if (leading_)
        setTextAt(0, leading_->text);
    setCount(first + static_cast<int>(lines.size()));
    const auto repaint = qScopeGuard([this] { grid_->updateGrid(); });
    for (std::size_t i = 0; i < lines.size(); ++i)
        setTextAt(first + static_cast<int>(i),
                  QString::fromStdString(textureIdHex(textureLineId(lines[i]))));
}

std::optional<int> TilePickerStrip::idAt(int index) const
{
    const QString text = textAt(index);
    if (isLeading(index) || text.isEmpty())
        return std::nullopt;
    try {
        return TileIdTextToInt(text.left(4).toStdString());
    } catch (const GlebeError&) {
        return std::nullopt;
    }
}

bool TilePickerStrip::currentIsLeading() const
{
    return isLeading(currentIndex());
}

QString TilePickerStrip::currentText() const
{
    const int index = currentIndex();
    return idAt(index) ? textAt(index).left(4) : QString();
}

int TilePickerStrip::find(int id) const
{
    for (int i = 0; i < count(); ++i)
        if (idAt(i) == id)
            return i;
    return -1;
}

void TilePickerStrip::showFound(int index)
{
    grid_->updateGrid();
    if (orientation_ == Qt::Vertical) {
        grid_->setTopRow(index);
        grid_->drawTransientFrame(0, index, FoundFrame);
    } else {
        grid_->setLeftColumn(index);
        grid_->drawTransientFrame(index, 0, FoundFrame);
    }
}

void TilePickerStrip::drawCell(QPainter& painter, int col, int row, const QRect& rect)
{
    const bool current = col == grid_->currentColumn() && row == grid_->currentRow();
    const int index = indexOf(col, row);
    const bool showId = showId_ && showId_();
    if (isLeading(index)) {
        painter.drawPixmap(rect, leading_->picture);
        if (current)
            drawCellFrame(painter, rect);
        if (showId)
            drawCellLabel(painter, rect, leading_->label);
    } else if (const auto id = idAt(index)) {
        drawTileCell(painter, art_ ? art_() : nullptr, *id, rect, DecoderRange::Dialog, false,
                     current, showId, work_);
    } else {
        drawEmptyTileCell(painter, rect, current);
    }
}
