#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

// A piece of deflated data: `size` bytes at `bytes`.
struct DeflatedPiece {
    std::unique_ptr<std::uint8_t[]> bytes;
    std::size_t size = 0;
    std::span<const std::uint8_t> view() const { return {bytes.get(), size}; }
};

// The image data of a PNG picture, what its data chunks hold one after the
// other: the rows of `pixels`, `rowBytes` each, every row led by filter
// byte 0 (none), as one zlib stream at level `level` (0..9). The rows are
// deflated in `parts` pieces side by side, each on a thread of its own: a
// piece starts afresh and all but the last end on a byte boundary, so that
// they join into the one stream any inflater reads. Empty when zlib refuses
// the level or runs out of memory.
std::optional<std::vector<DeflatedPiece>> deflatePngRows(std::span<const std::uint8_t> pixels,
                                                         std::size_t rowBytes, int level,
                                                         std::size_t parts);

// How many pieces `size` bytes are worth on this machine: one per
// processor, none smaller than a few hundred KiB.
std::size_t deflatePartsFor(std::size_t size);
