#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>

// Copying a rectangle of cells from one map file into another (or the same)
// map file on disk, without touching the map the editor holds.

// One map kind as the copy window knows it: the editor's variants, but keeping
// the largest coordinates (width - 1, height - 1) and naming both 7168x4096
// files "Mondains Legacy".
struct CopyMapVariant {
    std::string_view fileName; // lower case
    std::uint64_t fileSize;    // exact size in bytes
    std::string_view name;     // shown as the side's map name
    std::string_view sizeText; // shown as the side's map size
    int largestX;
    int largestY;
    int blockHeight;
};

inline constexpr std::array<CopyMapVariant, 8> kCopyMapVariants{{
    {"map0.mul", 89915392, "Mondains Legacy", "7168x4096", 7167, 4095, 512},
    {"map0.mul", 77070336, "Felucca+Trammel", "6144x4096", 6143, 4095, 512},
    {"map0.mul", 77108927, "Felucca+Trammel (unknown version)", "6144x4096", 6143, 4095, 512},
    {"map1.mul", 89915392, "Mondains Legacy", "7168x4096", 7167, 4095, 512},
    {"map2.mul", 11289600, "Ilshenar", "2304x1600", 2303, 1599, 200},
    {"map3.mul", 16056320, "Malas", "2560x2048", 2559, 2047, 256},
    {"map4.mul", 6421156, "Tokuno", "1448x1448", 1447, 1447, 181},
    {"map5.mul", 16056320, "Ter Mur", "1280x4096", 1279, 4095, 512},
}};

// Text shown for a side whose file is not recognised.
inline constexpr std::string_view kUnknownCopyMap = "Unknown";

// The first row whose file name (the last part of `path`, any case) and size
// match the existing file; empty for a missing or unrecognised file.
std::optional<CopyMapVariant> identifyCopyMap(const std::filesystem::path& path);

// Block height for a map name as the copy window shows it; 0 for "Unknown".
int copyMapBlockHeight(std::string_view shownName);

// A source coordinate field is valid from 0 to the side's largest value.
constexpr bool sourceCoordinateValid(long long value, int largest)
{
    return value >= 0 && value <= largest;
}

// A destination field `value` receives source coordinate `first`; the copy
// reaches to value + (second - first). Valid when it is not negative and both
// ends stay at or below the destination's largest value.
constexpr bool destinationCoordinateValid(long long value, long long first, long long second,
                                          int largest)
{
    return value >= 0 && value <= largest && value + (second - first) <= largest;
}

// What to copy: source cells (x1..x2, y1..y2), both corners inclusive, go to
// the destination with (x1, y1) landing on (x, y).
struct MapCopyRequest {
    std::filesystem::path source;
    std::filesystem::path destination;
    int sourceBlockHeight = 0;
    int destinationBlockHeight = 0;
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int x = 0, y = 0;
};

// Progress of a copy after source column x: x * 100 div x2, and 100 when x2
// is 0 (a copy of column 0 alone).
int mapCopyPercent(int x, int x2);

// Copies the cells' tile ids and altitudes; block headers and every other
// cell keep their bytes. Both files must exist; neither is created or
// shortened. An empty column or row range copies nothing (the files are still
// opened). `progress` gets 0 first and then mapCopyPercent for every source
// column in order; `letEventsRun` runs after the first step and at most once
// per column. Within one file the whole source is read before anything is
// written, so overlapping rectangles give a true copy. A rectangle reaching
// outside either file throws GlebeError "Range check error" before anything is
// written; a failing read or write throws GlebeError (cells written before it
// stay written).
void copyMapRectangle(const MapCopyRequest& request, const std::function<void(int)>& progress,
                      const std::function<void()>& letEventsRun);
