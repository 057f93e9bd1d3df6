#include "cli/pictures.h"

#include "cli/climessages.h"
#include "cli/pngwriter.h"
#include "gamefiles/fileio.h"
#include "gamefiles/glebeerror.h"
#include "gamefiles/stagedfile.h"

#include <cerrno>
#include <cstdio>
#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

namespace fs = std::filesystem;

namespace
{

// Hands the picture's bytes, as `produce` makes them, to the file through
// the staged writer or to standard output.
void writePicture(const PictureTarget& target, const ContentProducer& produce)
{
    if (target) {
        writeFileAtomically(*target, produce);
        return;
    }
#ifdef _WIN32
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    const auto fail = [] {
        throw GlebeError(climsg::cannotWritePictureToOutput(systemReason(errno)));
    };
    produce([&fail](std::span<const std::uint8_t> data) {
        errno = 0;
        if (std::fwrite(data.data(), 1, data.size(), stdout) != data.size())
            fail();
    });
    errno = 0;
    if (std::fflush(stdout) != 0)
        fail();
}

std::string shownTarget(const PictureTarget& target)
{
    return target ? displayPath(*target) : "-";
}

} // namespace

void writeRgbPng(const PictureTarget& target, std::span<const Rgb> pixels, int width, int height)
{
    // The pixels are the picture's rows as they are: three bytes each.
    static_assert(sizeof(Rgb) == 3 && alignof(Rgb) == 1);
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(pixels.data()),
                                              pixels.size() * 3);
    writePicture(target, [&](const ChunkSink& sink) {
        PngWriter(sink, width, height, PngWriter::Format::Rgb8, kDefaultPngCompression,
                  shownTarget(target))
            .writeWhole(bytes);
    });
}

void writeGrey16Png(const PictureTarget& target, int width, int height, int compression,
                    const Grey16Rows& rows)
{
    writePicture(target, [&](const ChunkSink& sink) {
        PngWriter png(sink, width, height, PngWriter::Format::Grey16, compression,
                      shownTarget(target));
        std::vector<std::uint8_t> bytes(static_cast<std::size_t>(width) * 2);
        rows([&](std::span<const std::uint16_t> row) {
            // The picture holds each value most significant byte first.
            for (std::size_t x = 0; x < row.size(); ++x) {
                bytes[2 * x] = static_cast<std::uint8_t>(row[x] >> 8);
                bytes[2 * x + 1] = static_cast<std::uint8_t>(row[x]);
            }
            png.writeRow(bytes);
        });
        png.finish();
    });
}
