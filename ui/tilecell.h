#pragma once

#include "gamefiles/tileart.h"

#include <QImage>

class QPainter;
class QRect;
class QString;

// One tile as every tile list shows it (the palettes, the picker dialogs):
// the tile's picture by the picture rule of `range`, scaled to the cell; a red
// frame along the cell when it is the current one; and, with `showId`, the
// id as " 01 A2 " on a white box at the cell's top-left corner. `art` is null
// before the game files are loaded (every tile then shows white). `work` is
// a decode buffer the caller keeps, so a repaint allocates nothing per cell.
void drawTileCell(QPainter& painter, const TileArt* art, int id, const QRect& rect,
                  DecoderRange range, bool blackWhenNone, bool current, bool showId, Picture& work);

// The parts a cell of another kind is drawn from (the brush dialog's
// "NODRAW" cells): the picture of `id` scaled to the cell, the red frame of
// the current cell, and a text on a white box one pixel inside the top-left
// corner.
void drawTilePicture(QPainter& painter, const TileArt* art, int id, const QRect& rect,
                     DecoderRange range, bool blackWhenNone, Picture& work);
void drawCellFrame(QPainter& painter, const QRect& rect);
void drawCellLabel(QPainter& painter, const QRect& rect, const QString& text);

// A cell whose text holds no id: an empty white cell, framed when current,
// rather than an error on every repaint.
void drawEmptyTileCell(QPainter& painter, const QRect& rect, bool current);

// The picture of `id` by the picture rule (white when there is none), as an
// image of its own size; the preview boxes scale it.
QImage tileImage(const TileArt* art, int id, DecoderRange range);
