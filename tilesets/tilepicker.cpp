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
#include <QScopeGuard>

namespace
{

const QColor FoundFrame(255, 0, 0);

} // namespace

TilePickerStrip::TilePickerStrip(QWidget* parent, Qt::Orientation orientation,
                                 std::function<const TileArt*()> art, std::function<bool()> showId)
    : orientation_(orientation), art_(std::move(art)), showId_(std::move(showId))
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
    grid_->setDrawCellCallback([this](QPainter& painter, int col, int row, const QRect& rect,
                                      GridCellState) { drawCell(painter, col, row, rect); });
}

int TilePickerStrip::indexOf(int col, int row) const
{
    return orientation_ == Qt::Vertical ? row : col;
}

QString TilePickerStrip::textAt(int index) const
{
    return orientation_ == Qt::Vertical ? grid_->cellText(0, index) : grid_->cellText(index, 0);
}

int TilePickerStrip::count() const
{
    return orientation_ == Qt::Vertical ? grid_->rowCount() : grid_->columnCount();
}

void TilePickerStrip::fill()
{
    // The dialogs name the folder in capitals; it is the same folder the
    // main window reads its lists from.
    const auto path =
        resolveNoCase(resolveNoCase(programDirectory(), "TEXTURES"), progfiles::DefaultTextureList);
    const std::vector<std::string> lines = readTextureListLines(path);
    grid_->clearCellTexts();
    const int n = static_cast<int>(lines.size());
    if (orientation_ == Qt::Vertical)
        grid_->setRowCount(n);
    else
        grid_->setColumnCount(n);
    const auto repaint = qScopeGuard([this] { grid_->updateGrid(); });
    for (int i = 0; i < n; ++i) {
        const QString text =
            QString::fromStdString(textureIdHex(textureLineId(lines[static_cast<std::size_t>(i)])));
        if (orientation_ == Qt::Vertical)
            grid_->setCellText(0, i, text);
        else
            grid_->setCellText(i, 0, text);
    }
}

std::optional<int> TilePickerStrip::idAt(int index) const
{
    const QString text = textAt(index);
    if (text.isEmpty())
        return std::nullopt;
    try {
        return TileIdTextToInt(text.left(4).toStdString());
    } catch (const GlebeError&) {
        return std::nullopt;
    }
}

QString TilePickerStrip::currentText() const
{
    const int index = indexOf(grid_->currentColumn(), grid_->currentRow());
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
    if (const auto id = idAt(indexOf(col, row)))
        drawTileCell(painter, art_ ? art_() : nullptr, *id, rect, DecoderRange::Dialog, false,
                     current, showId_ && showId_(), work_);
    else
        drawEmptyTileCell(painter, rect, current);
}
