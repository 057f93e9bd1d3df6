#pragma once

#include "base/cellarea.h"
#include "base/cellrecast.h"

#include <cstddef>

class MapEdit;
class MapImage;
class MapStatics;

// Lifting a rectangle of cells off the loaded map and placing a copied one,
// for copy and paste in the editor.

// The cells of columns x0..x1 and rows y0..y1 (corners in any order), held
// to the map; an empty area when the map has no cells.
CellArea liftArea(const MapImage& map, int x0, int y0, int x1, int y1);

// Where and how an area lands: its top-left cell on map cell (x, y), each
// cell recast; cells on statics of `spared` (when set) are left as they are.
struct PastePlacement {
    int x = 0;
    int y = 0;
    CellRecast recast;
    const MapStatics* spared = nullptr;
};

// Counts what placeArea would do, changing nothing. Cells that fall outside
// the map, or on statics that painting spares, count for neither figure.
CellChangeCounts countPaste(const MapImage& map, const CellArea& area,
                            const PastePlacement& placement);

// Writes the area onto the map through its one write path, which records
// every cell that changes; cells that would keep their content are left
// alone and recorded nowhere.
CellChangeCounts placeArea(MapEdit& map, const CellArea& area, const PastePlacement& placement);
