#include "gamefiles/foldermaps.h"

#include "gamefiles/fileio.h"
#include "gamefiles/gamepaths.h"

#include <algorithm>
#include <system_error>
#include <tuple>

namespace fs = std::filesystem;

std::vector<FolderMapFile> mapFilesInFolder(const fs::path& dir)
{
    std::vector<FolderMapFile> found;
    std::error_code ec;
    fs::directory_iterator entries(dir, ec);
    if (ec)
        return found;
    // A file that vanishes or cannot be looked at while the folder is read
    // is left out; the rest of the folder still counts.
    for (const fs::directory_entry& entry : entries) {
        std::error_code fileError;
        if (!entry.is_regular_file(fileError))
            continue;
        if (const auto name = parseMapFileName(utf8Name(entry.path().filename())))
            found.push_back({entry.path(), *name});
    }
    std::sort(found.begin(), found.end(), [](const FolderMapFile& a, const FolderMapFile& b) {
        return std::tuple(a.name.number, a.name.xLayer, a.name.container, a.path.filename()) <
               std::tuple(b.name.number, b.name.xLayer, b.name.container, b.path.filename());
    });
    return found;
}

std::vector<FolderMap> mapsInFolder(const fs::path& dir)
{
    std::vector<FolderMap> maps;
    for (FolderMapFile& file : mapFilesInFolder(dir)) {
        // detectMapVariant reads a container's tables only and gives nothing
        // for a damaged one.
        std::optional<MapVariant> variant = detectMapVariant(file.path);
        maps.push_back({std::move(file.path), file.name, variant});
    }
    return maps;
}

std::optional<fs::path> xLayerBeside(const fs::path& mapFile)
{
    const auto map = parseMapFileName(utf8Name(mapFile.filename()));
    if (!map || map->xLayer)
        return std::nullopt;
    std::optional<fs::path> other;
    for (const FolderMapFile& file :
         mapFilesInFolder(mapFile.parent_path().empty() ? fs::path(".") : mapFile.parent_path())) {
        if (file.name.number != map->number || !file.name.xLayer)
            continue;
        if (file.name.container == map->container)
            return file.path;
        if (!other)
            other = file.path;
    }
    return other;
}
