#include "sampleworld/terrain.h"

#include "sampleworld/landtilefacts.h"
#include "sampleworld/sampleworld.h"

#include <algorithm>
#include <span>

namespace sampleworld
{

namespace
{

using landtiles::Ground;

// Height: a broad continent shape with hills and a little roughness on top.
constexpr std::array<NoiseOctave, 4> kHeightOctaves{
    {{9, 8, 11}, {7, 5, 12}, {5, 2, 13}, {3, 1, 14}}};
constexpr int kHeightWeights = 16;
// Moisture decides between grass and dirt.
constexpr std::array<NoiseOctave, 2> kMoistureOctaves{{{8, 3, 21}, {6, 1, 22}}};
constexpr int kMoistureWeights = 4;
constexpr int kMaxShift = 9;

constexpr int kNoiseOne = 1 << 15; // noise values lie in 0 .. kNoiseOne - 1

// Altitude bands (after scaling the height to altitudes).
constexpr int kAltitudeScale = 96;
constexpr int kDeepWaterBelow = -12;
constexpr int kWaterBelow = -4;
constexpr std::int8_t kWaterAltitude = -5;
constexpr int kSandBelow = 2;
constexpr int kRockFrom = 28;
constexpr int kSnowFrom = 40;
constexpr int kDryBelow = kNoiseOne * 2 / 5;

// A cave of the cave tile set in every 1024 x 1024 square, so every map size has one.
constexpr int kCavePeriodMask = 1023;
constexpr int kCaveLeft = 528, kCaveWidth = 24, kCaveTop = 264, kCaveHeight = 16;
constexpr std::int8_t kCaveAltitude = 0;

constexpr std::uint32_t kTileChoiceSeed = 99;

// Smoothstep weights 0 .. kNoiseOne for every offset inside a lattice cell.
struct SmoothTables {
    std::array<std::vector<std::int32_t>, kMaxShift + 1> byShift;
    SmoothTables()
    {
        for (int shift = 0; shift <= kMaxShift; ++shift) {
            const std::int64_t s = std::int64_t{1} << shift;
            auto& table = byShift[static_cast<std::size_t>(shift)];
            table.resize(static_cast<std::size_t>(s));
            for (std::int64_t t = 0; t < s; ++t)
                table[static_cast<std::size_t>(t)] = static_cast<std::int32_t>(
                    (3 * t * t * s - 2 * t * t * t) * kNoiseOne / (s * s * s));
        }
    }
};

const std::vector<std::int32_t>& smooth(int shift)
{
    static const SmoothTables tables;
    return tables.byShift[static_cast<std::size_t>(shift)];
}

std::int32_t lerp(std::int32_t a, std::int32_t b, std::int32_t w)
{
    return a + (((b - a) * w) >> 15);
}

std::int32_t latticeValue(std::int32_t ix, std::int32_t iy, std::uint32_t seed)
{
    return static_cast<std::int32_t>(latticeHash(ix, iy, seed) & (kNoiseOne - 1));
}

// Lattice values of column ix interpolated down to row y.
std::int32_t columnValue(const NoiseOctave& o, std::int32_t ix, int y)
{
    const std::int32_t iy = y >> o.shift;
    const std::int32_t w = smooth(o.shift)[static_cast<std::size_t>(y & ((1 << o.shift) - 1))];
    return lerp(latticeValue(ix, iy, o.seed), latticeValue(ix, iy + 1, o.seed), w);
}

std::int32_t octaveValue(const NoiseOctave& o, int x, int y)
{
    const std::int32_t ix = x >> o.shift;
    const std::int32_t w = smooth(o.shift)[static_cast<std::size_t>(x & ((1 << o.shift) - 1))];
    return lerp(columnValue(o, ix, y), columnValue(o, ix + 1, y), w);
}

// Tile ids of each ground kind, in table order.
struct GroundIds {
    std::array<std::vector<std::uint16_t>, 8> byGround;
    GroundIds()
    {
        for (const auto& fact : landtiles::kFacts)
            byGround[static_cast<std::size_t>(fact.ground)].push_back(fact.id);
    }
};

std::span<const std::uint16_t> idsOf(Ground ground)
{
    static const GroundIds ids;
    return ids.byGround[static_cast<std::size_t>(ground)];
}

std::uint16_t caveTile(int x, int y)
{
    const int cx = x & kCavePeriodMask, cy = y & kCavePeriodMask;
    if (cx < kCaveLeft || cx >= kCaveLeft + kCaveWidth || cy < kCaveTop ||
        cy >= kCaveTop + kCaveHeight)
        return 0;
    const int col = cx == kCaveLeft ? 0 : (cx == kCaveLeft + kCaveWidth - 1 ? 2 : 1);
    const int row = cy == kCaveTop ? 0 : (cy == kCaveTop + kCaveHeight - 1 ? 2 : 1);
    return landtiles::kCaveSet[row][col];
}

// The cell made of the two noise sums at (x, y).
MapCell makeCell(int x, int y, std::int32_t heightSum, std::int32_t moistureSum)
{
    if (const std::uint16_t cave = caveTile(x, y))
        return {cave, kCaveAltitude};
    const int altitude = std::clamp(
        (heightSum / kHeightWeights - kNoiseOne / 2) * kAltitudeScale / (kNoiseOne / 2), -128, 127);
    const std::uint32_t choice = latticeHash(x, y, kTileChoiceSeed);
    const auto pick = [choice](Ground g) {
        const auto ids = idsOf(g);
        return ids[choice % ids.size()];
    };
    if (altitude < kDeepWaterBelow)
        return {pick(Ground::DeepWater), kWaterAltitude};
    if (altitude < kWaterBelow)
        return {pick(Ground::CoastWater), kWaterAltitude};
    Ground ground = Ground::Snow;
    if (altitude < kSandBelow)
        ground = Ground::Sand;
    else if (altitude < kRockFrom)
        ground = moistureSum / kMoistureWeights < kDryBelow ? Ground::Dirt : Ground::Grass;
    else if (altitude < kSnowFrom)
        ground = Ground::Rock;
    return {pick(ground), static_cast<std::int8_t>(altitude)};
}

} // namespace

std::uint32_t latticeHash(std::int32_t x, std::int32_t y, std::uint32_t seed)
{
    std::uint32_t h = static_cast<std::uint32_t>(x) * 0x8da6b343u ^
                      static_cast<std::uint32_t>(y) * 0xd8163841u ^ seed * 0xcb1ab31fu;
    h ^= h >> 13;
    h *= 0x85ebca6bu;
    h ^= h >> 16;
    h *= 0xc2b2ae35u;
    h ^= h >> 15;
    return h;
}

TerrainRows::TerrainRows(int width) : width_(width)
{
    columns_.resize(static_cast<std::size_t>(width) + 2);
    for (auto& sum : sums_)
        sum.resize(static_cast<std::size_t>(width));
}

void TerrainRows::fillOctave(const NoiseOctave& octave, int y, int weightedInto)
{
    const int lastColumn = ((width_ - 1) >> octave.shift) + 1;
    for (int ix = 0; ix <= lastColumn; ++ix)
        columns_[static_cast<std::size_t>(ix)] = columnValue(octave, ix, y);
    const auto& weights = smooth(octave.shift);
    const int mask = (1 << octave.shift) - 1;
    std::int32_t* sum = sums_[static_cast<std::size_t>(weightedInto)].data();
    for (int x = 0; x < width_; ++x) {
        const std::size_t ix = static_cast<std::size_t>(x >> octave.shift);
        sum[x] += octave.weight *
                  lerp(columns_[ix], columns_[ix + 1], weights[static_cast<std::size_t>(x & mask)]);
    }
}

void TerrainRows::fill(int y, MapCell* out)
{
    for (auto& sum : sums_)
        std::fill(sum.begin(), sum.end(), 0);
    for (const auto& octave : kHeightOctaves)
        fillOctave(octave, y, 0);
    for (const auto& octave : kMoistureOctaves)
        fillOctave(octave, y, 1);
    for (int x = 0; x < width_; ++x)
        out[x] = makeCell(x, y, sums_[0][static_cast<std::size_t>(x)],
                          sums_[1][static_cast<std::size_t>(x)]);
}

} // namespace sampleworld

MapCell sampleTerrainCell(int x, int y)
{
    using namespace sampleworld;
    std::int32_t height = 0, moisture = 0;
    for (const auto& octave : kHeightOctaves)
        height += octave.weight * octaveValue(octave, x, y);
    for (const auto& octave : kMoistureOctaves)
        moisture += octave.weight * octaveValue(octave, x, y);
    return makeCell(x, y, height, moisture);
}
