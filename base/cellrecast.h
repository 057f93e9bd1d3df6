#pragma once

#include "base/cellarea.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>
#include <utility>
#include <vector>

// Tiles put in place of others as copied cells land: a copied tile FROM
// becomes TO. Each pair applies once; a TO that is another pair's FROM is
// not changed again.
class TileRemap
{
public:
    // Reads one pair a line, "FROM TO", each number decimal or "$"
    // hexadecimal as the program reads numbers; blank lines are skipped.
    // Throws GlebeError "Line N of the remap list: ..." for a line that is no
    // pair, a number that is no tile id, or a FROM given twice.
    // A tile given twice is named as the list writes it ("tile 3", "tile $4A").
    static TileRemap parse(std::string_view text);
    // Parses the list in the file at `path`, its lines ended by CR LF, LF or
    // CR. Throws GlebeError "Cannot open file ..." for a file that cannot be
    // read, "The remap list ... is not a text file." for one that is not
    // (NUL or other control bytes, UTF-16, bytes that are not UTF-8), and
    // what parse() throws.
    static TileRemap readFile(const std::filesystem::path& path);

    // The tile that `tile` becomes (itself when no pair names it).
    std::uint16_t apply(std::uint16_t tile) const;
    bool empty() const { return pairs_.empty(); }
    std::size_t size() const { return pairs_.size(); }

private:
    std::vector<std::pair<std::uint16_t, std::uint16_t>> pairs_; // sorted by FROM
};

// How copied cells change before they land: altitudes shifted (held to
// -128..127) and tiles remapped.
struct CellRecast {
    int zShift = 0;
    TileRemap remap;

    // The cell as it lands; `clamped` tells whether its altitude was held.
    MapCell apply(MapCell cell, bool& clamped) const;
};

// What landing copied cells changed (or, in a dry run, would change): cells
// whose tile or altitude differ afterwards, and copied altitudes the shift
// held to -128..127.
struct CellChangeCounts {
    std::uint64_t changedCells = 0;
    std::uint64_t clampedAltitudes = 0;
    friend bool operator==(const CellChangeCounts&, const CellChangeCounts&) = default;
};
