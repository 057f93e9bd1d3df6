#include "editor/tilepicturecache.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

QImage decodeScaledPicture(const TileArt& art, std::uint16_t id, int width, int height,
                           Picture& work)
{
    tilePicture(art, id, DecoderRange::MainWindow, true, work);
    // The picture words are 5-5-5 with the top bit ignored, which is RGB555.
    const QImage source(reinterpret_cast<const uchar*>(work.pixels.data()), work.width,
                        work.height, work.width * 2, QImage::Format_RGB555);
    return source.scaled(width, height, Qt::IgnoreAspectRatio, Qt::FastTransformation)
        .convertToFormat(QImage::Format_RGB32);
}

const QImage& TilePictureCache::scaled(const TileArt& art, std::uint16_t id, int width,
                                       int height)
{
    const quint64 key = (quint64(id) << 32) | (quint64(width & 0xFFFF) << 16) | quint64(height & 0xFFFF);
    auto it = pictures_.find(key);
    if (it == pictures_.end())
        it = pictures_.insert(key, decodeScaledPicture(art, id, width, height, work_));
    return *it;
}

const QImage& TilePictureCache::altitudeBox(int altitude, bool showNumber, QRgb background,
                                            const QFont& font)
{
    const quint64 key = (quint64(showNumber ? altitude + 128 : 256) << 32) | quint64(background & 0xFFFFFF);
    auto it = labels_.find(key);
    if (it == labels_.end()) {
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
        it = labels_.insert(key, box);
    }
    return *it;
}

void TilePictureCache::clear()
{
    pictures_.clear();
    labels_.clear();
}
