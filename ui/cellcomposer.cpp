#include "ui/cellcomposer.h"

#include <QPainter>

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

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
// part of the cell they are put on, and where there are overlays, row after
// row of theirs over them at `overlay`, as two such copies one after the
// other would, in one pass. `Width` is `width` where the compiler is to know
// it (the small cells), 0 where it is not.
template <int Width>
void copyFullRows(QRgb* line, qsizetype lineLength, int stride, const CellPicture* const* pictures,
                  const CellPicture* const* overlays, std::size_t count, QPoint overlay, int width,
                  int height, int overlayWidth, int overlayHeight)
{
    for (int y = 0; y < height; ++y, line += lineLength) {
        QRgb* target = line;
        const int overlayRow = y - overlay.y();
        const bool withOverlay = overlays && overlayRow >= 0 && overlayRow < overlayHeight;
        for (std::size_t i = 0; i < count; ++i, target += stride) {
            const uchar* from = pictures[i]->bits + y * pictures[i]->bytesPerLine;
            if constexpr (Width > 0)
                std::memcpy(target, from, Width * sizeof(QRgb));
            else
                std::memcpy(target, from, static_cast<std::size_t>(width) * sizeof(QRgb));
            if (withOverlay)
                copyPixels(target + overlay.x(),
                           overlays[i]->bits + overlayRow * overlays[i]->bytesPerLine,
                           overlayWidth);
        }
    }
}

using CopyFullRows = void (*)(QRgb*, qsizetype, int, const CellPicture* const*,
                              const CellPicture* const*, std::size_t, QPoint, int, int, int, int);

template <std::size_t... Width>
constexpr std::array<CopyFullRows, sizeof...(Width)> copiesByWidth(std::index_sequence<Width...>)
{
    return {&copyFullRows<static_cast<int>(Width)>...};
}

// The height of the pixels `pictures` give their cells, cut to `maxHeight`,
// and whether every one covers its cell's part of maxWidth x maxHeight whole.
std::pair<int, bool> coverOf(std::span<const CellPicture* const> pictures, int maxWidth,
                             int maxHeight)
{
    int height = 0;
    bool full = maxWidth > 0;
    const CellPicture* previous = nullptr;
    for (const CellPicture* picture : pictures) {
        // Neighbours often show the same picture.
        if (picture == previous && picture)
            continue;
        previous = picture;
        const bool some = picture && picture->bits;
        full = full && some && picture->width >= maxWidth && picture->height >= maxHeight;
        if (some)
            height = std::max(height, std::min(picture->height, maxHeight));
    }
    return {height, full};
}

// The copy for each cell width below 20 (where cells are put together), the
// one for any width at 0.
constexpr auto kCopyFullRows = copiesByWidth(std::make_index_sequence<20>{});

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
    const auto [height, full] = coverOf(pictures.first(count), maxWidth, maxHeight);
    const int stride = block_.stride.width();
    QRgb* line = cellStart(block_.firstCol, row) + offset.y() * width_ + offset.x();
    if (full) {
        // Every cell gets the same rectangle of pixels: the common case of
        // tile pictures, copied with the fewest steps per cell.
        const auto copy = static_cast<std::size_t>(maxWidth) < kCopyFullRows.size()
                              ? kCopyFullRows[static_cast<std::size_t>(maxWidth)]
                              : kCopyFullRows[0];
        copy(line, width_, stride, pictures.data(), nullptr, count, {}, maxWidth, height, 0, 0);
        return;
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

void CellComposer::putRow(int row, std::span<const CellPicture* const> pictures,
                          std::span<const CellPicture* const> overlays, QPoint overlayOffset)
{
    const auto count = std::min({pictures.size(), overlays.size(),
                                 static_cast<std::size_t>(block_.columns())});
    const QSize cell = block_.cellSize;
    const auto [height, full] = coverOf(pictures.first(count), cell.width(), cell.height());
    const int overlayWidth = cell.width() - overlayOffset.x();
    const int overlayHeight = cell.height() - overlayOffset.y();
    const auto [overlayRows, overlaysFull] =
        coverOf(overlays.first(count), overlayWidth, overlayHeight);
    if (!full || !overlaysFull || overlayOffset.x() < 0 || overlayOffset.y() < 0) {
        putRow(row, pictures);
        putRow(row, overlays, overlayOffset);
        return;
    }
    const auto copy = static_cast<std::size_t>(cell.width()) < kCopyFullRows.size()
                          ? kCopyFullRows[static_cast<std::size_t>(cell.width())]
                          : kCopyFullRows[0];
    copy(cellStart(block_.firstCol, row), width_, block_.stride.width(), pictures.data(),
         overlays.data(), count, overlayOffset, cell.width(), height, overlayWidth, overlayRows);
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
