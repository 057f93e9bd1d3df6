#pragma once

#include "base/cellrecast.h"
#include "gamefiles/mapvariant.h"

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

// The editor's variant table as the copy window shows it.
inline constexpr auto kCopyMapVariants = [] {
    std::array<CopyMapVariant, kMapVariants.size()> rows{};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const MapVariant& v = kMapVariants[i];
        const std::string_view name =
            v.width == 7168 ? std::string_view("Mondains Legacy") : v.name;
        rows[i] = {v.fileName,  v.fileSize,   name,         v.sizeText,
                   v.width - 1, v.height - 1, v.blockHeight};
    }
    return rows;
}();

// Text shown for a side whose file is not recognised.
inline constexpr std::string_view kUnknownCopyMap = "Unknown";

// The row of the existing file's variant as findMapVariant recognises it by
// name (any form, any case) and size; empty for a missing or unrecognised
// file. A container ("map4LegacyMUL.uop") matches as the plain file of its
// number and the size of its map; a damaged one throws GlebeError with its
// fault.
std::optional<CopyMapVariant> identifyCopyMap(const std::filesystem::path& path);

// A source coordinate field is valid from 0 to the side's largest value.
constexpr bool sourceCoordinateValid(long long value, int largest)
{
    return value >= 0 && value <= largest;
}

// The largest value of a destination field that receives source coordinate
// `first` when the copy reaches on to `second`: both ends of the copy stay at
// or below the destination's largest value. Negative when no value fits.
constexpr long long destinationCoordinateLargest(long long first, long long second, int largest)
{
    return second > first ? largest - (second - first) : largest;
}

// A destination field `value` receives source coordinate `first`; the copy
// reaches to value + (second - first). Valid from 0 to
// destinationCoordinateLargest.
constexpr bool destinationCoordinateValid(long long value, long long first, long long second,
                                          int largest)
{
    return value >= 0 && value <= destinationCoordinateLargest(first, second, largest);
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

// Why a copy may not run, as checkCopyRequest finds it.
struct CopyRequestFault {
    enum class Kind {
        WrongCoordinate, // a field lies outside its range
        UnknownMap,      // a side's map is not recognised
        ZeroCoordinates, // X1, Y1, X2 and Y2 are all 0
    };
    Kind kind;
    // For WrongCoordinate: the first field outside its range ("X1", "Y1",
    // "X2", "Y2", "X" or "Y"), its value and the largest value of its range,
    // which starts at 0 (no value fits when it is negative). Its side is the
    // destination for "X" and "Y", the source otherwise; `sideKnown` tells
    // whether that side's map is recognised.
    std::string_view field = {};
    long long value = 0;
    long long largest = 0;
    bool destinationSide = false;
    bool sideKnown = false;
};

// Checks the coordinates of `request` against the sides' maps as
// identifyCopyMap recognised them (empty: not recognised, which gives the
// side's largest values 0), in this order: the fields X1, Y1, X2, Y2 by
// sourceCoordinateValid, X and Y by destinationCoordinateValid, then both
// maps recognised, then not all of X1, Y1, X2, Y2 0. Answers the first fault,
// or none when the copy may run. The paths and block heights are not looked at.
std::optional<CopyRequestFault> checkCopyRequest(const MapCopyRequest& request,
                                                 const std::optional<CopyMapVariant>& source,
                                                 const std::optional<CopyMapVariant>& destination);

// The copy window's text for a fault: one text for every field outside its
// range, which glebe words for the field instead.
std::string_view copyFaultText(const CopyRequestFault& fault);

// How the copied cells land: changed by `recast` (not at all unless set), or
// only counted, in a dry run that writes nothing.
struct MapCopyLanding {
    CellRecast recast;
    bool dryRun = false;
};

// Progress of a copy after source column x: x * 100 div x2, and 100 when x2
// is 0 (a copy of column 0 alone).
int mapCopyPercent(int x, int x2);

// Copies the cells' tile ids and altitudes; block headers and every other
// cell keep their bytes. Either file may be a container (by its ".uop" name,
// map number from the name): its map is read and written through its
// entries, and a container destination keeps every byte but its map's, so
// its entries, tables and their order stay. Both files must exist; neither is created or
// shortened. An empty column or row range copies nothing (the files are still
// opened). `progress` gets 0 first and then mapCopyPercent for every source
// column in order; `letEventsRun` runs after the first step and at most once
// per column. The destination is locked (FileLock) for the whole copy and
// gets its new content through the staged writer, so it holds either its old
// content or the whole copy, and overlapping rectangles within one file give a
// true copy. A rectangle reaching outside either file throws GlebeError "Range
// check error"; a failing read or write throws GlebeError; the destination is
// unchanged then. The cells land as `landing` says; a dry run reads the
// destination as it is and leaves it so. Answers what changed.
CellChangeCounts copyMapRectangle(const MapCopyRequest& request,
                                  const std::function<void(int)>& progress,
                                  const std::function<void()>& letEventsRun,
                                  const MapCopyLanding& landing = {});
