#pragma once

#include <cstdint>
#include <span>

// One cell of a stamp: offsets from the anchor cell and the tile it gets.
struct StampCellSpec {
    int column;
    int row;
    std::uint16_t tileId;
};

// Number of cave buttons; they are numbered 1 ... kCaveButtonCount.
inline constexpr int kCaveButtonCount = 14;

// The fixed pattern of cave button `button` (1 ... 14), cells in stamping
// order; empty for any other number.
std::span<const StampCellSpec> cavePattern(int button);
