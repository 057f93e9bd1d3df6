#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

// The deflated data of a picture as deflatePngRows makes it: pieces to be
// written one after the other, in memory this value owns.
class DeflatedRows
{
public:
    std::span<const std::span<const std::uint8_t>> pieces() const { return pieces_; }

private:
    friend std::optional<DeflatedRows> deflatePngRows(std::span<const std::uint8_t>, std::size_t,
                                                      int, std::size_t);
    struct BlockDeleter {
        std::size_t size;
        void operator()(std::uint8_t* block) const;
    };
    std::unique_ptr<std::uint8_t, BlockDeleter> block_;
    // Pieces that outgrew their place in the block.
    std::vector<std::unique_ptr<std::uint8_t[]>> grown_;
    std::vector<std::span<const std::uint8_t>> pieces_;
};

// The image data of a PNG picture, what its data chunks hold one after the
// other: the rows of `pixels`, `rowBytes` each, every row led by filter
// byte 0 (none), as one zlib stream at level `level` (0..9). The rows are
// deflated in `parts` pieces side by side, each on a thread of its own: a
// piece starts afresh and all but the last end on a byte boundary, so that
// they join into the one stream any inflater reads. Empty when zlib refuses
// the level or runs out of memory.
std::optional<DeflatedRows> deflatePngRows(std::span<const std::uint8_t> pixels,
                                           std::size_t rowBytes, int level, std::size_t parts);

// How many pieces `size` bytes are worth on this machine: one per
// processor, none smaller than a few hundred KiB.
std::size_t deflatePartsFor(std::size_t size);
