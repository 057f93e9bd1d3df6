#pragma once

#include "gamefiles/bigbuffer.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

// The art container "artLegacyMUL.uop", which current game clients ship in
// place of "artidx.mul" and "art.mul". It is laid out as a map container
// (gamefiles/mapcontainer.h); art index i is the entry named
// "build/artlegacymul/{i:08}.tga", and its stored bytes are exactly what
// "art.mul" holds for index i: for a land tile (indices 0 to 0x3FFF) the
// 2048-byte record whose first 2024 bytes are the diamond. The editor shows
// land only, so only the header, the tables and the land entries are read;
// the item pictures above are never touched.

// Land indices: 0 to kLandArtIndices - 1.
inline constexpr int kLandArtIndices = 0x4000;

// The name of the entry that holds art index `index`, e.g.
// "build/artlegacymul/00016384.tga" for 0x4000.
std::string artEntryName(int index);

// The land art of a container as "artidx.mul" and "art.mul" would hold it,
// so the land art decoder reads either form the same way: `index` has a
// 12-byte record (offset, length, 0) for each land index, offset -1 and
// length 0 where the container has no entry; `data` holds the entries'
// bytes at those offsets (and, between entries that lie close together, the
// bytes the file has between them).
struct LandArtImages {
    ByteBuffer index;
    ByteBuffer data;
};

// Reads the land art of the container in `bytes`. Throws GlebeError "The art
// container "<displayName>" is damaged: <fault>." for a damaged header or
// table, a land entry whose data lies outside the file, two entries of one
// land name or a land entry whose two sizes differ, and the compressed-art
// message for a compressed land entry.
LandArtImages readLandArt(std::span<const std::uint8_t> bytes, std::string_view displayName);

// The same, read from the file `path`: the header, the tables, then the land
// entries' bytes in file order, one read for entries that lie together.
// Also throws "Cannot open file ..." as openRegularFile does.
LandArtImages readLandArtContainer(const std::filesystem::path& path);
