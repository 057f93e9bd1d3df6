#pragma once

// A cell position, by column and row, in a grid or on a map; the one type
// for it in the core and the windows. A coordinate is -1 where a point lies
// on no column or no row (each coordinate is looked up on its own).
struct GridCoord {
    int col = -1;
    int row = -1;
    bool isValid() const { return col >= 0 && row >= 0; }
    friend bool operator==(const GridCoord&, const GridCoord&) = default;
};
