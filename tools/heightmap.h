#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

class MapImage;
class MapSource;

// Height pictures: the altitudes of a map as a 16-bit grey picture, one
// pixel per cell, row by row.

// The grey value of an altitude: (altitude + 128) * 256.
constexpr std::uint16_t heightmapGrey(std::int8_t altitude)
{
    return static_cast<std::uint16_t>((altitude + 128) * 256);
}

// The altitude of a 16-bit grey value: the nearest multiple of 256 (the
// brightest values round down to 127), so an 8-bit value v taken as v * 256
// gives v - 128.
constexpr std::int8_t altitudeOfGrey(std::uint16_t grey)
{
    const int level = (grey + 128) / 256;
    return static_cast<std::int8_t>((level > 255 ? 255 : level) - 128);
}

// Receives one row of grey values, pixel x at index x.
using HeightRowSink = std::function<void(std::span<const std::uint16_t> row)>;

// Hands the grey values of every cell of a recognised map to `row`, one row
// of the map at a time from the top, reading the map a band of block rows at
// a time, so neither the map nor its picture is held whole. A map of no
// recognised variant gives no row. Throws GlebeError as MapSource::read does.
void heightmapRows(MapSource& source, const HeightRowSink& row);

// Sets the altitude of every cell to the altitude of its grey value through
// the map's cell-writing path; tile ids stay. `grey` holds width * height
// values, pixel (x, y) at y * width + x. Answers the number of cells changed.
int applyHeightmap(MapImage& map, std::span<const std::uint16_t> grey);

// The same for row `y` of the map alone, from `grey` of width values, so a
// picture can be applied as it is read. A row outside the map or of another
// width changes nothing. Answers the number of cells changed.
int applyHeightmapRow(MapImage& map, int y, std::span<const std::uint16_t> grey);
