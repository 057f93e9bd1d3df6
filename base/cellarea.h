#pragma once

#include "gamefiles/mapimage.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// A rectangle of map cells lifted off a map: what a copy holds and a paste
// places, turned and changed before it lands.
struct CellArea {
    int width = 0;
    int height = 0;
    std::vector<MapCell> cells; // row by row, width * height of them

    // An area of `w` x `h` cells of tile 0 at altitude 0.
    static CellArea blank(int w, int h);

    MapCell& at(int x, int y) { return cells[index(x, y)]; }
    const MapCell& at(int x, int y) const { return cells[index(x, y)]; }
    friend bool operator==(const CellArea&, const CellArea&) = default;

private:
    std::size_t index(int x, int y) const
    {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
               static_cast<std::size_t>(x);
    }
};

// The area turned a quarter clockwise: its width and height swap and the
// top-left cell becomes the top-right one.
CellArea rotatedClockwise(const CellArea& area);
// The area mirrored left to right (columns reversed).
CellArea mirroredLeftRight(const CellArea& area);
// The area mirrored top to bottom (rows reversed).
CellArea mirroredTopBottom(const CellArea& area);

// Altitude `altitude` shifted by `shift` and held to the signed byte range;
// `clamped` is set when the sum lay outside it.
std::int8_t shiftedAltitude(std::int8_t altitude, int shift, bool& clamped);
