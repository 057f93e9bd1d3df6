#pragma once

#include "gamefiles/mapname.h"
#include "gamefiles/mapvariant.h"

#include <filesystem>
#include <optional>
#include <vector>

// The land maps a folder holds, found by their names (gamefiles/mapname.h:
// plain files, containers and x layers, in any case), for the editor's list
// of a game folder's maps and its note about an x layer beside a map.

// One map file of a folder.
struct FolderMapFile {
    std::filesystem::path path; // the file as the folder spells its name
    MapFileName name;
};

// One map file of a folder and what it was recognised as.
struct FolderMap {
    std::filesystem::path path; // the file as the folder spells its name
    MapFileName name;
    // Empty for a name and size of no known variant and for a damaged container.
    std::optional<MapVariant> variant;
};

// The regular files of `dir` whose names name a map, ordered by map number,
// then the map before its x layer, then the plain file before the container
// (names that differ in case only follow their byte order). Nothing for a
// folder that is missing or cannot be read.
std::vector<FolderMapFile> mapFilesInFolder(const std::filesystem::path& dir);

// mapFilesInFolder with the variant of each: recognised by name and size, a
// container by the map its tables describe, of which only the tables are
// read. Never throws for a file it cannot recognise.
std::vector<FolderMap> mapsInFolder(const std::filesystem::path& dir);

// The x layer of the map `mapFile` found beside it ("map2x.mul" or
// "map2xLegacyMUL.uop" for "map2.mul", any case), which some clients read in
// place of the map; of two, the one in the map's own form (plain or
// container). Empty when `mapFile` names no map, is itself an x layer, or
// its folder holds none.
std::optional<std::filesystem::path> xLayerBeside(const std::filesystem::path& mapFile);
