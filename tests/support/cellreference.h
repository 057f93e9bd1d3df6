#pragma once

#include "gamefiles/mapvariant.h"
#include "tests/support/filebytes.h"

// The map tools as their rules define them, one cell at a time at the offsets
// of the block layout, for comparison with the buffered tools. Core tests and
// the command-line tests share them, so that neither compares a tool with
// itself.

// Source cells (x1..x2, y1..y2) land with (x1, y1) on (x, y) of the
// destination; block headers and every other byte stay. The whole source is
// taken before anything is written, so overlapping rectangles of one file
// (source and destination the same bytes) give a true copy.
inline void referenceCopy(const Bytes& source, Bytes& destination, int sourceBlockHeight,
                          int destinationBlockHeight, int x1, int y1, int x2, int y2, int x, int y)
{
    const Bytes before = source;
    for (int sx = x1; sx <= x2; ++sx)
        for (int sy = y1; sy <= y2; ++sy) {
            const auto from = CellOffset(sx, sy, sourceBlockHeight);
            const auto to = CellOffset(x + sx - x1, y + sy - y1, destinationBlockHeight);
            for (int i = 0; i < kCellBytes; ++i)
                destination[to + i] = before[from + i];
        }
}

// A 7168 x 4096 map of zero bytes with every cell of the source written at
// its place.
inline Bytes referenceEnlargement(const Bytes& source, const MapVariant& v)
{
    constexpr int kBlockHeight = 512;
    Bytes target(static_cast<std::size_t>(7168 / 8) * kBlockHeight * kBlockBytes, 0);
    for (int x = 0; x < v.width; ++x)
        for (int y = 0; y < v.height; ++y) {
            const auto from = CellOffset(x, y, v.blockHeight);
            const auto to = CellOffset(x, y, kBlockHeight);
            for (int i = 0; i < kCellBytes; ++i)
                target[to + i] = source[from + i];
        }
    return target;
}
