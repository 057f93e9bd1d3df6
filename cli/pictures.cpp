#include "cli/pictures.h"

#include "cli/climessages.h"
#include "gamefiles/fileio.h"
#include "gamefiles/stagedfile.h"
#include "gamefiles/glebeerror.h"

#include <QBuffer>
#include <QImage>
#include <QString>

#include <cerrno>
#include <cstdio>
#include <cstring>
#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

namespace fs = std::filesystem;

namespace
{

void writePng(const PictureTarget& target, const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
        throw GlebeError(climsg::cannotWritePicture(target ? displayPath(*target) : "-"));
    const std::span data(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                         static_cast<std::size_t>(bytes.size()));
    if (target) {
        writeFileAtomically(*target, data);
        return;
    }
#ifdef _WIN32
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    errno = 0;
    if (std::fwrite(data.data(), 1, data.size(), stdout) != data.size() || std::fflush(stdout) != 0)
        throw GlebeError(climsg::cannotWritePictureToOutput(systemReason(errno)));
}

} // namespace

void writeRgbPng(const PictureTarget& target, const std::vector<Rgb>& pixels, int width, int height)
{
    QImage image(width, height, QImage::Format_RGB888);
    for (int y = 0; y < height; ++y) {
        uchar* row = image.scanLine(y);
        for (int x = 0; x < width; ++x) {
            const Rgb& c = pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
            row[3 * x] = c.r;
            row[3 * x + 1] = c.g;
            row[3 * x + 2] = c.b;
        }
    }
    writePng(target, image);
}

void writeGrey16Png(const PictureTarget& target, const std::vector<std::uint16_t>& pixels, int width,
                    int height)
{
    QImage image(width, height, QImage::Format_Grayscale16);
    for (int y = 0; y < height; ++y)
        std::memcpy(image.scanLine(y), pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width),
                    static_cast<std::size_t>(width) * sizeof(std::uint16_t));
    writePng(target, image);
}

GreyPicture readGreyPicture(const fs::path& path)
{
    const std::vector<std::uint8_t> bytes = readWholeFile(path);
    QImage image;
    if (!image.loadFromData(bytes.data(), static_cast<int>(bytes.size())))
        throw GlebeError(climsg::cannotReadPicture(displayPath(path)));
    GreyPicture picture;
    picture.width = image.width();
    picture.height = image.height();
    picture.pixels.resize(static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height));
    const bool eightBit = image.format() == QImage::Format_Grayscale8;
    if (!eightBit && image.format() != QImage::Format_Grayscale16)
        image = image.convertToFormat(QImage::Format_Grayscale16);
    for (int y = 0; y < picture.height; ++y) {
        std::uint16_t* out = picture.pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.width);
        if (eightBit) {
            const uchar* row = image.constScanLine(y);
            for (int x = 0; x < picture.width; ++x)
                out[x] = static_cast<std::uint16_t>(row[x] << 8);
        } else {
            std::memcpy(out, image.constScanLine(y),
                        static_cast<std::size_t>(picture.width) * sizeof(std::uint16_t));
        }
    }
    return picture;
}
