#include "editing/areapaste.h"

#include "document/mapedit.h"
#include "gamefiles/mapimage.h"
#include "gamefiles/mapstatics.h"

#include <algorithm>

CellArea liftArea(const MapImage& map, int x0, int y0, int x1, int y1)
{
    if (map.width() <= 0 || map.height() <= 0)
        return {};
    const int left = std::clamp(std::min(x0, x1), 0, map.width() - 1);
    const int right = std::clamp(std::max(x0, x1), 0, map.width() - 1);
    const int top = std::clamp(std::min(y0, y1), 0, map.height() - 1);
    const int bottom = std::clamp(std::max(y0, y1), 0, map.height() - 1);
    CellArea area = CellArea::blank(right - left + 1, bottom - top + 1);
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
            area.at(x - left, y - top) = map.ReadCell(x, y).value_or(MapCell{});
    return area;
}

namespace
{
// Visits every cell of the area that lands on the map and is not spared,
// with its old and its new content.
template <typename Visit>
CellChangeCounts visitPaste(const MapImage& map, const CellArea& area, const PastePlacement& p,
                            Visit visit)
{
    CellChangeCounts counts;
    for (int ay = 0; ay < area.height; ++ay) {
        for (int ax = 0; ax < area.width; ++ax) {
            const int x = p.x + ax;
            const int y = p.y + ay;
            const std::optional<MapCell> old = map.ReadCell(x, y);
            if (!old || (p.spared != nullptr && p.spared->cell(x, y).count > 0))
                continue;
            bool clamped = false;
            const MapCell landed = p.recast.apply(area.at(ax, ay), clamped);
            counts.clampedAltitudes += clamped ? 1 : 0;
            if (landed == *old)
                continue;
            ++counts.changedCells;
            visit(x, y, *old, landed);
        }
    }
    return counts;
}
} // namespace

CellChangeCounts countPaste(const MapImage& map, const CellArea& area,
                            const PastePlacement& placement)
{
    return visitPaste(map, area, placement, [](int, int, MapCell, MapCell) {});
}

CellChangeCounts placeArea(MapEdit& map, const CellArea& area, const PastePlacement& placement)
{
    return visitPaste(map.map(), area, placement,
                      [&](int x, int y, MapCell, MapCell landed) { map.write(x, y, landed); });
}
