#include "ui/tilecell.h"

#include "base/numbertext.h"

#include <QColor>
#include <QFontMetrics>
#include <QPainter>
#include <QRect>
#include <QString>

namespace
{

const QColor FrameColour(255, 0, 0);

const TileArt& orNothing(const TileArt* art)
{
    static const TileArt nothingLoaded;
    return art ? *art : nothingLoaded;
}

// The picture words are 5-5-5 with the top bit ignored, which is RGB555.
QImage viewOf(const Picture& picture)
{
    return QImage(reinterpret_cast<const uchar*>(picture.pixels.data()), picture.width,
                  picture.height, picture.width * 2, QImage::Format_RGB555);
}

} // namespace

void drawTilePicture(QPainter& painter, const TileArt* art, int id, const QRect& rect,
                     DecoderRange range, bool blackWhenNone, Picture& work)
{
    tilePicture(orNothing(art), static_cast<std::uint16_t>(id), range, blackWhenNone, work);
    painter.drawImage(rect, viewOf(work));
}

void drawCellFrame(QPainter& painter, const QRect& rect)
{
    painter.setPen(FrameColour);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
}

void drawCellLabel(QPainter& painter, const QRect& rect, const QString& text)
{
    const QFontMetrics metrics(painter.font());
    const QRect box(rect.left() + 1, rect.top() + 1, metrics.horizontalAdvance(text),
                    metrics.height());
    painter.fillRect(box, Qt::white);
    painter.setPen(Qt::black);
    painter.drawText(box.left(), box.top() + metrics.ascent(), text);
}

void drawTileCell(QPainter& painter, const TileArt* art, int id, const QRect& rect,
                  DecoderRange range, bool blackWhenNone, bool current, bool showId, Picture& work)
{
    drawTilePicture(painter, art, id, rect, range, blackWhenNone, work);
    if (current)
        drawCellFrame(painter, rect);
    if (showId)
        drawCellLabel(painter, rect,
                      QStringLiteral(" %1 ").arg(QString::fromStdString(IntToSpacedHex(id, 2))));
}

void drawEmptyTileCell(QPainter& painter, const QRect& rect, bool current)
{
    painter.fillRect(rect, Qt::white);
    if (current)
        drawCellFrame(painter, rect);
}

QImage tileImage(const TileArt* art, int id, DecoderRange range)
{
    const Picture picture =
        tilePicture(orNothing(art), static_cast<std::uint16_t>(id), range, false);
    return viewOf(picture).copy();
}
