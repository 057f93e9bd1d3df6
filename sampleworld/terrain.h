#pragma once

#include "gamefiles/mapimage.h"

#include <array>
#include <cstdint>
#include <vector>

namespace sampleworld
{

// Cheap, well-mixed 32-bit hash of a lattice point; the one random source of
// the generator, so every output is reproducible.
std::uint32_t latticeHash(std::int32_t x, std::int32_t y, std::uint32_t seed);

// Smooth lattice noise in integer arithmetic, so a cell computed alone and a
// cell computed as part of a row are bit for bit the same.
struct NoiseOctave {
    int shift;  // lattice spacing 1 << shift cells
    int weight; // share in the sum
    std::uint32_t seed;
};

// Generated cells row by row: the lattice work of a row is shared by all its
// cells, which makes whole maps cheap to fill. Produces exactly what
// sampleTerrainCell gives for each cell.
class TerrainRows
{
public:
    explicit TerrainRows(int width);

    // Writes the cells (0, y) .. (width - 1, y) to `out`.
    void fill(int y, MapCell* out);

private:
    void fillOctave(const NoiseOctave& octave, int y, int weightedInto);

    int width_;
    std::vector<std::int32_t> columns_;
    std::array<std::vector<std::int32_t>, 2> sums_; // height, moisture per cell
};

} // namespace sampleworld
