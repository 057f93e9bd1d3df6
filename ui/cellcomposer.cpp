#include "ui/cellcomposer.h"

#include <QPaintEngine>
#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>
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

// copyFullRows for square cells of `Width` whose overlay covers all but the
// first row and column: each pixel is written once, and every copy has a
// width the compiler knows.
template <int Width>
void copyFramedCells(QRgb* line, qsizetype lineLength, int stride,
                     const CellPicture* const* pictures, const CellPicture* const* overlays,
                     std::size_t count)
{
    const QRgb* const end = line + static_cast<std::size_t>(stride) * count;
    for (; line != end; line += stride, ++pictures, ++overlays) {
        const CellPicture& picture = **pictures;
        const CellPicture& over = **overlays;
        const uchar* from = picture.bits;
        const uchar* overFrom = over.bits;
        QRgb* target = line;
        std::memcpy(target, from, Width * sizeof(QRgb));
        for (int y = 1; y < Width; ++y) {
            target += lineLength;
            from += picture.bytesPerLine;
            std::memcpy(target, from, sizeof(QRgb));
            std::memcpy(target + 1, overFrom, (Width - 1) * sizeof(QRgb));
            overFrom += over.bytesPerLine;
        }
    }
}

// Copies `height` rows of `width` pixels from pictures that all cover the
// part of the cell they are put on, and where there are overlays, their
// rows over them at `overlay`, as two such copies one after the other
// would. Cell after cell, so that each picture is looked up once. `Width`
// is `width` where the compiler is to know it (the small cells), 0 where it
// is not.
template <int Width>
void copyFullRows(QRgb* line, qsizetype lineLength, int stride, const CellPicture* const* pictures,
                  const CellPicture* const* overlays, std::size_t count, QPoint overlay, int width,
                  int height, int overlayWidth, int overlayHeight)
{
    const int overlayRows = std::min(overlayHeight, height - overlay.y());
    if constexpr (Width > 1) {
        if (overlays && overlay == QPoint(1, 1) && height == Width && overlayWidth == Width - 1 &&
            overlayRows == Width - 1) {
            copyFramedCells<Width>(line, lineLength, stride, pictures, overlays, count);
            return;
        }
    }
    const QRgb* const end = line + static_cast<std::size_t>(stride) * count;
    for (; line != end; line += stride, ++pictures) {
        const CellPicture& picture = **pictures;
        const uchar* from = picture.bits;
        QRgb* target = line;
        for (int y = 0; y < height; ++y, target += lineLength, from += picture.bytesPerLine) {
            if constexpr (Width > 0)
                std::memcpy(target, from, Width * sizeof(QRgb));
            else
                std::memcpy(target, from, static_cast<std::size_t>(width) * sizeof(QRgb));
        }
        if (!overlays)
            continue;
        const CellPicture& over = **overlays++;
        from = over.bits;
        target = line + overlay.y() * lineLength + overlay.x();
        for (int y = 0; y < overlayRows; ++y, target += lineLength, from += over.bytesPerLine)
            copyPixels(target, from, overlayWidth);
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
// and whether every one covers its cell's part of maxWidth x maxHeight whole;
// looked at unless the caller vouches for it.
std::pair<int, bool> coverOf(std::span<const CellPicture* const> pictures, int maxWidth,
                             int maxHeight, CellComposer::RowCover cover)
{
    if (cover == CellComposer::RowCover::Whole)
        return {maxHeight, maxWidth > 0};
    // Without branches per picture: neighbours change pictures at random,
    // and a mispredicted branch costs more than the few loads it saves.
    int height = 0;
    bool full = maxWidth > 0;
    for (const CellPicture* picture : pictures) {
        const bool some = picture != nullptr && picture->bits != nullptr;
        const CellPicture& seen = some ? *picture : CellPicture{};
        full &= some & (seen.width >= maxWidth) & (seen.height >= maxHeight);
        height = std::max(height, std::min(seen.height, maxHeight));
    }
    return {height, full};
}

// The copy for each cell width below 20, where a cell's few pixels cost
// less to copy than the call that copies them; the one for any width at 0.
constexpr auto kCopyFullRows = copiesByWidth(std::make_index_sequence<20>{});

} // namespace

CellPicture CellPicture::of(const QImage& picture)
{
    if (picture.format() != QImage::Format_RGB32)
        return {};
    return {picture.constBits(), picture.bytesPerLine(), picture.width(), picture.height()};
}

QRgb* CellComposer::pixelsInPlace(QPainter& painter, qsizetype& lineLength) const
{
    QPaintEngine* engine = painter.paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster || !engine->paintDevice() ||
        engine->paintDevice()->devType() != QInternal::Image)
        return nullptr;
    auto* image = static_cast<QImage*>(engine->paintDevice());
    // Opaque pixels are the same 32 bits in each of these formats.
    const QImage::Format format = image->format();
    if (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32 &&
        format != QImage::Format_ARGB32_Premultiplied)
        return nullptr;
    // A shared image would be copied on the first write, away from the painter.
    if (!image->isDetached() || image->devicePixelRatio() != 1.0)
        return nullptr;
    const QTransform transform = painter.deviceTransform();
    if (transform.type() > QTransform::TxTranslate ||
        transform.dx() != std::floor(transform.dx()) ||
        transform.dy() != std::floor(transform.dy()))
        return nullptr;
    const QRect target = block_.rect().translated(static_cast<int>(transform.dx()),
                                                  static_cast<int>(transform.dy()));
    // Only pixels the painter may paint: inside the image, the part of the
    // window being repainted (whatever lies outside it stays as it is) and
    // the painter's own clip.
    QRegion allowed(image->rect());
    if (const QRegion system = engine->systemClip(); !system.isEmpty())
        allowed &= system;
    if (painter.hasClipping())
        allowed &= transform.map(painter.clipRegion());
    if (!(QRegion(target) - allowed).isEmpty())
        return nullptr;
    lineLength = image->bytesPerLine() / static_cast<qsizetype>(sizeof(QRgb));
    return reinterpret_cast<QRgb*>(image->bits()) +
           static_cast<qsizetype>(target.y()) * lineLength + target.x();
}

