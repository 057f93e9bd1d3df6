#pragma once

#include "gamefiles/mapvariant.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

// The sample world laid out a second time as current game clients ship
// their files: land art in "artLegacyMUL.uop" (no "artidx.mul" or
// "art.mul"), every map only as its container holding one block beyond the
// map, map 1 also with an x layer and its statics. The plain ".mul" files
// that clients still ship (textures, radar colours, statics) are as in the
// classic layout.

namespace sampleworld
{

// The folder writeSampleWorld(dir) lays out this way: dir/"client".
std::filesystem::path sampleClientFolder(const std::filesystem::path& dir);

// The variant the client world holds for map `number` (0 to 5): the largest
// of that number, as current clients ship.
const MapVariant& clientVariant(int number);

// Byte i of the block beyond the map that client maps hold: a fixed
// pattern, so tests can see that every writer keeps it.
std::uint8_t clientExtraByte(std::size_t index);

// `map` (the variant's blocks) followed by the block beyond it.
std::vector<std::uint8_t> withClientExtraBlock(std::span<const std::uint8_t> map);

// Writes the generated map of `variant` with the extra block as the
// container `file` in the clients' layout, or in the x layers' layout when
// the name names an x layer ("map1xLegacyMUL.uop"); the map number comes
// from the name. Returns `file`. Throws GlebeError.
std::filesystem::path writeClientMap(const std::filesystem::path& file, const MapVariant& variant);

// The client folder below `dir`, made from the classic world already
// written there by writeSampleWorld (its game files, maps and statics).
// Throws GlebeError.
void writeClientWorld(const std::filesystem::path& dir);

} // namespace sampleworld
