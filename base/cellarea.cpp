#include "base/cellarea.h"

#include <algorithm>

CellArea CellArea::blank(int w, int h)
{
    CellArea area;
    area.width = w;
    area.height = h;
    area.cells.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    return area;
}

CellArea rotatedClockwise(const CellArea& area)
{
    CellArea turned = CellArea::blank(area.height, area.width);
    for (int y = 0; y < area.height; ++y)
        for (int x = 0; x < area.width; ++x)
            turned.at(area.height - 1 - y, x) = area.at(x, y);
    return turned;
}

CellArea mirroredLeftRight(const CellArea& area)
{
    CellArea mirrored = area;
    for (int y = 0; y < area.height; ++y) {
        const auto row = mirrored.cells.begin() + static_cast<std::ptrdiff_t>(y) * area.width;
        std::reverse(row, row + area.width);
    }
    return mirrored;
}

CellArea mirroredTopBottom(const CellArea& area)
{
    CellArea mirrored = area;
    for (int y = 0; y < area.height / 2; ++y) {
        const auto top = mirrored.cells.begin() + static_cast<std::ptrdiff_t>(y) * area.width;
        const auto bottom =
            mirrored.cells.begin() + static_cast<std::ptrdiff_t>(area.height - 1 - y) * area.width;
        std::swap_ranges(top, top + area.width, bottom);
    }
    return mirrored;
}

std::int8_t shiftedAltitude(std::int8_t altitude, int shift, bool& clamped)
{
    const long long sum = static_cast<long long>(altitude) + shift;
    clamped = sum < -128 || sum > 127;
    return static_cast<std::int8_t>(std::clamp<long long>(sum, -128, 127));
}
