#include "gamefiles/gamepaths.h"

#include "gamefiles/fileio.h"
#include "gamefiles/glebeerror.h"
#include "gamefiles/mapcontainer.h"
#include "gamefiles/mapsource.h"

#include <system_error>

namespace fs = std::filesystem;

bool isValidMapPath(const fs::path& mapFile)
{
    std::error_code ec;
    return isMapFileName(utf8Name(mapFile.filename())) && fs::is_regular_file(mapFile, ec);
}

bool isValidGameDir(const fs::path& gameDir)
{
    std::error_code ec;
    if (gameDir.empty() || !fs::is_directory(gameDir, ec))
        return false;
    const auto present = [&](const char* name) {
        const auto found = findNoCase(gameDir, name);
        return found && fs::is_regular_file(*found, ec);
    };
    return present(kTexIdxFile) && present(kTexMapsFile) &&
           (present(kArtContainerFile) || (present(kArtIdxFile) && present(kArtFile)));
}

std::optional<MapVariant> recogniseMapFile(const fs::path& mapFile)
{
    // Names are compared lower-cased, so the name as typed and the name as the
    // directory stores it (they differ in case only) give the same answer.
    if (isContainerName(utf8Name(mapFile.filename())))
        return MapSource::open(mapFile).variant(); // only the tables are read
    std::error_code ec;
    const std::uint64_t size = fs::file_size(mapFile, ec);
    if (ec)
        return std::nullopt;
    return findMapVariant(utf8Name(mapFile.filename()), size);
}

std::optional<MapVariant> detectMapVariant(const fs::path& mapFile)
{
    if (!isValidMapPath(mapFile))
        return std::nullopt;
    // A damaged container is named by the load.
    try {
        return recogniseMapFile(mapFile);
    } catch (const GlebeError&) {
        return std::nullopt;
    }
}
