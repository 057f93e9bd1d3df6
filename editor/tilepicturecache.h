#pragma once

#include "gamefiles/tileart.h"

#include <QColor>
#include <QHash>
#include <QImage>
#include <QString>

#include <cstdint>

class QFont;

// Tile pictures of the map grid, decoded and scaled to the cell size once
// and kept until the next load; the altitude boxes drawn on the cells are
// kept the same way. What a cell shows is exactly what a fresh decode shows.
class TilePictureCache
{
public:
    // The picture of `id` (black when the tile has none) scaled to w x h.
    const QImage& scaled(const TileArt& art, std::uint16_t id, int width, int height);

    // The altitude box of a cell: " -12 " (or four blanks without the
    // number) in black on a solid box of `background`, written in `font`.
    const QImage& altitudeBox(int altitude, bool showNumber, QRgb background, const QFont& font);

    // Drops everything; called at every load.
    void clear();

private:
    QHash<quint64, QImage> pictures_;
    QHash<quint64, QImage> labels_;
    Picture work_;
};

// A fresh decode of `id` scaled to w x h, as the cache would hold it.
QImage decodeScaledPicture(const TileArt& art, std::uint16_t id, int width, int height,
                           Picture& work);
