#pragma once

#include "gamefiles/tileart.h"

#include <QColor>
#include <QHash>
#include <QImage>
#include <QSize>
#include <QString>

#include <array>
#include <cstdint>
#include <vector>

class QFont;

// Tile pictures of the map grid, decoded and scaled to the cell size once
// and kept until the next load; the altitude boxes drawn on the cells are
// kept the same way. What a cell shows is exactly what a fresh decode shows.
//
// A repaint asks for thousands of cells of one size, so the pictures and
// boxes of the size in use are also kept in flat tables indexed by tile id
// and altitude; the hashes hold every size seen since the last load.
class TilePictureCache
{
public:
    // The picture of `id` (black when the tile has none) scaled to w x h.
    const QImage& scaled(const TileArt& art, std::uint16_t id, int width, int height);

    // The altitude box of a cell: " -12 " (or four blanks without the
    // number) in black on a solid box of `background`, written in `font`,
    // cut to at most `maxSize` (the part of a small cell it covers).
    const QImage& altitudeBox(int altitude, bool showNumber, QRgb background, const QFont& font,
                              QSize maxSize);

    // Drops everything; called at every load.
    void clear();

    // With keeping off, scaled() decodes and scales the picture anew on every
    // call and keeps nothing (the plain rule, which the cache must match and
    // which its speed is measured against). On by default.
    bool keepsPictures() const { return keepPictures_; }
    void setKeepPictures(bool on);

private:
    const QImage& makeAltitudeBox(int altitude, bool showNumber, QRgb background, const QFont& font,
                                  QSize maxSize);

    struct BoxSlot {
        QImage image;
        QRgb background = 0;
        bool showNumber = false;
    };

    QHash<quint64, QImage> pictures_;
    QHash<quint64, QImage> labels_;
    // The pictures of size pictureSize_ by tile id; null where not yet asked.
    QSize pictureSize_;
    std::vector<QImage> pictureTable_;
    // The boxes cut to boxSize_ by altitude + 128.
    QSize boxSize_;
    std::array<BoxSlot, 256> boxTable_{};
    Picture work_;
    QImage fresh_;
    bool keepPictures_ = true;
};

// A fresh decode of `id` scaled to w x h, as the cache would hold it.
QImage decodeScaledPicture(const TileArt& art, std::uint16_t id, int width, int height,
                           Picture& work);
