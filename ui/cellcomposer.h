#pragma once

#include "ui/gridcontrol.h"

#include <QImage>

#include <span>
#include <vector>

class QPainter;

// The pixels of an opaque picture (RGB32) to be copied onto a cell; empty
// (no bits) where a cell gets none. It refers to the picture's memory, so
// the picture must outlive its use.
struct CellPicture {
    const uchar* bits = nullptr;
    qsizetype bytesPerLine = 0;
    int width = 0;
    int height = 0;
    // The pixels of `picture`; empty unless it is RGB32.
    static CellPicture of(const QImage& picture);
};

// The picture of a block of grid cells, put together in memory row by row
// and drawn with one painter call: tens of thousands of small cells draw far
// faster so than with painter calls each. Where the painter paints plain
// opaque pixels of an image in memory (the window's back buffer) and may
// paint the whole block, the cells are put straight there and no copy is
// drawn. Pictures are copied, never blended; what a cell ends up showing is
// exactly what drawing the same opaque pictures on it in the same order
// shows.
class CellComposer
{
public:
    // Starts the picture of `block`, to be drawn with `painter`, with its
    // grid lines in place. Every cell must then be given a picture or filled
    // before drawTo, and nothing else may paint with `painter` until then.
    void begin(const GridCellBlock& block, QPainter& painter);
    // What the caller knows of a row's pictures: nothing (the composer looks
    // at each), or that each is there and covers the part of its cell it is
    // put on whole, which spares that look.
    enum class RowCover { Measure, Whole };
    // Copies *pictures[i] into cell (firstCol + i, row) of the block, its top
    // left corner at `offset` inside the cell, cut at the cell's edges. A null
    // or empty picture leaves its cell as it is.
    void putRow(int row, std::span<const CellPicture* const> pictures, QPoint offset = {},
                RowCover cover = RowCover::Measure);
    // putRow(row, pictures) and then putRow(row, overlays, overlayOffset), in
    // one pass over the pixels where the pictures cover their cells whole.
    void putRow(int row, std::span<const CellPicture* const> pictures,
                std::span<const CellPicture* const> overlays, QPoint overlayOffset,
                RowCover cover = RowCover::Measure);
    // Fills cell (col, row) of the block with `colour`.
    void fill(int col, int row, QRgb colour);
    // Draws the picture at the block's place in the view, unless it was put
    // there already.
    void drawTo(QPainter& painter) const;

private:
    // The pixels of the block in the image `painter` paints on, or null
    // where they must be put together apart and drawn.
    QRgb* pixelsInPlace(QPainter& painter, qsizetype& lineLength) const;
    // The first pixel of cell (col, row).
    QRgb* cellStart(int col, int row)
    {
        const auto y = static_cast<std::size_t>((row - block_.firstRow) * block_.stride.height());
        const auto x = static_cast<std::size_t>((col - block_.firstCol) * block_.stride.width());
        return start_ + y * static_cast<std::size_t>(lineLength_) + x;
    }

    GridCellBlock block_;
    int width_ = 0;
    int height_ = 0;
    // The block's top left pixel and the pixels from one line to the next:
    // in the painter's image, or in pixels_.
    QRgb* start_ = nullptr;
    qsizetype lineLength_ = 0;
    bool inPlace_ = false;
    // Grows to the largest block seen and is reused: a repaint allocates nothing.
    std::vector<QRgb> pixels_;
};