void CellComposer::begin(const GridCellBlock& block, QPainter& painter)
{
    block_ = block;
    width_ = block.columns() * block.stride.width();
    height_ = block.rows() * block.stride.height();
    start_ = pixelsInPlace(painter, lineLength_);
    inPlace_ = start_ != nullptr;
    if (!inPlace_) {
        const auto count = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_);
        if (pixels_.size() < count)
            pixels_.resize(count);
        start_ = pixels_.data();
        lineLength_ = width_;
    }
    // Cells cover everything but the lines between them.
    if (block.stride != block.cellSize)
        for (int y = 0; y < height_; ++y)
            std::fill_n(start_ + y * lineLength_, width_, block.lineColor.rgb() | 0xFF000000u);
}

void CellComposer::putRow(int row, std::span<const CellPicture* const> pictures, QPoint offset,
                          RowCover cover)
{
    if (offset.x() < 0 || offset.y() < 0)
        return;
    const auto count = std::min(pictures.size(), static_cast<std::size_t>(block_.columns()));
    const int maxWidth = block_.cellSize.width() - offset.x();
    const int maxHeight = block_.cellSize.height() - offset.y();
    const auto [height, full] = coverOf(pictures.first(count), maxWidth, maxHeight, cover);
    const int stride = block_.stride.width();
    QRgb* line = cellStart(block_.firstCol, row) + offset.y() * lineLength_ + offset.x();
    if (full) {
        // Every cell gets the same rectangle of pixels: the common case of
        // tile pictures, copied with the fewest steps per cell.
        const auto copy = static_cast<std::size_t>(maxWidth) < kCopyFullRows.size()
                              ? kCopyFullRows[static_cast<std::size_t>(maxWidth)]
                              : kCopyFullRows[0];
        copy(line, lineLength_, stride, pictures.data(), nullptr, count, {}, maxWidth, height, 0,
             0);
        return;
    }
    for (int y = 0; y < height; ++y, line += lineLength_) {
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
                          std::span<const CellPicture* const> overlays, QPoint overlayOffset,
                          RowCover cover)
{
    const auto count =
        std::min({pictures.size(), overlays.size(), static_cast<std::size_t>(block_.columns())});
    const QSize cell = block_.cellSize;
    const auto [height, full] = coverOf(pictures.first(count), cell.width(), cell.height(), cover);
    const int overlayWidth = cell.width() - overlayOffset.x();
    const int overlayHeight = cell.height() - overlayOffset.y();
    const auto [overlayRows, overlaysFull] =
        coverOf(overlays.first(count), overlayWidth, overlayHeight, cover);
    if (!full || !overlaysFull || overlayOffset.x() < 0 || overlayOffset.y() < 0) {
        putRow(row, pictures, {}, cover);
        putRow(row, overlays, overlayOffset, cover);
        return;
    }
    const auto copy = static_cast<std::size_t>(cell.width()) < kCopyFullRows.size()
                          ? kCopyFullRows[static_cast<std::size_t>(cell.width())]
                          : kCopyFullRows[0];
    copy(cellStart(block_.firstCol, row), lineLength_, block_.stride.width(), pictures.data(),
         overlays.data(), count, overlayOffset, cell.width(), height, overlayWidth, overlayRows);
}

void CellComposer::fill(int col, int row, QRgb colour)
{
    QRgb* target = cellStart(col, row);
    const QRgb opaque = colour | 0xFF000000u;
    for (int y = 0; y < block_.cellSize.height(); ++y, target += lineLength_)
        std::fill_n(target, block_.cellSize.width(), opaque);
}

void CellComposer::drawTo(QPainter& painter) const
{
    if (inPlace_)
        return;
    const QImage picture(reinterpret_cast<const uchar*>(pixels_.data()), width_, height_,
                         width_ * static_cast<int>(sizeof(QRgb)), QImage::Format_RGB32);
    painter.drawImage(block_.origin, picture);
}
