#pragma once

#include "gamefiles/mapimage.h"
#include "gamefiles/tileart.h"

#include <filesystem>

// Everything a "Load" reads: the map and the four picture files.
struct GameFiles {
    MapImage map;
    TileArt art;
};

// Reads the map whole, then "artidx.mul", "art.mul", "texidx.mul" and
// "texmaps.mul" of `gameDir` (names in any case), in this order. The set is
// returned only when all five were read, so on a GlebeError ("Cannot open
// file ...") the caller's previous set stays usable.
GameFiles loadGameFiles(const std::filesystem::path& mapFile, const std::filesystem::path& gameDir);
