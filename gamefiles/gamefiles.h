#pragma once

#include "gamefiles/mapimage.h"
#include "gamefiles/tileart.h"

#include <filesystem>

// Everything a "Load" reads: the map and the picture files.
struct GameFiles {
    MapImage map;
    TileArt art;
};

// Reads the map whole, then the picture files of `gameDir` as TileArt::load
// does (the land art from "artLegacyMUL.uop" or "artidx.mul" and "art.mul",
// then "texidx.mul" and "texmaps.mul"). The set is returned only when all
// were read, so on a GlebeError ("Cannot open file ...") the caller's
// previous set stays usable.
GameFiles loadGameFiles(const std::filesystem::path& mapFile, const std::filesystem::path& gameDir);
