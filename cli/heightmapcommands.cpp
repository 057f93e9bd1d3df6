#include "cli/climessages.h"
#include "cli/commands.h"
#include "cli/pictures.h"
#include "cli/pngreader.h"

#include "gamefiles/filelock.h"
#include "gamefiles/glebeerror.h"
#include "gamefiles/mapimage.h"
#include "gamefiles/mapsource.h"
#include "tools/heightmap.h"

namespace fs = std::filesystem;

namespace
{

// The zlib level of a height picture unless the command line names one:
// level 1 makes the picture of the largest map about four times faster than
// the usual level 6, for a file about half as large again.
constexpr int kHeightPictureCompression = 1;

int compressionArgument(const CommandLine& line)
{
    return wholeNumberOption(line, "compression", 0, 9).value_or(kHeightPictureCompression);
}

} // namespace

int runHeightmapExport(const CommandLine& line)
{
    const int compression = compressionArgument(line);
    const fs::path mapPath = fileArgument(line.positional.at(0));
    const std::optional<fs::path> out = pictureArgument(line.positional.at(1));
    if (out)
        refuseInputAsOutput(*out, {mapPath});
    MapSource map = MapSource::open(mapPath);
    if (!map.variant())
        throw GlebeError(std::string(climsg::NoCells));
    writeGrey16Png(out, map.variant()->width, map.variant()->height, compression,
                   [&map](const HeightRowSink& row) { heightmapRows(map, row); });
    return kExitSuccess;
}

int runHeightmapImport(const CommandLine& line)
{
    const fs::path mapPath = fileArgument(line.positional.at(0));
    const fs::path in = fileArgument(line.positional.at(1));
    refuseInputAsOutput(mapPath, {in});
    const FileLock lock(mapPath);
    MapImage map = MapImage::load(mapPath);
    if (!map.variant())
        throw GlebeError(std::string(climsg::NoCells));
    const auto sameSize = [&map](int width, int height) {
        if (width != map.width() || height != map.height())
            throw GlebeError(climsg::pictureSizeMismatch(width, height, map.width(), map.height()));
    };
    // The picture is applied row by row as it is read. A failure on the way
    // leaves the file as it was: nothing is saved.
    readGreyPngRows(in, sameSize, [&map](int y, std::span<const std::uint16_t> row) {
        applyHeightmapRow(map, y, row);
    });
    map.save(mapPath);
    return kExitSuccess;
}
