#pragma once

#include "gamefiles/mapvariant.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace sampleworld
{

// Bytes of the variant's blocks (without trailing bytes).
std::uint64_t blockBytesOf(const MapVariant& variant);

// The complete file content of a generated map of the variant.
std::vector<std::uint8_t> buildMapBytes(const MapVariant& variant);

// True when the blocks of `small` are the first bytes of those of `large`:
// same height and block order, `small` no wider. The generated terrain is the
// same everywhere, so such a map is a prefix of the larger one.
bool blocksArePrefix(const MapVariant& small, const MapVariant& large);

// Writes the variant's map to `file` taking its blocks from `largerMap`, the
// generated map of a variant for which blocksArePrefix holds.
void writeMapFromPrefix(const std::filesystem::path& file, const MapVariant& variant,
                        std::span<const std::uint8_t> largerMap);

} // namespace sampleworld
