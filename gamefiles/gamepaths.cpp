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

std::optional<MapVariant> detectMapVariant(const fs::path& mapFile)
{
    if (!isValidMapPath(mapFile))
        return std::nullopt;
    // Names are compared lower-cased, so the name as typed and the name as the
    // directory stores it (they differ in case only) give the same answer.
    if (isContainerName(utf8Name(mapFile.filename()))) {
        // Only the container's tables are read; a damaged one is named by the load.
        try {
            return MapSource::open(mapFile).variant();
        } catch (const GlebeError&) {
            return std::nullopt;
        }
    }
    std::error_code ec;
    const std::uint64_t size = fs::file_size(mapFile, ec);
    if (ec)
        return std::nullopt;
    return findMapVariant(utf8Name(mapFile.filename()), size);
}
