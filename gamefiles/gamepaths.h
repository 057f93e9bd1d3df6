#pragma once

#include "gamefiles/mapvariant.h"

#include <filesystem>
#include <optional>

// The game files the editor needs in a game directory (any case).
inline constexpr const char* kArtIdxFile = "artidx.mul";
inline constexpr const char* kArtFile = "art.mul";
// The art container current clients ship in place of the two files above.
inline constexpr const char* kArtContainerFile = "artLegacyMUL.uop";
inline constexpr const char* kTexIdxFile = "texidx.mul";
inline constexpr const char* kTexMapsFile = "texmaps.mul";
inline constexpr const char* kRadarColFile = "radarcol.mul";

// True when the file exists and its name is a map file's in any case: "map0.mul"
// ... "map5.mul", a container "map0LegacyMUL.uop" ... or an x layer of either.
bool isValidMapPath(const std::filesystem::path& mapFile);

// True when "texidx.mul", "texmaps.mul" and the land art exist in the
// directory: "artLegacyMUL.uop", or both "artidx.mul" and "art.mul"; names
// matched without regard to case. Only that the files are there is checked.
bool isValidGameDir(const std::filesystem::path& gameDir);

// The variant of a valid map path, recognised by the name as stored in its
// directory (lower-cased) and the size of its map (of a container, the map
// entries together; only its tables are read). Empty for an invalid path, a
// damaged container or a name and size that match no variant ("None").
std::optional<MapVariant> detectMapVariant(const std::filesystem::path& mapFile);

// The variant of an existing map file of any name as detectMapVariant
// recognises it, but a damaged container throws GlebeError with its fault.
// Empty for a file whose size cannot be had or that matches no variant.
std::optional<MapVariant> recogniseMapFile(const std::filesystem::path& mapFile);
