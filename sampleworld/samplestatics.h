#pragma once

#include "gamefiles/mapvariant.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace sampleworld
{

// A static the sample world stands on its maps, with its radar colour (a 5-5-5
// word at entry 0x4000 + id of "radarcol.mul").
struct SampleStatic {
    std::uint16_t id;
    std::uint16_t radarColor;
};

inline constexpr SampleStatic kTree{0x0CCD, 0x0960};  // dark green
inline constexpr SampleStatic kRock{0x1363, 0x4210};  // grey
inline constexpr SampleStatic kWall{0x0064, 0x3D08};  // brown
inline constexpr SampleStatic kFloor{0x0519, 0x5294}; // light grey
inline constexpr SampleStatic kRoad{0x071D, 0x4E6B};  // tan
inline constexpr SampleStatic kSampleStatics[] = {kTree, kRock, kWall, kFloor, kRoad};

// The small walled house near the opening view: walls on the border of
// columns kHouseLeft..kHouseRight and rows kHouseTop..kHouseBottom, a door
// gap in the bottom wall at kHouseDoorX, floor inside. The road runs along
// rows kRoadY and kRoadY + 1 from column 0 to kRoadEnd - 1.
inline constexpr int kHouseLeft = 30, kHouseRight = 35, kHouseTop = 20, kHouseBottom = 25;
inline constexpr int kHouseDoorX = 32;
inline constexpr int kRoadY = 45, kRoadEnd = 64;

// The statics index and data of a map of `variant` whose bytes are
// `mapBytes`: trees on grass, rocks on rock, the house and the road, each
// standing at its cell's altitude. Deterministic.
struct StaticsFiles {
    std::vector<std::uint8_t> index;
    std::vector<std::uint8_t> data;
};
StaticsFiles buildSampleStatics(const MapVariant& variant, std::span<const std::uint8_t> mapBytes);

// Writes the statics of buildSampleStatics as the index and data files of map
// number `mapNumber` ("staidxN.mul", "staticsN.mul") in `gameDir`, where a
// load of that map looks for them. Throws GlebeError.
void writeSampleStatics(const std::filesystem::path& gameDir, int mapNumber,
                        const MapVariant& variant, std::span<const std::uint8_t> mapBytes);

} // namespace sampleworld
