#include "gamefiles/gamefiles.h"

GameFiles loadGameFiles(const std::filesystem::path& mapFile, const std::filesystem::path& gameDir)
{
    // Built aside and handed over whole: a file that fails leaves the caller's
    // previous map and pictures in place.
    GameFiles files;
    files.map = MapImage::load(mapFile);
    files.art = TileArt::load(gameDir);
    return files;
}
