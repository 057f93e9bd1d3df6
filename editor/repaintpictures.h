#pragma once

#include "gamefiles/mapimage.h"
#include "ui/cellcomposer.h"

#include <QFont>
#include <QImage>
#include <QSize>

#include <array>
#include <cstdint>
#include <deque>
#include <span>
#include <vector>

class TileArt;
class TilePictureCache;

// The pictures one repaint copies into its cells, each found once: the
// tile pictures through a small table by tile id (a view shows few
// distinct tiles), the altitude boxes by altitude. Whether a picture
// covers its cell (a box: the cell's inside) is learnt as it is found, so
// the composer need not look again. The pictures stay valid until the
// next begin.
class RepaintPictures
{
public:
    // How the altitude boxes of a repaint look.
    struct BoxStyle {
        bool numbers = false;
        // The box colour by altitude + 128.
        std::array<QRgb, 256> fills{};
        QFont font;
    };

    explicit RepaintPictures(TilePictureCache& cache) : cache_(cache) {}

    // Forgets the last repaint's pictures; the next are tiles of `art` at
    // `cell`'s size and boxes of `style` one pixel smaller each way. Without
    // art (no map loaded), no tile may be asked for.
    void begin(const TileArt* art, QSize cell, const BoxStyle& style);

    // A picture, and whether it covers its part of the cell whole.
    struct Found {
        const CellPicture* picture = nullptr;
        bool whole = false;
    };
    // The picture of tile `id`.
    Found tile(std::uint16_t id)
    {
        const TileSlot& slot = tiles_[id & 0xFF];
        if (slot.id != id)
            return findTile(id);
        return {slot.picture, slot.whole};
    }
    // The box of `altitude`, to cover the cell's inside.
    Found box(std::int8_t altitude)
    {
        const auto level = static_cast<std::size_t>(altitude + 128);
        if (!boxes_[level].bits)
            findBox(altitude);
        return {&boxes_[level], boxWhole_[level]};
    }
    // tile() and, with `boxes`, box() of each of `cells`, into `tiles[i]`
    // and `boxes[i]`; whether every one covers its part whole. In one tight
    // loop, for the rows of a repaint.
    bool pictureRow(std::span<const MapCell> cells, const CellPicture** tiles,
                    const CellPicture** boxes);
    // The colour of the box of `altitude`.
    QRgb fill(std::int8_t altitude) const
    {
        return style_.fills[static_cast<std::size_t>(altitude + 128)];
    }

private:
    // A slot taken over by another tile leaves the earlier picture in place
    // for the cells that already point to it.
    struct TileSlot {
        int id = -1;
        const CellPicture* picture = nullptr;
        bool whole = false;
    };
    Found findTile(std::uint16_t id);
    void findBox(std::int8_t altitude);

    TilePictureCache& cache_;
    const TileArt* art_ = nullptr;
    QSize cell_;
    BoxStyle style_;
    std::array<TileSlot, 256> tiles_{};
    std::array<CellPicture, 256> boxes_{};
    std::array<bool, 256> boxWhole_{};
    std::deque<CellPicture> tilePictures_;
    // Copies of pictures from a cache that keeps nothing, which reuses its
    // picture for the next tile.
    std::vector<QImage> heldPictures_;
};
