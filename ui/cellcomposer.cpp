#include "ui/cellcomposer.h"

#include <QPainter>

#include <algorithm>
#include <cstring>

namespace
{

// Copies `count` pixels. Cells of small zooms are a few pixels wide, where a
// call of memcpy per cell row costs more than the copy: groups of four are
// copied with a fixed size, which the compiler does inline.
inline void copyPixels(QRgb* to, const uchar* from, int count)
{
    int i = 0;
    for (; i + 4 <= count; i += 4)
        std::memcpy(to + i, from + i * 4, 4 * sizeof(QRgb));
    switch (count - i) {
    case 3:
        std::memcpy(to + i, from + i * 4, 3 * sizeof(QRgb));
        break;
    case 2:
        std::memcpy(to + i, from + i * 4, 2 * sizeof(QRgb));
        break;
    case 1:
        std::memcpy(to + i, from + i * 4, sizeof(QRgb));
        break;
    default:
        break;
    }
}

// Copies row after row of `width` pixels from pictures that all cover the
// part of the cell they are put on; `Width` is that width where the
// compiler is to know it (the small cells), 0 where it is not.
template <int Width>
void copyFullRows(QRgb* line, qsizetype lineLength, int stride,
                  std::span<const CellPicture* const> pictures, int width, int height)
{
    for (int y = 0; y < height; ++y, line += lineLength) {
        QRgb* target = line;
        for (const CellPicture* picture : pictures) {
            const uchar* from = picture->bits + y * picture->bytesPerLine;
            if constexpr (Width > 0)
                std::memcpy(target, from, Width * sizeof(QRgb));
            else
                std::memcpy(target, from, static_cast<std::size_t>(width) * sizeof(QRgb));
            target += stride;
        }
    }
}

} // namespace

CellPicture CellPicture::of(const QImage& picture)
{
    if (picture.format() != QImage::Format_RGB32)
        return {};
    return {picture.constBits(), picture.bytesPerLine(), picture.width(), picture.height()};
}

void CellComposer::begin(const GridCellBlock& block)
{
    block_ = block;
    width_ = block.columns() * block.stride.width();
    height_ = block.rows() * block.stride.height();
    const auto count = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_);
    if (pixels_.size() < count)
        pixels_.resize(count);
    // Cells cover everything but the lines between them.
    if (block.stride != block.cellSize)
        std::fill_n(pixels_.begin(), count, block.lineColor.rgb() | 0xFF000000u);
}

void CellComposer::putRow(int row, std::span<const CellPicture* const> pictures, QPoint offset)
{
    if (offset.x() < 0 || offset.y() < 0)
        return;
    const auto count = std::min(pictures.size(), static_cast<std::size_t>(block_.columns()));
    const int maxWidth = block_.cellSize.width() - offset.x();
    const int maxHeight = block_.cellSize.height() - offset.y();
    int height = 0;
    bool full = true;
    for (std::size_t i = 0; i < count; ++i) {
        const CellPicture* picture = pictures[i];
        const bool some = picture && picture->bits;
        full = full && some && picture->width >= maxWidth && picture->height >= maxHeight;
        if (some)
            height = std::max(height, std::min(picture->height, maxHeight));
    }
    const int stride = block_.stride.width();
    QRgb* line = cellStart(block_.firstCol, row) + offset.y() * width_ + offset.x();
    if (full && maxWidth > 0) {
        // Every cell gets the same rectangle of pixels: the common case of
        // tile pictures, copied with the fewest steps per cell.
        const auto cells = pictures.first(count);
        switch (maxWidth) {
        case 1: copyFullRows<1>(line, width_, stride, cells, maxWidth, height); return;
        case 2: copyFullRows<2>(line, width_, stride, cells, maxWidth, height); return;
        case 3: copyFullRows<3>(line, width_, stride, cells, maxWidth, height); return;
        case 4: copyFullRows<4>(line, width_, stride, cells, maxWidth, height); return;
        case 5: copyFullRows<5>(line, width_, stride, cells, maxWidth, height); return;
        case 6: copyFullRows<6>(line, width_, stride, cells, maxWidth, height); return;
        case 7: copyFullRows<7>(line, width_, stride, cells, maxWidth, height); return;
        case 8: copyFullRows<8>(line, width_, stride, cells, maxWidth, height); return;
        default: copyFullRows<0>(line, width_, stride, cells, maxWidth, height); return;
        }
    }
    for (int y = 0; y < height; ++y, line += width_) {
        QRgb* target = line;
        for (std::size_t i = 0; i < count; ++i, target += stride) {
            const CellPicture* picture = pictures[i];
            if (picture && picture->bits && y < picture->height)
                copyPixels(target, picture->bits + y * picture->bytesPerLine,
                           std::min(picture->width, maxWidth));
        }
    }
}

void CellComposer::fill(int col, int row, QRgb colour)
{
    QRgb* target = cellStart(col, row);
    const QRgb opaque = colour | 0xFF000000u;
    for (int y = 0; y < block_.cellSize.height(); ++y, target += width_)
        std::fill_n(target, block_.cellSize.width(), opaque);
}

void CellComposer::drawTo(QPainter& painter) const
{
    const QImage picture(reinterpret_cast<const uchar*>(pixels_.data()), width_, height_,
                         width_ * static_cast<int>(sizeof(QRgb)), QImage::Format_RGB32);
    painter.drawImage(block_.origin, picture);
}
