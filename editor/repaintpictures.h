#pragma once

#include "ui/cellcomposer.h"

#include <QFont>
#include <QImage>
#include <QSize>

#include <array>
#include <cstdint>
#include <deque>
#include <vector>

class TileArt;
class TilePictureCache;

// The pictures one repaint of small cells copies, each found once: the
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

    // The picture of tile `id`; clears `whole` unless it covers its cell.
    const CellPicture* tile(std::uint16_t id, bool& whole)
    {
        const TileSlot& slot = tiles_[id & 0xFF];
        if (slot.id != id)
            return findTile(id, whole);
        whole &= slot.whole;
        return slot.picture;
    }
    // The box of `altitude`; clears `whole` unless it covers the cell's inside.
    const CellPicture* box(std::int8_t altitude, bool& whole)
    {
        const auto level = static_cast<std::size_t>(altitude + 128);
        if (!boxes_[level].bits)
            findBox(altitude);
        whole &= boxWhole_[level];
        return &boxes_[level];
    }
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
    const CellPicture* findTile(std::uint16_t id, bool& whole);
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
