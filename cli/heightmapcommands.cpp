#include "cli/climessages.h"
#include "cli/commands.h"
#include "cli/pictures.h"

#include "gamefiles/filelock.h"
#include "gamefiles/glebeerror.h"
#include "gamefiles/mapimage.h"
#include "tools/heightmap.h"

namespace fs = std::filesystem;

int runHeightmapExport(const CommandLine& line)
{
    const fs::path mapPath = fileArgument(line.positional.at(0));
    const std::optional<fs::path> out = pictureArgument(line.positional.at(1));
    if (out)
        refuseInputAsOutput(*out, {mapPath});
    const MapImage map = MapImage::load(mapPath);
    if (!map.variant())
        throw GlebeError(std::string(climsg::NoCells));
    writeGrey16Png(out, heightmapPixels(map), map.width(), map.height());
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
    const GreyPicture picture = readGreyPicture(in);
    if (picture.width != map.width() || picture.height != map.height())
        throw GlebeError(climsg::pictureSizeMismatch(picture.width, picture.height, map.width(),
                                                     map.height()));
    applyHeightmap(map, picture.pixels);
    map.save(mapPath);
    return kExitSuccess;
}
