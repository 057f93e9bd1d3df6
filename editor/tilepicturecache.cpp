#include "editor/tilepicturecache.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace
{

constexpr std::size_t kTileIdCount = 0x10000;

} // namespace

QImage decodeScaledPicture(const TileArt& art, std::uint16_t id, int width, int height,
                           Picture& work)
{
    tilePicture(art, id, DecoderRange::MainWindow, true, work);
    // The picture words are 5-5-5 with the top bit ignored, which is RGB555.
    const QImage source(reinterpret_cast<const uchar*>(work.pixels.data()), work.width, work.height,
                        work.width * 2, QImage::Format_RGB555);
    // RGB32 is the format the raster engine copies onto the view unconverted.
    return source.scaled(width, height, Qt::IgnoreAspectRatio, Qt::FastTransformation)
        .convertToFormat(QImage::Format_RGB32);
}

const QImage& TilePictureCache::scaled(const TileArt& art, std::uint16_t id, int width, int height)
{
    if (!keepPictures_) {
        fresh_ = decodeScaledPicture(art, id, width, height, work_);
        return fresh_;
    }
    const QSize size(width, height);
    if (size != pictureSize_ || pictureTable_.empty()) {
        pictureTable_.assign(kTileIdCount, QImage());
        pictureSize_ = size;
    }
    QImage& slot = pictureTable_[id];
    if (slot.isNull()) {
        const quint64 key =
            (quint64(id) << 32) | (quint64(width & 0xFFFF) << 16) | quint64(height & 0xFFFF);
        auto it = pictures_.constFind(key);
        if (it == pictures_.constEnd())
            it = pictures_.insert(key, decodeScaledPicture(art, id, width, height, work_));
        slot = *it;
    }
    return slot;
}

const QImage& TilePictureCache::altitudeBox(int altitude, bool showNumber, QRgb background,
                                            const QFont& font, QSize maxSize)
{
    if (maxSize != boxSize_) {
        boxTable_.fill(BoxSlot{});
        boxSize_ = maxSize;
    }
    BoxSlot& slot = boxTable_[static_cast<std::size_t>(std::clamp(altitude, -128, 127) + 128)];
    if (slot.image.isNull() || slot.background != background || slot.showNumber != showNumber) {
        slot.image = makeAltitudeBox(altitude, showNumber, background, font, maxSize);
        slot.background = background;
        slot.showNumber = showNumber;
    }
    return slot.image;
}

const QImage& TilePictureCache::makeAltitudeBox(int altitude, bool showNumber, QRgb background,
                                                const QFont& font, QSize maxSize)
{
    const quint64 key = (quint64(showNumber ? altitude + 128 : 256) << 48) |
                        (quint64(background & 0xFFFFFF) << 24) |
                        (quint64(std::clamp(maxSize.width(), 0, 0xFFF)) << 12) |
                        quint64(std::clamp(maxSize.height(), 0, 0xFFF));
    auto it = labels_.constFind(key);
    if (it == labels_.constEnd()) {
        const QString text = showNumber ? " " + QString::number(altitude) + " " : "    ";
        const QFontMetrics metrics(font);
        QImage box(std::max(1, metrics.horizontalAdvance(text)), std::max(1, metrics.height()),
                   QImage::Format_RGB32);
        box.fill(background);
        QPainter p(&box);
        p.setFont(font);
        p.setPen(Qt::black);
        p.drawText(0, metrics.ascent(), text);
        p.end();
        const QSize shown = box.size().boundedTo(maxSize);
        if (shown != box.size())
            box = box.copy(0, 0, shown.width(), shown.height());
        it = labels_.insert(key, box);
    }
    return *it;
}

void TilePictureCache::clear()
{
    pictures_.clear();
    labels_.clear();
    pictureTable_.clear();
    pictureSize_ = QSize();
    boxTable_.fill(BoxSlot{});
    boxSize_ = QSize();
}

void TilePictureCache::setKeepPictures(bool on)
{
    keepPictures_ = on;
    pictures_.clear();
    pictureTable_.clear();
    fresh_ = QImage();
}
