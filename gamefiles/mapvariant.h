#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

// One known kind of land map file: recognised by file name (any case) and
// exact size in bytes.
struct MapVariant {
    std::string_view fileName; // lower case, "map0.mul" ... "map5.mul"
    std::uint64_t fileSize;    // exact size in bytes
    std::string_view name;     // shown in MapInfo
    std::string_view sizeText; // shown in MapSize
    int width;                 // cells
    int height;                // cells
    int blockHeight;           // blocks in one column of blocks (height / 8)
};

// Bytes of one 8 x 8 block: a 4-byte header and 64 cells of 3 bytes.
inline constexpr int kBlockBytes = 196;
inline constexpr int kBlockHeaderBytes = 4;
inline constexpr int kCellBytes = 3;

// The variant table, held once; the map tools derive their choices from it.
inline constexpr std::array<MapVariant, 8> kMapVariants{{
    {"map0.mul", 89915392, "Mondains Legacy", "7168x4096", 7168, 4096, 512},
    {"map0.mul", 77070336, "Felucca+Trammel", "6144x4096", 6144, 4096, 512},
    {"map0.mul", 77108927, "Felucca+Trammel (unknown version)", "6144x4096", 6144, 4096, 512},
    {"map1.mul", 89915392, "Mondains Legacy (Patch 6.x.x.x)", "7168x4096", 7168, 4096, 512},
    {"map2.mul", 11289600, "Ilshenar", "2304x1600", 2304, 1600, 200},
    {"map3.mul", 16056320, "Malas", "2560x2048", 2560, 2048, 256},
    {"map4.mul", 6421156, "Tokuno", "1448x1448", 1448, 1448, 181},
    {"map5.mul", 16056320, "Ter Mur", "1280x4096", 1280, 4096, 512},
}};

// Text shown in MapInfo and MapSize for an unrecognised file.
inline constexpr std::string_view kNoVariant = "None";

// The variant of a map file: the first row whose name and size match, the
// name being any form of map N (gamefiles/mapname.h: "map1x.mul" and
// "map1LegacyMUL.uop" match the rows of "map1.mul") and the size that of its
// map bytes. After the exact rows, a map one block longer than a row of
// whole blocks is that row's variant too: current clients ship every map so,
// and some converters write that block out. Empty for any other name or size.
std::optional<MapVariant> findMapVariant(std::string_view fileName, std::uint64_t fileSize);

// True when a map of `size` bytes holds one block beyond the blocks of
// `variant` (the clients' extra block), which every writer keeps as it is.
bool hasBlockBeyondMap(const MapVariant& variant, std::uint64_t size);

// True when the name is one of a map file's forms in any case: "map0.mul" ...
// "map5.mul", their containers "map0LegacyMUL.uop" ... and the x layers
// "map0x.mul", "map0xLegacyMUL.uop" ...
bool isMapFileName(std::string_view fileName);

// Byte offset of cell (x, y) in a map file with the given block height.
constexpr std::uint64_t CellOffset(int x, int y, int blockHeight)
{
    const std::uint64_t block =
        static_cast<std::uint64_t>(x / 8) * static_cast<std::uint64_t>(blockHeight) +
        static_cast<std::uint64_t>(y / 8);
    return block * kBlockBytes + kBlockHeaderBytes + static_cast<std::uint64_t>(y % 8) * 24 +
           static_cast<std::uint64_t>(x % 8) * kCellBytes;
}
