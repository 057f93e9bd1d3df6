#pragma once

#include "gamefiles/bigbuffer.h"

#include <cstdint>
#include <span>

// The art container "artLegacyMUL.uop" as current game clients ship it, made
// from an "artidx.mul" and "art.mul" pair, for the sample world's client
// folder, the tests and the benchmarks.

namespace sampleworld
{

// Item pictures a client's art container holds above the land entries:
// with the 16384 land entries about the 43,760 entries of a real one.
inline constexpr std::uint32_t kClientItemArtEntries = 27376;

// A container in the clients' layout (sampleworld/clientcontainer.h, data
// headers of 135, 136 and 137 bytes) with an entry for every index of
// `artIdx` whose record names bytes that lie whole in `art` (offset not -1),
// in index order, each holding exactly those bytes. Then `fillerItems`
// entries of item pictures of typical sizes (300 to 6000 bytes of a fixed
// pattern, no picture a reader should decode), at the indices from 0x4000 on
// that the pair leaves without a record; a reader of land art never needs
// them, they only give the container a client's size and table count.
ByteBuffer buildClientArtContainer(std::span<const std::uint8_t> artIdx,
                                   std::span<const std::uint8_t> art,
                                   std::uint32_t fillerItems = 0);

} // namespace sampleworld
